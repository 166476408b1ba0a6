#include "engine/dsp/MultibandCrossover.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr float hostRate = 48000.0f;
constexpr int channels = 2;
constexpr int blockSize = 4096;

enum class Mode { steepIir, softIir, linearPhase };

std::vector<float> noiseBlock()
{
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples (blockSize);

    for (auto& sample : samples)
        sample = distribution (generator);

    return samples;
}

// Reported as the time per sample and channel.
void countSamples (benchmark::State& state, int samplesPerIteration)
{
    state.counters["per_sample_and_channel"] = benchmark::Counter ((double) samplesPerIteration,
                                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void fourBandSplit (benchmark::State& state, Mode mode)
{
    MultibandCrossover crossover;
    crossover.prepare (hostRate, channels);
    crossover.setParameters (200.0f, 2000.0f, 8000.0f, 4, mode != Mode::softIir, mode == Mode::linearPhase);
    const auto input = noiseBlock();
    MultibandCrossover::BandSamples out {};

    for (auto _ : state)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            for (float x : input)
            {
                crossover.processSample (x, channel, out);
                benchmark::DoNotOptimize (out);
            }
        }
    }

    countSamples (state, blockSize * channels);
}

enum class Rebuild { none, lowKernel, allKernels };

// Per iteration, one kernel (a moved low cutoff), all three (a moved mid and high cutoff and
// the band count) or none, at the factor given as the argument: the request and the half
// kernel length of channel 0's samples that the design is spread over, so that "none" is
// the cost of those samples alone.
void kernelRebuild (benchmark::State& state, Rebuild rebuild)
{
    MultibandCrossover crossover;
    crossover.prepare (hostRate, channels);
    crossover.selectOversamplingFactor ((int) state.range (0));
    const auto input = noiseBlock();
    const int span = crossover.getLinearPhasePath().getKernelLength() / 2;
    const bool allKernels = rebuild == Rebuild::allKernels;
    MultibandCrossover::BandSamples out {};
    bool toggle = false;

    for (auto _ : state)
    {
        toggle = ! toggle;
        const float shift = toggle && rebuild != Rebuild::none ? 10.0f : 0.0f;
        crossover.setParameters (200.0f + shift, 2000.0f + (allKernels ? shift : 0.0f), 8000.0f, allKernels && toggle ? 3 : 4, true, true);

        for (int i = 0; i < span; ++i)
        {
            crossover.processSample (input[(size_t) (i % blockSize)], 0, out);
            benchmark::DoNotOptimize (out);
        }
    }

    state.counters["kernel_length"] = (double) crossover.getLinearPhasePath().getKernelLength();
}
} // namespace

BENCHMARK_CAPTURE (fourBandSplit, steepIir, Mode::steepIir);
BENCHMARK_CAPTURE (fourBandSplit, softIir, Mode::softIir);
BENCHMARK_CAPTURE (fourBandSplit, linearPhase, Mode::linearPhase);
BENCHMARK_CAPTURE (kernelRebuild, none, Rebuild::none)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (kernelRebuild, lowKernel, Rebuild::lowKernel)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (kernelRebuild, allKernels, Rebuild::allKernels)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);
