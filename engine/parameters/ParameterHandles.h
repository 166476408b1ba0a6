#pragma once

#include "engine/parameters/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The raw values of every parameter, looked up once so the audio thread reads
// them without searching the tree or building ID strings.
struct ParameterHandles
{
    using Value = const std::atomic<float>*;

    struct Band
    {
        Value solo, bypass, processAttack, processRelease;
        Value mix, drive, input, output, dynamicsSensitivity;
        Value inputAutoComp, distIndex;
    };

    explicit ParameterHandles (const juce::AudioProcessorValueTreeState& parameters);

    std::array<Band, maxBandCount> bands;
    Value masterMix, bypassAll, oversampleRate;
    Value masterInput, masterInputAutoComp, masterOutput;
    Value lowBandCutoff, midBandCutoff, highBandCutoff;
    Value softerMultibandSlope, numBands, linearPhase;
};
