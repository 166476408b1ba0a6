#pragma once

#include "common/PresetIdentity.h"
#include "kit/PresetList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

namespace QM
{
    // What the preset selector does behind its box, without any GUI: reads, applies and
    // saves preset files, keeps the preset identity, and tells whether the parameters
    // differ from the preset loaded last (the modified marker). Every preset file is read
    // through the bounded reader. Message thread only.
    class PresetModel
    {
    public:
        static constexpr int initItemId = 1;
        static constexpr int firstPresetItemId = 2;
        static constexpr const char* initName = "-init-";

        // presetParameterIds belongs to the caller, which may fill it after construction.
        PresetModel (juce::AudioProcessorValueTreeState& parameters, const std::vector<juce::String>& presetParameterIds,
                     PresetIdentity& presetIdentity, const juce::String& pluginVersion, const juce::String& keyPrefix,
                     const juce::File& presetsFolder);

        PresetList scan() const;

        // Reads the file and, when it is a preset, makes it the loaded one under the
        // number it has in the list (or shownItemId when it is not listed) and returns it
        // for applying; nullptr, with nothing changed, when it cannot be read.
        std::unique_ptr<juce::XmlElement> load (const juce::File& file, const PresetList& list, int shownItemId);

        // Sets the listed parameters from the preset; absent or unreadable values take the default.
        void apply (const juce::XmlElement& preset);
        // A plain value, clamped to the parameter's range, with host notification. IDs that
        // name no parameter are skipped.
        void setParameterValue (const juce::String& parameterId, float plainValue);
        // "-init-": every listed parameter at its default.
        void resetToDefaults();

        // Writes the current values as a preset file; false when it could not be written.
        bool save (const juce::File& file) const;
        // Makes the listed preset with exactly this path the loaded one without applying
        // it; false when none matches or it cannot be read.
        bool selectByPath (const juce::String& path);
        // Finds the stored preset again after a state restore, without applying it.
        void syncWithState();

        // Whether a listed parameter differs from the loaded preset by more than the tolerance.
        bool differsFromLoadedPreset() const;
        bool hasModifiedMarker() const;
        // Adds or removes the "*" at the name's end; false when it was already so.
        bool setModifiedMarker (bool add);

        const juce::File presetsFolder;
        const juce::File userPresetsFolder;

    private:
        void remember (const juce::XmlElement& preset);
        void forgetLoadedPreset();
        void writeParameterValues (juce::XmlElement& element) const;

        juce::AudioProcessorValueTreeState& parameters;
        const std::vector<juce::String>& presetParameterIds;
        PresetIdentity& presetIdentity;
        const juce::String pluginVersion;
        const juce::String keyPrefix;

        // The loaded preset's value of each listed ID, read once when it was loaded;
        // nothing where it had none (or past the end), which stands for the default.
        std::vector<std::optional<float>> loadedValues;
    };
}
