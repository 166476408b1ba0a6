#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

// Reading what the first version of the plug-in wrote. It had a "multiband"
// on/off switch instead of a band count, one crossover fewer, and per-band IDs
// ending in "Low", "Mid" and "High" (or no suffix at all in one-band mode).
namespace LegacyStateConversion
{
inline constexpr const char* multibandId = "multiband";

// The framework stores each parameter of a state as a child with these attributes.
inline constexpr const char* parameterIdAttribute = "id";
inline constexpr const char* parameterValueAttribute = "value";

struct LegacyBand
{
    const char* suffix;
    int bandIndex;
};

// The first version's band suffixes and the bands they become, in the order they are tested.
inline constexpr std::array<LegacyBand, 3> legacyBands { { { "Low", 0 }, { "Mid", 1 }, { "High", 2 } } };

// "driveLow" -> "driveBand1", "mixMid" -> "mixBand2", "inputAutoCompHigh" -> "inputAutoCompBand3";
// any other ID comes back unchanged.
juce::String mapLegacyBandSuffix (const juce::String& id);

// Three bands when the old multiband switch was on, else one.
int bandCountForMultiband (bool multibandOn);

using PlainValueSetter = std::function<void (const juce::String& parameterId, float plainValue)>;

// Makes room for the new crossover: the old high cutoff becomes the middle one and
// the high one moves to a fixed place.
void applyConvertedCutoffs (float oldHighCutoff, const PlainValueSetter& setPlainValue);

// When state is a first-version state (a "multiband" child and no "numBands"
// child), moves its values onto the current parameters, assuming the tree has
// already loaded whatever IDs the two versions share. Targets that name no
// parameter are skipped; any other state is left alone.
void convertFirstVersionState (const juce::XmlElement& state,
                               const juce::AudioProcessorValueTreeState& parameters,
                               const PlainValueSetter& setPlainValue);
} // namespace LegacyStateConversion
