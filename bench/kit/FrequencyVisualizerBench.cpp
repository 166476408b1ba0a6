#include "kit/FrequencyVisualizer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// A source that hands out a fixed number of noise samples per frame.
struct FrameFeed
{
    explicit FrameFeed (int samplesPerFrame) : samples ((size_t) samplesPerFrame)
    {
        juce::Random random (3);
        for (auto& sample : samples)
            sample = 2.0f * random.nextFloat() - 1.0f;
    }

    bool pull (float& sample)
    {
        if (next == samples.size())
            return false;

        sample = samples[next++];
        return true;
    }

    std::vector<float> samples;
    size_t next = 0;
};

// One analyser frame at 48 kHz: drain, window, transform and levels. 800 samples is one
// frame at 60 frames per second, 8192 a frame after a stall of 170 ms.
void BM_FrequencyVisualizerUpdate (benchmark::State& state)
{
    FrameFeed feed ((int) state.range (0));
    QM::FrequencyVisualizer visualizer ([&feed] (float& sample) { return feed.pull (sample); }, 60.0f, 0.01f, -100.0f, -10.0f);
    visualizer.setSampleRate (48000.0f);
    visualizer.setSize (728, 120);

    for (auto _ : state)
    {
        feed.next = 0;
        visualizer.update();
        benchmark::DoNotOptimize (visualizer.getAnalyser().levels.data());
    }

    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (BM_FrequencyVisualizerUpdate)->Arg (512)->Arg (800)->Arg (2048)->Arg (8192)->Unit (benchmark::kMicrosecond);

// Building the curve that paint strokes, at the editor's default and largest sizes.
void BM_FrequencyVisualizerCurvePath (benchmark::State& state)
{
    FrameFeed feed (8192);
    QM::FrequencyVisualizer visualizer ([&feed] (float& sample) { return feed.pull (sample); }, 60.0f, 0.01f, -100.0f, -10.0f);
    visualizer.setSampleRate (48000.0f);
    visualizer.spacingDivisor = 150.0f;
    visualizer.thicknessDivisor = 40.0f;
    visualizer.setSize ((int) state.range (0), (int) state.range (0) / 6);
    visualizer.update();

    for (auto _ : state)
        benchmark::DoNotOptimize (visualizer.createCurvePath());
}
BENCHMARK (BM_FrequencyVisualizerCurvePath)->Arg (728)->Arg (1366)->Unit (benchmark::kMicrosecond);

// The transform alone, the largest part of a frame.
void BM_SpectrumTransform (benchmark::State& state)
{
    QM::SpectrumTransform transform (QM::FrequencyVisualizer::fftOrder);
    std::vector<float> samples ((size_t) transform.getSize()), data (samples.size());
    juce::Random random (5);
    for (auto& sample : samples)
        sample = random.nextFloat();

    for (auto _ : state)
    {
        std::copy (samples.begin(), samples.end(), data.begin());
        transform.computeMagnitudes (data.data());
        benchmark::DoNotOptimize (data.data());
    }
}
BENCHMARK (BM_SpectrumTransform)->Unit (benchmark::kMicrosecond);
} // namespace
