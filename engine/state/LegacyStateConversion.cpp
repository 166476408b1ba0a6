/*
 * Turns a first-version state into current parameter values. One scan of the children decides
 * whether the state is that old and which mode it was saved in; then the band count and cutoffs
 * are set, and a second scan writes each per-band value to its new ID. The values come from the
 * XML, except the old high cutoff, which is read from the already loaded tree. Writes go out
 * through the caller's setter.
 */
#include "engine/state/LegacyStateConversion.h"

#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cstring>

namespace LegacyStateConversion
{
namespace
{
// The first version's per-band stems, in the order they are tested.
constexpr std::array<const char*, 11> legacyStateStems {
    ParameterIds::mix, ParameterIds::drive, ParameterIds::input, ParameterIds::dynamicsSensitivity,
    ParameterIds::output, ParameterIds::distIndex, ParameterIds::inputAutoComp, ParameterIds::solo,
    ParameterIds::bypass, ParameterIds::processAttack, ParameterIds::processRelease
};

constexpr float convertedHighCutoff = 0.75f;

// Presence and value are kept apart, because a switch that is stored as off still marks a
// first-version state, one saved in one-band mode.
struct LegacyMarkers
{
    bool hasMultiband = false;
    bool multibandOn = false;
    bool hasNumBands = false;
};

juce::String childId (const juce::XmlElement& child)
{
    return child.getStringAttribute (parameterIdAttribute);
}

// A child without a value attribute reads as 0, which includes one whose value was removed for not
// being finite.
float childValue (const juce::XmlElement& child)
{
    return static_cast<float> (child.getDoubleAttribute (parameterValueAttribute, 0.0));
}

// Scans all children before any value is written, since the markers may stand anywhere among them.
LegacyMarkers findLegacyMarkers (const juce::XmlElement& state)
{
    LegacyMarkers markers;

    for (const auto* child : state.getChildIterator())
    {
        const auto id = childId (*child);

        if (id == multibandId)
        {
            markers.hasMultiband = true;
            markers.multibandOn = childValue (*child) != 0.0f;
        }
        else if (id == ParameterIds::numBands)
        {
            markers.hasNumBands = true;
        }
    }

    return markers;
}

bool isBareStem (const juce::String& id)
{
    return std::any_of (legacyStateStems.begin(), legacyStateStems.end(),
                        [&id] (const char* stem) { return id == stem; });
}

// Looser than isBareStem: it also accepts "bypassAll", which begins with "bypass". In three-band
// mode that ID has no old suffix, so it maps to itself and merely gets its own value again.
bool startsWithStem (const juce::String& id)
{
    return std::any_of (legacyStateStems.begin(), legacyStateStems.end(),
                        [&id] (const char* stem) { return id.startsWith (stem); });
}

// The current ID an old per-band ID moves to, or empty when this mode drops it:
// one-band states keep only bare stems, three-band states only suffixed ones.
juce::String targetIdFor (const juce::String& id, bool threeBands)
{
    // Must come before the prefix test, which a bare stem passes too. In one-band mode "drive"
    // becomes "driveBand1"; in three-band mode it is dropped.
    if (isBareStem (id))
        return threeBands ? juce::String() : id + bandIds.front();

    if (startsWithStem (id))
        return threeBands ? mapLegacyBandSuffix (id) : juce::String();

    return {};
}
} // namespace

// Cuts the suffix by its length and appends the new band ID: "driveHigh" loses four characters and
// becomes "driveBand3".
juce::String mapLegacyBandSuffix (const juce::String& id)
{
    for (const auto& band : legacyBands)
        if (id.endsWith (band.suffix))
            return id.dropLastCharacters (static_cast<int> (std::strlen (band.suffix)))
                   + bandIds[static_cast<size_t> (band.bandIndex)];

    return id;
}

int bandCountForMultiband (bool multibandOn)
{
    return multibandOn ? 3 : 1;
}

// The old cutoff arrives as a plain number, so overwriting the high parameter cannot disturb it.
// An old value of 0.6 gives a middle cutoff of 0.6 and a high one of 0.75.
void applyConvertedCutoffs (float oldHighCutoff, const PlainValueSetter& setPlainValue)
{
    setPlainValue (ParameterIds::midBandCutoff, oldHighCutoff);
    setPlainValue (ParameterIds::highBandCutoff, convertedHighCutoff);
}

void convertFirstVersionState (const juce::XmlElement& state,
                               const juce::AudioProcessorValueTreeState& parameters,
                               const PlainValueSetter& setPlainValue)
{
    const auto markers = findLegacyMarkers (state);

    if (! markers.hasMultiband || markers.hasNumBands)
        return;

    // Read before applyConvertedCutoffs, which overwrites this same parameter.
    const auto loadedHighCutoff = parameters.getRawParameterValue (ParameterIds::highBandCutoff)->load();
    setPlainValue (ParameterIds::numBands, static_cast<float> (bandCountForMultiband (markers.multibandOn)));
    applyConvertedCutoffs (loadedHighCutoff, setPlainValue);

    for (const auto* child : state.getChildIterator())
    {
        const auto target = targetIdFor (childId (*child), markers.multibandOn);

        // The empty target marks a dropped ID. The lookup then skips IDs that merely start with a
        // stem and match no current parameter.
        if (target.isNotEmpty() && parameters.getParameter (target) != nullptr)
            setPlainValue (target, childValue (*child));
    }
}
} // namespace LegacyStateConversion
