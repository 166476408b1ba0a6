/*
 * Saves and restores the plug-in state as XML packed into the host's binary block. The parameter
 * tree supplies the root element and its children, while the preset identity and the hard clip
 * switch travel as extra attributes on the root. Loading cleans the values, replaces the tree,
 * restores the extras and lastly converts first-version states.
 */
#include "engine/KorvaneAudioProcessor.h"

#include "engine/state/LegacyStateConversion.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* presetNameAttribute = "presetName";
constexpr const char* presetPathAttribute = "presetPath";
constexpr const char* presetIdAttribute = "presetId";
constexpr const char* hardClipOutAttribute = "hardClipOut";

// Checks against the float limit as well, because a finite double such as 1e300 has no finite
// float to become.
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

// Attributes missing from the state fall back to a default-constructed identity.
PresetIdentity::Values readPresetIdentity (const juce::XmlElement& state)
{
    const PresetIdentity::Values defaults;
    return { state.getStringAttribute (presetNameAttribute, defaults.name),
             state.getStringAttribute (presetPathAttribute, defaults.path),
             state.getIntAttribute (presetIdAttribute, defaults.id) };
}
} // namespace

void KorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto xml = parameters.copyState().createXml();

    if (xml == nullptr)
        return;

    // A tree loaded earlier still carries that state's attributes as properties, so the current
    // values are written over them here.
    const auto identity = presetIdentity.get();
    xml->setAttribute (presetNameAttribute, identity.name);
    xml->setAttribute (presetPathAttribute, identity.path);
    xml->setAttribute (presetIdAttribute, identity.id);
    xml->setAttribute (hardClipOutAttribute, hardClipOut.load() ? 1 : 0);
    copyXmlToBinary (*xml, destData);
}

void KorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Exact match: the framework's own tag test ignores case.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    // Lives until the function returns, so the conversion below still counts as part of the load.
    const StoredValueLoads::Scope load (storedValueLoads);
    // Has to run before the tree is replaced and before the conversion, as both read values from
    // this XML.
    removeNonFiniteValues (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    presetIdentity.set (readPresetIdentity (*xml));
    // A state without this attribute turns hard clipping on.
    hardClipOut = xml->getBoolAttribute (hardClipOutAttribute, true);

    // Runs after replaceState because it takes the old high cutoff from the loaded parameter. The
    // old per-band IDs are read from the XML.
    LegacyStateConversion::convertFirstVersionState (*xml, parameters, [this] (const juce::String& id, float value) {
        setParameterPlainValue (id, value);
    });
}
