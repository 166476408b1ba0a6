#pragma once

#include <cmath>
#include <limits>

// Attack and release times of a follower, in milliseconds.
struct FollowerTimes
{
    float attackMilliseconds;
    float releaseMilliseconds;
};

namespace FollowerTimings
{
// The dynamics detector compares a fast and a slow follower of the same band signal.
inline constexpr FollowerTimes fastDetector { 0.65f, 55.0f };
inline constexpr FollowerTimes slowDetector { 12.6f, 55.0f };
// Meters jump to a rising level at once and fall slowly enough to read.
inline constexpr FollowerTimes meter { 0.0f, 150.0f };
} // namespace FollowerTimings

// Smoothing coefficient for a time constant at a sample rate. A zero time, or a
// rate or time that is not positive, gives 0: the follower tracks rising input at once.
float followerCoefficient (float sampleRate, float milliseconds) noexcept;

// One-pole level follower with separate attack and release. In RMS mode it smooths
// the squared input and returns the square root; stepped on the audio thread only.
class EnvelopeFollower
{
public:
    float process (float sample) noexcept
    {
        step (sample);
        return level();
    }

    // One step without reading the level, for callers that only need the last one.
    void step (float sample) noexcept
    {
        auto x = std::abs (sample);

        if (rms)
            x *= x;

        const auto coefficient = x > state ? attack : release;
        state = flushDenormal ((state - x) * coefficient + x);
    }

    // What the last step returned.
    float level() const noexcept
    {
        const auto magnitude = rms ? std::sqrt (state) : state;
        return decibels ? toDecibels (magnitude) : magnitude;
    }

    // New coefficients for a rate; back to silence, RMS on, decibels off.
    void prepare (float sampleRate, FollowerTimes times) noexcept;

    void setDecibelOutput (bool shouldReturnDecibels) noexcept { decibels = shouldReturnDecibels; }
    void setRms (bool shouldSmoothPower) noexcept { rms = shouldSmoothPower; }

    float attackCoefficient() const noexcept { return attack; }
    float releaseCoefficient() const noexcept { return release; }
    float sampleRate() const noexcept { return rate; }

private:
    template <typename>
    friend class EnvelopeFollowerLanes;

    // Keeps a decaying state out of the denormal range even without flush-to-zero.
    static float flushDenormal (float value) noexcept
    {
        return std::abs (value) < std::numeric_limits<float>::min() ? 0.0f : value;
    }

    static float toDecibels (float level) noexcept
    {
        return level <= 1.584e-5f ? -96.0f : 20.0f * std::log10 (level);
    }

    float attack = 0.0f;
    float release = 0.0f;
    float rate = 44100.0f;
    float state = 0.0f;
    bool decibels = false;
    bool rms = true;
};

// A band's dynamics detector: the fast follower leads the slow one during attacks,
// so their difference is positive on transients and near zero or negative in decays.
struct DetectorPair
{
    EnvelopeFollower fast;
    EnvelopeFollower slow;

    void prepare (float sampleRate) noexcept;

    // Steps both followers with the same sample; returns fast minus slow.
    float process (float sample) noexcept { return fast.process (sample) - slow.process (sample); }
};
