#include "engine/dsp/MultibandCrossover.h"

#include "bench/BenchSignals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float rate = 48000.0f;
// As the band pipeline feeds it: both channels of one chunk at a time.
constexpr int chunkLength = 64;
constexpr int blockSize = 512;

// The IIR split alone at a processing rate of 48 kHz x factor, so that its share of the
// processor's cost at that factor shows: nanoseconds per stereo frame at the processing rate.
void crossoverIir (benchmark::State& state, bool steepSlope)
{
    const int factor = (int) state.range (0);
    MultibandCrossover crossover;
    crossover.prepare (rate, 2);
    crossover.selectOversamplingFactor (factor);
    crossover.setParameters (150.0f, 1000.0f, 6000.0f, 4, steepSlope, false);

    const auto input = noiseBuffer (2, blockSize, 9);
    std::array<std::array<std::vector<float>, 4>, 2> bands;
    MultibandCrossover::BandRows rows[2];

    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t band = 0; band < 4; ++band)
        {
            bands[channel][band].resize (chunkLength);
            rows[channel][band] = bands[channel][band].data();
        }

    for (auto _ : state)
    {
        for (int start = 0; start < blockSize; start += chunkLength)
            crossover.processStereo (input.getReadPointer (0, start), input.getReadPointer (1, start), chunkLength, rows[0], rows[1]);

        benchmark::DoNotOptimize (bands[0][0].data());
        benchmark::DoNotOptimize (bands[1][3].data());
    }

    state.counters["frame_time_ns"] = benchmark::Counter (double (state.iterations()) * blockSize * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE (crossoverIir, steep4Bands, true)->Arg (1)->Arg (4);
BENCHMARK_CAPTURE (crossoverIir, soft4Bands, false)->Arg (1);
