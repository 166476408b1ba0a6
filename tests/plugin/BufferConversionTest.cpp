/*
 * Checks the two conversions applied to audio buffers: changing the number of channels and
 * changing the sample rate. Constant channels make the remix results easy to work out, and a
 * generated sine shows whether resampling keeps length, pitch and level.
 */
#include "BufferConversion.h"
#include "TestSignal.h"
#include "ZeroCrossings.h"

#include <gtest/gtest.h>

namespace
{
// Gives each value a channel of its own, in list order, so a sample's value tells which input
// channel it came from.
juce::AudioBuffer<float> constantChannels (std::initializer_list<float> values, int numSamples)
{
    juce::AudioBuffer<float> buffer ((int) values.size(), numSamples);
    auto channel = 0;
    for (const auto value : values)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel++), value, numSamples);
    return buffer;
}
} // namespace

TEST (BufferConversion, RemixTakesTheMeanForMonoAndRepeatsTheLastChannelForMore)
{
    const auto stereoToMono = KorvaneRender::remixChannels (constantChannels ({ 0.2f, 0.6f }, 16), 1);
    ASSERT_EQ (stereoToMono.getNumChannels(), 1);
    EXPECT_FLOAT_EQ (stereoToMono.getSample (0, 15), 0.4f);

    const auto monoToStereo = KorvaneRender::remixChannels (constantChannels ({ 0.3f }, 16), 2);
    ASSERT_EQ (monoToStereo.getNumChannels(), 2);
    EXPECT_EQ (monoToStereo.getSample (0, 7), 0.3f);
    EXPECT_EQ (monoToStereo.getSample (1, 7), 0.3f);

    // Going from four channels to two keeps the first two and mixes nothing in from the others.
    const auto fourToStereo = KorvaneRender::remixChannels (constantChannels ({ 0.1f, 0.2f, 0.3f, 0.4f }, 16), 2);
    EXPECT_EQ (fourToStereo.getSample (0, 3), 0.1f);
    EXPECT_EQ (fourToStereo.getSample (1, 3), 0.2f);
}

TEST (BufferConversion, ResampleKeepsDurationAndPitch)
{
    KorvaneRender::TestSignalSpec spec;
    spec.kind = KorvaneRender::TestSignalKind::sine;
    spec.sampleRate = 44100.0;
    spec.channels = 1;
    spec.seconds = 1.0;
    spec.frequency = 1000.0;

    const auto resampled = KorvaneRender::resample (KorvaneRender::generateTestSignal (spec), 44100.0, 48000.0);
    // One second stays one second: 44100 samples become 48000, give or take one for rounding.
    ASSERT_NEAR (resampled.getNumSamples(), 48000, 1);

    EXPECT_NEAR (countRisingZeroCrossings (resampled.getReadPointer (0), resampled.getNumSamples()), 1000, 1);
    // The range from sample 100 to 40100 leaves out both ends, where a resampler lacks
    // neighbouring samples.
    EXPECT_NEAR (resampled.getMagnitude (0, 100, 40000), 0.5f, 0.01f);
}
