/*
 * Times BandPipeline::process on stereo blocks of 512 samples at 48 kHz, with the crossover and
 * shaper states set up directly instead of through processor parameters. The pipeline is built
 * from the crossover, shapers and meters, which are declared before it and so outlive it. One
 * noise signal is made up front and copied into the working samples before each call.
 */
#include "engine/dsp/BandPipeline.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;
constexpr int blockSize = 512;

// The band path alone, without the processor: four steep bands, every band driven
// through a curve, with dynamics on the first two when asked.
void bandPipeline (benchmark::State& state, bool dynamics)
{
    MultibandCrossover crossover;
    crossover.prepare (rate, 2);
    crossover.setParameters (150.0f, 1000.0f, 6000.0f, 4, true, false);

    std::array<BandParameterValues, 4> parameterValues {};
    for (auto& values : parameterValues)
        values.mix = 1.0f;
    BandPipeline::ShaperStates shapers { BandShaperState (parameterValues[0], distortionCurves[3]),
                                         BandShaperState (parameterValues[1], distortionCurves[10]),
                                         BandShaperState (parameterValues[2], distortionCurves[20]),
                                         BandShaperState (parameterValues[3], distortionCurves[30]) };
    for (auto& shaper : shapers)
        shaper.preGain = 3.0f;

    BandPipeline::LevelMeters meters {};
    BandPipeline pipeline (crossover, shapers, meters);
    pipeline.prepare (2);
    pipeline.resetFollowers (rate);

    BandPipeline::BlockValues values;
    // Attack goes to the first band and release to the second. Nothing else differs between the
    // two registered cases, so the gap between their times is the cost of the dynamics.
    values.bandFlags[0].processAttack = dynamics;
    values.bandFlags[1].processRelease = dynamics;

    std::mt19937 generator (5);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    // One vector holds both channels back to back: samples 0 to 511 are the first channel, 512 to
    // 1023 the second.
    std::vector<float> input (2 * blockSize), samples (2 * blockSize);
    for (auto& sample : input)
        sample = distribution (generator);

    for (auto _ : state)
    {
        // Restores the input that the last call overwrote. The sizes are equal, so the assignment
        // reuses the storage and allocates nothing in the timed loop.
        samples = input;
        float* channels[] { samples.data(), samples.data() + blockSize };
        pipeline.process (juce::dsp::AudioBlock<float> (channels, 2, (size_t) blockSize), values, 0);
        benchmark::DoNotOptimize (samples.data());
    }

    // As the processor benchmarks count it: nanoseconds per stereo frame.
    state.counters["frame_time_ns"] = benchmark::Counter (double (state.iterations()) * blockSize * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE (bandPipeline, steep4BandsDriven, false);
BENCHMARK_CAPTURE (bandPipeline, steep4BandsDrivenDynamics, true);
