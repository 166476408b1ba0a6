#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reproducible white noise at half of full scale, for the benchmarks.
inline juce::AudioBuffer<float> noiseBuffer (int channels, int length, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (channels, length);
    juce::Random random (seed);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}
