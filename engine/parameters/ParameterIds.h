#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Parameter IDs. A per-band ID is a stem followed by a band ID: "drive" + "Band2".
namespace ParameterIds
{
inline constexpr const char* lowBandCutoff = "lowBandCutoff";
inline constexpr const char* midBandCutoff = "midBandCutoff";
inline constexpr const char* highBandCutoff = "highBandCutoff";
inline constexpr const char* numBands = "numBands";
inline constexpr const char* softerMultibandSlope = "softerMultibandSlope";
inline constexpr const char* linearPhase = "linearPhase";
inline constexpr const char* bandLock = "bandLock";
inline constexpr const char* oversampleRate = "oversampleRate";
inline constexpr const char* masterMix = "masterMix";
inline constexpr const char* masterInput = "masterInput";
inline constexpr const char* masterInputAutoComp = "masterInputAutoComp";
inline constexpr const char* masterOutput = "masterOutput";
inline constexpr const char* bypassAll = "bypassAll";

// Per-band stems, in host order.
inline constexpr const char* mix = "mix";
inline constexpr const char* drive = "drive";
inline constexpr const char* input = "input";
inline constexpr const char* inputAutoComp = "inputAutoComp";
inline constexpr const char* output = "output";
inline constexpr const char* dynamicsSensitivity = "dynamicsSensitivity";
inline constexpr const char* distIndex = "distIndex";
inline constexpr const char* solo = "solo";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* processAttack = "processAttack";
inline constexpr const char* processRelease = "processRelease";
} // namespace ParameterIds

inline constexpr int maxBandCount = 4;

// "Band1" to "Band4": the engine, the editor and the randomiser index bands by position here.
extern const std::vector<juce::String> bandIds;

// The position of a band ID in bandIds; any other ID counts as the last band.
int bandIndexFor (const juce::String& bandId);

// The ID of a per-band parameter: stem followed by the band ID of band index 0..3.
juce::String bandParameterId (const char* stem, int bandIndex);
