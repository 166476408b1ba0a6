#pragma once

#include <juce_dsp/juce_dsp.h>

// The filter settings of one half-band stage (stage 0 works at the host rate).
struct HalfBandStageSettings
{
    float transitionWidthUp, stopbandDecibelsUp, transitionWidthDown, stopbandDecibelsDown;
};

// Half-band equiripple FIR stages at the framework's maximum-quality settings: the first
// stage, at the host rate where the transition band is narrowest, gets half the widths.
HalfBandStageSettings halfBandStageSettings (int stage);

// Rebuilds an oversampler with stageCount half-band equiripple FIR stages (factor
// 2^stageCount) for channelCount channels and blocks of up to maximumBlockSize samples.
void configureOversampler (juce::dsp::Oversampling<float>& oversampler,
                           int stageCount,
                           int channelCount,
                           int maximumBlockSize);
