/*
 * Plays noise through one mode, silence through another, then silence through the first again, and
 * requires that last stretch to be inaudible. Each case builds its own ProcessorHarness, so
 * nothing carries over between cases. The order matters: the noise fills the first mode's filters,
 * and the away mode must have fallen silent before the switch back, or its own tail would look
 * like replayed history.
 */
#include "tests/engine/ProcessorInternals.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 256;

struct SwitchCase
{
    const char* name;
    // Applied in list order. A setting that away does not name keeps its value, so "linear phase
    // at 2x via IIR" stays at oversampleRate 1 throughout.
    std::vector<std::pair<const char*, float>> on, away;
};

juce::AudioBuffer<float> noise (int seed)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (seed);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, 0.9f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// A mode that was switched away from and back to starts from silence: what its filters
// held when it was left must not come out again.
TEST (StaleHistory, ModeSwitchedAwayAndBackReplaysNothing)
{
    const SwitchCase cases[] {
        { "4x via 1x", { { "oversampleRate", 2.0f } }, { { "oversampleRate", 0.0f } } },
        { "8x via 2x", { { "oversampleRate", 3.0f } }, { { "oversampleRate", 1.0f } } },
        { "linear phase via IIR", { { "linearPhase", 1.0f } }, { { "linearPhase", 0.0f } } },
        { "linear phase at 2x via IIR", { { "oversampleRate", 1.0f }, { "linearPhase", 1.0f } }, { { "linearPhase", 0.0f } } },
        { "IIR via linear phase", { { "linearPhase", 0.0f } }, { { "linearPhase", 1.0f } } },
    };

    for (const auto& switchCase : cases)
    {
        SCOPED_TRACE (switchCase.name);
        ProcessorHarness harness;
        auto apply = [&harness] (const auto& settings)
        {
            for (const auto& [id, value] : settings)
                harness.set (id, value);
        };

        apply (switchCase.on);
        harness.prepare (48000.0, blockSize);
        for (int block = 0; block < 16; ++block)
        {
            // The block number is the seed, so the blocks differ but every run repeats them.
            auto buffer = noise (block);
            harness.process (buffer);
        }

        // Long enough for whatever the away mode still passes on to have died out.
        apply (switchCase.away);
        juce::AudioBuffer<float> silence (2, blockSize);
        for (int block = 0; block < 16; ++block)
        {
            silence.clear();
            harness.process (silence);
        }
        constexpr float inaudible = 1.0e-6f;
        // Measures the last away block only. A failure here ends the whole test, remaining cases
        // included.
        ASSERT_LT (silence.getMagnitude (0, blockSize), inaudible);

        apply (switchCase.on);
        // The peak over 16 blocks, because replayed history could be gone again by the last one.
        float loudest = 0.0f;
        for (int block = 0; block < 16; ++block)
        {
            silence.clear();
            harness.process (silence);
            loudest = std::max ({ loudest, silence.getMagnitude (0, 0, blockSize), silence.getMagnitude (1, 0, blockSize) });
        }
        EXPECT_LT (loudest, inaudible);
    }
}
} // namespace
