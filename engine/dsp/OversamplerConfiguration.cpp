#include "engine/dsp/OversamplerConfiguration.h"

void configureOversampler (juce::dsp::Oversampling<float>& oversampler,
                           int stageCount,
                           int channelCount,
                           int maximumBlockSize)
{
    using Filter = juce::dsp::Oversampling<float>::FilterType;

    oversampler.numChannels = static_cast<size_t> (channelCount);
    oversampler.clearOversamplingStages();

    // The first stage works at the host rate, where the transition band is narrowest.
    for (int stage = 0; stage < stageCount; ++stage)
    {
        const bool first = stage == 0;
        const float attenuationStep = 10.0f * static_cast<float> (stage);
        oversampler.addOversamplingStage (Filter::filterHalfBandFIREquiripple,
                                          first ? 0.05f : 0.10f, -90.0f + attenuationStep,
                                          first ? 0.06f : 0.12f, -75.0f + attenuationStep);
    }

    oversampler.initProcessing (static_cast<size_t> (maximumBlockSize));
}
