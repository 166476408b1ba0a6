#pragma once

#include "editor/TopBarPresetSelector.h"
#include "engine/state/Randomizer.h"
#include "kit/ControlBindings.h"
#include "kit/SimplePathButtonLook.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class KorvaneAudioProcessor;

// The strip across the top of the editor, from left to right: the product title
// (a click switches "Bypass All"), the band-count button, the slope and
// linear-phase toggles, the preset selector, the randomise button and the
// settings button. Reads the theme at every paint. Message thread only.
class TopBar : public juce::Component
{
public:
    using PresetSelector = TopBarPresetSelector;

    // The two crossover toggles as text alone: the slope as "24 dB/oct" or
    // "12 dB/oct", linear phase as "Lin-Phase", dimmed while off.
    class TextButtonsLook : public juce::LookAndFeel_V4
    {
    public:
        explicit TextButtonsLook (KorvaneAudioProcessor& processor);

        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        KorvaneAudioProcessor* processor;
    };

    TopBar (KorvaneAudioProcessor& processor, std::function<void()> onSettingsClicked);
    ~TopBar() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the icon of a band count: 1, 2 or 3 bands, four for any other count.
    void updateBandCountIcon (int count);
    // 1 to 4 and round again, as one complete gesture.
    void cycleBandCount();

    KorvaneAudioProcessor& processor;
    std::function<void()> onSettingsClicked;
    int bandCount = 4;
    juce::Rectangle<int> layoutArea, titleArea, bandCountArea, presetArea, slopeArea, linearPhaseArea, settingsArea,
        randomiseArea;
    QM::SimplePathButtonLook bandCountLook;
    juce::TextButton bandCountButton;
    QM::ParameterBinding bandCountAttachment;
    QM::Randomizer randomizer;
    QM::SimplePathButtonLook randomiseLook;
    juce::TextButton randomiseButton;
    juce::Font titleFont;
    // Before the selector that keeps a reference to it, so it outlives the selector.
    const std::vector<juce::String> presetParameterIds;
    PresetSelector presetSelector;
    QM::SimplePathButtonLook settingsLook;
    juce::TextButton settingsButton;
    TextButtonsLook textButtonsLook;
    juce::ToggleButton slopeToggle, linearPhaseToggle;
    std::unique_ptr<QM::ButtonBinding> slopeAttachment, linearPhaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
