#include "engine/dsp/BandPipeline.h"

#include "tests/engine/dsp/CrossoverTestSignals.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr float rate = 48000.0f;
constexpr int frames = 200; // three whole chunks and a partial one

// A pipeline of its own, with the crossover, shaper states and meters it feeds.
class BandPipelineTest : public ::testing::Test
{
protected:
    BandPipelineTest()
    {
        crossover.prepare (rate, 2);
        pipeline.prepare (2);
        pipeline.resetFollowers (rate);
        referenceCrossover.prepare (rate, 2);
        for (auto* split : { &crossover, &referenceCrossover })
            split->setParameters (150.0f, 1000.0f, 6000.0f, 4, true, false);
    }

    // Runs a stereo block of noise and returns the output's left channel.
    std::vector<float> run (const BandPipeline::BlockValues& values, int meterChannel = 0)
    {
        left = whiteNoise (frames, 1);
        right = whiteNoise (frames, 2);
        float* channels[] { left.data(), right.data() };
        pipeline.process (juce::dsp::AudioBlock<float> (channels, 2, (size_t) frames), values, meterChannel);
        return left;
    }

    // The left input's bands as the crossover alone gives them, after the input gain.
    std::vector<MultibandCrossover::BandSamples> referenceBands (float inputGain)
    {
        const auto input = whiteNoise (frames, 1);
        std::vector<MultibandCrossover::BandSamples> bands ((size_t) frames);
        for (size_t i = 0; i < bands.size(); ++i)
            referenceCrossover.processSample (input[i] * inputGain, 0, bands[i]);
        return bands;
    }

    MultibandCrossover crossover, referenceCrossover;
    std::array<BandParameterValues, 4> parameterValues {};
    BandPipeline::ShaperStates shapers { BandShaperState (parameterValues[0], distortionCurves[5]),
                                         BandShaperState (parameterValues[1], distortionCurves[5]),
                                         BandShaperState (parameterValues[2], distortionCurves[5]),
                                         BandShaperState (parameterValues[3], distortionCurves[5]) };
    BandPipeline::LevelMeters meters {};
    BandPipeline pipeline { crossover, shapers, meters };
    std::vector<float> left, right;
};

// Bypassed bands join the wet sum unshaped, muted ones leave it, and every active band
// counts in the dry sum.
TEST_F (BandPipelineTest, MixesWetAndDrySumsByTheBandSwitches)
{
    BandPipeline::BlockValues values;
    values.inputGain = 2.0f;
    values.dryGain = 0.5f;
    values.outputGain = 0.25f;
    values.masterMix = 0.75f;
    values.anyBandSoloed = true;
    for (auto& flags : values.bandFlags)
        flags.bypass = true;
    values.bandFlags[1].solo = values.bandFlags[3].solo = true;

    const auto output = run (values);
    const auto bands = referenceBands (values.inputGain);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& b = bands[i];
        const float wet = (b[1] + b[3]) * values.outputGain;
        const float dry = (((b[0] + b[1]) + b[2]) + b[3]) * values.dryGain;
        ASSERT_FLOAT_EQ (output[i], 0.25f * dry + 0.75f * wet) << i;
    }

    for (const auto& meter : meters)
        EXPECT_EQ (meter.load(), 0.0f) << "bypassed bands meter nothing";
}

// Shaped bands publish their meters (from the meter channel) and dynamics amounts when
// the block ends; bands beyond the band count publish nothing.
TEST_F (BandPipelineTest, PublishesTheShapedBandsLevelsAndAmounts)
{
    BandPipeline::BlockValues values;
    values.activeBandCount = 3;
    values.bandFlags[0].processAttack = true;
    for (auto& shaper : shapers)
        shaper.dynamicsAmount = -1.0f;

    run (values, 1);

    for (size_t band = 0; band < 3; ++band)
    {
        EXPECT_GE (meters[2 * band].load(), 0.0f) << band;
        EXPECT_LE (meters[2 * band + 1].load(), 0.0f) << band;
        EXPECT_GT (meters[2 * band].load() - meters[2 * band + 1].load(), 0.0f) << band;
        EXPECT_GE (shapers[band].dynamicsAmount.load(), 0.0f) << band;
        EXPECT_LE (shapers[band].dynamicsAmount.load(), 1.0f) << band;
    }
    EXPECT_LT (shapers[0].dynamicsAmount.load(), 1.0f) << "attack detection on noise";
    EXPECT_EQ (shapers[1].dynamicsAmount.load(), 1.0f) << "no dynamics";
    EXPECT_EQ (meters[6].load(), 0.0f);
    EXPECT_EQ (shapers[3].dynamicsAmount.load(), -1.0f);
}
} // namespace
