#include "engine/dsp/AnalyserQueue.h"

#include <benchmark/benchmark.h>

namespace
{
// The audio thread's pattern: a block of pushes, later drained by the editor.
void BM_AnalyserQueuePushThenPopBlock (benchmark::State& state)
{
    AnalyserQueue queue (8192);
    const auto blockSize = (int) state.range (0);

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            benchmark::DoNotOptimize (queue.tryPush ((float) i));

        float sample = 0.0f;

        while (queue.tryPop (sample))
            benchmark::DoNotOptimize (sample);
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_AnalyserQueuePushThenPopBlock)->Arg (64)->Arg (512)->Arg (4096);

// Pushing into a full queue: the cost of a dropped sample.
void BM_AnalyserQueuePushWhenFull (benchmark::State& state)
{
    AnalyserQueue queue (8192);

    while (queue.tryPush (0.0f)) {}

    for (auto _ : state)
        benchmark::DoNotOptimize (queue.tryPush (1.0f));
}
BENCHMARK (BM_AnalyserQueuePushWhenFull);
} // namespace
