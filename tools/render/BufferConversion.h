#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace KorvaneRender
{

// Mono takes the mean of all source channels; more channels take the source
// channels in order, repeating the last one when the source has fewer.
juce::AudioBuffer<float> remixChannels (const juce::AudioBuffer<float>& source, int numChannels);

// Lagrange interpolation without an anti-alias filter: good enough for test
// material, not for mastering.
juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate);

} // namespace KorvaneRender
