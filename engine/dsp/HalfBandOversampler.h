#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// 2x, 4x or 8x oversampling through cascaded half-band equiripple FIR stages with the
// settings of halfBandStageSettings. It computes what the framework's Oversampling class
// computes for those settings, to the bit: the same filter design, every output the same
// sum in the same order, the same latency. Instead of shifting a state line every sample,
// each block is filtered from a linear copy of the stage's history, one tap over all
// outputs at a time, which keeps every output's sum in tap order and lets the compiler put
// several outputs in each SIMD register.
//
// prepare allocates (host thread); reset and processing never do.
class HalfBandOversampler
{
public:
    // stageCount 1 to 3 stages (factor 2^stageCount) for channelCount channels and blocks of
    // up to maximumBlockSize input samples; starts from silence.
    void prepare (int stageCount, int channelCount, int maximumBlockSize);
    // Every stage back to silence.
    void reset() noexcept;

    int getFactor() const noexcept { return 1 << (int) stages.size(); }
    size_t getNumChannels() const noexcept { return numChannels; }
    // The cascade's latency in input samples, computed as the framework does.
    float getLatencyInSamples() const noexcept;

    // Upsamples the input's first getNumChannels() channels (at most maximumBlockSize samples).
    // The block returned has getNumChannels() channels and factor times the samples; it stays
    // valid until the next call and may be processed in place.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;
    // Downsamples the block the last processSamplesUp returned into the output's first channels.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    // One direction's half-band filter: the even-indexed coefficients, which pair up the
    // samples symmetric about the centre, and the centre coefficient.
    struct HalfBandFilter
    {
        std::vector<float> pairTaps;
        float centre = 0.5f;
        size_t order = 0;

        // Samples of history the pairs reach back.
        size_t span() const noexcept { return 2 * pairTaps.size() - 1; }
    };

    struct ChannelHistory
    {
        std::vector<float> up, downEven, downOdd;
    };

    struct Stage
    {
        HalfBandFilter up, down;
        std::vector<ChannelHistory> channels;
        juce::AudioBuffer<float> output;
    };

    // The most input samples a block may bring to the stage.
    static size_t capacity (const Stage& stage) noexcept { return (size_t) stage.output.getNumSamples() / 2; }
    static HalfBandFilter design (float transitionWidth, float stopbandDecibels);
    void upsample (Stage& stage, const juce::dsp::AudioBlock<const float>& input) noexcept;
    void downsample (Stage& stage, juce::dsp::AudioBlock<float>& output) noexcept;
    // Continues `history` with `count` samples from `source` (every `stride`-th, times gain)
    // in the scratch line, then keeps the line's newest samples as the history.
    float* extendHistory (std::vector<float>& history, const float* source, size_t count, size_t stride, float gain) noexcept;
    // sums[i] := the filter's pair sum for output i, from the line.
    void pairSums (const HalfBandFilter& filter, const float* line, size_t count) noexcept;

    std::vector<Stage> stages;
    size_t numChannels = 0;
    std::vector<float> line, sums;
};
