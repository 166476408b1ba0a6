/*
 * Runs identical noise through the framework's oversampler and the project's own, side by side,
 * and requires equal samples after going up and again after coming down. Both keep filter history
 * between blocks, so they are fed the same blocks in the same order and reset together. The loops
 * cover one to three stages with one and two channels.
 */
#include "engine/dsp/HalfBandOversampler.h"

#include "engine/dsp/OversamplerConfiguration.h"
#include "tests/engine/dsp/CrossoverTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Something nonlinear between up and down, as the band shaping is.
void distort (juce::dsp::AudioBlock<float>& block)
{
    // Writes in place through the block, which only refers to samples owned elsewhere.
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            block.setSample ((int) ch, (int) i, std::tanh (3.0f * block.getSample ((int) ch, (int) i)));
}

void expectSameSamples (const juce::dsp::AudioBlock<float>& actual, const juce::dsp::AudioBlock<float>& expected, const std::string& where)
{
    // Sizes first, since the loops below take their bounds from expected alone.
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples()) << where;

    for (size_t ch = 0; ch < expected.getNumChannels(); ++ch)
        for (size_t i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample ((int) ch, (int) i), expected.getSample ((int) ch, (int) i))
                << where << ", channel " << ch << ", sample " << i;
}
} // namespace

// Blocks of changing sizes, up, a nonlinearity, down: every sample of both directions equals
// the framework's, and so does the latency, also after a reset in the middle of the stream.
TEST (HalfBandOversampler, EverySampleUpAndDownEqualsTheFrameworksOversampler)
{
    // Both are prepared for this size, and no block below exceeds it; three stages turn 512
    // samples into 4096.
    constexpr int maximumBlock = 512;
    const int blockSizes[] = { 512, 1, 7, 64, 300, 512, 33, 2, 128 };

    for (int stages : { 1, 2, 3 })
    {
        for (int channels : { 1, 2 })
        {
            juce::dsp::Oversampling<float> framework (1);
            configureOversampler (framework, stages, channels, maximumBlock);
            HalfBandOversampler ours;
            ours.prepare (stages, channels, maximumBlock);

            EXPECT_EQ (ours.getFactor(), 1 << stages);
            EXPECT_EQ (ours.getLatencyInSamples(), framework.getLatencyInSamples()) << stages << " stages";

            const auto where = std::to_string (stages) + " stages, " + std::to_string (channels) + " channels";
            unsigned seed = 1;

            // The second round starts after a reset with fresh noise, as seed runs on, so history
            // that only one side had cleared would show as a mismatch.
            for (int round = 0; round < 2; ++round)
            {
                for (int blockSize : blockSizes)
                {
                    juce::AudioBuffer<float> input (channels, blockSize);

                    for (int ch = 0; ch < channels; ++ch)
                    {
                        const auto noise = whiteNoise (blockSize, seed++);
                        input.copyFrom (ch, 0, noise.data(), blockSize);
                    }

                    // Each side gets its own copy, because coming down writes the result over the
                    // input.
                    juce::AudioBuffer<float> expectedOutput (input), actualOutput (input);
                    juce::dsp::AudioBlock<float> expectedBlock (expectedOutput), actualBlock (actualOutput);

                    auto expectedUp = framework.processSamplesUp (expectedBlock);
                    auto actualUp = ours.processSamplesUp (actualBlock);
                    ASSERT_EQ (actualUp.getNumChannels(), (size_t) channels);
                    expectSameSamples (actualUp, expectedUp, where + ", up, block " + std::to_string (blockSize));

                    // Coming down takes only the destination block, so the samples changed here in
                    // place are what it reads.
                    distort (expectedUp);
                    distort (actualUp);
                    framework.processSamplesDown (expectedBlock);
                    ours.processSamplesDown (actualBlock);
                    expectSameSamples (actualBlock, expectedBlock, where + ", down, block " + std::to_string (blockSize));
                }

                framework.reset();
                ours.reset();
            }
        }
    }
}
