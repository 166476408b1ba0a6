/*
 * Rebuilds a JUCE oversampler from a chain of half-band stages whose stopband requirement relaxes
 * by 10 dB per stage.
 */
#include "engine/dsp/OversamplerConfiguration.h"

HalfBandStageSettings halfBandStageSettings (int stage)
{
    const bool first = stage == 0;
    const float attenuationStep = 10.0f * static_cast<float> (stage);
    // Stage 0 gives -90 dB up and -75 dB down, stage 1 gives -80 and -65, stage 2 gives -70 and
    // -55.
    return { first ? 0.05f : 0.10f, -90.0f + attenuationStep, first ? 0.06f : 0.12f, -75.0f + attenuationStep };
}

void configureOversampler (juce::dsp::Oversampling<float>& oversampler,
                           int stageCount,
                           int channelCount,
                           int maximumBlockSize)
{
    // Each stage is built for the channel count held at that moment, so it is set before any stage
    // is added.
    oversampler.numChannels = static_cast<size_t> (channelCount);
    oversampler.clearOversamplingStages();

    for (int stage = 0; stage < stageCount; ++stage)
    {
        const auto settings = halfBandStageSettings (stage);
        oversampler.addOversamplingStage (juce::dsp::Oversampling<float>::FilterType::filterHalfBandFIREquiripple,
                                          settings.transitionWidthUp, settings.stopbandDecibelsUp,
                                          settings.transitionWidthDown, settings.stopbandDecibelsDown);
    }

    // This sizes the buffers of the stages present, so it follows the loop.
    oversampler.initProcessing (static_cast<size_t> (maximumBlockSize));
}
