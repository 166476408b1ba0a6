/*
 * Raises a block's sample rate through a cascade of half-band filters and brings it back down the
 * same cascade. prepare designs the filters and sizes the buffers before any processing;
 * processSamplesUp then feeds each stage from the output buffer of the one before, and
 * processSamplesDown walks those buffers in reverse, starting from what the caller left in the
 * last one. In both directions extendHistory lays a channel's past and new samples end to end in
 * line, and pairSums filters them into sums. Stages and channels share these two scratch buffers,
 * so a result must be used before the next pass overwrites it.
 */
#include "engine/dsp/HalfBandOversampler.h"

#include "engine/dsp/InstructionSet.h"
#include "engine/dsp/WideFloatLanes.h"
#include "engine/dsp/OversamplerConfiguration.h"

#include <algorithm>
#include <cstring>

HalfBandOversampler::HalfBandFilter HalfBandOversampler::design (float transitionWidth, float stopbandDecibels)
{
    const auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandDecibels);
    const float* raw = coefficients->getRawCoefficients();
    // With order 10 the centre is 11 / 2 = 5 and the loop below keeps coefficients 0, 2 and 4, so
    // span() is 5. Their mirror images 10, 8 and 6 have the same values, which is why one tap can
    // serve two samples.
    const size_t centre = (coefficients->getFilterOrder() + 1) / 2;

    HalfBandFilter filter;
    filter.order = coefficients->getFilterOrder();
    filter.centre = raw[centre];

    for (size_t k = 0; k < centre; k += 2)
        filter.pairTaps.push_back (raw[k]);

    return filter;
}

void HalfBandOversampler::prepare (int stageCount, int channelCount, int maximumBlockSize)
{
    numChannels = (size_t) std::max (0, channelCount);
    stages.assign ((size_t) juce::jlimit (1, 3, stageCount), Stage {});
    size_t inputLength = (size_t) std::max (1, maximumBlockSize);
    size_t longestLine = 0, longestInput = 0;

    // Each stage takes in what the previous one puts out: three stages and blocks of 512 mean
    // inputs of 512, 1024 and 2048 samples, and outputs of twice that.
    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto& stage = stages[s];
        const auto settings = halfBandStageSettings ((int) s);
        stage.up = design (settings.transitionWidthUp, settings.stopbandDecibelsUp);
        stage.down = design (settings.transitionWidthDown, settings.stopbandDecibelsDown);
        stage.channels.assign (numChannels, ChannelHistory { std::vector<float> (stage.up.span()),
                                                             std::vector<float> (stage.down.span()),
                                                             std::vector<float> (stage.down.pairTaps.size()) });
        stage.output.setSize ((int) numChannels, (int) (2 * inputLength));
        // The odd-sample history of the way down needs no term here: it holds pairTaps.size()
        // samples, which is no more than span().
        longestLine = std::max ({ longestLine, inputLength + stage.up.span(), inputLength + stage.down.span() });
        longestInput = std::max (longestInput, inputLength);
        inputLength *= 2;
    }

    line.assign (longestLine, 0.0f);
    // A stage sums at most one output per input sample in either direction.
    sums.assign (longestInput, 0.0f);
    reset();
}

// line and sums can keep old values, since each pass writes the part it reads.
void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.output.clear();

        for (auto& history : stage.channels)
            for (auto* samples : { &history.up, &history.downEven, &history.downOdd })
                std::fill (samples->begin(), samples->end(), 0.0f);
    }
}

float HalfBandOversampler::getLatencyInSamples() const noexcept
{
    float latency = 0.0f;
    size_t order = 1;

    for (const auto& stage : stages)
    {
        order *= 2;
        // Both filters of a stage delay by half their order at that stage's output rate, hence the
        // division. Orders of 10 and 10 in the first stage add 20 * 0.5 / 2 = 5 input samples.
        latency += static_cast<float> (stage.up.order + stage.down.order) * 0.5f / static_cast<float> (order);
    }

    return latency;
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    if (stages.empty())
        return {};

    auto block = juce::dsp::AudioBlock<float> (stages.front().output).getSubBlock (0, 2 * input.getNumSamples());

    InstructionSet::run ([&]
    {
        upsample (stages.front(), input);

        for (size_t s = 1; s < stages.size(); ++s)
        {
            upsample (stages[s], block);
            block = juce::dsp::AudioBlock<float> (stages[s].output).getSubBlock (0, 2 * block.getNumSamples());
        }
    });

    return block;
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    if (stages.empty())
        return;

    const size_t numSamples = output.getNumSamples();

    InstructionSet::run ([&]
    {
        // With three stages and 64 output samples, stage 2 writes 64 << 2 = 256 samples into stage
        // 1's buffer, then stage 1 writes 128 into stage 0's. The upsampled signal overwritten
        // there is no longer needed.
        for (size_t s = stages.size() - 1; s > 0; --s)
        {
            auto target = juce::dsp::AudioBlock<float> (stages[s - 1].output).getSubBlock (0, numSamples << s);
            downsample (stages[s], target);
        }

        downsample (stages.front(), output);
    });
}

float* HalfBandOversampler::extendHistory (std::vector<float>& history, const float* source, size_t count, size_t stride, float gain) noexcept
{
    const size_t span = history.size();
    std::copy (history.begin(), history.end(), line.begin());

    for (size_t j = 0; j < count; ++j)
        line[span + j] = gain * source[j * stride];

    // Taking the span samples that end the line also works when count is below span: part of the
    // old history then moves down and stays. The samples are stored with the gain applied, so it
    // must not be applied to them again.
    std::copy_n (line.begin() + (std::ptrdiff_t) count, span, history.begin());
    return line.data();
}

// Output i pairs line[i + m] with line[span + i - m] for tap m: the samples 2n + 1 - m and m
// steps before the newest, n + 1 being the number of taps. Every output adds its terms in
// tap order, as a per-sample loop does; a run of outputs keeps its sums in registers while
// the taps sweep over it.
namespace
{
// sums[i] for runs of four registers of outputs, then one output at a time.
template <typename V>
void pairSumsIn (const float* taps, size_t tapCount, size_t span, const float* samples, size_t count, float* out) noexcept
{
    constexpr size_t width = sizeof (V) / sizeof (float);
    constexpr size_t registers = 4;
    constexpr size_t run = registers * width;
    size_t first = 0;

    // With four lanes a run is 16 outputs, so a count of 40 takes two runs and leaves 8 for the
    // loop below.
    for (; first + run <= count; first += run)
    {
        V sum[registers] {};

        for (size_t m = 0; m < tapCount; ++m)
        {
            using namespace Lanes;
            const V tap = broadcast<V> (taps[m]);
            const float* older = samples + first + m;
            const float* newer = samples + first + span - m;

            for (size_t k = 0; k < registers; ++k)
                sum[k] = add (sum[k], mul (add (loadLanes<V> (older + width * k), loadLanes<V> (newer + width * k)), tap));
        }

        std::memcpy (out + first, sum, sizeof sum);
    }

    // Same additions and multiplications in the same order as a lane above, so an output does not
    // depend on which loop computes it.
    for (; first < count; ++first)
    {
        float sum = 0.0f;

        for (size_t m = 0; m < tapCount; ++m)
            sum = sum + (samples[first + m] + samples[first + span - m]) * taps[m];

        out[first] = sum;
    }
}
} // namespace

void HalfBandOversampler::pairSums (const HalfBandFilter& filter, const float* samples, size_t count) noexcept
{
    Lanes::withWidestLanes ([&] (auto lanes)
    {
        pairSumsIn<decltype (lanes)> (filter.pairTaps.data(), filter.pairTaps.size(), filter.span(), samples, count, sums.data());
    });
}

// Each input sample, doubled, gives an even output from the pair sums and an odd one from
// the centre tap alone (the other odd-indexed coefficients are zero).
void HalfBandOversampler::upsample (Stage& stage, const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const size_t numSamples = std::min (input.getNumSamples(), capacity (stage));
    // For order 10 there are three taps and the delay is 2: odd output 2i + 1 reaches back 5
    // output samples to 2i - 4, which is input i - 2.
    const size_t centreDelay = stage.up.pairTaps.size() - 1;
    const size_t channels = std::min (input.getNumChannels(), numChannels);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        // The gain of 2 makes up for the level lost by the zeros that upsampling implies between
        // input samples.
        const float* samples = extendHistory (stage.channels[ch].up, input.getChannelPointer (ch), numSamples, 1, 2.0f);
        pairSums (stage.up, samples, numSamples);

        const size_t span = stage.up.span();
        float* out = stage.output.getWritePointer ((int) ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            out[2 * i] = sums[i];
            out[2 * i + 1] = samples[span + i - centreDelay] * stage.up.centre;
        }
    }
}

// The even input samples go through the pairs, the odd ones through the centre tap, delayed
// by one sample more than the pairs' centre; their sum is the output.
void HalfBandOversampler::downsample (Stage& stage, juce::dsp::AudioBlock<float>& output) noexcept
{
    const size_t numSamples = std::min (output.getNumSamples(), capacity (stage));
    const size_t channels = std::min (output.getNumChannels(), numChannels);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto& history = stage.channels[ch];
        const float* upsampled = stage.output.getReadPointer ((int) ch);
        // The pair sums must be finished before the odd samples are laid out, because the next
        // extendHistory overwrites the same line.
        pairSums (stage.down, extendHistory (history.downEven, upsampled, numSamples, 2, 1.0f), numSamples);

        const float* odd = extendHistory (history.downOdd, upsampled + 1, numSamples, 2, 1.0f);
        float* out = output.getChannelPointer (ch);

        // odd[i] lies a whole history before the newest odd sample. For order 10 that is 3 odd
        // samples back, at 2(i - 3) + 1 = 2i - 5, the filter's centre.
        for (size_t i = 0; i < numSamples; ++i)
            out[i] = sums[i] + odd[i] * stage.down.centre;
    }
}
