/*
 * Times two oversamplers on the same round trip through one shared template, so that both get
 * identical noise, buffers and calls and their figures can be compared directly.
 */
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/OversamplerConfiguration.h"
#include "bench/BenchSignals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int channels = 2;
constexpr int blockSize = 512;

// One stereo block up and down again, at 2^stages times, per iteration.
template <typename Oversampler>
void upAndDown (benchmark::State& state, Oversampler& oversampler)
{
    const auto noise = noiseBuffer (channels, blockSize, 5);
    juce::AudioBuffer<float> buffer (channels, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        juce::dsp::AudioBlock<float> block (buffer);
        // The order matters: processSamplesDown takes its input from the oversampler's own
        // upsampled storage, which this call fills, and writes the result through block into
        // buffer.
        auto up = oversampler.processSamplesUp (block);
        benchmark::DoNotOptimize (up.getChannelPointer (0));
        oversampler.processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Inverting the rate gives the time per stereo frame: 5.12 us for a block of 512 reads as 10
    // ns.
    state.counters["per_frame"] = benchmark::Counter ((double) blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void halfBandOversampler (benchmark::State& state)
{
    HalfBandOversampler oversampler;
    oversampler.prepare ((int) state.range (0), channels, blockSize);
    upAndDown (state, oversampler);
}

void frameworkOversampler (benchmark::State& state)
{
    juce::dsp::Oversampling<float> oversampler (channels);
    configureOversampler (oversampler, (int) state.range (0), channels, blockSize);
    upAndDown (state, oversampler);
}
} // namespace

// The argument is the number of doublings, so 1, 2 and 3 stand for 2x, 4x and 8x.
BENCHMARK (halfBandOversampler)->Name ("Oversampler/ours")->DenseRange (1, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (frameworkOversampler)->Name ("Oversampler/framework")->DenseRange (1, 3)->Unit (benchmark::kMicrosecond);
