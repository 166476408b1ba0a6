/*
 * Measures what the audio processor costs in time and memory, next to a chain of stock framework
 * classes doing comparable work. Parameter values are applied to a fresh processor before it is
 * prepared, and the timed loops then feed it the same seeded noise, restored before each call
 * because processing overwrites it. The registered names matter: the reporter in
 * bench/BenchMain.cpp pairs a Korvane/ case with the Reference/ case whose remaining name is
 * identical. Block-by-block times and heap use go out through counters of their own.
 */
#include "engine/dsp/DistortionCurve.h"
#include "common/FrequencyRange.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/dsp/OversamplerConfiguration.h"
#include "bench/BenchSignals.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>

namespace
{
constexpr double sampleRate = 48000.0;
// blockTimes reads the noise at offsets inside one block of this length, so each host block size
// it is given has to divide 512.
constexpr int blockSize = 512;
constexpr int channels = 2;
constexpr int ampCurve = 18;

juce::AudioBuffer<float> makeNoise()
{
    return noiseBuffer (channels, blockSize, 42);
}

void reportPerFrame (benchmark::State& state)
{
    // The rate is inverted, which leaves elapsed time over frames * 1e-9, or nanoseconds per
    // frame. For example, 1000 iterations taking 5.12 ms give 5.12e-4 / 5.12e-3 = 0.1, inverted to
    // 10 ns.
    state.counters["frame_time_ns"] = benchmark::Counter (double (state.iterations()) * blockSize * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Setting
{
    juce::String id;
    float value;
};

using Settings = std::vector<Setting>;

Settings drivenBands (int oversampleChoice)
{
    Settings settings { { "oversampleRate", (float) oversampleChoice } };
    for (const auto& band : bandIds)
    {
        settings.push_back ({ "mix" + band, 1.0f });
        settings.push_back ({ "drive" + band, 0.6f });
        // The parameter is set to one more than the curve's index, 19 for index 18, whereas
        // ReferenceChain indexes distortionCurves with 18 itself.
        settings.push_back ({ "distIndex" + band, (float) ampCurve + 1.0f });
    }
    return settings;
}

std::unique_ptr<KorvaneAudioProcessor> preparedProcessor (const Settings& settings, int maximumBlockSize)
{
    auto processor = std::make_unique<KorvaneAudioProcessor>();
    for (const auto& setting : settings)
        processor->setParameterPlainValue (setting.id, setting.value);

    // Preparation comes after the settings, so it already sees the chosen oversampling and phase
    // mode.
    processor->prepareToPlay (sampleRate, maximumBlockSize);
    return processor;
}

void processorCost (benchmark::State& state, const Settings& settings)
{
    auto processor = preparedProcessor (settings, blockSize);
    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // processBlock works in place, so without this copy each iteration would process the last
        // one's output. The copy is timed here and in referenceCost alike, which adds the same
        // work to both sides of the ratio.
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerFrame (state);
}

// The same work built only from the framework's stock classes: a four-band
// Linkwitz-Riley split with all-pass compensation, a table waveshaper per band,
// gains and mix, and the same oversampler.
class ReferenceChain
{
public:
    ReferenceChain (int oversampleChoice)
    {
        const auto range = makeFrequencyRange (20.0f, 20000.0f);
        // At a quarter, half and three quarters of the logarithmic range the cutoffs come to about
        // 112, 632 and 3557 Hz.
        const float cutoffs[] = { range.convertFrom0to1 (0.25f), range.convertFrom0to1 (0.5f), range.convertFrom0to1 (0.75f) };
        // The filters run at the oversampled rate: choice 2 gives factor 4, so 192 kHz and blocks
        // of up to 2048 samples.
        const int factor = 1 << oversampleChoice;
        const juce::dsp::ProcessSpec spec { sampleRate * factor, (juce::uint32) (blockSize * factor), channels };

        auto setUp = [&spec] (juce::dsp::LinkwitzRileyFilter<float>& filter, juce::dsp::LinkwitzRileyFilterType type, float cutoff)
        {
            filter.setType (type);
            filter.setCutoffFrequency (cutoff);
            filter.prepare (spec);
        };

        using Type = juce::dsp::LinkwitzRileyFilterType;
        for (int split = 0; split < 3; ++split)
            setUp (splits[(size_t) split], Type::lowpass, cutoffs[split]);
        // The low and high outputs of a Linkwitz-Riley split sum to an all-pass at its cutoff. The
        // low band skips the two upper splits and the second band skips the third, so each gets
        // the all-passes of the splits it missed; otherwise the bands would be out of phase when
        // summed.
        setUp (lowAllPassMid, Type::allpass, cutoffs[1]);
        setUp (lowAllPassHigh, Type::allpass, cutoffs[2]);
        setUp (midAllPassHigh, Type::allpass, cutoffs[2]);

        const float driveFactor = 1.0f + 4.0f * 0.6f;
        for (auto& shaper : shapers)
            shaper.initialise ([] (float u) { return evaluateDistortionCurve (distortionCurves[ampCurve], u); }, -5.0f, 5.0f, 501);
        preGain = driveFactor;
        postGain = driveCompensation (distortionCurves[ampCurve], 0.6f);

        if (oversampleChoice > 0)
        {
            oversampler = std::make_unique<juce::dsp::Oversampling<float>>();
            configureOversampler (*oversampler, oversampleChoice, channels, blockSize);
        }
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        // An AudioBlock only refers to samples. At 1x, where oversampler is null, the loop
        // therefore writes straight into buffer; otherwise it writes into the oversampler's own
        // storage, and processSamplesDown brings the result back to buffer.
        juce::dsp::AudioBlock<float> block (buffer);
        auto processing = oversampler != nullptr ? oversampler->processSamplesUp (block) : block;

        for (size_t channel = 0; channel < processing.getNumChannels(); ++channel)
        {
            float* samples = processing.getChannelPointer (channel);
            const int ch = (int) channel;

            for (size_t i = 0; i < processing.getNumSamples(); ++i)
            {
                float bands[4], rest, upper;
                // Each split passes its high output on to the next, leaving four bands. This
                // overload returns both outputs at once, so the lowpass type set on the splits
                // plays no part.
                splits[0].processSample (ch, samples[i], bands[0], rest);
                splits[1].processSample (ch, rest, bands[1], upper);
                splits[2].processSample (ch, upper, bands[2], bands[3]);
                bands[0] = lowAllPassHigh.processSample (ch, lowAllPassMid.processSample (ch, bands[0]));
                bands[1] = midAllPassHigh.processSample (ch, bands[1]);

                float wet = 0.0f;
                for (int band = 0; band < 4; ++band)
                    wet += shapers[(size_t) band].processSample (juce::jlimit (-5.0f, 5.0f, bands[band] * preGain)) * postGain;

                samples[i] = wet;
            }
        }

        if (oversampler != nullptr)
            oversampler->processSamplesDown (block);
    }

private:
    std::array<juce::dsp::LinkwitzRileyFilter<float>, 3> splits;
    juce::dsp::LinkwitzRileyFilter<float> lowAllPassMid, lowAllPassHigh, midAllPassHigh;
    std::array<juce::dsp::LookupTableTransform<float>, 4> shapers;
    float preGain = 1.0f, postGain = 1.0f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
};

void referenceCost (benchmark::State& state, int oversampleChoice)
{
    ReferenceChain chain (oversampleChoice);
    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (channels, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        chain.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerFrame (state);
}

Settings withDrivenBands (Settings extra, int oversampleChoice = 0)
{
    auto settings = drivenBands (oversampleChoice);
    // The extras go last and settings are applied in order, so an extra whose id drivenBands
    // already sets is applied over it.
    settings.insert (settings.end(), extra.begin(), extra.end());
    return settings;
}

// Block by block, as a host's audio thread calls it: the mean block time next to the worst.
// The stream runs in rounds whose length is a whole number of every convolution period, so
// block i of each round does the same work; each block's time is the fastest of its rounds,
// which keeps other processes' preemptions out of the figures ("mean_raw_us" and
// "worst_raw_us" keep them).
// With moveCutoff, the low cutoff moves every 16 blocks, so kernel rebuilds count as well.
void blockTimes (benchmark::State& state, const Settings& settings, bool moveCutoff)
{
    const int hostBlock = (int) state.range (0);
    constexpr int roundLength = 16384;
    constexpr int rounds = 8;
    const int blocksPerRound = roundLength / hostBlock;

    auto processor = preparedProcessor (settings, hostBlock);
    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (channels, hostBlock);
    juce::MidiBuffer midi;
    std::vector<double> fastest ((size_t) blocksPerRound, 1.0e30);
    double total = 0.0, worstRaw = 0.0;
    long long blocks = 0;

    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (int block = 0; block < blocksPerRound; ++block)
            {
                // Counting by block within the round makes each round repeat the same moves: at 64
                // samples the cutoff steps from 0.20 to 0.27 twice, at 512 it takes just 0.20 and
                // 0.21. The setter runs before the clock starts, so only what the change costs
                // inside processBlock is timed.
                if (moveCutoff && block % 16 == 0)
                    processor->setParameterPlainValue ("lowBandCutoff", 0.2f + 0.01f * (float) ((block / 16) % 8));

                for (int channel = 0; channel < channels; ++channel)
                    buffer.copyFrom (channel, 0, noise, channel, (block * hostBlock) % blockSize, hostBlock);

                const auto start = std::chrono::steady_clock::now();
                processor->processBlock (buffer, midi);
                const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                benchmark::DoNotOptimize (buffer.getReadPointer (0));

                // The first round fills the convolvers and is left out.
                if (round == 0)
                    continue;

                fastest[(size_t) block] = std::min (fastest[(size_t) block], seconds);
                worstRaw = std::max (worstRaw, seconds);
                total += seconds;
                ++blocks;
            }
        }
    }

    // Mean and worst both come from the per-block minimum, so a block that is costly in each round
    // still shows as the worst, while a single interruption does not.
    const double mean = std::accumulate (fastest.begin(), fastest.end(), 0.0) / (double) blocksPerRound;
    const double worst = *std::max_element (fastest.begin(), fastest.end());
    // The real time a block lasts: 64 samples at 48 kHz are about 1333 us. A worst/budget above 1
    // means that a block took longer than that.
    const double budget = hostBlock / sampleRate;
    state.counters["mean_us"] = mean * 1.0e6;
    state.counters["mean_raw_us"] = total / (double) std::max (1LL, blocks) * 1.0e6;
    state.counters["worst_us"] = worst * 1.0e6;
    state.counters["worst_raw_us"] = worstRaw * 1.0e6;
    state.counters["worst/mean"] = worst / mean;
    state.counters["worst/budget"] = worst / budget;
}

long long heapInUse()
{
    const auto info = mallinfo2();
    // Large allocations may be served by mmap, which uordblks leaves out and hblkhd counts, so the
    // sum covers both. The figures are for the whole process, not for one object.
    return (long long) (info.uordblks + info.hblkhd);
}

void preparedInstanceMemory (benchmark::State& state)
{
    long long held = 0;
    for (auto _ : state)
    {
        const long long before = heapInUse();
        auto processor = std::make_unique<KorvaneAudioProcessor>();
        processor->prepareToPlay (sampleRate, blockSize);
        // Read while processor is still alive; it is destroyed at the end of the iteration, after
        // which the difference would miss its memory.
        held = heapInUse() - before;
        benchmark::DoNotOptimize (processor.get());
    }
    state.counters["bytes_held"] = (double) held;
}
} // namespace

BENCHMARK_CAPTURE (processorCost, Korvane/defaultState, Settings {});
// The oversampling choice is an exponent, 0 to 3 for 1x to 8x. Where a Reference/ case below has
// the same remaining name, a ratio is printed; the default, dynamics and soft cases have no such
// twin.
BENCHMARK_CAPTURE (processorCost, Korvane/steep4BandsDriven/1x, drivenBands (0));
BENCHMARK_CAPTURE (processorCost, Korvane/steep4BandsDriven/2x, drivenBands (1));
BENCHMARK_CAPTURE (processorCost, Korvane/steep4BandsDriven/4x, drivenBands (2));
BENCHMARK_CAPTURE (processorCost, Korvane/steep4BandsDriven/8x, drivenBands (3));
BENCHMARK_CAPTURE (processorCost, Korvane/steep4BandsDrivenDynamics,
                   withDrivenBands ({ { "processAttackBand1", 1.0f }, { "processReleaseBand2", 1.0f },
                                      { "processAttackBand3", 1.0f }, { "processReleaseBand4", 1.0f } }));
BENCHMARK_CAPTURE (processorCost, Korvane/soft4BandsDriven, withDrivenBands ({ { "softerMultibandSlope", 1.0f } }));

BENCHMARK_CAPTURE (processorCost, Korvane/linearPhase4BandsDriven/1x, withDrivenBands ({ { "linearPhase", 1.0f } }));
BENCHMARK_CAPTURE (processorCost, Korvane/linearPhase4BandsDriven/4x, withDrivenBands ({ { "linearPhase", 1.0f } }, 2));

BENCHMARK_CAPTURE (referenceCost, Reference/steep4BandsDriven/1x, 0);
BENCHMARK_CAPTURE (referenceCost, Reference/steep4BandsDriven/2x, 1);
BENCHMARK_CAPTURE (referenceCost, Reference/steep4BandsDriven/4x, 2);
BENCHMARK_CAPTURE (referenceCost, Reference/steep4BandsDriven/8x, 3);
// The stock chain has no linear-phase mode; these are its IIR figures under the
// linear-phase names, so that the table prints the ratios the targets are set against.
BENCHMARK_CAPTURE (referenceCost, Reference/linearPhase4BandsDriven/1x, 0);
BENCHMARK_CAPTURE (referenceCost, Reference/linearPhase4BandsDriven/4x, 2);

// One iteration is enough because blockTimes loops over eight rounds itself; at 64 samples that
// times 7 * 256 = 1792 blocks. The Blocks/ names carry neither family marker, so the reporter
// works out no ratio for them.
#define KORVANE_BLOCK_TIMES(name, settings, moveCutoff) \
    BENCHMARK_CAPTURE (blockTimes, name, settings, moveCutoff)->Arg (64)->Arg (128)->Arg (512)->Iterations (1)->Unit (benchmark::kMillisecond)

KORVANE_BLOCK_TIMES (Blocks/steep4BandsDriven/4x, drivenBands (2), false);
KORVANE_BLOCK_TIMES (Blocks/linearPhase4BandsDriven/1x, withDrivenBands ({ { "linearPhase", 1.0f } }), false);
KORVANE_BLOCK_TIMES (Blocks/linearPhase4BandsDriven/4x, withDrivenBands ({ { "linearPhase", 1.0f } }, 2), false);
KORVANE_BLOCK_TIMES (Blocks/linearPhase4BandsDriven/8x, withDrivenBands ({ { "linearPhase", 1.0f } }, 3), false);
KORVANE_BLOCK_TIMES (Blocks/linearPhaseMovingCutoff/1x, withDrivenBands ({ { "linearPhase", 1.0f } }), true);
KORVANE_BLOCK_TIMES (Blocks/linearPhaseMovingCutoff/8x, withDrivenBands ({ { "linearPhase", 1.0f } }, 3), true);

BENCHMARK (preparedInstanceMemory)->Name ("Memory/preparedInstance48k")->Iterations (1);
