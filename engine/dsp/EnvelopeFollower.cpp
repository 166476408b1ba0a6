#include "engine/dsp/EnvelopeFollower.h"

float followerCoefficient (float sampleRate, float milliseconds) noexcept
{
    const auto samples = sampleRate * milliseconds * 0.001f;

    // Also catches NaN; a negative time constant would make the follower grow without bound.
    if (! (samples > 0.0f))
        return 0.0f;

    // ln 0.368: the follower covers 63.2 % of a step in the given time.
    constexpr auto logOfOneOverE = -0.99967235f;
    return std::exp (logOfOneOverE / samples);
}

void EnvelopeFollower::prepare (float sampleRate, FollowerTimes times) noexcept
{
    attack = followerCoefficient (sampleRate, times.attackMilliseconds);
    release = followerCoefficient (sampleRate, times.releaseMilliseconds);
    rate = sampleRate;
    state = 0.0f;
    decibels = false;
    rms = true;
}

void DetectorPair::prepare (float sampleRate) noexcept
{
    fast.prepare (sampleRate, FollowerTimings::fastDetector);
    slow.prepare (sampleRate, FollowerTimings::slowDetector);
}
