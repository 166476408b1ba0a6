#pragma once

#include <juce_dsp/juce_dsp.h>

// Rebuilds an oversampler with stageCount half-band equiripple FIR stages (factor
// 2^stageCount) for channelCount channels and blocks of up to maximumBlockSize samples.
void configureOversampler (juce::dsp::Oversampling<float>& oversampler,
                           int stageCount,
                           int channelCount,
                           int maximumBlockSize);
