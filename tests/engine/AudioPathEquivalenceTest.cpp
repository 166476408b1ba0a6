/*
 * Feeds the same seeded noise, block by block, to the processor and to ReferenceAudioPath for each
 * named case and compares the results. Case settings build on one another: driven and withDynamics
 * append entries to allBandsDriven, and later entries override earlier ones. ReferenceAudioPath
 * takes gains, flags and curve states from the processor, so each block must pass through the
 * processor first. Its filters, followers, oversampler and dry history are its own and run on from
 * block to block.
 */
#include "tests/engine/ProcessorInternals.h"

#include "engine/dsp/DistortionCurve.h"
#include "engine/dsp/OversamplerConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Renders signals through the processor and through a plain per-channel, per-sample
// rendition of the block loop with a crossover of its own, and demands identical bits:
// every output sample, meter value and dynamics amount. Any speed-up of the audio path
// must keep this passing.
namespace
{
constexpr double rate = 48000.0;
constexpr int maximumBlockSize = 512;

struct Setting
{
    juce::String id;
    float value;
};

struct EquivalenceCase
{
    const char* name;
    std::vector<Setting> settings;
    int channels = 2;
    // Silences the last channel in every other block, so the meter channel moves.
    bool silenceLastChannelAtTimes = false;
    // Applied before each of the blocks from the third on, in turn, so that band count
    // and slope change while filter states run on.
    std::vector<std::vector<Setting>> laterSettings {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages; it
// has to stay in the namespace of EquivalenceCase.
void PrintTo (const EquivalenceCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

std::vector<Setting> allBandsDriven()
{
    // A different curve, drive and mix per band; band gains both ways.
    const float curves[] = { 19.0f, 48.0f, 10.0f, 33.0f };
    const float drives[] = { 0.6f, 1.0f, 0.3f, 0.8f };
    const float mixes[] = { 1.0f, 0.7f, 1.0f, 0.35f };
    const float gains[] = { 0.0f, 0.4f, -0.3f, 0.2f };
    std::vector<Setting> settings;

    for (int band = 0; band < maxBandCount; ++band)
    {
        settings.push_back ({ bandParameterId (ParameterIds::distIndex, band), curves[band] });
        settings.push_back ({ bandParameterId (ParameterIds::drive, band), drives[band] });
        settings.push_back ({ bandParameterId (ParameterIds::mix, band), mixes[band] });
        settings.push_back ({ bandParameterId (ParameterIds::input, band), gains[band] });
        settings.push_back ({ bandParameterId (ParameterIds::output, band), -gains[band] });
    }

    settings.push_back ({ bandParameterId (ParameterIds::inputAutoComp, 1), 1.0f });
    return settings;
}

// Extra entries go to the end and settings are applied in order, so they override a base entry
// with the same id.
std::vector<Setting> driven (std::vector<Setting> extra)
{
    auto settings = allBandsDriven();
    settings.insert (settings.end(), extra.begin(), extra.end());
    return settings;
}

std::vector<Setting> withDynamics (std::vector<Setting> extra = {})
{
    // Band 1 runs attack, band 2 release, band 3 neither. Band 4 has both switches on, where
    // attack takes precedence, as shape shows.
    std::vector<Setting> dynamics { { "processAttackBand1", 1.0f },
                                    { "processReleaseBand2", 1.0f },
                                    { "dynamicsSensitivityBand2", 0.5f },
                                    { "processAttackBand4", 1.0f },
                                    { "processReleaseBand4", 1.0f },
                                    { "dynamicsSensitivityBand4", -0.6f } };
    dynamics.insert (dynamics.end(), extra.begin(), extra.end());
    return driven (dynamics);
}

// Later settings take one step per block from block 2 on. The seventh step of
// bandCountAndSlopeChanges lands before block 8, leaving blocks 9 to 11 to run on in the final
// state.
std::vector<EquivalenceCase> equivalenceCases()
{
    return {
        { "defaultState", {} },
        { "defaultStateMono", {}, 1 },
        { "steepFourBandsDriven", allBandsDriven() },
        { "masterGainsAndMix", driven ({ { "masterInput", 0.3f }, { "masterOutput", -0.2f }, { "masterMix", 0.6f },
                                         { "masterInputAutoComp", 1.0f } }) },
        { "dynamics", withDynamics(), 2, true },
        { "dynamicsMono", withDynamics(), 1 },
        { "soloAndBypass", driven ({ { "soloBand2", 1.0f }, { "soloBand4", 1.0f }, { "bypassBand4", 1.0f },
                                     { "bypassBand1", 1.0f }, { "processAttackBand2", 1.0f } }) },
        { "bypassWithoutSolo", driven ({ { "bypassBand3", 1.0f }, { "masterMix", 0.25f } }) },
        { "softSlope", driven ({ { "softerMultibandSlope", 1.0f }, { "processReleaseBand3", 1.0f } }) },
        { "softSlopeMono", driven ({ { "softerMultibandSlope", 1.0f } }), 1 },
        { "threeBands", driven ({ { "numBands", 3.0f }, { "lowBandCutoff", 0.1f }, { "midBandCutoff", 0.9f } }) },
        { "twoBandsSoft", driven ({ { "numBands", 2.0f }, { "softerMultibandSlope", 1.0f } }) },
        { "oneBand", driven ({ { "numBands", 1.0f }, { "masterMix", 0.5f } }) },
        { "linearPhase", driven ({ { "linearPhase", 1.0f }, { "processAttackBand3", 1.0f } }) },
        { "linearPhaseThreeBandsMono", driven ({ { "linearPhase", 1.0f }, { "numBands", 3.0f } }), 1 },
        { "oversampled2x", withDynamics ({ { "oversampleRate", 1.0f } }) },
        { "oversampled4x", driven ({ { "oversampleRate", 2.0f }, { "softerMultibandSlope", 1.0f } }) },
        { "oversampled8x", driven ({ { "oversampleRate", 3.0f }, { "masterMix", 0.8f } }) },
        { "oversampled4xMono", driven ({ { "oversampleRate", 2.0f } }), 1 },
        { "bypassAll", withDynamics ({ { "bypassAll", 1.0f } }), 2, true },
        { "bandCountAndSlopeChanges", withDynamics(), 2, false,
          { { { "numBands", 3.0f } }, { { "numBands", 4.0f } }, { { "numBands", 2.0f } }, { { "softerMultibandSlope", 1.0f } },
            { { "numBands", 3.0f } }, { { "numBands", 4.0f } }, { { "softerMultibandSlope", 0.0f } } } },
        { "bandCountChangesMono", allBandsDriven(), 1, false,
          { { { "numBands", 3.0f } }, { { "numBands", 4.0f } }, { { "numBands", 2.0f } }, { { "numBands", 4.0f } } } },
    };
}

float parameterValue (KorvaneAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// The block loop written out step by step: channel after channel, sample after sample,
// with a crossover, followers and oversampler of its own. Reads the per-block values the
// processor derived from its parameters, since deriving them is not under test here.
class ReferenceAudioPath
{
public:
    ReferenceAudioPath (KorvaneAudioProcessor& processorUnderTest, int channelCount)
        : processor (processorUnderTest), internals (processorUnderTest), channels (channelCount)
    {
        // The parameter counts doubling stages: 3 gives a factor of 1 << 3 = 8 and a rate of
        // 384000 Hz. It is read only here, so a case's later settings must leave oversampling
        // alone.
        oversamplingStages = (int) parameterValue (processor, ParameterIds::oversampleRate);
        const float processingRate = (float) rate * (float) (1 << oversamplingStages);

        // The crossover takes the base rate and the factor separately, while the followers below
        // are given the finished processing rate, since they advance once per oversampled sample.
        crossover.prepare ((float) rate, channels);
        crossover.selectOversamplingFactor (1 << oversamplingStages);

        for (int band = 0; band < maxBandCount; ++band)
        {
            meterPositive[(size_t) band].prepare (processingRate, FollowerTimings::meter);
            meterNegative[(size_t) band].prepare (processingRate, FollowerTimings::meter);
            // Detectors exist per band and channel. Meter followers need one per band and sign, as
            // only the meter channel feeds them.
            detectors[(size_t) band].assign ((size_t) channels, DetectorPair {});

            for (auto& pair : detectors[(size_t) band])
                pair.prepare (processingRate);
        }

        if (oversamplingStages > 0)
        {
            oversampler = std::make_unique<juce::dsp::Oversampling<float>>();
            configureOversampler (*oversampler, oversamplingStages, channels, maximumBlockSize);
        }
    }

    // The processor must have processed the same block already, so its per-block values are current.
    void process (juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedNoDenormals noDenormals;
        // The copy must be taken before anything writes to buffer: bypass reads the dry input
        // back, possibly from several blocks ago.
        dryInput.push_back (buffer);
        updateMeterChannel (buffer);
        setCrossoverParameters();

        juce::dsp::AudioBlock<float> whole (buffer);
        // Upsampled samples live in the oversampler's own memory, and processSamplesDown later
        // writes the result back into buffer. Without oversampling, block refers to the buffer's
        // samples directly.
        auto block = oversampler != nullptr ? oversampler->processSamplesUp (whole) : whole;

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                block.getChannelPointer (channel)[i] = processSample (block.getSample ((int) channel, (int) i), (int) channel);

        if (oversampler != nullptr)
            oversampler->processSamplesDown (whole);

        // Clipping works on the signal at the base rate, and bypass comes after it, so bypassed
        // audio is neither clipped nor shaped while the filters and meters still run.
        if (processor.hardClipOut.load())
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, juce::jlimit (-1.0f, 1.0f, buffer.getSample (channel, i)));

        if (parameterValue (processor, ParameterIds::bypassAll) != 0.0f)
            replaceWithDelayedInput (buffer);
    }

    float positiveMeter (int band) const { return positiveMeters[(size_t) band]; }
    float negativeMeter (int band) const { return negativeMeters[(size_t) band]; }
    float dynamicsAmount (int band) const { return dynamicsAmounts[(size_t) band]; }

private:
    void updateMeterChannel (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            if (buffer.getMagnitude (channel, 0, buffer.getNumSamples()) > 0.0f)
                meterChannel = channel;
    }

    void setCrossoverParameters()
    {
        const float processingRate = internals.processingSampleRate();
        auto cutoff = [this, processingRate] (const char* id)
        {
            const float hertz = processor.cutoffRange.convertFrom0to1 (parameterValue (processor, id));
            // The upper limit stays a little under half the processing rate: 48000 / 2.01 is about
            // 23881 Hz.
            return hertz < 20.0f ? 20.0f : std::min (hertz, processingRate / 2.01f);
        };

        bandCount = (int) parameterValue (processor, ParameterIds::numBands);
        // The slope argument is inverted: it is true for the steep slope. The call is repeated for
        // each block because later settings change band count and slope.
        crossover.setParameters (cutoff (ParameterIds::lowBandCutoff), cutoff (ParameterIds::midBandCutoff),
                                 cutoff (ParameterIds::highBandCutoff), bandCount,
                                 parameterValue (processor, ParameterIds::softerMultibandSlope) == 0.0f,
                                 parameterValue (processor, ParameterIds::linearPhase) != 0.0f);
    }

    float processSample (float sample, int channel)
    {
        MultibandCrossover::BandSamples bands {};
        crossover.processSample (sample * internals.inputGain(), channel, bands);
        float wet = 0.0f, dry = 0.0f;

        for (int band = 0; band < bandCount; ++band)
        {
            const float b = bands[(size_t) band];
            // The dry sum grows before the solo test, so muted bands remain in it. A muted or
            // bypassed band also skips shape, which leaves its meters, detectors and dynamics
            // amount untouched.
            dry = dry + b;

            if (! internals.flags (band).solo && internals.anyBandSoloed())
                continue;

            wet = wet + (internals.flags (band).bypass ? b : shape (band, channel, b));
        }

        // Float multiplication is not associative, so the two gains are multiplied together first;
        // wet times one gain and then the other could differ in the last bit.
        float out = wet * (internals.outputGain() * internals.inputAutoCompGain());
        dry = dry * internals.dryGain();
        const float masterMix = internals.masterMix();

        // At full mix the formula is skipped, since adding 0 * dry could turn -0.0 into +0.0, and
        // the bit comparison tells them apart.
        if (masterMix < 1.0f)
            out = (1.0f - masterMix) * dry + masterMix * out;

        return out;
    }

    float shape (int band, int channel, float b)
    {
        const auto k = (size_t) band;
        const auto& flags = internals.flags (band);
        const auto& shaper = processor.bandShaperStates[k];

        // The sample after input gain is split by sign: 0.3 feeds 0.3 to the positive follower and
        // 0 to the negative one, so the latter decays. The leading minus stores the negative meter
        // as a value at or below 0.
        if (channel == meterChannel)
        {
            const float v = b * internals.bandInputGain (band);
            negativeMeters[k] = -meterNegative[k].process (juce::jlimit (-1.0f, 0.0f, v));
            positiveMeters[k] = meterPositive[k].process (juce::jlimit (0.0f, 1.0f, v));
        }

        float h = 1.0f;

        if (flags.processAttack || flags.processRelease)
        {
            const float d = internals.sensitivityFactor (band) * detectors[k][(size_t) channel].process (b);
            // Attack mode takes the clamped detector value, release mode its complement: a d of
            // 0.3 gives h = 0.3 or 0.7.
            h = flags.processAttack ? juce::jlimit (0.0f, 1.0f, d) : 1.0f - juce::jlimit (0.0f, 1.0f, d);
        }

        // Overwritten with each sample, so after a block it holds the value from the last sample
        // of the last channel.
        dynamicsAmounts[k] = h;

        const float u = juce::jlimit (-5.0f, 5.0f, b * shaper.preGain);
        // Maps -5..5 onto table entries 0 to 500, 50 steps per unit: u = 1.25 gives f = 312.5,
        // halfway between entries 312 and 313. At u = 5, i + 1 would be 501, and the clamp keeps
        // it at 500.
        const float f = (u + 5.0f) * 500.0f / 10.0f;
        const int i = (int) f;
        const float d = f - (float) i;
        const auto& table = shaper.curve->values;
        const float below = table[(size_t) juce::jlimit (0, 500, i)];
        const float above = table[(size_t) juce::jlimit (0, 500, i + 1)];
        float y = d >= 1.0f ? above : (1.0f - d) * below + d * above;
        y = y * shaper.postGain;

        // Dynamics scale the band's mix: h = 0.5 with mix 0.7 gives q = 0.35, so the result is
        // 0.65 of b and 0.35 of y.
        const float q = h * shaper.parameters->mix;
        return q < 1.0f ? b * (1.0f - q) + y * q : y;
    }

    // The dry input, delayed by the latency the processor reports.
    void replaceWithDelayedInput (juce::AudioBuffer<float>& buffer)
    {
        const int latency = processor.getLatencySamples();
        // renderedSamples advances only here, so bypassAll has to be on from the first block for
        // positions to line up with dryInput.
        const int blockStart = renderedSamples;
        renderedSamples += buffer.getNumSamples();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, drySampleAt (channel, blockStart + i - latency));
    }

    float drySampleAt (int channel, int position) const
    {
        // Walks the stored blocks from the oldest, taking off each length: position 600 with
        // blocks of 512, 1, 37 and 255 becomes 88, 87, then 50, which lies in the fourth.
        // Positions before the first sample, within the latency, read as 0.
        for (const auto& block : dryInput)
        {
            if (position < 0)
                return 0.0f;

            if (position < block.getNumSamples())
                return block.getSample (channel, position);

            position -= block.getNumSamples();
        }
        return 0.0f;
    }

    KorvaneAudioProcessor& processor;
    ProcessorInternals internals;
    const int channels;
    int oversamplingStages = 0;
    int bandCount = maxBandCount;
    int meterChannel = 0;
    int renderedSamples = 0;
    MultibandCrossover crossover;
    std::array<EnvelopeFollower, maxBandCount> meterPositive {}, meterNegative {};
    std::array<std::vector<DetectorPair>, maxBandCount> detectors;
    std::array<float, maxBandCount> positiveMeters {}, negativeMeters {};
    // These start values must equal the processor's, because a band that is muted, bypassed or
    // beyond the band count from the start keeps them and is still compared.
    std::array<float, maxBandCount> dynamicsAmounts { 1.0f, 1.0f, 1.0f, 1.0f };
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    std::vector<juce::AudioBuffer<float>> dryInput;
};

juce::AudioBuffer<float> noiseBlock (int channels, int samples, juce::Random& random, bool silenceLastChannel)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
    {
        const float amplitude = 0.9f / (float) (channel + 1);
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    }

    // Clearing after the draws keeps the random sequence the same whether or not a channel is
    // silenced.
    if (silenceLastChannel)
        buffer.clear (channels - 1, 0, samples);

    return buffer;
}

// Comparing with == would accept +0.0 against -0.0 and reject two identical NaNs; comparing bytes
// does neither.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

class AudioPathEquivalenceTest : public ::testing::TestWithParam<EquivalenceCase>
{
};

TEST_P (AudioPathEquivalenceTest, OutputMetersAndDynamicsMatchThePlainLoopBitForBit)
{
    const auto& testCase = GetParam();
    ProcessorHarness harness;
    auto& processor = harness.processor;

    if (testCase.channels == 1)
        processor.setPlayConfigDetails (1, 1, rate, maximumBlockSize);

    for (const auto& setting : testCase.settings)
        harness.set (setting.id, setting.value);

    harness.prepare (rate, maximumBlockSize);
    ReferenceAudioPath reference (processor, testCase.channels);

    // Odd sizes and a single sample leave every possible remainder of a vector loop; the
    // total runs well past the linear-phase delay.
    const int blockSizes[] = { 512, 1, 37, 255, 512, 3, 128, 511, 512, 512, 300, 512 };
    juce::Random random (7);
    int blockIndex = 0;

    for (const int blockSize : blockSizes)
    {
        // This wraps to a huge unsigned value for blocks 0 and 1, which the condition rules out
        // before anything is indexed. Block 2 takes step 0.
        const auto laterIndex = (size_t) blockIndex - 2;
        if (blockIndex >= 2 && laterIndex < testCase.laterSettings.size())
            for (const auto& setting : testCase.laterSettings[laterIndex])
                harness.set (setting.id, setting.value);

        // Mono is excluded, since clearing its last channel would silence the whole block.
        const bool silence = testCase.silenceLastChannelAtTimes && testCase.channels > 1 && blockIndex % 2 == 1;
        auto actual = noiseBlock (testCase.channels, blockSize, random, silence);
        auto expected = actual;
        harness.process (actual);
        reference.process (expected);

        // ASSERT stops at the first differing sample, as carried state could make those after it
        // differ as well.
        for (int channel = 0; channel < testCase.channels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (sameBits (actual.getSample (channel, i), expected.getSample (channel, i)))
                    << "block " << blockIndex << " channel " << channel << " sample " << i << ": "
                    << actual.getSample (channel, i) << " vs " << expected.getSample (channel, i);

        // All bands are compared, even those beyond the current count, so a value kept from before
        // a band was switched off must match as well.
        for (int band = 0; band < maxBandCount; ++band)
        {
            const auto k = (size_t) band;
            EXPECT_TRUE (sameBits (processor.bandLevelMeters[2 * k].load(), reference.positiveMeter (band)))
                << "block " << blockIndex << " band " << band;
            EXPECT_TRUE (sameBits (processor.bandLevelMeters[2 * k + 1].load(), reference.negativeMeter (band)))
                << "block " << blockIndex << " band " << band;
            EXPECT_TRUE (sameBits (processor.bandShaperStates[k].dynamicsAmount.load(), reference.dynamicsAmount (band)))
                << "block " << blockIndex << " band " << band;
        }

        ++blockIndex;
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, AudioPathEquivalenceTest, ::testing::ValuesIn (equivalenceCases()),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
