#include "engine/dsp/BandPipeline.h"

#include "engine/dsp/DistortionCurveLanes.h"
#include "engine/dsp/EnvelopeFollowerLanes.h"
#include "engine/dsp/InstructionSet.h"

#include <algorithm>
#include <utility>

BandPipeline::BandPipeline (MultibandCrossover& bandCrossover, ShaperStates& shaperStates, LevelMeters& levelMeters)
    : crossover (bandCrossover), bandShaperStates (shaperStates), bandLevelMeters (levelMeters)
{
}

// Four frames at a time from the rows, turned into frames in lanes; the rows run to the
// chunk's length, so a short last group reads stale samples it never hands on.
template <typename Visitor>
void BandPipeline::forEachFrame (const ChunkBands& bands, size_t length, Visitor&& visit) noexcept
{
    using namespace Lanes;

    for (size_t start = 0; start < length; start += 4)
    {
        Float4 frames[] { load (bands[0].data() + start), load (bands[1].data() + start),
                          load (bands[2].data() + start), load (bands[3].data() + start) };
        transpose (frames[0], frames[1], frames[2], frames[3]);
        const size_t count = std::min<size_t> (4, length - start);

        for (size_t f = 0; f < count; ++f)
            visit (frames[f], start + f);
    }
}

void BandPipeline::prepare (int channelCount)
{
    preparedChannelCount = static_cast<size_t> (std::max (0, channelCount));

    for (auto& bandDetectors : dynamicsDetectors)
        bandDetectors.assign (preparedChannelCount, DetectorPair {});
}

void BandPipeline::resetFollowers (float processingRate) noexcept
{
    for (size_t band = 0; band < bandCount; ++band)
    {
        for (auto& detectors : dynamicsDetectors[band])
            detectors.prepare (processingRate);

        meterFollowersPositive[band].prepare (processingRate, FollowerTimings::meter);
        meterFollowersNegative[band].prepare (processingRate, FollowerTimings::meter);
    }
}

// A band that another band's solo mutes adds nothing to the wet sum.
bool BandPipeline::isAudible (size_t band) const noexcept
{
    return values.bandFlags[band].solo || ! values.anyBandSoloed;
}

// Shaped bands update their meters and dynamics detectors; bypassed and muted bands do not.
BandPipeline::BandSelection BandPipeline::shapedBands() const noexcept
{
    BandSelection shaped {};

    for (size_t band = 0; band < static_cast<size_t> (values.activeBandCount); ++band)
        shaped[band] = ! values.bandFlags[band].bypass && isAudible (band);

    return shaped;
}

namespace
{
// The followers from followers on in registers of V, one after another.
template <typename V, size_t... r>
std::array<EnvelopeFollowerLanes<V>, sizeof... (r)> followerLanes (const EnvelopeFollower* followers, std::index_sequence<r...>) noexcept
{
    return { EnvelopeFollowerLanes<V> (followers + r * EnvelopeFollowerLanes<V>::width)... };
}
} // namespace

void BandPipeline::meterBands (const BandSelection& shaped, const ChunkBands& bands, size_t length,
                               BlockPublication& publication) noexcept
{
    Lanes::withWidestLanes ([&] (auto lanes) { meterBandsIn<decltype (lanes)> (shaped, bands, length, publication); });
}

// Every band's followers step on local copies, the negative envelopes of the four bands
// side by side with the positive ones: one register of eight lanes, or two of four. Only
// the shaped bands' followers and levels are kept.
template <typename V>
void BandPipeline::meterBandsIn (const BandSelection& shaped, const ChunkBands& bands, size_t length,
                                 BlockPublication& publication) noexcept
{
    using namespace Lanes;
    constexpr size_t width = EnvelopeFollowerLanes<V>::width;
    constexpr size_t registers = 2 * bandCount / width;
    std::array<EnvelopeFollower, 2 * bandCount> followers;
    std::copy (meterFollowersNegative.begin(), meterFollowersNegative.end(), followers.begin());
    std::copy (meterFollowersPositive.begin(), meterFollowersPositive.end(), followers.begin() + bandCount);
    // Each envelope's range: [-1, 0] for the negative ones, [0, 1] for the positive.
    static constexpr float lowerLimits[2 * bandCount] { -1.0f, -1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    static constexpr float upperLimits[2 * bandCount] { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f };

    auto lanes = followerLanes<V> (followers.data(), std::make_index_sequence<registers> {});
    const Float4 gains = load (values.bandInputGains.data());

    // Only the chunk's last levels are published, so the followers step without reading them.
    forEachFrame (bands, length, [&] (Float4 frame, size_t)
    {
        const V level = repeatedToWidth<V> (mul (frame, gains));

        for (size_t r = 0; r < registers; ++r)
            lanes[r].step (limit (loadLanes<V> (lowerLimits + r * width), loadLanes<V> (upperLimits + r * width), level));
    });

    for (size_t r = 0; r < registers; ++r)
        lanes[r].storeStates (followers.data() + r * width);

    for (size_t band = 0; band < bandCount; ++band)
    {
        if (! shaped[band])
            continue;

        meterFollowersNegative[band] = followers[band];
        meterFollowersPositive[band] = followers[bandCount + band];
        publication.positiveMeters[band] = meterFollowersPositive[band].level();
        publication.negativeMeters[band] = -meterFollowersNegative[band].level();
        publication.metered[band] = true;
    }
}

// As the meters: every band's detectors step on local copies, and only the detecting
// bands keep theirs. Bands without dynamics have the amount 1, which their shaping never
// reads, so only its publication is set.
void BandPipeline::detectDynamics (const BandSelection& shaped, size_t channel, const ChunkBands& bands,
                                   size_t length, ChunkAmounts& amounts, BlockPublication& publication) noexcept
{
    BandSelection detected {}, attack {};
    std::array<DetectorPair, bandCount> detectors {};

    for (size_t band = 0; band < bandCount; ++band)
    {
        detected[band] = shaped[band] && (values.bandFlags[band].processAttack || values.bandFlags[band].processRelease);
        attack[band] = values.bandFlags[band].processAttack;

        if (detected[band])
            detectors[band] = dynamicsDetectors[band][channel];
    }

    if (std::find (detected.begin(), detected.end(), true) != detected.end())
        stepDetectors (detectors, attack, bands, length, amounts);

    for (size_t band = 0; band < bandCount; ++band)
    {
        if (detected[band])
            dynamicsDetectors[band][channel] = detectors[band];

        if (shaped[band])
        {
            publication.dynamicsAmounts[band] = detected[band] ? amounts[band][length - 1] : 1.0f;
            publication.shaped[band] = true;
        }
    }
}

// All four bands' detectors in lanes, the fast followers in one register, the slow in another.
void BandPipeline::stepDetectors (std::array<DetectorPair, bandCount>& detectors, const BandSelection& attack,
                                  const ChunkBands& bands, size_t length, ChunkAmounts& amounts) const noexcept
{
    using namespace Lanes;
    auto followers = [&detectors] (EnvelopeFollower DetectorPair::*which)
    {
        return std::array<EnvelopeFollower, bandCount> { detectors[0].*which, detectors[1].*which,
                                                         detectors[2].*which, detectors[3].*which };
    };

    const auto fastFollowers = followers (&DetectorPair::fast), slowFollowers = followers (&DetectorPair::slow);
    EnvelopeFollowerLanes<> fast (fastFollowers), slow (slowFollowers);
    const Float4 factors = load (values.bandSensitivityFactors.data());
    const Float4 attackLanes = notEqual (setLanes (attack[0], attack[1], attack[2], attack[3]), zero());
    const Float4 one = set (1.0f);

    forEachFrame (bands, length, [&] (Float4 samples, size_t i)
    {
        fast.step (samples);
        slow.step (samples);
        const Float4 transient = limit (zero(), one, mul (factors, sub (fast.level(), slow.level())));
        float amountLanes[bandCount];
        store (amountLanes, select (attackLanes, transient, sub (one, transient)));

        for (size_t band = 0; band < bandCount; ++band)
            amounts[band][i] = amountLanes[band];
    });

    const auto steppedFast = fast.stepped (fastFollowers), steppedSlow = slow.stepped (slowFollowers);

    for (size_t band = 0; band < bandCount; ++band)
        detectors[band] = { steppedFast[band], steppedSlow[band] };

    // The rest of the chunk, so that the shaping's last group of four reads set values.
    for (auto& bandAmounts : amounts)
        std::fill (bandAmounts.begin() + static_cast<std::ptrdiff_t> (length), bandAmounts.end(), 1.0f);
}

// A register of frames at a time (four or eight). A chunk's last group may run past its
// length: the extra lanes read stale band samples and neutral amounts, and their results
// are never used.
template <typename V>
void BandPipeline::shapeBand (size_t band, const ChunkBands& bands, const ChunkSamples& amounts, size_t length,
                              ChunkSamples& wet) const noexcept
{
    constexpr size_t width = sizeof (V) / sizeof (float);
    static_assert (chunkLength % width == 0, "whole registers of frames per chunk");
    const auto& shaper = bandShaperStates[band];
    const auto& curve = *shaper.curve;
    const auto& flags = values.bandFlags[band];
    using namespace Lanes;
    const V preGain = broadcast<V> (shaper.preGain);
    const V postGain = broadcast<V> (shaper.postGain);
    const V mix = broadcast<V> (shaper.parameters->mix);
    const V one = broadcast<V> (1.0f);

    auto addShaped = [&] (auto&& blend)
    {
        for (size_t i = 0; i < length; i += width)
        {
            const V sample = loadLanes<V> (bands[band].data() + i);
            const V shaped = mul (DistortionCurveLanes::evaluate (curve, mul (sample, preGain)), postGain);
            store (wet.data() + i, add (loadLanes<V> (wet.data() + i), blend (sample, shaped, i)));
        }
    };

    if (flags.processAttack || flags.processRelease)
    {
        addShaped ([&] (V sample, V shaped, size_t i)
        {
            const V blend = mul (loadLanes<V> (amounts.data() + i), mix);
            const V blendedSample = add (mul (sample, sub (one, blend)), mul (shaped, blend));
            return Lanes::select (lessThan (blend, one), blendedSample, shaped);
        });
    }
    // Without dynamics the amount is 1, so the blend is the mix itself (1 x mix = mix).
    else if (shaper.parameters->mix < 1.0f)
    {
        const V dryShare = sub (one, mix);
        addShaped ([&] (V sample, V shaped, size_t) { return add (mul (sample, dryShare), mul (shaped, mix)); });
    }
    else
    {
        addShaped ([] (V, V shaped, size_t) { return shaped; });
    }
}

// Band by band over a run of frames, so that each band's switches are read once per run;
// every frame still sums its bands in band order.
void BandPipeline::mixChunk (size_t channel, const ChunkBands& bands, float* samples, size_t length,
                             BlockPublication& publication) noexcept
{
    const auto shaped = shapedBands();

    if (static_cast<int> (channel) == meterChannel)
        meterBands (shaped, bands, length, publication);

    ChunkAmounts amounts;
    detectDynamics (shaped, channel, bands, length, amounts, publication);
    ChunkSamples wet {}, dry;
    // The dry sum only counts, and is only cleared, where the master mix lets it through.
    const bool mixesDry = values.masterMix < 1.0f;

    if (mixesDry)
        dry.fill (0.0f);

    for (size_t band = 0; band < static_cast<size_t> (values.activeBandCount); ++band)
    {
        const auto& row = bands[band];

        if (mixesDry)
            for (size_t i = 0; i < length; ++i)
                dry[i] += row[i];

        if (shaped[band])
            Lanes::withWidestLanes ([&] (auto lanes) { shapeBand<decltype (lanes)> (band, bands, amounts[band], length, wet); });
        else if (values.bandFlags[band].bypass && isAudible (band))
            for (size_t i = 0; i < length; ++i)
                wet[i] += row[i];
    }

    // Locals, so that the stores to the block cannot change them and the loops vectorise.
    const float wetGain = values.outputGain * values.inputAutoCompGain;
    const float dryGain = values.dryGain, masterMix = values.masterMix;

    if (mixesDry)
        for (size_t i = 0; i < length; ++i)
            samples[i] = (1.0f - masterMix) * (dry[i] * dryGain) + masterMix * (wet[i] * wetGain);
    else
        for (size_t i = 0; i < length; ++i)
            samples[i] = wet[i] * wetGain;
}

// In chunks of frames: the crossover splits a whole chunk, both stereo channels side by
// side, then each channel's bands are mixed. The channels share no state, so this gives
// the same values as going sample by sample.
void BandPipeline::process (const juce::dsp::AudioBlock<float>& block, const BlockValues& blockValues, int channelToMeter) noexcept
{
    processingBlock = block;
    values = blockValues;
    meterChannel = channelToMeter;
    const auto numChannels = std::min (processingBlock.getNumChannels(), preparedChannelCount);
    const auto numSamples = processingBlock.getNumSamples();
    BlockPublication publication;
    const Lanes::FlushToZeroScope flushToZero;

    InstructionSet::run ([&]
    {
        for (size_t start = 0; start < numSamples; start += chunkLength)
        {
            const auto length = std::min (chunkLength, numSamples - start);

            if (numChannels == 2)
                shapeStereoChunk (start, length, publication);
            else
                for (size_t channel = 0; channel < numChannels; ++channel)
                    shapeChannelChunk (channel, start, length, publication);
        }
    });

    publish (publication);
}

void BandPipeline::scaleInput (size_t channel, size_t start, size_t length, ChunkSamples& input) const noexcept
{
    const float* samples = processingBlock.getChannelPointer (channel) + start;

    for (size_t i = 0; i < length; ++i)
        input[i] = samples[i] * values.inputGain;
}

void BandPipeline::shapeChannelChunk (size_t channel, size_t start, size_t length, BlockPublication& publication) noexcept
{
    auto& input = chunkInput[0];
    auto& bands = chunkBands[0];
    scaleInput (channel, start, length, input);
    crossover.processChannel (input.data(), static_cast<int> (channel), static_cast<int> (length), rowsOf (bands));

    mixChunk (channel, bands, processingBlock.getChannelPointer (channel) + start, length, publication);
}

void BandPipeline::shapeStereoChunk (size_t start, size_t length, BlockPublication& publication) noexcept
{
    for (size_t channel = 0; channel < 2; ++channel)
        scaleInput (channel, start, length, chunkInput[channel]);

    crossover.processStereo (chunkInput[0].data(), chunkInput[1].data(), static_cast<int> (length),
                             rowsOf (chunkBands[0]), rowsOf (chunkBands[1]));

    for (size_t channel = 0; channel < 2; ++channel)
        mixChunk (channel, chunkBands[channel], processingBlock.getChannelPointer (channel) + start, length, publication);
}

MultibandCrossover::BandRows BandPipeline::rowsOf (ChunkBands& bands) noexcept
{
    return { bands[0].data(), bands[1].data(), bands[2].data(), bands[3].data() };
}

void BandPipeline::publish (const BlockPublication& publication) noexcept
{
    // Only the block's last values are published: readers see the same values as
    // with a store per sample, at a fraction of the cost of sequentially consistent stores.
    for (size_t band = 0; band < bandCount; ++band)
    {
        if (publication.metered[band])
        {
            bandLevelMeters[2 * band + 1] = publication.negativeMeters[band];
            bandLevelMeters[2 * band] = publication.positiveMeters[band];
        }

        if (publication.shaped[band])
            bandShaperStates[band].dynamicsAmount = publication.dynamicsAmounts[band];
    }
}
