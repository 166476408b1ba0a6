/*
 * Splits each channel into up to four frequency bands, by a tree of IIR filters or through the
 * linear-phase crossover, whose kernels are designed from the same filters. prepare sizes the
 * channel states, selectOversamplingFactor sets the rate and blanks coefficients and history, and
 * setParameters redesigns what changed. So setParameters must follow prepare, and each change of
 * factor, before samples are processed. The tree is written once, in splitIir, and runs on one
 * channel or on two in SIMD lanes, over the same stored states.
 */
#include "engine/MultibandCrossover.h"

#include "engine/StereoBiquad.h"

#include <algorithm>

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
    // The steep slope runs the same second-order section twice, each pass with its own state, for
    // 24 dB per octave; the soft slope's single section gives 12.
    const float y = processBiquad (x, coefficients, stages[0]);

    if constexpr (steepSlope)
        return processBiquad (y, coefficients, stages[1]);
    else
        return y;
}

// A split's filter as the kernel design feeds it an impulse: from silence and without
// the soft slope's sign (only the magnitude is kept), optionally followed by a second one.
class ImpulseFilter
{
public:
    ImpulseFilter (bool steepSlope, const BiquadCoefficients& firstSet, const BiquadCoefficients* secondSet = nullptr) noexcept
        : steep (steepSlope), first (firstSet), second (secondSet)
    {
    }

    float operator() (float x) noexcept
    {
        const float y = run (x, first, firstStages);
        return second != nullptr ? run (y, *second, secondStages) : y;
    }

private:
    // Turns the run-time slope into the template argument, so one filter type serves both slopes
    // in the kernel design.
    float run (float x, const BiquadCoefficients& coefficients, Stages& stages) const noexcept
    {
        return steep ? runStages<true> (x, coefficients, stages) : runStages<false> (x, coefficients, stages);
    }

    bool steep;
    // These refer to the crossover's own coefficient sets, so an ImpulseFilter is only good until
    // the split is designed again.
    const BiquadCoefficients& first;
    const BiquadCoefficients* second;
    Stages firstStages {}, secondStages {};
};
} // namespace

void MultibandCrossover::prepare (float hostRate, int channelCount)
{
    // A zero, negative, infinite or NaN rate falls back to 44100. The rate must be set before the
    // last call here, which derives the processing rate from it.
    hostSampleRate = (hostRate > 0.0f && std::isfinite (hostRate)) ? hostRate : 44100.0f;
    numChannels = std::max (0, channelCount);
    channelFilters.assign ((size_t) numChannels, ChannelFilters {});
    linearPhase.prepare (hostSampleRate, numChannels);
    selectOversamplingFactor (1);
}

void MultibandCrossover::selectOversamplingFactor (int factor) noexcept
{
    // The linear-phase part decides which factors exist, and both paths then use the same one: a
    // 48000 Hz host at factor 4 is designed for 192000 Hz.
    const int supported = LinearPhaseCrossover::supportedFactor (factor);
    sampleRate = hostSampleRate * (float) supported;
    // Coefficients for the old rate are useless now. The flag makes the next setParameters design
    // all the splits even if no cutoff has moved.
    dirty = true;
    lowPassSets.fill ({});
    highPassSets.fill ({});
    allPassSets.fill ({});
    // Refills the existing elements without resizing, so nothing is allocated here; the filters
    // start again from silence.
    std::fill (channelFilters.begin(), channelFilters.end(), ChannelFilters {});
    linearPhase.selectOversamplingFactor (supported);
}

const BiquadCoefficients& MultibandCrossover::allPassCoefficients (Split split) const noexcept
{
    // Only the low and mid splits own an all-pass, so asking for the high split's returns the mid
    // one.
    return allPassSets[std::min (index (split), allPassSets.size() - 1)];
}

void MultibandCrossover::makeLowHighCoefficients (BiquadCoefficients& lowPass, BiquadCoefficients& highPass, float cutoffHz) const noexcept
{
    // The bilinear transform's prewarped cutoff. It is 1 at a quarter of the sample rate and grows
    // without bound towards Nyquist, which is why limitCutoff has to run first.
    const float k = std::tan (pi * cutoffHz / sampleRate);

    // A second-order Butterworth section, 3 dB down at the cutoff. runStages applies it twice,
    // which makes a Linkwitz-Riley filter: 6 dB down there, with low-pass and high-pass summing to
    // a flat magnitude.
    if (steep)
    {
        const float c = 1.0f / k;
        const float lowNorm = 1.0f / (c * sqrtTwo + 1.0f + c * c);
        lowPass = { lowNorm, 2.0f * lowNorm, lowNorm, (1.0f - c * c) * 2.0f * lowNorm, (1.0f - c * sqrtTwo + c * c) * lowNorm };

        const float highNorm = 1.0f / (k * sqrtTwo + 1.0f + k * k);
        highPass = { highNorm, -2.0f * highNorm, highNorm, 2.0f * highNorm * (k * k - 1.0f), (1.0f - k * sqrtTwo + k * k) * highNorm };
        return;
    }

    // The soft section is a first-order filter squared, so one biquad holds both poles. With k = 1
    // the low-pass is 0.25, 0.5, 0.25 and the high-pass 0.25, -0.5, 0.25, with a1 and a2 both
    // zero.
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
        // A first-order all-pass equal to the soft low-pass minus the high-pass. At a quarter of
        // the sample rate t = 1 and a = 0, leaving a one-sample delay z, just as 0.25 (1 + z)^2 -
        // 0.25 (1 - z)^2 = z.
        const float t = std::tan (pi * cutoffHz / sampleRate);
        const float a = (t - 1.0f) / (t + 1.0f);
        allPass = { a, 1.0f, 0.0f, a, 0.0f };
        return;
    }

    // Without the limit, a 20 kHz cutoff at 48 kHz would give 1.85, beyond pi / 2. The tangent
    // would turn negative, k would leave the range -1..1 and the filter would become unstable.
    const float w = std::min (pi * (cutoffHz / allPassBandwidthDivisor) / sampleRate, largestAllPassArgument);
    const float t = std::tan (w);
    const float k = (t - 1.0f) / (t + 1.0f);
    const float c = -std::cos (twoPi * cutoffHz / sampleRate) * (1.0f - k);
    allPass = { -k, c, 1.0f, c, -k };
}

float MultibandCrossover::limitCutoff (float cutoffHz) const noexcept
{
    // A NaN fails the comparison and becomes 1 Hz. Left alone it would also differ from the stored
    // cutoff on each call and force a redesign every time.
    const float limited = cutoffHz >= lowestCutoff ? cutoffHz : lowestCutoff; // also catches NaN
    // Stays just under Nyquist, where the tangent in the designs would blow up: at 44100 Hz the
    // highest cutoff is about 21940 Hz.
    return std::min (limited, sampleRate / 2.01f);
}

void MultibandCrossover::designSplit (Split split, float cutoffHz) noexcept
{
    const auto i = index (split);
    makeLowHighCoefficients (lowPassSets[i], highPassSets[i], cutoffHz);

    // The high split comes first in the tree and every band of a four-band setup passes through
    // it, so no band needs its all-pass.
    if (i < allPassSets.size())
        makeAllpassCoefficients (allPassSets[i], cutoffHz);

    cutoffs[i] = cutoffHz;
    ++designCounts[i];
}

// Redesigns only the splits whose limited cutoff differs from the stored one, unless a new band
// count, slope or mode, or a new rate, marks them all. Filter history is kept, so a moving cutoff
// does not restart the filters. A band count out of range means the maximum.
void MultibandCrossover::setParameters (float lowHz, float midHz, float highHz, int bandCount, bool steepSlope, bool linearPhaseMode) noexcept
{
    const int bands = (bandCount >= 1 && bandCount <= maximumBands) ? bandCount : maximumBands;
    // Kernels are not rebuilt while linear phase is off, so switching it on has to count as a
    // change of every split.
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

    // Must follow the loop, as the kernels are made from the coefficients just designed there.
    if (linearPhaseOn)
        rebuildKernels (changed);

    dirty = false;
}

// Each kernel is rebuilt only when a split it is made from has changed. Moving just the low cutoff
// redoes the low-pass kernel; moving the high one redoes both the band-pass and the high-pass.
void MultibandCrossover::rebuildKernels (const std::array<bool, splitCount>& changed) noexcept
{
    using Kernel = LinearPhaseCrossover::Kernel;
    const auto low = index (Split::low), mid = index (Split::mid), high = index (Split::high);

    if (changed[low])
        linearPhase.rebuildKernel (Kernel::lowPass, ImpulseFilter (steep, lowPassSets[low]));

    if (changed[mid] || changed[high])
        linearPhase.rebuildKernel (Kernel::bandPass,
                                   ImpulseFilter (steep, highPassSets[mid], activeBands == 4 ? &lowPassSets[high] : nullptr));

    if (changed[high])
        linearPhase.rebuildKernel (Kernel::highPass, ImpulseFilter (steep, highPassSets[high]));
}

// Three all-pass sections share two coefficient sets, since the low split's all-pass runs on two
// bands. Bands are counted from 0 in these names, as in the output array.
size_t MultibandCrossover::allPassSet (AllPass section) noexcept
{
    return section == AllPass::midOnBand3 ? index (Split::mid) : index (Split::low);
}

// Each section has a state of its own, even where two share coefficients, because they filter
// different signals.
BiquadState& MultibandCrossover::allPassState (ChannelFilters& filters, AllPass section) noexcept
{
    switch (section)
    {
        case AllPass::lowOnBand2: return filters.lowAllPassOnBand2;
        case AllPass::midOnBand3: return filters.midAllPassOnBand3;
        case AllPass::lowOnBand3: break;
    }
    return filters.lowAllPassOnBand3;
}

// The soft split's high-pass enters the tree negated, which makes its low-pass and
// high-pass sum to a first-order all-pass.
template <bool steepSlope>
class MultibandCrossover::OneChannelTree
{
public:
    // Works directly on the channel's stored states, so unlike the two-channel tree it has nothing
    // to write back.
    OneChannelTree (const MultibandCrossover& owner, ChannelFilters& channelFilters) noexcept
        : crossover (owner), filters (channelFilters)
    {
    }

    float lowPass (float x, Split split) noexcept
    {
        return runStages<steepSlope> (x, crossover.lowPassSets[index (split)], filters.lowPass[index (split)]);
    }

    float highPass (float x, Split split) noexcept
    {
        const float y = runStages<steepSlope> (x, crossover.highPassSets[index (split)], filters.highPass[index (split)]);
        return steepSlope ? y : -y;
    }

    float allPass (float x, AllPass section) noexcept
    {
        return processBiquad (x, crossover.allPassSets[allPassSet (section)], allPassState (filters, section));
    }

private:

    const MultibandCrossover& crossover;
    ChannelFilters& filters;
};

// The same sections with channels 0 and 1 in SIMD lanes: the states are loaded from
// both channels' filters when the tree is built and written back by storeStates.
template <bool steepSlope>
class MultibandCrossover::TwoChannelTree
{
public:
    using Sample = __m128;

    // Copies the coefficients into lanes once, so they must not be redesigned while the tree is in
    // use. The two filters must belong to different channels.
    TwoChannelTree (const MultibandCrossover& owner, ChannelFilters& leftFilters, ChannelFilters& rightFilters) noexcept
        : left (leftFilters), right (rightFilters),
          lowPassSets (coefficients (owner.lowPassSets)), highPassSets (coefficients (owner.highPassSets)),
          allPassSets { StereoBiquad::Coefficients (owner.allPassSets[0]), StereoBiquad::Coefficients (owner.allPassSets[1]) }
    {
        forEachState ([] (StereoBiquad::State& both, BiquadState& l, BiquadState& r) { both.load (l, r); });
    }

    // Must be called after the last sample. Until then the new history lives only in the lanes,
    // and the next block would go on from the old one.
    void storeStates() noexcept
    {
        forEachState ([] (StereoBiquad::State& both, BiquadState& l, BiquadState& r) { both.store (l, r); });
    }

    Sample lowPass (Sample x, Split split) noexcept
    {
        return run (x, lowPassSets[index (split)], lowPassStates[index (split)]);
    }

    Sample highPass (Sample x, Split split) noexcept
    {
        const Sample y = run (x, highPassSets[index (split)], highPassStates[index (split)]);
        return steepSlope ? y : StereoBiquad::negate (y);
    }

    Sample allPass (Sample x, AllPass section) noexcept
    {
        return StereoBiquad::process (x, allPassSets[allPassSet (section)],
                                      allPassStates[(size_t) section]);
    }

private:
    using Sets = std::array<StereoBiquad::Coefficients, splitCount>;

    // Calls visit with every two-lane state and the two channels' states it stands for.
    template <typename Visitor>
    void forEachState (Visitor&& visit) noexcept
    {
        // Loading and storing share this walk, so the pairs cannot get out of step: twelve split
        // states and three all-pass states. The second stages are carried along for the soft slope
        // too, which does not run them.
        for (size_t i = 0; i < splitCount; ++i)
            for (size_t stage = 0; stage < 2; ++stage)
            {
                visit (lowPassStates[i][stage], left.lowPass[i][stage], right.lowPass[i][stage]);
                visit (highPassStates[i][stage], left.highPass[i][stage], right.highPass[i][stage]);
            }

        for (const auto section : { AllPass::lowOnBand2, AllPass::midOnBand3, AllPass::lowOnBand3 })
            visit (allPassStates[(size_t) section], allPassState (left, section), allPassState (right, section));
    }

    using Stages = std::array<StereoBiquad::State, 2>;

    static Sets coefficients (const std::array<BiquadCoefficients, splitCount>& sets) noexcept
    {
        return { StereoBiquad::Coefficients (sets[0]), StereoBiquad::Coefficients (sets[1]), StereoBiquad::Coefficients (sets[2]) };
    }

    static Sample run (Sample x, const StereoBiquad::Coefficients& set, Stages& stages) noexcept
    {
        const Sample y = StereoBiquad::process (x, set, stages[0]);

        if constexpr (steepSlope)
            return StereoBiquad::process (y, set, stages[1]);
        else
            return y;
    }

    ChannelFilters& left;
    ChannelFilters& right;
    const Sets lowPassSets, highPassSets;
    const std::array<StereoBiquad::Coefficients, splitCount - 1> allPassSets;
    std::array<Stages, splitCount> lowPassStates, highPassStates;
    std::array<StereoBiquad::State, 3> allPassStates;
};

// Bands that skip a split pass its all-pass instead, so all bands carry the same phase.
template <typename Tree, typename Sample>
void MultibandCrossover::splitIir (Tree& tree, Sample x, Sample* out) const noexcept
{
    // Both bands come from the one split, so their phases already match. A count of 1 must not
    // reach this method, as it would be treated as three bands; both callers sort it out
    // beforehand.
    if (activeBands == 2)
    {
        out[0] = tree.lowPass (x, Split::low);
        out[1] = tree.highPass (x, Split::low);
        return;
    }

    // The splits run from the top down: high, mid, low. With three bands the high split is left
    // out and the input goes straight to the mid one.
    const Sample belowHigh = activeBands == 4 ? tree.lowPass (x, Split::high) : x;
    const Sample belowMid = tree.lowPass (belowHigh, Split::mid);

    out[0] = tree.lowPass (belowMid, Split::low);
    out[1] = tree.highPass (belowMid, Split::low);
    // This band leaves the tree before the low split, so it takes that split's all-pass. The top
    // band below misses both the mid and the low split and takes two.
    out[2] = tree.allPass (tree.highPass (belowHigh, Split::mid), AllPass::lowOnBand2);

    if (activeBands == 4)
        out[3] = tree.allPass (tree.allPass (tree.highPass (x, Split::high), AllPass::midOnBand3), AllPass::lowOnBand3);
}

void MultibandCrossover::processSample (float x, int channel, BandSamples& out) noexcept
{
    if (channel < 0 || channel >= numChannels)
    {
        // An unprepared channel has no filter state. Its input goes whole into the first band and
        // the other active ones are silent, so the bands still add up to the input.
        out[0] = x;
        std::fill (out.begin() + 1, out.begin() + activeBands, 0.0f);
        return;
    }

    // Tested before the one-band shortcut, so in this mode even a single band goes through the
    // linear-phase part.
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
    {
        OneChannelTree<true> tree (*this, filters);
        splitIir (tree, x, out.data());
    }
    else
    {
        OneChannelTree<false> tree (*this, filters);
        splitIir (tree, x, out.data());
    }
}

void MultibandCrossover::processStereo (const float* left, const float* right, int numSamples,
                                        BandSamples* leftOut, BandSamples* rightOut) noexcept
{
    // The SIMD path needs two prepared channels and a real IIR split. Other cases go sample by
    // sample through processSample, which also copes with a right channel that was never prepared.
    if (numChannels >= 2 && ! linearPhaseOn && activeBands > 1)
    {
        if (steep)
            processStereoIir<true> (left, right, numSamples, leftOut, rightOut);
        else
            processStereoIir<false> (left, right, numSamples, leftOut, rightOut);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        processSample (left[i], 0, leftOut[i]);

    for (int i = 0; i < numSamples; ++i)
        processSample (right[i], 1, rightOut[i]);
}

// The slope is a template argument, so the choice is made once per block and not for each sample.
template <bool steepSlope>
void MultibandCrossover::processStereoIir (const float* left, const float* right, int numSamples,
                                           BandSamples* leftOut, BandSamples* rightOut) noexcept
{
    TwoChannelTree<steepSlope> tree (*this, channelFilters[0], channelFilters[1]);
    const auto bands = (size_t) activeBands;

    for (int i = 0; i < numSamples; ++i)
    {
        __m128 out[maximumBands];
        splitIir (tree, StereoBiquad::pair (left[i], right[i]), out);

        // splitIir fills only the active bands, so the rest of the lane array is uninitialised and
        // must not be copied; those output entries keep their old values.
        for (size_t band = 0; band < bands; ++band)
        {
            leftOut[i][band] = StereoBiquad::left (out[band]);
            rightOut[i][band] = StereoBiquad::right (out[band]);
        }
    }

    tree.storeStates();
}

