/*
 * Pins down a one-pole envelope follower: coefficients from times and sample rate, then the level
 * for rising and falling input. The expected values take the state to move as (state - input) *
 * coefficient + input, on squared samples with a root at the output in RMS mode, or on magnitudes
 * otherwise. Preparing clears the state and the decibel output, so a mode that must last is set
 * after it.
 */
#include "engine/dsp/EnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct CoefficientCase
{
    const char* name;
    FollowerTimes times;
    float attack;
    float release;
};

TEST (EnvelopeFollower, CoefficientsAt48kHz)
{
    const CoefficientCase cases[] = {
        { "fast detector", FollowerTimings::fastDetector, 0.968467f, 0.999621f },
        { "slow detector", FollowerTimings::slowDetector, 0.998348f, 0.999621f },
        { "meter", FollowerTimings::meter, 0.0f, 0.999861f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeFollower follower;
        follower.prepare (48000.0f, c.times);
        EXPECT_NEAR (follower.attackCoefficient(), c.attack, 1.0e-6f);
        EXPECT_NEAR (follower.releaseCoefficient(), c.release, 1.0e-6f);
        EXPECT_EQ (follower.sampleRate(), 48000.0f);
    }
}

TEST (EnvelopeFollower, CoefficientScalesWithRateAndFallsBackToZero)
{
    // Doubling the rate doubles the time constant in samples: k(2R) = sqrt (k(R)).
    EXPECT_NEAR (followerCoefficient (96000.0f, 55.0f), std::sqrt (followerCoefficient (48000.0f, 55.0f)), 1.0e-6f);

    // A zero, negative or NaN argument gives 0, which makes a follower take its input at once. NaN
    // fails every ordered comparison, so a guard such as rate <= 0 alone would let it through.
    EXPECT_EQ (followerCoefficient (48000.0f, 0.0f), 0.0f);
    EXPECT_EQ (followerCoefficient (0.0f, 10.0f), 0.0f);
    EXPECT_EQ (followerCoefficient (-48000.0f, 10.0f), 0.0f);
    EXPECT_EQ (followerCoefficient (48000.0f, -10.0f), 0.0f);
    EXPECT_EQ (followerCoefficient (std::nanf (""), 10.0f), 0.0f);
}

TEST (EnvelopeFollower, NewFollowerTracksRisingInputAtOnce)
{
    EnvelopeFollower follower;
    EXPECT_EQ (follower.sampleRate(), 44100.0f);
    EXPECT_FLOAT_EQ (follower.process (-0.5f), 0.5f);
    EXPECT_FLOAT_EQ (follower.process (0.75f), 0.75f);
}

TEST (EnvelopeFollower, FirstStepAfterPrepareStartsFromSilence)
{
    const FollowerTimes timings[] = { FollowerTimings::fastDetector, FollowerTimings::slowDetector, FollowerTimings::meter };

    for (const auto& times : timings)
    {
        for (const auto input : { 0.8f, -0.3f })
        {
            EnvelopeFollower follower;
            // Leaves a state of 1 that prepare has to clear: the expected value below counts only
            // the new input. With the fast attack of 0.968467 and input 0.8 it is sqrt (0.031533 *
            // 0.64), about 0.142.
            follower.process (1.0f);
            follower.prepare (48000.0f, times);

            // The single-precision step loses a few digits to cancellation when c is near 1.
            const auto attack = (double) follower.attackCoefficient();
            const auto expected = std::sqrt ((1.0 - attack) * input * input);
            EXPECT_NEAR (follower.process (input), expected, 1.0e-4 * expected)
                << "attack " << times.attackMilliseconds << " ms, input " << input;
        }
    }
}

TEST (EnvelopeFollower, FallingInputUsesReleaseCoefficient)
{
    EnvelopeFollower follower;
    follower.prepare (48000.0f, FollowerTimings::meter);
    // The meter's zero attack puts the state at exactly 1. The next input, 0, leaves release; then
    // 0.5 squares to 0.25, still below release, so that step also falls.
    follower.process (1.0f);

    const auto release = follower.releaseCoefficient();
    EXPECT_FLOAT_EQ (follower.process (0.0f), std::sqrt (release));
    EXPECT_FLOAT_EQ (follower.process (0.5f), std::sqrt ((release - 0.25f) * release + 0.25f));
}

TEST (EnvelopeFollower, WithoutRmsSmoothsMagnitude)
{
    EnvelopeFollower follower;
    follower.prepare (48000.0f, FollowerTimings::fastDetector);
    follower.setRms (false);

    EXPECT_FLOAT_EQ (follower.process (-0.5f), (1.0f - follower.attackCoefficient()) * 0.5f);
}

TEST (EnvelopeFollower, DecibelOutputHasFloor)
{
    EnvelopeFollower follower;
    follower.setDecibelOutput (true);

    EXPECT_EQ (follower.process (0.0f), -96.0f);
    EXPECT_NEAR (follower.process (1.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (follower.process (0.1f), -20.0f, 1.0e-4f);
    // 1.5e-5 is about -96.5 dB, just under the floor. Falling inputs arrive at once here because
    // the default release is zero as well.
    EXPECT_EQ (follower.process (1.5e-5f), -96.0f);
    EXPECT_NEAR (follower.process (1.0e-4f), -80.0f, 1.0e-3f);
}

TEST (EnvelopeFollower, PrepareTurnsDecibelsOffAndRmsOn)
{
    EnvelopeFollower follower;
    follower.setDecibelOutput (true);
    follower.setRms (false);
    follower.prepare (48000.0f, FollowerTimings::meter);

    EXPECT_FLOAT_EQ (follower.process (-0.5f), 0.5f);
}

TEST (EnvelopeFollower, DecayEndsAtZeroWithoutDenormals)
{
    // Without flush-to-zero an unflushed state would decay through the denormal range.
    EnvelopeFollower follower;
    follower.prepare (48000.0f, { 0.0f, 1.0f });
    // With RMS on, the output's square root would lift a subnormal state back into the normal
    // range and hide it from the check.
    follower.setRms (false);
    follower.process (1.0f);

    float level = 1.0f;

    for (int i = 0; i < 10000 && level != 0.0f; ++i)
    {
        level = follower.process (0.0f);
        ASSERT_NE (std::fpclassify (level), FP_SUBNORMAL) << "step " << i;
    }

    EXPECT_EQ (level, 0.0f);
}

TEST (DetectorPair, DifferenceIsPositiveOnOnsetAndSettlesToZero)
{
    DetectorPair detector;
    detector.prepare (48000.0f);

    EXPECT_GT (detector.process (0.5f), 0.0f);

    float difference = 0.0f;

    // One second of steady input, long enough for the difference to fade.
    for (int i = 0; i < 48000; ++i)
        difference = detector.process (0.5f);

    EXPECT_NEAR (difference, 0.0f, 1.0e-4f);
}
} // namespace
