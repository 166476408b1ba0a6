/*
 * Checks the generated signals for size, peak, pitch and repeatability. The tests share one spec
 * and vary the kind alone, so the expected numbers follow from it: 0.5 s at 44100 Hz is 22050
 * samples, and 441 Hz has a period of 100 samples.
 */
#include "TestSignal.h"
#include "ZeroCrossings.h"

#include <gtest/gtest.h>

using KorvaneRender::TestSignalKind;

namespace
{
KorvaneRender::TestSignalSpec specOf (TestSignalKind kind)
{
    KorvaneRender::TestSignalSpec spec;
    spec.kind = kind;
    spec.seconds = 0.5;
    spec.sampleRate = 44100.0;
    spec.channels = 2;
    spec.frequency = 441.0;
    spec.amplitude = 0.5;
    return spec;
}
} // namespace

TEST (TestSignal, EveryKindHasTheRequestedSizeAndPeak)
{
    for (const auto kind : { TestSignalKind::impulse, TestSignalKind::sine, TestSignalKind::sweep, TestSignalKind::noise })
    {
        const auto signal = KorvaneRender::generateTestSignal (specOf (kind));

        EXPECT_EQ (signal.getNumChannels(), 2);
        EXPECT_EQ (signal.getNumSamples(), 22050);
        // The peak may not pass the amplitude of 0.5 but must come within 10 percent of it, noise
        // included.
        EXPECT_LE (signal.getMagnitude (0, signal.getNumSamples()), 0.5f);
        EXPECT_GT (signal.getMagnitude (0, signal.getNumSamples()), 0.45f);
    }
}

TEST (TestSignal, ImpulseIsOneSampleAtTheStart)
{
    const auto signal = KorvaneRender::generateTestSignal (specOf (TestSignalKind::impulse));

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (signal.getSample (channel, 0), 0.5f);
        EXPECT_EQ (signal.getMagnitude (channel, 1, signal.getNumSamples() - 1), 0.0f);
    }
}

TEST (TestSignal, SineHasItsFrequencyAndSweepRises)
{
    const auto sine = KorvaneRender::generateTestSignal (specOf (TestSignalKind::sine));
    // Half a second holds 220.5 periods; integer division gives 220, and the margin of 1 allows
    // for a crossing at either end.
    EXPECT_NEAR (countRisingZeroCrossings (sine.getReadPointer (0), sine.getNumSamples()), 441 / 2, 1);

    const auto sweep = KorvaneRender::generateTestSignal (specOf (TestSignalKind::sweep));
    // 22050 / 4 is 5512, so the last quarter starts at 16536 and ends at 22048, inside the buffer.
    const auto quarter = sweep.getNumSamples() / 4;
    EXPECT_LT (countRisingZeroCrossings (sweep.getReadPointer (0), quarter),
               countRisingZeroCrossings (sweep.getReadPointer (0) + 3 * quarter, quarter));
}

TEST (TestSignal, NoiseRepeatsButDiffersBetweenChannels)
{
    const auto first = KorvaneRender::generateTestSignal (specOf (TestSignalKind::noise));
    const auto second = KorvaneRender::generateTestSignal (specOf (TestSignalKind::noise));

    // Two calls with the same spec must agree, while the channels of one signal must not be
    // copies.
    EXPECT_EQ (first.getSample (1, 1000), second.getSample (1, 1000));
    EXPECT_NE (first.getSample (0, 1000), first.getSample (1, 1000));
}
