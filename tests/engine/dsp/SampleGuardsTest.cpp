/*
 * Runs two in-place sample guards over a list of ordinary, infinite, NaN, signed-zero and denormal
 * values. One guard replaces whatever is not finite with zero, the other limits to -1..1 and turns
 * NaN into zero.
 */
#include "engine/dsp/SampleGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// The smallest denormal has to come through both guards unchanged, not flushed to zero.
constexpr float tiny = std::numeric_limits<float>::denorm_min();

// Nine values: two groups of four lanes and a leftover, so both paths are covered.
const std::vector<float> inputs { 0.5f, nan, -inf, 1.7f, -0.0f, inf, -3.0f, tiny, -nan };

TEST (SampleGuards, NonFiniteSamplesBecomeSilenceAndTheRestIsKept)
{
    // The offsets leave 9, 8 and 4 values: two groups and a leftover, two full groups, and one
    // group.
    for (int offset : { 0, 1, 5 })
    {
        std::vector<float> samples (inputs.begin() + offset, inputs.end());
        SampleGuards::silenceNonFinite (samples.data(), (int) samples.size());

        for (size_t i = 0; i < samples.size(); ++i)
        {
            const float input = inputs[i + (size_t) offset];
            const float expected = std::isfinite (input) ? input : 0.0f;
            EXPECT_EQ (samples[i], expected) << "input " << input;
            // Comparing with == treats -0.0 and 0.0 as equal, so the sign is checked separately:
            // -0.0 keeps it, while -inf becomes positive zero.
            EXPECT_EQ (std::signbit (samples[i]), std::signbit (expected)) << "input " << input;
        }
    }
}

TEST (SampleGuards, HardClipLimitsToFullScaleAndSilencesNan)
{
    const std::vector<float> expected { 0.5f, 0.0f, -1.0f, 1.0f, -0.0f, 1.0f, -1.0f, tiny, 0.0f };

    for (int offset : { 0, 1, 5 })
    {
        std::vector<float> samples (inputs.begin() + offset, inputs.end());
        SampleGuards::hardClip (samples.data(), (int) samples.size());

        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ (samples[i], expected[i + (size_t) offset]) << "input " << inputs[i + (size_t) offset];
    }
}
} // namespace
