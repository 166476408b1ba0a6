#pragma once

#include "common/PresetIdentity.h"
#include "kit/PresetModel.h"
#include "kit/SimpleButtonLook.h"
#include "kit/SimpleDropdownLook.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace QM
{
    // The preset browser: a drop-down box that lists the presets by sub-folder and
    // shows the current preset's name, a Save button, and two arrows that step to
    // the previous or next preset. Applies a preset by setting the listed parameters'
    // plain values, saves the current values as a preset file, and marks the name
    // with "*" while the parameters differ from the loaded preset. The preset's name,
    // path and ID belong to the processor, so they outlive the editor and are saved
    // with the plug-in state. The files, values and marker are the PresetModel's;
    // this is the view. Message thread only.
    class PresetSelector : public juce::Component, public juce::Timer
    {
    public:
        // presetParameterIds belongs to the caller, which may fill it after construction.
        // An empty presetsFolderToUse means the product's default folder.
        PresetSelector (const juce::String& productName, juce::AudioProcessorValueTreeState& parameters,
                        const std::vector<juce::String>& presetParameterIds, PresetIdentity& presetIdentity,
                        const juce::String& pluginVersion, std::function<void()> onPresetChanged,
                        const juce::String& keyPrefix, const juce::File& presetsFolderToUse = {});
        ~PresetSelector() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // Sets the listed parameters from the preset and shows the name. A subclass
        // calls this first and then adds its own steps.
        virtual void applyPreset (const juce::XmlElement& preset);

        // Once, after the host restored the plug-in state: finds the stored preset
        // again without applying its values.
        void syncWithProcessorState();

        // The modified marker, polled every 100 ms.
        void timerCallback() override;

        // Gives the selector, its looks and its arrows the theme's colours; the owner
        // calls it before each paint.
        void setThemeColours (juce::Colour text, juce::Colour background, juce::Colour accent);

        // How a problem or a question reaches the user; an asynchronous message box
        // by default.
        std::function<void (const juce::String& message)> showProblem;
        std::function<void (const juce::File& file, std::function<void (bool replace)> answer)> askToReplace;

        //==============================================================================
        juce::Colour textColour { 0xFF0D0C0D };
        juce::Colour backgroundColour { 0xFFF1F1F1 };
        juce::Colour accentColour { 0xFFBD3B3B };
        std::function<void()> onPresetChanged;

        float boxInsetDivisor = 23.0f;
        float saveWidthDivisor = 6.0f;
        float arrowAreaWidthDivisor = 5.5f;
        float arrowInsetDivisor = 4.0f;
        float arrowOffset = 0.0f;

        // The looks come before the components that use them, so they are destroyed last.
        SimpleDropdownLook boxLook { juce::Justification::left, false };
        juce::ComboBox presetBox;
        SimpleButtonLook saveLook;
        juce::TextButton saveButton;
        juce::ShapeButton previousButton, nextButton;

    protected:
        // Sets a parameter from a plain value, clamped to its range, with host
        // notification. IDs that name no parameter are skipped.
        void setParameterValue (const juce::String& parameterId, float plainValue);

    private:
        friend struct PresetSelectorInternals;

        // The steps behind the box, the arrows and the Save button.
        void rebuildPresetMenu();
        void presetChosen();
        // False when the file could not be read; it is reported and nothing changes.
        bool loadChosenPreset (int itemId);
        // -1 for the previous preset, +1 for the next; wraps round and skips "-init-".
        void stepPreset (int direction);
        void launchSaveDialog();
        // The save dialog's result; an empty file means it was cancelled.
        void saveChooserFinished (const juce::File& chosenFile);
        void savePresetAndSelect (const juce::File& file);
        void showPresetName();

        PresetIdentity& presetIdentity;
        PresetModel model;
        juce::Rectangle<int> area, boxArea, saveArea;
        juce::FileChooser saveChooser;

        // The file behind each menu item, in item order from ID 2, as the menu was built.
        std::vector<juce::File> menuPresets;
    };
}
