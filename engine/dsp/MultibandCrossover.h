#pragma once

#include "engine/dsp/LinearPhaseCrossover.h"

#include <array>
#include <cmath>
#include <vector>

// b0, b1, b2, a1, a2 of a second-order section (a0 = 1).
struct BiquadCoefficients
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// The last two inputs and outputs of a second-order section.
struct BiquadState
{
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

// One direct-form-I step. Outputs in the denormal range are stored and returned as 0,
// so a decaying section never falls into slow denormal arithmetic.
inline float processBiquad (float x, const BiquadCoefficients& c, BiquadState& s) noexcept
{
    float y = ((c.b0 * x + c.b1 * s.x1) + c.b2 * s.x2) - c.a1 * s.y1 - c.a2 * s.y2;

    if (y != 0.0f && std::abs (y) < 1.1754944e-38f)
        y = 0.0f;

    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// Splits every sample of every channel into one to four bands at the low, mid and high
// cutoffs. IIR mode: Linkwitz-Riley splits, steep (24 dB/oct, a Butterworth section run
// twice) or soft (12 dB/oct, a double real pole, high-pass negated), with all-pass sections
// on the bands that bypass a split so that all bands share one phase. Linear-phase mode:
// see LinearPhaseCrossover; its delay is what reportedLatency() gives.
//
// Threads: prepare runs on the host thread (prepareToPlay) and allocates everything that
// oversampling factors 1 to 8 can need at that host rate. selectOversamplingFactor,
// setParameters and processSample run on the audio thread and never allocate; the
// owner makes sure no two calls overlap.
//
// Order: prepare, selectOversamplingFactor, then per block setParameters followed by
// processSample for every sample of every channel.
class MultibandCrossover : private LinearPhaseCrossover::ResponseSource
{
public:
    static constexpr int maximumBands = 4;
    using BandSamples = std::array<float, maximumBands>;

    enum class Split { low, mid, high };

    // Takes the host rate (a rate that is not positive counts as 44100 Hz) and the
    // channel count, sizes everything for every factor and selects factor 1.
    void prepare (float hostRate, int channelCount);

    // Processing rate := host rate x factor (1, 2, 4 or 8; any other counts as 1). Clears
    // every filter, kernel, convolver and delay line and marks every set for recomputation:
    // until the next setParameters every section outputs 0.
    void selectOversamplingFactor (int factor) noexcept;

    // Once per block. Recomputes only the sets whose cutoff changed, or all of them after a
    // preparation or a change of band count, slope or mode; running filter states are kept,
    // but the path a change of mode hands over to (IIR or linear phase) starts from silence.
    // The linear-phase kernels of changed sets follow within half a kernel length of samples.
    // Cutoffs are limited to 1 Hz .. processing rate / 2.01; a band count outside 1 to 4 counts as 4.
    void setParameters (float lowHz, float midHz, float highHz, int bandCount, bool steepSlope, bool linearPhase) noexcept;

    // Writes out[0] .. out[bandCount - 1] and leaves the rest. A channel that was not
    // prepared passes the input in band 0 and silence in the others.
    void processSample (float x, int channel, BandSamples& out) noexcept;

    // One row of samples per band: band k of frame i goes to row k at i.
    using BandRows = std::array<float*, maximumBands>;

    // processSample for numSamples frames of one channel, into rows 0 .. bandCount - 1.
    void processChannel (const float* input, int channel, int numSamples, const BandRows& out) noexcept;

    // processChannel for channels 0 and 1; the IIR split runs both channels, and two sections
    // at a time, in SIMD lanes, with denormals flushed by the floating-point mode it sets.
    // Band for band the same values as processChannel run in that mode, as the block
    // processing runs it (without it, only values in the denormal range can differ).
    void processStereo (const float* left, const float* right, int numSamples, const BandRows& leftOut, const BandRows& rightOut) noexcept;

    // The linear-phase path's delay in host samples, whether or not the mode is on.
    int reportedLatency() const noexcept { return linearPhase.getReportedLatency(); }
    float getProcessingRate() const noexcept { return sampleRate; }
    const LinearPhaseCrossover& getLinearPhasePath() const noexcept { return linearPhase; }

    const BiquadCoefficients& lowPassCoefficients (Split split) const noexcept { return lowPassSets[index (split)]; }
    const BiquadCoefficients& highPassCoefficients (Split split) const noexcept { return highPassSets[index (split)]; }
    // The high cutoff has none; asking for it gives the mid set.
    const BiquadCoefficients& allPassCoefficients (Split split) const noexcept;
    // How often the split's sets were designed since construction.
    int designCount (Split split) const noexcept { return designCounts[index (split)]; }

    // The design formulas at the current processing rate and slope.
    void makeLowHighCoefficients (BiquadCoefficients& lowPass, BiquadCoefficients& highPass, float cutoffHz) const noexcept;
    void makeAllpassCoefficients (BiquadCoefficients& allPass, float cutoffHz) const noexcept;

private:
    static constexpr int splitCount = 3;
    static size_t index (Split split) noexcept { return (size_t) split; }

    // The two stages of a low-pass or high-pass split; the soft slope uses only the first.
    using SectionPair = std::array<BiquadState, 2>;

    struct ChannelFilters
    {
        std::array<SectionPair, splitCount> lowPass, highPass;
        BiquadState midAllPassOnBand3, lowAllPassOnBand2, lowAllPassOnBand3;
    };

    float limitCutoff (float cutoffHz) const noexcept;
    void designSplit (Split split, float cutoffHz) noexcept;
    void rebuildKernels (const std::array<bool, splitCount>& changed) noexcept;
    // The linear-phase kernels' responses, from the sets as they are when a design starts.
    void writeResponses (const LinearPhaseCrossover::Targets& targets, int from, int to, int length) noexcept override;
    void startResponses (const LinearPhaseCrossover::Targets& targets) noexcept;

    template <bool steepSlope>
    void splitIir (float x, ChannelFilters& filters, BandSamples& out) noexcept;
    template <bool steepSlope>
    float lowPass (float x, Split split, ChannelFilters& filters) const noexcept;
    template <bool steepSlope>
    float highPass (float x, Split split, ChannelFilters& filters) const noexcept;

    template <bool steepSlope>
    class TwoChannelTree;
    template <bool steepSlope>
    void processStereoIir (const float* left, const float* right, int numSamples, const BandRows& leftOut, const BandRows& rightOut) noexcept;

    float hostSampleRate = 44100.0f;
    float sampleRate = 44100.0f;
    int numChannels = 0;
    bool steep = true;
    int activeBands = maximumBands;
    bool linearPhaseOn = false;
    std::array<float, splitCount> cutoffs {};
    bool dirty = true;
    std::array<BiquadCoefficients, splitCount> lowPassSets {}, highPassSets {};
    std::array<BiquadCoefficients, splitCount - 1> allPassSets {};
    std::array<int, splitCount> designCounts {};
    std::vector<ChannelFilters> channelFilters;
    LinearPhaseCrossover linearPhase;

    // The kernels' sections side by side between slices of their responses (see writeResponses).
    struct ResponseLanes
    {
        // A steep low-pass, band-pass and high-pass kernel: 2 + 4 + 2 sections.
        static constexpr size_t count = 8;
        std::array<BiquadCoefficients, count> sets {};
        std::array<BiquadState, count> states {};
        std::array<float, count> outputs {};
        // 1 in the first lane of each cascade: the one fed the impulse.
        std::array<float, count> heads {};
        // Per kernel, the lane its response leaves and how many steps late.
        std::array<size_t, LinearPhaseCrossover::kernelCount> tails {};
        std::array<int, LinearPhaseCrossover::kernelCount> lags {};
        int longestLag = 0;
    };
    ResponseLanes responseLanes;
};
