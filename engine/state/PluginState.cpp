#include "engine/KorvaneAudioProcessor.h"

#include "engine/state/LegacyStateConversion.h"
#include "engine/state/StateBlobLimits.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* presetNameAttribute = "presetName";
constexpr const char* presetPathAttribute = "presetPath";
constexpr const char* presetIdAttribute = "presetId";
constexpr const char* hardClipOutAttribute = "hardClipOut";

bool isFiniteFloat (double value)
{
    return std::isfinite (value) && std::abs (value) <= std::numeric_limits<float>::max();
}

// A corrupted state may carry nan or inf, which would reach the parameter
// unclamped. Dropping the value treats it as missing: the tree then gives the
// parameter its default, and the conversion reads it as 0.
void removeNonFiniteValues (juce::XmlElement& state)
{
    using LegacyStateConversion::parameterValueAttribute;

    for (auto* child : state.getChildIterator())
        if (child->hasAttribute (parameterValueAttribute)
            && ! isFiniteFloat (child->getDoubleAttribute (parameterValueAttribute)))
            child->removeAttribute (parameterValueAttribute);
}

// A parameter child may name an attribute twice. The framework reads the first one where
// it reads a single attribute, so that one counts, for loading and for saving alike.
void keepFirstOfRepeatedAttributes (juce::XmlElement& state)
{
    for (auto* child : state.getChildIterator())
    {
        juce::StringArray names;

        for (int i = 0; i < child->getNumAttributes(); ++i)
            names.addIfNotAlreadyThere (child->getAttributeName (i));

        if (names.size() == child->getNumAttributes())
            continue;

        for (const auto& name : names)
        {
            const auto firstValue = child->getStringAttribute (name);

            while (child->hasAttribute (name))
                child->removeAttribute (name);

            child->setAttribute (name, firstValue);
        }
    }
}

// A whole decimal number within int's range, or the fallback.
int readInteger (const juce::String& attributeText, int fallback)
{
    const auto text = attributeText.trim();
    const bool negative = text.startsWithChar ('-');
    const auto digits = negative || text.startsWithChar ('+') ? text.substring (1) : text;

    if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
        return fallback;

    const auto value = (negative ? -1 : 1) * digits.getLargeIntValue();
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int> (value) : fallback;
}

// 1 or 0 (as saved), or the words true and false; anything else is the fallback.
bool readSwitch (const juce::String& attributeText, bool fallback)
{
    const auto word = attributeText.trim().toLowerCase();

    if (word == "1" || word == "true")
        return true;

    if (word == "0" || word == "false")
        return false;

    return fallback;
}

PresetIdentity::Values readPresetIdentity (const juce::XmlElement& state)
{
    const PresetIdentity::Values defaults;
    return { state.getStringAttribute (presetNameAttribute, defaults.name),
             state.getStringAttribute (presetPathAttribute, defaults.path),
             readInteger (state.getStringAttribute (presetIdAttribute), defaults.id) };
}
} // namespace

void KorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto xml = parameters.copyState().createXml();

    if (xml == nullptr)
        return;

    const auto identity = presetIdentity.get();
    xml->setAttribute (presetNameAttribute, identity.name);
    xml->setAttribute (presetPathAttribute, identity.path);
    xml->setAttribute (presetIdAttribute, identity.id);
    xml->setAttribute (hardClipOutAttribute, hardClipOut.load() ? 1 : 0);
    copyXmlToBinary (*xml, destData);
}

void KorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! StateBlobLimits::isWithinLimits (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Exact match: the framework's own tag test ignores case.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    const StoredValueLoads::Scope load (storedValueLoads);
    keepFirstOfRepeatedAttributes (*xml);
    removeNonFiniteValues (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    presetIdentity.set (readPresetIdentity (*xml));
    hardClipOut = readSwitch (xml->getStringAttribute (hardClipOutAttribute), true);

    LegacyStateConversion::convertFirstVersionState (*xml, parameters, [this] (const juce::String& id, float value) {
        setParameterPlainValue (id, value);
    });
}
