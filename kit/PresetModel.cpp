/*
 * Loads, saves and selects presets and tells whether the current parameters still match the chosen
 * one. The identity object holds the preset's name, path and menu ID, while the values read from
 * its file are remembered for comparison. Loading only records these and returns the element; the
 * parameters change when it is passed to apply. Selecting and syncing also leave the parameters
 * alone, since they re-establish what to compare with. Item IDs come from a fresh scan or from the
 * list the caller passes.
 */
#include "kit/PresetModel.h"

#include "kit/PresetFile.h"

#include <cmath>

namespace QM
{
    namespace
    {
        constexpr float markerTolerance = 0.001f;
        constexpr juce::juce_wchar modifiedMarker = '*';

        // The parameter's default is normalised, so it is converted and snapped to the value the
        // parameter would really hold. In a 0 to 10 range with step 1, 0.26 gives 2.6 and then 3;
        // unsnapped, a reset parameter would seem modified.
        float plainDefault (const juce::RangedAudioParameter& parameter)
        {
            const auto& range = parameter.getNormalisableRange();
            return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue())));
        }
    }

    PresetModel::PresetModel (juce::AudioProcessorValueTreeState& parametersToUse,
                              const std::vector<juce::String>& presetParameterIdsToUse, PresetIdentity& presetIdentityToUse,
                              const juce::String& pluginVersionToWrite, const juce::String& keyPrefixToUse,
                              const juce::File& presetsFolderToUse)
        : presetsFolder (presetsFolderToUse),
          userPresetsFolder (presetsFolder.getChildFile ("User")),
          parameters (parametersToUse),
          presetParameterIds (presetParameterIdsToUse),
          presetIdentity (presetIdentityToUse),
          pluginVersion (pluginVersionToWrite),
          keyPrefix (keyPrefixToUse)
    {
    }

    PresetList PresetModel::scan() const
    {
        return PresetList::scan (presetsFolder);
    }

    //==============================================================================
    std::unique_ptr<juce::XmlElement> PresetModel::load (const juce::File& file, const PresetList& list, int shownItemId)
    {
        // Read before anything is changed, so a failed load leaves the identity and the remembered
        // values as they were.
        auto preset = PresetFile::read (file);

        if (preset == nullptr)
            return nullptr;

        const auto path = file.getFullPathName();
        // The list must be the one the menu was built from, or the ID would point at another item.
        // A file outside it keeps the ID now shown.
        const auto listed = list.indexOf (path);
        presetIdentity.set ({ presetDisplayName (file), path, listed >= 0 ? listed + firstPresetItemId : shownItemId });
        remember (*preset);
        return preset;
    }

    // Sets every known preset parameter, so nothing of the previous preset remains: an absent or
    // unreadable attribute gives the default, and IDs without a parameter are skipped.
    void PresetModel::apply (const juce::XmlElement& preset)
    {
        for (const auto& id : presetParameterIds)
            if (const auto* parameter = parameters.getParameter (id))
                setParameterValue (id, (float) PresetFile::readNumber (preset, keyPrefix + id)
                                                   .value_or ((double) plainDefault (*parameter)));
    }

    void PresetModel::setParameterValue (const juce::String& parameterId, float plainValue)
    {
        // Hosts work with normalised values. The conversion snaps to the range first, so a value
        // beyond it lands on the nearest end.
        if (auto* parameter = parameters.getParameter (parameterId))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void PresetModel::resetToDefaults()
    {
        // The default is already normalised and needs no conversion, unlike the plain values in
        // apply.
        for (const auto& id : presetParameterIds)
            if (auto* parameter = parameters.getParameter (id))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

        forgetLoadedPreset();
        presetIdentity.set ({ initName, {}, initItemId });
    }

    //==============================================================================
    bool PresetModel::save (const juce::File& file) const
    {
        // Neither the identity nor the remembered values change here, so a saved file becomes the
        // current preset only through load or selectByPath.
        juce::XmlElement preset (PresetFile::rootTag);
        writeParameterValues (preset);
        preset.setAttribute (PresetFile::presetNameAttribute, presetNameOf (file));
        preset.setAttribute (PresetFile::pluginVersionAttribute, pluginVersion);
        return preset.writeTo (file);
    }

    void PresetModel::writeParameterValues (juce::XmlElement& element) const
    {
        // Stores plain values under the prefixed ID, the same key that apply and remember look up.
        for (const auto& id : presetParameterIds)
            if (const auto* value = parameters.getRawParameterValue (id))
                element.setAttribute (keyPrefix + id, (double) value->load());
    }

    // Both failures return before anything is changed. The parameters are not set.
    bool PresetModel::selectByPath (const juce::String& path)
    {
        const auto list = scan();
        const auto position = list.indexOf (path);

        if (position < 0)
            return false;

        const auto& file = list.files[(size_t) position];
        const auto preset = PresetFile::read (file);

        if (preset == nullptr)
            return false;

        remember (*preset);
        presetIdentity.set ({ presetNameOf (file), path, position + firstPresetItemId });
        return true;
    }

    void PresetModel::syncWithState()
    {
        // Scanned anew because files may have been added or removed since the state was saved,
        // which shifts the positions that IDs are made from.
        const auto list = scan();
        auto identity = presetIdentity.get();
        std::unique_ptr<juce::XmlElement> preset;

        if (identity.id == initItemId)
        {
            identity.name = initName;
        }
        else if (identity.path.isEmpty())
        {
            // Without a path only the ID leads to the file, so the name at that position must
            // match too; otherwise a shifted list would select a different preset.
            const auto position = identity.id - firstPresetItemId;

            if (juce::isPositiveAndBelow (position, (int) list.files.size())
                && presetNameOf (list.files[(size_t) position]) == identity.name)
                preset = PresetFile::read (list.files[(size_t) position]);
        }
        else if (const auto position = list.indexOf (identity.path); position >= 0)
        {
            preset = PresetFile::read (list.files[(size_t) position]);

            // The path decides here, so the ID is worked out again from today's position.
            if (preset != nullptr)
                identity = { presetNameOf (list.files[(size_t) position]), identity.path, position + firstPresetItemId };
        }

        // A preset that is gone or cannot be read keeps its name; the values are
        // compared with the defaults.
        if (preset != nullptr)
            remember (*preset);
        else
        {
            forgetLoadedPreset();
            identity.id = initItemId;
        }

        presetIdentity.set (identity);
    }

    //==============================================================================
    void PresetModel::remember (const juce::XmlElement& preset)
    {
        // One entry is added per parameter ID, empty ones included, because
        // differsFromLoadedPreset matches the two lists by index.
        loadedValues.clear();

        for (const auto& id : presetParameterIds)
        {
            const auto value = PresetFile::readNumber (preset, keyPrefix + id);
            loadedValues.push_back (value.has_value() ? std::optional<float> ((float) *value) : std::nullopt);
        }
    }

    void PresetModel::forgetLoadedPreset()
    {
        // An empty list makes every comparison fall back to the parameter's default.
        loadedValues.clear();
    }

    bool PresetModel::differsFromLoadedPreset() const
    {
        for (size_t i = 0; i < presetParameterIds.size(); ++i)
        {
            const auto& id = presetParameterIds[i];
            const auto* parameter = parameters.getParameter (id);
            const auto* current = parameters.getRawParameterValue (id);

            if (parameter == nullptr || current == nullptr)
                continue;

            const auto loaded = i < loadedValues.size() ? loadedValues[i] : std::nullopt;

            // The tolerance is in plain units and absorbs small rounding from the text form: 0.5
            // against 0.5004 counts as equal, 0.5 against 0.502 as changed.
            if (std::abs (current->load() - loaded.value_or (plainDefault (*parameter))) > markerTolerance)
                return true;
        }

        return false;
    }

    bool PresetModel::hasModifiedMarker() const
    {
        return presetIdentity.getName().getLastCharacter() == modifiedMarker;
    }

    // Returns true only when the name changed. Checking first keeps the marker from being added
    // twice or a real letter from being cut: "Warm" becomes "Warm*" and then "Warm" again.
    bool PresetModel::setModifiedMarker (bool add)
    {
        if (add == hasModifiedMarker())
            return false;

        const auto name = presetIdentity.getName();
        presetIdentity.setName (add ? name + juce::String::charToString (modifiedMarker) : name.dropLastCharacters (1));
        return true;
    }
}
