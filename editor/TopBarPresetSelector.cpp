#include "editor/TopBarPresetSelector.h"

#include "engine/parameters/ParameterIds.h"
#include "engine/state/LegacyStateConversion.h"
#include "kit/PresetFile.h"

#include <array>

namespace
{
    constexpr const char* firstVersion = "1.0.0";

    enum class Reading
    {
        number,
        wholeNumber, // the integer at the start of the text: "12.0" is 12
        flag         // "1", "t", "T", "y" or "Y" first is on; absent is off
    };

    struct FirstVersionBandValue
    {
        const char* stem;
        Reading reading;
        float absentValue;
    };

    // The band values a first-version preset carries. The dynamics sensitivity is not
    // among them: bands keep what the usual apply gave them.
    constexpr std::array<FirstVersionBandValue, 10> firstVersionBandValues { {
        { ParameterIds::mix, Reading::number, 0.0f },
        { ParameterIds::drive, Reading::number, 0.0f },
        { ParameterIds::input, Reading::number, 0.0f },
        { ParameterIds::output, Reading::number, 0.0f },
        { ParameterIds::distIndex, Reading::wholeNumber, 1.0f },
        { ParameterIds::inputAutoComp, Reading::flag, 0.0f },
        { ParameterIds::solo, Reading::flag, 0.0f },
        { ParameterIds::bypass, Reading::flag, 0.0f },
        { ParameterIds::processAttack, Reading::flag, 0.0f },
        { ParameterIds::processRelease, Reading::flag, 0.0f },
    } };

    float readValue (const juce::XmlElement& preset, const juce::String& attribute, const FirstVersionBandValue& value)
    {
        switch (value.reading)
        {
            case Reading::number:
                return (float) QM::PresetFile::readNumber (preset, attribute).value_or ((double) value.absentValue);
            case Reading::wholeNumber:
                return (float) preset.getIntAttribute (attribute, (int) value.absentValue);
            case Reading::flag:
                return preset.getBoolAttribute (attribute, false) ? 1.0f : 0.0f;
        }

        return value.absentValue;
    }

    bool isFirstVersionPreset (const juce::XmlElement& preset)
    {
        return preset.getStringAttribute (QM::PresetFile::pluginVersionAttribute, firstVersion).startsWith ("1");
    }
}

void TopBarPresetSelector::applyPreset (const juce::XmlElement& preset)
{
    // Marked as a load, so that the band lock lets the values land as stored and takes
    // its snapshot from them afterwards.
    const StoredValueLoads::Scope load (storedValueLoads);

    QM::PresetSelector::applyPreset (preset);

    if (isFirstVersionPreset (preset))
        convertFirstVersionPreset (preset);
}

void TopBarPresetSelector::convertFirstVersionPreset (const juce::XmlElement& preset)
{
    namespace Legacy = LegacyStateConversion;
    const auto setValue = [this] (const juce::String& id, float value) { setParameterValue (id, value); };
    const auto bandCount = Legacy::bandCountForMultiband (preset.getBoolAttribute (Legacy::multibandId, false));
    const auto oldHighCutoff = QM::PresetFile::readNumber (preset, ParameterIds::highBandCutoff).value_or (0.5);

    // Cutoffs first, so that whatever reacts to the band count sees the final ones.
    Legacy::applyConvertedCutoffs ((float) oldHighCutoff, setValue);
    setValue (ParameterIds::numBands, (float) bandCount);

    const auto moveBand = [&] (const juce::String& suffix, int bandIndex)
    {
        for (const auto& value : firstVersionBandValues)
            setValue (bandParameterId (value.stem, bandIndex), readValue (preset, value.stem + suffix, value));
    };

    if (bandCount == 1)
        moveBand ({}, 0);
    else
        for (const auto& band : Legacy::legacyBands)
            moveBand (band.suffix, band.bandIndex);
}
