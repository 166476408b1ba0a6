#include "engine/dsp/MultibandCrossover.h"

#include "engine/dsp/InstructionSet.h"
#include "engine/dsp/StereoBiquad.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
constexpr float sqrtTwo = 1.4142135f;
// The steep all-pass's bandwidth is the cutoff over this.
constexpr float allPassBandwidthDivisor = 0.707f;
// 0.95 * pi / 2: keeps the steep all-pass's tangent finite up to the Nyquist frequency.
constexpr float largestAllPassArgument = 1.4922565f;
constexpr float lowestCutoff = 1.0f;

using Stages = std::array<BiquadState, 2>;

template <bool steepSlope>
float runStages (float x, const BiquadCoefficients& coefficients, Stages& stages) noexcept
{
    const float y = processBiquad (x, coefficients, stages[0]);

    if constexpr (steepSlope)
        return processBiquad (y, coefficients, stages[1]);
    else
        return y;
}

// A split's filter as the kernel design feeds it an impulse: without the soft slope's sign
// (only the magnitude is kept), optionally followed by a second one. Steep filters run
// each set twice in series.
struct Cascade
{
    static constexpr int longest = 4;

    Cascade (bool steepSlope, const BiquadCoefficients& firstSet, const BiquadCoefficients* secondSet = nullptr) noexcept
    {
        for (const auto* set : { &firstSet, secondSet })
            for (int stage = 0; set != nullptr && stage < (steepSlope ? 2 : 1); ++stage)
                sections[(size_t) count++] = set;
    }

    std::array<const BiquadCoefficients*, longest> sections {};
    int count = 0;
};
} // namespace

void MultibandCrossover::prepare (float hostRate, int channelCount)
{
    hostSampleRate = (hostRate > 0.0f && std::isfinite (hostRate)) ? hostRate : 44100.0f;
    numChannels = std::max (0, channelCount);
    channelFilters.assign ((size_t) numChannels, ChannelFilters {});
    linearPhase.prepare (hostSampleRate, numChannels);
    selectOversamplingFactor (1);
}

void MultibandCrossover::selectOversamplingFactor (int factor) noexcept
{
    const int supported = LinearPhaseCrossover::supportedFactor (factor);
    sampleRate = hostSampleRate * (float) supported;
    dirty = true;
    lowPassSets.fill ({});
    highPassSets.fill ({});
    allPassSets.fill ({});
    std::fill (channelFilters.begin(), channelFilters.end(), ChannelFilters {});
    linearPhase.selectOversamplingFactor (supported);
}

const BiquadCoefficients& MultibandCrossover::allPassCoefficients (Split split) const noexcept
{
    return allPassSets[std::min (index (split), allPassSets.size() - 1)];
}

void MultibandCrossover::makeLowHighCoefficients (BiquadCoefficients& lowPass, BiquadCoefficients& highPass, float cutoffHz) const noexcept
{
    const float k = std::tan (pi * cutoffHz / sampleRate);

    if (steep)
    {
        const float c = 1.0f / k;
        const float lowNorm = 1.0f / (c * sqrtTwo + 1.0f + c * c);
        lowPass = { lowNorm, 2.0f * lowNorm, lowNorm, (1.0f - c * c) * 2.0f * lowNorm, (1.0f - c * sqrtTwo + c * c) * lowNorm };

        const float highNorm = 1.0f / (k * sqrtTwo + 1.0f + k * k);
        highPass = { highNorm, -2.0f * highNorm, highNorm, 2.0f * highNorm * (k * k - 1.0f), (1.0f - k * sqrtTwo + k * k) * highNorm };
        return;
    }

    const float onePlusK = k + 1.0f;
    const float squaredDenominator = onePlusK * onePlusK;
    const float a1 = 2.0f * (k - 1.0f) / onePlusK;
    const float a2 = (k - 1.0f) * (k - 1.0f) / squaredDenominator;
    const float lowGain = k * k / squaredDenominator;
    const float highGain = 1.0f / squaredDenominator;
    lowPass = { lowGain, 2.0f * lowGain, lowGain, a1, a2 };
    highPass = { highGain, -2.0f * highGain, highGain, a1, a2 };
}

void MultibandCrossover::makeAllpassCoefficients (BiquadCoefficients& allPass, float cutoffHz) const noexcept
{
    if (! steep)
    {
        const float t = std::tan (pi * cutoffHz / sampleRate);
        const float a = (t - 1.0f) / (t + 1.0f);
        allPass = { a, 1.0f, 0.0f, a, 0.0f };
        return;
    }

    const float w = std::min (pi * (cutoffHz / allPassBandwidthDivisor) / sampleRate, largestAllPassArgument);
    const float t = std::tan (w);
    const float k = (t - 1.0f) / (t + 1.0f);
    const float c = -std::cos (twoPi * cutoffHz / sampleRate) * (1.0f - k);
    allPass = { -k, c, 1.0f, c, -k };
}

float MultibandCrossover::limitCutoff (float cutoffHz) const noexcept
{
    const float limited = cutoffHz >= lowestCutoff ? cutoffHz : lowestCutoff; // also catches NaN
    return std::min (limited, sampleRate / 2.01f);
}

void MultibandCrossover::designSplit (Split split, float cutoffHz) noexcept
{
    const auto i = index (split);
    makeLowHighCoefficients (lowPassSets[i], highPassSets[i], cutoffHz);

    if (i < allPassSets.size())
        makeAllpassCoefficients (allPassSets[i], cutoffHz);

    cutoffs[i] = cutoffHz;
    ++designCounts[i];
}

void MultibandCrossover::setParameters (float lowHz, float midHz, float highHz, int bandCount, bool steepSlope, bool linearPhaseMode) noexcept
{
    const int bands = (bandCount >= 1 && bandCount <= maximumBands) ? bandCount : maximumBands;

    // Whichever path was not fed holds old audio: each starts from silence when it takes over.
    if (linearPhaseMode && ! linearPhaseOn)
        linearPhase.clearHistory();
    else if (! linearPhaseMode && linearPhaseOn)
        std::fill (channelFilters.begin(), channelFilters.end(), ChannelFilters {});

    dirty = dirty || bands != activeBands || steepSlope != steep || linearPhaseMode != linearPhaseOn;
    activeBands = bands;
    steep = steepSlope;
    linearPhaseOn = linearPhaseMode;

    const std::array<float, splitCount> requested { limitCutoff (lowHz), limitCutoff (midHz), limitCutoff (highHz) };
    std::array<bool, splitCount> changed {};

    for (size_t i = 0; i < splitCount; ++i)
    {
        changed[i] = dirty || requested[i] != cutoffs[i];

        if (changed[i])
            designSplit ((Split) i, requested[i]);
    }

    if (linearPhaseOn)
        rebuildKernels (changed);

    dirty = false;
}

void MultibandCrossover::rebuildKernels (const std::array<bool, splitCount>& changed) noexcept
{
    const auto low = index (Split::low), mid = index (Split::mid), high = index (Split::high);
    linearPhase.requestKernels ({ changed[low], changed[mid] || changed[high], changed[high] }, *this);
}

// The sections of all cascades sit side by side in eight lanes, and section s of a cascade
// works on the sample s steps behind the cascade's input: each step then runs every section at
// once, and a cascade's response comes out of its last lane count - 1 steps late. Every
// section sees the same inputs in the same order as in a plain cascade (its first steps see
// zeros, which leave it silent), and each lane runs processBiquad's operations, so the
// responses are the plain ones to the bit. Between slices the lanes wait in responseLanes.
void MultibandCrossover::writeResponses (const LinearPhaseCrossover::Targets& targets, int from, int to, int length) noexcept
{
    if (from == 0)
        startResponses (targets);

    using namespace Lanes;
    auto& lanes = responseLanes;
    const StereoBiquad::Coefficients lower (lanes.sets[0], lanes.sets[1], lanes.sets[2], lanes.sets[3]);
    const StereoBiquad::Coefficients upper (lanes.sets[4], lanes.sets[5], lanes.sets[6], lanes.sets[7]);
    const Float4 lowerHeads = notEqual (load (lanes.heads.data()), zero());
    const Float4 upperHeads = notEqual (load (lanes.heads.data() + 4), zero());
    StereoBiquad::State lowerStates, upperStates;
    lowerStates.load (lanes.states[0], lanes.states[1], lanes.states[2], lanes.states[3]);
    upperStates.load (lanes.states[4], lanes.states[5], lanes.states[6], lanes.states[7]);
    Float4 lowerOut = load (lanes.outputs.data()), upperOut = load (lanes.outputs.data() + 4);
    const int end = to >= length ? length + lanes.longestLag : to;

    for (int step = from; step < end; ++step)
    {
        const Float4 impulse = set (step == 0 ? 1.0f : 0.0f);
        const Float4 lowerIn = select (lowerHeads, impulse, shiftUp (lowerOut, zero()));
        const Float4 upperIn = select (upperHeads, impulse, shiftUp (upperOut, lowerOut));
        lowerOut = StereoBiquad::process (lowerIn, lower, lowerStates);
        upperOut = StereoBiquad::process (upperIn, upper, upperStates);
        store (lanes.outputs.data(), lowerOut);
        store (lanes.outputs.data() + 4, upperOut);

        for (size_t c = 0; c < targets.size(); ++c)
            if (const int n = step - lanes.lags[c]; targets[c] != nullptr && n >= 0 && n < length)
                targets[c][n] = lanes.outputs[lanes.tails[c]];
    }

    lowerStates.store (lanes.states[0], lanes.states[1], lanes.states[2], lanes.states[3]);
    upperStates.store (lanes.states[4], lanes.states[5], lanes.states[6], lanes.states[7]);
}

// Each marked kernel's sections, in order, from the next free lane on; lanes left over
// run silent sets.
void MultibandCrossover::startResponses (const LinearPhaseCrossover::Targets& targets) noexcept
{
    const auto low = index (Split::low), mid = index (Split::mid), high = index (Split::high);

    // In kernel order: band 0, band 2, band 3.
    const std::array<Cascade, LinearPhaseCrossover::kernelCount> cascades {
        Cascade (steep, lowPassSets[low]),
        Cascade (steep, highPassSets[mid], activeBands == 4 ? &lowPassSets[high] : nullptr),
        Cascade (steep, highPassSets[high]),
    };

    auto& lanes = responseLanes;
    lanes = {};
    size_t used = 0;

    for (size_t c = 0; c < cascades.size(); ++c)
    {
        if (targets[c] == nullptr)
            continue;

        lanes.heads[used] = 1.0f;

        for (int s = 0; s < cascades[c].count && used < ResponseLanes::count; ++s)
            lanes.sets[used++] = *cascades[c].sections[(size_t) s];

        lanes.tails[c] = used - 1;
        lanes.lags[c] = cascades[c].count - 1;
        lanes.longestLag = std::max (lanes.longestLag, lanes.lags[c]);
    }
}

void MultibandCrossover::processSample (float x, int channel, BandSamples& out) noexcept
{
    if (channel < 0 || channel >= numChannels)
    {
        out[0] = x;
        std::fill (out.begin() + 1, out.begin() + activeBands, 0.0f);
        return;
    }

    if (linearPhaseOn)
    {
        linearPhase.process (x, channel, out.data(), activeBands);
        return;
    }

    if (activeBands == 1)
    {
        out[0] = x;
        return;
    }

    auto& filters = channelFilters[(size_t) channel];

    if (steep)
        splitIir<true> (x, filters, out);
    else
        splitIir<false> (x, filters, out);
}

template <bool steepSlope>
float MultibandCrossover::lowPass (float x, Split split, ChannelFilters& filters) const noexcept
{
    return runStages<steepSlope> (x, lowPassSets[index (split)], filters.lowPass[index (split)]);
}

// The soft split's high-pass enters the tree negated, which makes its low-pass and
// high-pass sum to a first-order all-pass.
template <bool steepSlope>
float MultibandCrossover::highPass (float x, Split split, ChannelFilters& filters) const noexcept
{
    const float y = runStages<steepSlope> (x, highPassSets[index (split)], filters.highPass[index (split)]);
    return steepSlope ? y : -y;
}

// Bands that skip a split pass its all-pass instead, so all bands carry the same phase.
template <bool steepSlope>
void MultibandCrossover::splitIir (float x, ChannelFilters& filters, BandSamples& out) noexcept
{
    if (activeBands == 2)
    {
        out[0] = lowPass<steepSlope> (x, Split::low, filters);
        out[1] = highPass<steepSlope> (x, Split::low, filters);
        return;
    }

    const auto& lowAllPass = allPassSets[index (Split::low)];
    const float belowHigh = activeBands == 4 ? lowPass<steepSlope> (x, Split::high, filters) : x;
    const float belowMid = lowPass<steepSlope> (belowHigh, Split::mid, filters);

    out[0] = lowPass<steepSlope> (belowMid, Split::low, filters);
    out[1] = highPass<steepSlope> (belowMid, Split::low, filters);
    out[2] = processBiquad (highPass<steepSlope> (belowHigh, Split::mid, filters), lowAllPass, filters.lowAllPassOnBand2);

    if (activeBands == 4)
    {
        const float top = processBiquad (highPass<steepSlope> (x, Split::high, filters),
                                         allPassSets[index (Split::mid)], filters.midAllPassOnBand3);
        out[3] = processBiquad (top, lowAllPass, filters.lowAllPassOnBand3);
    }
}

// Both channels of a stereo pair through the band tree at once. Each split runs its
// low-pass and high-pass side by side (lanes: low-pass left and right, then high-pass
// left and right), and the low all-passes of bands 2 and 3 share one register too. The
// states are copied in when the tree is built and written back by storeStates; lanes that
// have no section of the tree at the band count run on spare states.
template <bool steepSlope>
class MultibandCrossover::TwoChannelTree
{
public:
    explicit TwoChannelTree (MultibandCrossover& owner) noexcept
        : bandCount (owner.activeBands), left (owner.channelFilters[0]), right (owner.channelFilters[1]),
          splits { splitSets (owner, Split::low), splitSets (owner, Split::mid), splitSets (owner, Split::high) },
          midAllPass (owner.allPassSets[index (Split::mid)], owner.allPassSets[index (Split::mid)]),
          lowAllPasses (owner.allPassSets[index (Split::low)], owner.allPassSets[index (Split::low)])
    {
        forEachState ([] (StereoBiquad::State& lanes, BiquadState& la, BiquadState& ra, BiquadState& lb, BiquadState& rb)
                      { lanes.load (la, ra, lb, rb); });
    }

    void storeStates() noexcept
    {
        forEachState ([] (StereoBiquad::State& lanes, BiquadState& la, BiquadState& ra, BiquadState& lb, BiquadState& rb)
                      { lanes.store (la, ra, lb, rb); });
    }

    // The steep tree with three or four bands runs staggered, the rest frame by frame.
    void process (const float* leftIn, const float* rightIn, int numSamples, const BandRows& leftOut, const BandRows& rightOut) noexcept
    {
        if constexpr (steepSlope)
        {
            if (bandCount > 2)
            {
                Lanes::withWidestLanes ([&] (auto widest)
                {
                    using Pair = typename Lanes::SectionPairFor<decltype (widest)>::Type;

                    if (bandCount == 4)
                        processStaggered<Pair, true> (leftIn, rightIn, numSamples, leftOut, rightOut);
                    else
                        processStaggered<Pair, false> (leftIn, rightIn, numSamples, leftOut, rightOut);
                });
                return;
            }
        }

        processFrameByFrame (leftIn, rightIn, numSamples, leftOut, rightOut);
    }

private:
    template <typename Pair, bool fourBands>
    class StaggeredSections;

    // Four frames at a time, so that their bands leave the lanes as rows of four samples.
    void processFrameByFrame (const float* leftIn, const float* rightIn, int numSamples, const BandRows& leftOut, const BandRows& rightOut) noexcept
    {
        int i = 0;

        for (; i + 4 <= numSamples; i += 4)
        {
            // Written out, so that the compiler renames the states from frame to frame
            // instead of moving them.
            Lanes::Float4 lower[4], upper[4];
            splitFrame (leftIn[i], rightIn[i], lower[0], upper[0]);
            splitFrame (leftIn[i + 1], rightIn[i + 1], lower[1], upper[1]);
            splitFrame (leftIn[i + 2], rightIn[i + 2], lower[2], upper[2]);
            splitFrame (leftIn[i + 3], rightIn[i + 3], lower[3], upper[3]);

            writeRows (lower, 0, i, leftOut, rightOut);

            if (bandCount > 2)
                writeRows (upper, 2, i, leftOut, rightOut);
        }

        for (; i < numSamples; ++i)
        {
            Lanes::Float4 lower, upper;
            splitFrame (leftIn[i], rightIn[i], lower, upper);
            writeFrame (lower, upper, i, leftOut, rightOut);
        }
    }

    // The steep tree with its sections staggered (see StaggeredSections): step t reads frame
    // t and hands out frame t - lag. The first lag steps only fill the stages, the last lag
    // steps only empty them; the steps between run every section and write four frames at a time.
    template <typename Pair, bool fourBands>
    void processStaggered (const float* leftIn, const float* rightIn, int numSamples, const BandRows& leftOut, const BandRows& rightOut) noexcept
    {
        using Sections = StaggeredSections<Pair, fourBands>;
        constexpr int lag = Sections::lag;

        // Too short to fill the stages.
        if (numSamples < lag)
        {
            processFrameByFrame (leftIn, rightIn, numSamples, leftOut, rightOut);
            return;
        }

        Sections sections (*this);
        auto input = [&] (int t) { return StereoBiquad::lanes (leftIn[t], rightIn[t], leftIn[t], rightIn[t]); };
        fillStages (sections, input, std::make_integer_sequence<int, lag>());
        int t = lag;

        for (; t + 4 <= numSamples; t += 4)
        {
            Lanes::Float4 lower[4], upper[4];
            sections.template step<0, lag> (input (t), lower[0], upper[0]);
            sections.template step<0, lag> (input (t + 1), lower[1], upper[1]);
            sections.template step<0, lag> (input (t + 2), lower[2], upper[2]);
            sections.template step<0, lag> (input (t + 3), lower[3], upper[3]);
            writeRows (lower, 0, t - lag, leftOut, rightOut);
            writeRows (upper, 2, t - lag, leftOut, rightOut);
        }

        for (; t < numSamples; ++t)
            stepAndWrite<0, lag> (sections, input (t), t - lag, leftOut, rightOut);

        emptyStages (sections, numSamples - lag, leftOut, rightOut, std::make_integer_sequence<int, lag>());
        sections.storeStates (*this);
    }

    // Step t of the first lag runs stages 0 to t.
    template <typename Sections, typename Input, int... t>
    static void fillStages (Sections& sections, Input&& input, std::integer_sequence<int, t...>) noexcept
    {
        Lanes::Float4 lower, upper;
        (sections.template step<0, t> (input (t), lower, upper), ...);
    }

    // Step d of the last lag runs stages d + 1 to lag and hands out frame first + d.
    template <typename Sections, int... d>
    void emptyStages (Sections& sections, int first, const BandRows& leftOut, const BandRows& rightOut, std::integer_sequence<int, d...>) const noexcept
    {
        (stepAndWrite<d + 1, Sections::lag> (sections, Lanes::zero(), first + d, leftOut, rightOut), ...);
    }

    template <int firstStage, int lastStage, typename Sections>
    void stepAndWrite (Sections& sections, Lanes::Float4 x, int i, const BandRows& leftOut, const BandRows& rightOut) const noexcept
    {
        Lanes::Float4 lower, upper;
        sections.template step<firstStage, lastStage> (x, lower, upper);
        writeFrame (lower, upper, i, leftOut, rightOut);
    }

    // lowBands := bands 0 and 1, upperBands := bands 2 and 3, each as left then right.
    void splitFrame (float leftSample, float rightSample, Lanes::Float4& lowBands, Lanes::Float4& upperBands) noexcept
    {
        using namespace StereoBiquad;
        const Lanes::Float4 x = lanes (leftSample, rightSample, leftSample, rightSample);

        if (bandCount == 2)
        {
            lowBands = split (Split::low, x);
            upperBands = Lanes::zero();
            return;
        }

        Lanes::Float4 belowHigh = x;
        Lanes::Float4 top = Lanes::zero();

        if (bandCount == 4)
        {
            const Lanes::Float4 high = split (Split::high, x);
            belowHigh = sectionA (high);
            top = processInFlushToZeroScope (sectionB (high), midAllPass, midAllPassState);
        }

        const Lanes::Float4 mid = split (Split::mid, belowHigh);
        upperBands = processInFlushToZeroScope (joinSectionsA (sectionB (mid), top), lowAllPasses, lowAllPassStates);
        lowBands = split (Split::low, sectionA (mid));
    }

    // Four frames of two bands (left, right, left, right) as rows of bands first and first + 1.
    void writeRows (Lanes::Float4 (&frames)[4], size_t first, int start, const BandRows& leftOut, const BandRows& rightOut) const noexcept
    {
        Lanes::transpose (frames[0], frames[1], frames[2], frames[3]);
        Lanes::store (leftOut[first] + start, frames[0]);
        Lanes::store (rightOut[first] + start, frames[1]);

        if (first + 1 < (size_t) bandCount)
        {
            Lanes::store (leftOut[first + 1] + start, frames[2]);
            Lanes::store (rightOut[first + 1] + start, frames[3]);
        }
    }

    void writeFrame (Lanes::Float4 lowBands, Lanes::Float4 upperBands, int i, const BandRows& leftOut, const BandRows& rightOut) const noexcept
    {
        float values[8];
        Lanes::store (values, lowBands);
        Lanes::store (values + 4, upperBands);

        for (size_t band = 0; band < (size_t) bandCount; ++band)
        {
            leftOut[band][i] = values[2 * band];
            rightOut[band][i] = values[2 * band + 1];
        }
    }

    static StereoBiquad::Coefficients splitSets (const MultibandCrossover& owner, Split split) noexcept
    {
        return { owner.lowPassSets[index (split)], owner.highPassSets[index (split)] };
    }

    // Calls visit with every four-lane state and the one-channel states of its lanes.
    template <typename Visitor>
    void forEachState (Visitor&& visit) noexcept
    {
        for (size_t i = 0; i < splitCount; ++i)
            for (size_t stage = 0; stage < 2; ++stage)
                visit (splitStates[i][stage], left.lowPass[i][stage], right.lowPass[i][stage],
                       left.highPass[i][stage], right.highPass[i][stage]);

        const bool fourBands = bandCount == 4;
        visit (midAllPassState, left.midAllPassOnBand3, right.midAllPassOnBand3, spare[0], spare[1]);
        visit (lowAllPassStates, left.lowAllPassOnBand2, right.lowAllPassOnBand2,
               fourBands ? left.lowAllPassOnBand3 : spare[2], fourBands ? right.lowAllPassOnBand3 : spare[3]);
    }

    // The low-pass of both channels in section a's lanes, the high-pass in section b's.
    // The soft split's high-pass enters the tree negated, as in the one-channel path.
    Lanes::Float4 split (Split which, Lanes::Float4 x) noexcept
    {
        const auto& sets = splits[index (which)];
        auto& stages = splitStates[index (which)];
        const Lanes::Float4 y = StereoBiquad::processInFlushToZeroScope (x, sets, stages[0]);

        if constexpr (steepSlope)
            return StereoBiquad::processInFlushToZeroScope (y, sets, stages[1]);
        else
            return StereoBiquad::negateSectionB (y);
    }

    const int bandCount;
    ChannelFilters& left;
    ChannelFilters& right;
    const std::array<StereoBiquad::Coefficients, splitCount> splits;
    const StereoBiquad::Coefficients midAllPass, lowAllPasses;
    std::array<std::array<StereoBiquad::State, 2>, splitCount> splitStates;
    StereoBiquad::State midAllPassState, lowAllPassStates;
    std::array<BiquadState, 4> spare {};
};

// The steep tree's sections staggered by one frame per stage: at step t a stage-k section
// works on frame t - k, fed what the stage before it gave at step t - 1. The sections of one
// step then never wait for each other, so the CPU overlaps them, while every section still
// sees the inputs of the plain tree in the same order and runs processBiquad's operations,
// which keeps each lane's bits. Stages with four bands: high split 0 and 1, mid split 2 and
// 3, mid all-pass 2, low all-passes 4, low split 4 and 5; three bands start at the mid
// split, two stages earlier. The sections of one stage that do not feed each other share a
// Pair (eight lanes with AVX2): mid split stage 0 | mid all-pass, low split stage 0 | low
// all-passes. Sections that feed each other never share one: the register would then wait
// for its own last value, a whole section's latency per step. With three bands the mid
// all-pass's half runs on a copy that is never stored.
template <bool steepSlope>
template <typename Pair, bool fourBands>
class MultibandCrossover::TwoChannelTree<steepSlope>::StaggeredSections
{
public:
    static constexpr int first = fourBands ? 0 : 2;
    static constexpr int lag = 5 - first;

    explicit StaggeredSections (TwoChannelTree& tree) noexcept
        : highSets (tree.splits[high]), midSets (tree.splits[mid]), lowSets (tree.splits[low]),
          midPairSets (tree.splits[mid], tree.midAllPass), lowPairSets (tree.splits[low], tree.lowAllPasses),
          highStates (tree.splitStates[high]), midSecondState (tree.splitStates[mid][1]), lowSecondState (tree.splitStates[low][1]),
          midPairState (PairState::fromHalves (tree.splitStates[mid][0], tree.midAllPassState)),
          lowPairState (PairState::fromHalves (tree.splitStates[low][0], tree.lowAllPassStates))
    {
    }

    void storeStates (TwoChannelTree& tree) const noexcept
    {
        if constexpr (fourBands)
        {
            tree.splitStates[high] = highStates;
            tree.midAllPassState = midPairState.upperHalf();
        }

        tree.splitStates[mid] = { midPairState.lowerHalf(), midSecondState };
        tree.splitStates[low] = { lowPairState.lowerHalf(), lowSecondState };
        tree.lowAllPassStates = lowPairState.upperHalf();
    }

    // x := frame t (left, right, left, right); gives frame t - lag as splitFrame does. Only
    // stages firstStage to lastStage have a frame; the others keep their states.
    template <int firstStage, int lastStage>
    void step (Lanes::Float4 x, Lanes::Float4& lowBands, Lanes::Float4& upperBands) noexcept
    {
        using namespace StereoBiquad;
        const Lanes::Float4 highOutput = fourBands ? outputs.high[1] : x;
        const Pair midPairInput = join (sectionA (highOutput), sectionB (highOutput));
        const Lanes::Float4 midOutput = outputs.midSecond;
        const Pair lowPairInput = join (sectionA (midOutput), joinSectionsA (sectionB (midOutput), Lanes::upperHalf (heldMidPair)));
        // The low all-passes run one stage before the low split's last stage.
        upperBands = Lanes::upperHalf (outputs.lowPair);
        // The mid all-pass's output waits one step, for the mid split's second stage.
        heldMidPair = outputs.midPair;
        const auto previous = outputs;

        if constexpr (fourBands)
        {
            outputs.high[0] = run<0, 0, firstStage, lastStage> (x, highSets, highStates[0], previous.high[0]);
            outputs.high[1] = run<1, 1, firstStage, lastStage> (previous.high[0], highSets, highStates[1], previous.high[1]);
        }

        outputs.midPair = run<2 - first, 2 - first, firstStage, lastStage> (midPairInput, midPairSets, midPairState, previous.midPair);
        outputs.midSecond = run<3 - first, 3 - first, firstStage, lastStage> (Lanes::lowerHalf (previous.midPair), midSets, midSecondState, previous.midSecond);
        outputs.lowPair = run<4 - first, 4 - first, firstStage, lastStage> (lowPairInput, lowPairSets, lowPairState, previous.lowPair);
        outputs.lowSecond = run<5 - first, 5 - first, firstStage, lastStage> (Lanes::lowerHalf (previous.lowPair), lowSets, lowSecondState, previous.lowSecond);
        lowBands = outputs.lowSecond;
    }

private:
    using Sections = StereoBiquad::SectionPair<Pair>;
    using PairState = typename Sections::State;
    static constexpr size_t low = (size_t) Split::low, mid = (size_t) Split::mid, high = (size_t) Split::high;

    static Pair join (Lanes::Float4 lower, Lanes::Float4 upper) noexcept { return Sections::join (lower, upper); }

    // One section or a Pair (lower half at lowerStage, upper at upperStage). One without a
    // frame is skipped: what it gives only reaches stages that have no frame either.
    template <int lowerStage, int upperStage, int firstStage, int lastStage, typename V, typename Sets, typename State>
    static V run (V x, const Sets& sets, State& state, V previous) noexcept
    {
        constexpr bool lowerRuns = firstStage <= lowerStage && lowerStage <= lastStage;
        constexpr bool upperRuns = firstStage <= upperStage && upperStage <= lastStage;

        if constexpr (! lowerRuns && ! upperRuns)
            return previous;

        const State before = state;
        const V y = StereoBiquad::processInFlushToZeroScope (x, sets, state);

        if constexpr (lowerRuns && ! upperRuns)
            state = state.withUpperHalfOf (before);
        else if constexpr (upperRuns && ! lowerRuns)
            state = before.withUpperHalfOf (state);

        return y;
    }

    const StereoBiquad::Coefficients& highSets;
    const StereoBiquad::Coefficients& midSets;
    const StereoBiquad::Coefficients& lowSets;
    const typename Sections::Coefficients midPairSets, lowPairSets;
    std::array<StereoBiquad::State, 2> highStates;
    StereoBiquad::State midSecondState, lowSecondState;
    PairState midPairState, lowPairState;

    // What each section or Pair gave at the step before; zeros feed only stages that have no frame yet.
    struct Outputs
    {
        std::array<Lanes::Float4, 2> high { Lanes::zero(), Lanes::zero() };
        Pair midPair = join (Lanes::zero(), Lanes::zero());
        Lanes::Float4 midSecond = Lanes::zero();
        Pair lowPair = join (Lanes::zero(), Lanes::zero());
        Lanes::Float4 lowSecond = Lanes::zero();
    };
    Outputs outputs;
    Pair heldMidPair = join (Lanes::zero(), Lanes::zero());
};

void MultibandCrossover::processChannel (const float* input, int channel, int numSamples, const BandRows& out) noexcept
{
    const auto bands = (size_t) activeBands;

    for (int i = 0; i < numSamples; ++i)
    {
        BandSamples frame;
        processSample (input[i], channel, frame);

        for (size_t band = 0; band < bands; ++band)
            out[band][i] = frame[band];
    }
}

void MultibandCrossover::processStereo (const float* left, const float* right, int numSamples,
                                        const BandRows& leftOut, const BandRows& rightOut) noexcept
{
    if (numChannels >= 2 && ! linearPhaseOn && activeBands > 1)
    {
        const Lanes::FlushToZeroScope flushToZero;

        if (steep)
            processStereoIir<true> (left, right, numSamples, leftOut, rightOut);
        else
            processStereoIir<false> (left, right, numSamples, leftOut, rightOut);
        return;
    }

    processChannel (left, 0, numSamples, leftOut);
    processChannel (right, 1, numSamples, rightOut);
}

template <bool steepSlope>
void MultibandCrossover::processStereoIir (const float* left, const float* right, int numSamples,
                                           const BandRows& leftOut, const BandRows& rightOut) noexcept
{
    InstructionSet::run ([&]
    {
        TwoChannelTree<steepSlope> tree (*this);
        tree.process (left, right, numSamples, leftOut, rightOut);
        tree.storeStates();
    });
}
