/*
 * Sends whole blocks through the processor and checks what comes out: samples, band meters,
 * dynamics amounts, the analyser queue and the allocation count. Tests put parameters on a
 * harness, prepare it and then process seeded noise, constants or impulses in place. Expected
 * samples come from a crossover run by hand in referenceBands, from gains worked out in closed
 * form, or from a second harness fed equivalent input. The second-harness comparisons demand equal
 * floats, while the hand-computed mixes allow for rounding.
 */
#include "tests/engine/ProcessorInternals.h"

#include "AllocationCounter.h"
#include "common/FrequencyRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

using Settings = std::vector<std::pair<const char*, float>>;

// One generator runs through channel 0, then channel 1 and so on, so channels differ while a seed
// gives the same buffer again. Samples lie in [-amplitude, amplitude): a draw of 0.75 at amplitude
// 0.5 gives 0.25.
juce::AudioBuffer<float> noiseBuffer (int channels, int samples, int seed, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, samples);
    return buffer;
}

// The crossover's bands for a signal, as the processor's default settings split it.
std::vector<MultibandCrossover::BandSamples> referenceBands (const juce::AudioBuffer<float>& input, int channel,
                                                             float inputGain, int bandCount)
{
    // A new crossover starts with its filters at rest, so the result matches only the first block
    // a harness processes after prepare.
    MultibandCrossover crossover;
    crossover.prepare ((float) rate, input.getNumChannels());
    crossover.selectOversamplingFactor (1);
    const auto range = makeFrequencyRange (20.0f, 20000.0f);
    crossover.setParameters (range.convertFrom0to1 (0.25f), range.convertFrom0to1 (0.5f), range.convertFrom0to1 (0.75f),
                             bandCount, true, false);

    std::vector<MultibandCrossover::BandSamples> bands ((size_t) input.getNumSamples());
    // Samples go in time order because the filters carry state from one to the next. The gain is
    // applied ahead of the split, so each band already contains it.
    for (int i = 0; i < input.getNumSamples(); ++i)
        crossover.processSample (input.getSample (channel, i) * inputGain, channel, bands[(size_t) i]);
    return bands;
}

// Gives each harness the same settings, then prepares it.
void prepareAlike (std::initializer_list<ProcessorHarness*> harnesses, const Settings& settings, int size = blockSize)
{
    for (auto* harness : harnesses)
    {
        // Settings are applied in list order, so a repeated id ends with its last value. They come
        // before prepare because results such as the latency are read straight after it.
        for (const auto& [id, value] : settings)
            harness->set (id, value);
        harness->prepare (rate, size);
    }
}

// GoogleTest builds a new fixture, and with it a new harness, for each test, so no filter or meter
// state passes between tests.
class BlockProcessingTest : public ::testing::Test
{
protected:
    void prepare (const Settings& settings = {}) { prepareAlike ({ &harness }, settings); }

    juce::AudioBuffer<float> run (juce::AudioBuffer<float> buffer)
    {
        harness.process (buffer);
        return buffer;
    }

    ProcessorHarness harness;
};

TEST_F (BlockProcessingTest, BandsAtMixZeroGiveTheDryCrossoverSumTimesTheMasterGains)
{
    prepare ({
        { "masterInput", 0.25f },
        { "masterOutput", -0.5f },
        { "driveBand2", 1.0f },
        { "distIndexBand2", 10.0f },
    });

    const auto input = noiseBuffer (2, blockSize, 1);
    const auto output = run (input);
    // The master gains span 24 dB per unit: 0.25 means 6 dB, a factor of about 1.995, and -0.5
    // means -12 dB, about 0.251.
    const float inputGain = std::pow (10.0f, 6.0f / 20.0f);
    const float outputGain = std::pow (10.0f, -12.0f / 20.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto bands = referenceBands (input, channel, inputGain, 4);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto& b = bands[(size_t) i];
            const float expected = (b[0] + b[1] + b[2] + b[3]) * outputGain;
            ASSERT_NEAR (output.getSample (channel, i), expected, 1.0e-5f) << channel << " " << i;
        }
    }
}

TEST_F (BlockProcessingTest, SoloMutesOtherBandsInTheWetSumOnly)
{
    // Band 2 soloed and shaped, band 3 bypassed (muted by the solo), the rest at mix 0.
    harness.processor.hardClipOut = false;
    prepare ({
        { "soloBand2", 1.0f },
        { "mixBand2", 1.0f },
        { "driveBand2", 0.5f },
        { "distIndexBand2", 48.0f },
        { "bypassBand3", 1.0f },
        { "masterMix", 0.75f },
    });

    const auto input = noiseBuffer (1, blockSize, 2);
    juce::AudioBuffer<float> mono (input);
    juce::AudioBuffer<float> stereo (2, blockSize);
    stereo.copyFrom (0, 0, mono, 0, 0, blockSize);
    stereo.copyFrom (1, 0, mono, 0, 0, blockSize);
    const auto output = run (stereo);

    const auto bands = referenceBands (stereo, 0, 1.0f, 4);
    // Parameter ids count bands from 1 and arrays from 0, so index 1 is band 2. The curve and
    // gains are read after run, once the block has derived them.
    const auto& shaper = harness.processor.bandShaperStates[1];

    for (int i = 0; i < blockSize; ++i)
    {
        const auto& b = bands[(size_t) i];
        // Only band 2 enters the wet sum. Band 3 is bypassed, yet without a solo of its own it
        // adds nothing, not even its plain samples.
        const float wet = evaluateDistortionCurve (*shaper.curve, b[1] * shaper.preGain) * shaper.postGain;
        // The dry sum takes all four bands, soloed or not. With masterMix 0.75, a dry sum of 0.4
        // and a wet one of 0.8 give 0.1 + 0.6 = 0.7.
        const float dry = b[0] + b[1] + b[2] + b[3];
        ASSERT_NEAR (output.getSample (0, i), 0.25f * dry + 0.75f * wet, 1.0e-5f) << i;
    }
}

// Band 1 is left out by its bypass, bands 3 and 4 by the solo on band 2. Each must keep its
// resting values: meters at 0 and a dynamics amount of 1.
TEST_F (BlockProcessingTest, BypassedAndMutedBandsLeaveMetersAndDynamicsAlone)
{
    prepare ({
        { "bypassBand1", 1.0f },
        { "soloBand2", 1.0f },
        { "processAttackBand1", 1.0f },
        { "processAttackBand3", 1.0f },
        { "processAttackBand2", 1.0f },
    });
    run (noiseBuffer (2, blockSize, 3));

    const auto& p = harness.processor;
    for (int band : { 0, 2, 3 })
    {
        // Meters lie in pairs, the positive side at 2 * band and the negative one right after it:
        // array band 2 uses entries 4 and 5.
        EXPECT_EQ (p.bandLevelMeters[(size_t) (2 * band)].load(), 0.0f) << band;
        EXPECT_EQ (p.bandLevelMeters[(size_t) (2 * band + 1)].load(), 0.0f) << band;
        EXPECT_EQ (p.bandShaperStates[(size_t) band].dynamicsAmount.load(), 1.0f) << band;
    }

    EXPECT_GT (p.bandLevelMeters[2].load(), 0.0f);
    EXPECT_LT (p.bandLevelMeters[3].load(), 0.0f);
    EXPECT_LT (p.bandShaperStates[1].dynamicsAmount.load(), 1.0f);
}

// With a steady level the detector's output falls to 0. Attack mode uses it directly and ends at
// 0, release mode uses its complement and ends at 1. The loop runs 48000 / 256 = 187 blocks, just
// short of a second.
TEST_F (BlockProcessingTest, DynamicsSettleOnAConstantInput)
{
    // The later numBands entry wins, so two bands run. A constant lies at 0 Hz, so it settles in
    // band 1 even at the lowest cutoff, and band 2 decays to silence.
    prepare ({
        { "numBands", 1.0f },
        { "processAttackBand1", 1.0f },
        { "processReleaseBand2", 1.0f },
        { "numBands", 2.0f },
        { "lowBandCutoff", 0.0f },
    });

    // A second of a constant level settles both followers of both bands.
    for (int block = 0; block < (int) rate / blockSize; ++block)
        run (constantBuffer (2, blockSize, 0.5f));

    EXPECT_NEAR (harness.processor.bandShaperStates[0].dynamicsAmount.load(), 0.0f, 1.0e-3f);
    EXPECT_NEAR (harness.processor.bandShaperStates[1].dynamicsAmount.load(), 1.0f, 1.0e-3f);
}

TEST_F (BlockProcessingTest, HardClipLimitsOutputAndTheAnalyserSeesIt)
{
    prepare ({ { "numBands", 1.0f }, { "masterOutput", 1.0f } });
    const auto output = run (noiseBuffer (2, blockSize, 4, 0.9f));

    float mostPositive = 0.0f, mostNegative = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
        {
            mostPositive = std::max (mostPositive, output.getSample (channel, i));
            mostNegative = std::min (mostNegative, output.getSample (channel, i));
        }

    EXPECT_EQ (mostPositive, 1.0f);
    EXPECT_EQ (mostNegative, -1.0f);

    float fed = 0.0f;
    int count = 0;
    // The queue holds one value per sample frame, the mean of both channels after clipping: 1.0 on
    // the left and -0.5 on the right give 0.25. Each pop advances count, which picks the frame to
    // compare.
    while (harness.processor.analyserQueue.tryPop (fed))
    {
        ASSERT_LE (std::abs (fed), 1.0f);
        EXPECT_FLOAT_EQ (fed, 0.5f * (output.getSample (0, count) + output.getSample (1, count)));
        ++count;
    }
    EXPECT_EQ (count, blockSize);
}

TEST_F (BlockProcessingTest, ClipSwitchOffLetsLoudSamplesThrough)
{
    harness.processor.hardClipOut = false;
    prepare ({ { "numBands", 1.0f }, { "masterOutput", 1.0f } });
    const auto output = run (constantBuffer (2, blockSize, 0.5f));
    EXPECT_NEAR (output.getSample (0, blockSize - 1), 0.5f * std::pow (10.0f, 24.0f / 20.0f), 1.0e-3f);
}

TEST_F (BlockProcessingTest, MonoBufferFeedsTheAnalyserWithItsOnlyChannel)
{
    harness.processor.setPlayConfigDetails (1, 1, rate, blockSize);
    prepare ({ { "numBands", 1.0f } });
    const auto output = run (noiseBuffer (1, blockSize, 5));

    float fed = 0.0f;
    for (int i = 0; i < blockSize; ++i)
    {
        ASSERT_TRUE (harness.processor.analyserQueue.tryPop (fed));
        EXPECT_EQ (fed, output.getSample (0, i));
    }
    EXPECT_FALSE (harness.processor.analyserQueue.tryPop (fed));
}

TEST_F (BlockProcessingTest, MeterChannelIsTheLastAudibleChannelAndSurvivesSilence)
{
    prepare();
    auto buffer = noiseBuffer (2, blockSize, 6);
    buffer.clear (1, 0, blockSize);
    run (buffer);
    EXPECT_EQ (harness.internals.meterChannel(), 0);

    run (noiseBuffer (2, blockSize, 7));
    EXPECT_EQ (harness.internals.meterChannel(), 1);

    // A block with no audible channel must leave the earlier choice of 1 in place rather than fall
    // back to 0.
    run (constantBuffer (2, blockSize, 0.0f));
    EXPECT_EQ (harness.internals.meterChannel(), 1);
}

TEST_F (BlockProcessingTest, InputBeyondTheCurveReadsItsLastValue)
{
    harness.processor.hardClipOut = false;
    prepare ({
        { "numBands", 1.0f },
        { "mixBand1", 1.0f },
        { "driveBand1", 1.0f },
        { "inputBand1", 1.0f },
        { "distIndexBand1", 21.0f },
    });

    const auto output = run (constantBuffer (2, blockSize, 0.9f));
    // The curve choice counts from 1, the array from 0. The driven input passes the table's upper
    // end, so the lookup stays on entry 500, the last one; highDriveComp is the gain applied after
    // the curve at full drive.
    const auto& neatFold = distortionCurves[20];
    EXPECT_FLOAT_EQ (output.getSample (0, 10), neatFold.values[500] * neatFold.highDriveComp);
}

TEST_F (BlockProcessingTest, NewOversamplingChoiceRestartsFollowersFromSilence)
{
    // The choice is an exponent: 1 means 2x and 3 means 8x, or 384000 Hz at this rate. The noise
    // block sets the followers moving, which the assertion confirms before the switch.
    prepare ({ { "oversampleRate", 1.0f }, { "processReleaseBand1", 1.0f } });
    run (noiseBuffer (2, blockSize, 8, 0.9f));
    ASSERT_GT (harness.processor.bandLevelMeters[0].load(), 0.0f);

    // The switch lands at the next block; silence then finds every follower at rest,
    // where a carried-over state would still be decaying.
    harness.set ("oversampleRate", 3.0f);
    run (constantBuffer (2, 16, 0.0f));
    EXPECT_FLOAT_EQ (harness.internals.processingSampleRate(), 8.0f * (float) rate);

    for (const auto& meter : harness.processor.bandLevelMeters)
        EXPECT_EQ (meter.load(), 0.0f);
    EXPECT_EQ (harness.processor.bandShaperStates[0].dynamicsAmount.load(), 1.0f);
}

struct BypassCase
{
    const char* name;
    float oversampleChoice;
    bool linearPhase;
};

class BypassAllTest : public BlockProcessingTest, public ::testing::WithParamInterface<BypassCase>
{
};

// An impulse at frame 0 on the left and one at frame 3 on the right must return unchanged at
// latency and latency + 3, with exact zeros elsewhere. The differing positions and values also
// expose swapped channels.
TEST_P (BypassAllTest, ImpulseComesOutAtTheReportedLatency)
{
    prepare ({
        { "bypassAll", 1.0f },
        { "oversampleRate", GetParam().oversampleChoice },
        { "linearPhase", GetParam().linearPhase ? 1.0f : 0.0f },
    });
    const int latency = harness.processor.getLatencySamples();

    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Renders more than latency + blockSize samples, so both impulses are inside: a latency of 600
    // takes blocks 0 to 3, or 1024 samples.
    for (int block = 0; block * blockSize <= latency + blockSize; ++block)
    {
        buffer.clear();
        if (block == 0)
        {
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 3, -0.5f);
        }
        harness.process (buffer);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
    }

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], i == (size_t) latency ? 1.0f : 0.0f) << i;
        ASSERT_EQ (right[i], i == (size_t) latency + 3 ? -0.5f : 0.0f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, BypassAllTest,
                          ::testing::Values (BypassCase { "plain", 0.0f, false }, BypassCase { "eightTimes", 3.0f, false },
                                             BypassCase { "linearPhase", 0.0f, true },
                                             BypassCase { "linearPhaseFourTimes", 2.0f, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Both harnesses are prepared for 64 samples. One gets 1000 at once, the other 15 parts of 64 and
// one of 40. Oversampling and dynamics make the result depend on state carried across the parts.
TEST (OversizedBlocks, AreProcessedInTheAnnouncedBlockSize)
{
    const Settings settings { { "oversampleRate", 3.0f }, { "mixBand2", 1.0f }, { "driveBand2", 0.7f },
                              { "distIndexBand2", 19.0f }, { "processAttackBand2", 1.0f } };
    ProcessorHarness whole, split;
    prepareAlike ({ &whole, &split }, settings, 64);

    const auto input = noiseBuffer (2, 1000, 10);
    auto wholeOutput = input;
    whole.process (wholeOutput);

    auto splitOutput = input;
    for (int start = 0; start < 1000; start += 64)
    {
        // This buffer refers to splitOutput's memory instead of owning samples, so processing a
        // part writes its result in place.
        juce::AudioBuffer<float> part (splitOutput.getArrayOfWritePointers(), 2, start, std::min (64, 1000 - start));
        split.process (part);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (wholeOutput.getSample (channel, i), splitOutput.getSample (channel, i)) << channel << " " << i;
}

// A host may pass more channels than the processor was prepared for: the prepared
// ones sound as they would alone, the others are silent.
TEST (ExtraChannels, AreSilentAndLeaveThePreparedOnesAlone)
{
    const std::pair<const char*, Settings> cases[] {
        { "1x", {} },
        { "4x", { { "oversampleRate", 2.0f } } },
        { "linear phase at 2x", { { "oversampleRate", 1.0f }, { "linearPhase", 1.0f } } },
    };

    for (const auto& [name, settings] : cases)
    {
        SCOPED_TRACE (name);
        ProcessorHarness wide, exact;
        prepareAlike ({ &wide, &exact }, settings);

        for (int block = 0; block < 4; ++block)
        {
            auto wideBuffer = noiseBuffer (4, blockSize, block);
            juce::AudioBuffer<float> exactBuffer (2, blockSize);
            for (int channel = 0; channel < 2; ++channel)
                exactBuffer.copyFrom (channel, 0, wideBuffer, channel, 0, blockSize);

            wide.process (wideBuffer);
            exact.process (exactBuffer);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (wideBuffer.getSample (channel, i), exactBuffer.getSample (channel, i)) << channel << " " << i;
            EXPECT_EQ (wideBuffer.getMagnitude (2, 0, blockSize), 0.0f);
            EXPECT_EQ (wideBuffer.getMagnitude (3, 0, blockSize), 0.0f);
        }
    }
}

// A NaN or inf from the host counts as a silent sample: the block that holds it and
// every later one sound exactly as if the host had sent 0 there.
TEST (NonFiniteInput, CountsAsSilenceAndLeavesNoTrace)
{
    const std::pair<const char*, Settings> cases[] {
        { "default", {} },
        { "driven with dynamics", { { "driveBand2", 0.8f }, { "mixBand2", 1.0f }, { "processAttackBand2", 1.0f } } },
        { "4x", { { "oversampleRate", 2.0f }, { "driveBand1", 0.5f } } },
        { "linear phase", { { "linearPhase", 1.0f } } },
        { "bypass all at 2x", { { "bypassAll", 1.0f }, { "oversampleRate", 1.0f } } },
    };
    const float badSamples[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() };

    for (const auto& [name, settings] : cases)
    {
        SCOPED_TRACE (name);
        ProcessorHarness poisoned, clean;
        prepareAlike ({ &poisoned, &clean }, settings);

        // Block 0 gets the filters moving, block 1 holds the bad samples, and the ten blocks after
        // it would reveal anything left in filters, followers or delay lines.
        for (int block = 0; block < 12; ++block)
        {
            auto cleanBuffer = noiseBuffer (2, blockSize, block);
            auto poisonedBuffer = cleanBuffer;
            if (block == 1)
            {
                for (int i = 0; i < 3; ++i)
                {
                    // The NaN lands on channel 0 at 17, +inf on channel 1 at 22 and -inf on
                    // channel 0 at 27.
                    poisonedBuffer.setSample (i % 2, 17 + 5 * i, badSamples[i]);
                    cleanBuffer.setSample (i % 2, 17 + 5 * i, 0.0f);
                }
            }

            poisoned.process (poisonedBuffer);
            clean.process (cleanBuffer);

            // NaN equals nothing, itself included, so a NaN in either output fails here too.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (poisonedBuffer.getSample (channel, i), cleanBuffer.getSample (channel, i))
                        << "block " << block << ", channel " << channel << ", sample " << i;
        }

        for (size_t meter = 0; meter < poisoned.processor.bandLevelMeters.size(); ++meter)
            EXPECT_EQ (poisoned.processor.bandLevelMeters[meter].load(), clean.processor.bandLevelMeters[meter].load());
    }
}

TEST_F (BlockProcessingTest, NoAllocationWhileEveryParameterIsAutomated)
{
    prepare();
    auto buffer = noiseBuffer (2, blockSize, 8);
    juce::Random random (9);
    auto& parameters = harness.processor.getParameters();

    // Warm up once so the first-block work is out of the count.
    harness.process (buffer);

    AllocationCounter counter;
    for (int block = 0; block < 64; ++block)
    {
        // setValueNotifyingHost takes a value from 0 to 1, so a draw suits switches, choices and
        // continuous parameters alike. Modes such as oversampling and linear phase can therefore
        // change between blocks.
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (random.nextFloat());
        harness.process (buffer);
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
