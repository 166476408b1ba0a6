#pragma once

#include "engine/parameters/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// One handle per parameter, looked up once by ID, by name rather than by ID string.
template <typename Handle>
struct ParameterSet
{
    struct Band
    {
        Handle solo, bypass, processAttack, processRelease;
        Handle mix, drive, input, output, dynamicsSensitivity;
        Handle inputAutoComp, distIndex;
    };

    // lookUp gives the handle of an ID.
    template <typename LookUp>
    static ParameterSet lookUpAll (LookUp&& lookUp)
    {
        namespace id = ParameterIds;
        const auto band = [&lookUp] (int index)
        {
            const auto get = [&] (const char* stem) { return lookUp (bandParameterId (stem, index)); };
            return Band { get (id::solo), get (id::bypass), get (id::processAttack), get (id::processRelease),
                          get (id::mix), get (id::drive), get (id::input), get (id::output), get (id::dynamicsSensitivity),
                          get (id::inputAutoComp), get (id::distIndex) };
        };

        return { { band (0), band (1), band (2), band (3) },
                 lookUp (id::masterMix), lookUp (id::bypassAll), lookUp (id::oversampleRate),
                 lookUp (id::masterInput), lookUp (id::masterInputAutoComp), lookUp (id::masterOutput),
                 lookUp (id::lowBandCutoff), lookUp (id::midBandCutoff), lookUp (id::highBandCutoff),
                 lookUp (id::softerMultibandSlope), lookUp (id::numBands), lookUp (id::linearPhase),
                 lookUp (id::bandLock) };
    }

    std::array<Band, maxBandCount> bands;
    Handle masterMix, bypassAll, oversampleRate;
    Handle masterInput, masterInputAutoComp, masterOutput;
    Handle lowBandCutoff, midBandCutoff, highBandCutoff;
    Handle softerMultibandSlope, numBands, linearPhase;
    Handle bandLock;
};

// The raw values of every parameter, so the audio thread reads them without searching
// the tree or building ID strings.
struct ParameterHandles : ParameterSet<const std::atomic<float>*>
{
    using Value = const std::atomic<float>*;

    explicit ParameterHandles (const juce::AudioProcessorValueTreeState& parameters);
};

// The parameter objects, for the editor's controls that listen to them and write them.
struct ParameterObjects : ParameterSet<juce::RangedAudioParameter*>
{
    explicit ParameterObjects (const juce::AudioProcessorValueTreeState& parameters);
};
