/*
 * Changes the channel count or the sample rate of a buffer, each time returning a new buffer and
 * leaving the source as it was.
 */
#include "BufferConversion.h"

#include <cmath>

namespace KorvaneRender
{

juce::AudioBuffer<float> remixChannels (const juce::AudioBuffer<float>& source, int numChannels)
{
    const auto numSamples = source.getNumSamples();
    juce::AudioBuffer<float> result (numChannels, numSamples);

    if (numChannels == 1)
    {
        // A new AudioBuffer holds undefined samples, and addFrom sums onto what is there.
        result.clear();
        const auto gain = 1.0f / (float) source.getNumChannels();
        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            result.addFrom (0, 0, source, channel, 0, numSamples, gain);
        return result;
    }

    // Needs at least one source channel. Stereo to four channels copies 0, 1, 1, 1.
    for (int channel = 0; channel < numChannels; ++channel)
        result.copyFrom (channel, 0, source, juce::jmin (channel, source.getNumChannels() - 1), 0, numSamples);

    return result;
}

juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate)
{
    // Source samples used per output sample: 96000 to 48000 gives 2, so 1000 samples become 500.
    // At least one sample comes out.
    const auto ratio = sourceRate / targetRate;
    const auto numSamples = juce::jmax (1, (int) std::floor (source.getNumSamples() / ratio));
    juce::AudioBuffer<float> result (source.getNumChannels(), numSamples);

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
    {
        // The interpolator remembers earlier samples, so a shared one would leak one channel into
        // the next.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, source.getReadPointer (channel), result.getWritePointer (channel),
                              numSamples, source.getNumSamples(), 0);
    }

    return result;
}

} // namespace KorvaneRender
