#include "engine/KorvaneAudioProcessor.h"

#include "engine/dsp/DistortionCurveLanes.h"
#include "engine/dsp/EnvelopeFollowerLanes.h"
#include "engine/dsp/SampleGuards.h"

namespace
{
float blockMagnitude (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}
} // namespace

// A host that sends more than it announced gets the block in announced sizes: the
// oversamplers and the dry delay lines hold no more than that.
template <typename ProcessPart>
void KorvaneAudioProcessor::processInAnnouncedParts (juce::AudioBuffer<float>& buffer, ProcessPart&& processPart)
{
    if (! prepared)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    if (numSamples <= maximumBlockSize)
    {
        processPart (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += maximumBlockSize)
    {
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       std::min (maximumBlockSize, numSamples - start));
        processPart (part);
    }
}

void KorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInAnnouncedParts (buffer, [this] (juce::AudioBuffer<float>& part) { processPreparedBlock (part); });
}

void KorvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInAnnouncedParts (buffer, [this] (juce::AudioBuffer<float>& part) { bypassPreparedBlock (part); });
}

// Outputs without an input, and channels beyond those prepared, are silent.
void KorvaneAudioProcessor::clearUnusedChannels (juce::AudioBuffer<float>& buffer) const
{
    const int firstUnused = std::min (getTotalNumInputChannels(), static_cast<int> (preparedChannelCount));

    for (int channel = firstUnused; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Silences unused channels and non-finite samples before anything keeps them, then records the dry input.
void KorvaneAudioProcessor::takeInput (juce::AudioBuffer<float>& buffer)
{
    clearUnusedChannels (buffer);
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (preparedChannelCount));

    for (int channel = 0; channel < channels; ++channel)
        SampleGuards::silenceNonFinite (buffer.getWritePointer (channel), buffer.getNumSamples());

    captureDryInput (buffer);
}

void KorvaneAudioProcessor::processPreparedBlock (juce::AudioBuffer<float>& buffer)
{
    takeInput (buffer);
    updateDspFromParameters();

    // Every stage holds only the prepared channels.
    const auto channels = std::min (static_cast<size_t> (buffer.getNumChannels()), preparedChannelCount);
    auto wholeBuffer = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, channels);
    const bool upsample = activeOversampler != nullptr && channels > 0
                          && activeOversampler->getNumChannels() == preparedChannelCount;

    processingBlock = upsample ? activeOversampler->processSamplesUp (wholeBuffer) : wholeBuffer;
    shapeProcessingBlock();

    if (upsample)
        activeOversampler->processSamplesDown (wholeBuffer);

    if (hardClipOut.load())
        hardClip (buffer);

    feedAnalyser (buffer);

    if (bypassAllOn)
        replaceWithDelayedDryInput (buffer);
}

// The dry delay lines run on while bypassed, so the switch back to processing
// (and to bypass again) stays aligned.
void KorvaneAudioProcessor::bypassPreparedBlock (juce::AudioBuffer<float>& buffer)
{
    takeInput (buffer);
    replaceWithDelayedDryInput (buffer);
}

void KorvaneAudioProcessor::captureDryInput (const juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (buffer.getNumChannels(), static_cast<int> (dryDelayLines.size()));

    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (! buffer.hasBeenCleared() && blockMagnitude (buffer, channel) > 0.0f)
            meterChannel = channel;

        auto& line = dryDelayLines[static_cast<size_t> (channel)];
        const float* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < numSamples; ++i)
            line.write (samples[i]);
    }
}

// A band that another band's solo mutes adds nothing to the wet sum.
bool KorvaneAudioProcessor::isAudible (size_t band) const
{
    return bandFlags[band].solo || ! anyBandSoloed;
}

// Shaped bands update their meters and dynamics detectors; bypassed and muted bands do not.
KorvaneAudioProcessor::BandSelection KorvaneAudioProcessor::shapedBands() const
{
    BandSelection shaped {};

    for (size_t band = 0; band < static_cast<size_t> (activeBandCount); ++band)
        shaped[band] = ! bandFlags[band].bypass && isAudible (band);

    return shaped;
}

// Every band's followers step on local copies, all bands in one pass: the chains then run
// side by side in registers. Only the shaped bands' followers and levels are kept.
void KorvaneAudioProcessor::meterBands (const BandSelection& shaped, const ChunkBands& bands, size_t length,
                                        BlockPublication& publication)
{
    using namespace Lanes;
    EnvelopeFollowerLanes positiveLanes (meterFollowersPositive), negativeLanes (meterFollowersNegative);
    const Float4 gains = load (bandInputGains.data());
    const Float4 minusOne = set (-1.0f), one = set (1.0f);

    // Only the chunk's last levels are published, so the followers step without reading them.
    for (size_t i = 0; i < length; ++i)
    {
        const Float4 level = mul (load (bands[i].data()), gains);
        negativeLanes.step (limit (minusOne, zero(), level));
        positiveLanes.step (limit (zero(), one, level));
    }

    const auto positive = positiveLanes.stepped (meterFollowersPositive);
    const auto negative = negativeLanes.stepped (meterFollowersNegative);

    for (size_t band = 0; band < maxBandCount; ++band)
    {
        if (! shaped[band])
            continue;

        meterFollowersPositive[band] = positive[band];
        meterFollowersNegative[band] = negative[band];
        publication.positiveMeters[band] = positive[band].level();
        publication.negativeMeters[band] = -negative[band].level();
        publication.metered[band] = true;
    }
}

// As the meters: every band's detectors step on local copies, and only the detecting
// bands keep theirs. Bands without dynamics get the amount 1 over the whole chunk, since
// the shaping reads it four frames at a time.
void KorvaneAudioProcessor::detectDynamics (const BandSelection& shaped, size_t channel, const ChunkBands& bands,
                                            size_t length, ChunkAmounts& amounts, BlockPublication& publication)
{
    BandSelection detected {}, attack {};
    std::array<DetectorPair, maxBandCount> detectors {};

    for (size_t band = 0; band < maxBandCount; ++band)
    {
        detected[band] = shaped[band] && (bandFlags[band].processAttack || bandFlags[band].processRelease);
        attack[band] = bandFlags[band].processAttack;

        if (detected[band])
            detectors[band] = dynamicsDetectors[band][channel];
    }

    if (std::find (detected.begin(), detected.end(), true) != detected.end())
        stepDetectors (detectors, attack, bands, length, amounts);

    for (size_t band = 0; band < maxBandCount; ++band)
    {
        if (detected[band])
            dynamicsDetectors[band][channel] = detectors[band];
        else if (shaped[band])
            amounts[band].fill (1.0f);

        if (shaped[band])
        {
            publication.dynamicsAmounts[band] = amounts[band][length - 1];
            publication.shaped[band] = true;
        }
    }
}

// All four bands' detectors in lanes, the fast followers in one register, the slow in another.
void KorvaneAudioProcessor::stepDetectors (std::array<DetectorPair, maxBandCount>& detectors, const BandSelection& attack,
                                           const ChunkBands& bands, size_t length, ChunkAmounts& amounts) const
{
    using namespace Lanes;
    auto followers = [&detectors] (EnvelopeFollower DetectorPair::*which)
    {
        return std::array<EnvelopeFollower, maxBandCount> { detectors[0].*which, detectors[1].*which,
                                                            detectors[2].*which, detectors[3].*which };
    };

    const auto fastFollowers = followers (&DetectorPair::fast), slowFollowers = followers (&DetectorPair::slow);
    EnvelopeFollowerLanes fast (fastFollowers), slow (slowFollowers);
    const Float4 factors = load (bandSensitivityFactors.data());
    const Float4 attackLanes = notEqual (setLanes (attack[0], attack[1], attack[2], attack[3]), zero());
    const Float4 one = set (1.0f);

    for (size_t i = 0; i < length; ++i)
    {
        const Float4 samples = load (bands[i].data());
        fast.step (samples);
        slow.step (samples);
        const Float4 transient = limit (zero(), one, mul (factors, sub (fast.level(), slow.level())));
        float values[maxBandCount];
        store (values, select (attackLanes, transient, sub (one, transient)));

        for (size_t band = 0; band < maxBandCount; ++band)
            amounts[band][i] = values[band];
    }

    const auto steppedFast = fast.stepped (fastFollowers), steppedSlow = slow.stepped (slowFollowers);

    for (size_t band = 0; band < maxBandCount; ++band)
        detectors[band] = { steppedFast[band], steppedSlow[band] };

    // The rest of the chunk, so that the shaping's last group of four reads set values.
    for (auto& bandAmounts : amounts)
        std::fill (bandAmounts.begin() + static_cast<std::ptrdiff_t> (length), bandAmounts.end(), 1.0f);
}

// Four frames at a time. A chunk's last group may run past its length: the extra lanes
// read stale band samples and neutral amounts, and their results are never used.
void KorvaneAudioProcessor::shapeBand (size_t band, const ChunkBands& bands, const ChunkSamples& amounts, size_t length,
                                       ChunkSamples& wet) const
{
    static_assert (chunkLength % 4 == 0, "whole groups of four frames per chunk");
    const auto& shaper = bandShaperStates[band];
    const auto& curve = *shaper.curve;
    using namespace Lanes;
    const Float4 preGain = set (shaper.preGain);
    const Float4 postGain = set (shaper.postGain);
    const Float4 mix = set (shaper.parameters->mix);
    const Float4 one = set (1.0f);

    for (size_t i = 0; i < length; i += 4)
    {
        const Float4 sample = setLanes (bands[i][band], bands[i + 1][band], bands[i + 2][band], bands[i + 3][band]);
        const Float4 shaped = mul (DistortionCurveLanes::evaluate (curve, mul (sample, preGain)), postGain);
        const Float4 blend = mul (load (amounts.data() + i), mix);
        const Float4 blendedSample = add (mul (sample, sub (one, blend)), mul (shaped, blend));
        const Float4 result = select (lessThan (blend, one), blendedSample, shaped);
        store (wet.data() + i, add (load (wet.data() + i), result));
    }
}

// Band by band over a run of frames, so that each band's switches are read once per run;
// every frame still sums its bands in band order.
void KorvaneAudioProcessor::mixChunk (size_t channel, const ChunkBands& bands, float* samples, size_t length,
                                      BlockPublication& publication)
{
    const auto shaped = shapedBands();

    if (static_cast<int> (channel) == meterChannel)
        meterBands (shaped, bands, length, publication);

    ChunkAmounts amounts;
    detectDynamics (shaped, channel, bands, length, amounts, publication);
    ChunkSamples wet {}, dry {};

    for (size_t band = 0; band < static_cast<size_t> (activeBandCount); ++band)
    {
        for (size_t i = 0; i < length; ++i)
            dry[i] += bands[i][band];

        if (shaped[band])
            shapeBand (band, bands, amounts[band], length, wet);
        else if (bandFlags[band].bypass && isAudible (band))
            for (size_t i = 0; i < length; ++i)
                wet[i] += bands[i][band];
    }

    const float wetGain = outputGain * inputAutoCompGain;

    for (size_t i = 0; i < length; ++i)
    {
        const float out = wet[i] * wetGain;
        const float scaledDry = dry[i] * dryGain;
        samples[i] = masterMix < 1.0f ? (1.0f - masterMix) * scaledDry + masterMix * out : out;
    }
}

// In chunks of frames: the crossover splits a whole chunk, both stereo channels side by
// side, then each channel's bands are mixed. The channels share no state, so this gives
// the same values as going sample by sample.
void KorvaneAudioProcessor::shapeProcessingBlock()
{
    const auto numChannels = std::min (processingBlock.getNumChannels(), preparedChannelCount);
    const auto numSamples = processingBlock.getNumSamples();
    BlockPublication publication;

    for (size_t start = 0; start < numSamples; start += chunkLength)
    {
        const auto length = std::min (chunkLength, numSamples - start);

        if (numChannels == 2)
            shapeStereoChunk (start, length, publication);
        else
            for (size_t channel = 0; channel < numChannels; ++channel)
                shapeChannelChunk (channel, start, length, publication);
    }

    publish (publication);
}

void KorvaneAudioProcessor::scaleInput (size_t channel, size_t start, size_t length, ChunkSamples& input) const
{
    const float* samples = processingBlock.getChannelPointer (channel) + start;

    for (size_t i = 0; i < length; ++i)
        input[i] = samples[i] * inputGain;
}

void KorvaneAudioProcessor::shapeChannelChunk (size_t channel, size_t start, size_t length, BlockPublication& publication)
{
    auto& input = chunkInput[0];
    auto& bands = chunkBands[0];
    scaleInput (channel, start, length, input);

    for (size_t i = 0; i < length; ++i)
        crossover.processSample (input[i], static_cast<int> (channel), bands[i]);

    mixChunk (channel, bands, processingBlock.getChannelPointer (channel) + start, length, publication);
}

void KorvaneAudioProcessor::shapeStereoChunk (size_t start, size_t length, BlockPublication& publication)
{
    for (size_t channel = 0; channel < 2; ++channel)
        scaleInput (channel, start, length, chunkInput[channel]);

    crossover.processStereo (chunkInput[0].data(), chunkInput[1].data(), static_cast<int> (length),
                             chunkBands[0].data(), chunkBands[1].data());

    for (size_t channel = 0; channel < 2; ++channel)
        mixChunk (channel, chunkBands[channel], processingBlock.getChannelPointer (channel) + start, length, publication);
}

void KorvaneAudioProcessor::publish (const BlockPublication& publication)
{
    // Only the block's last values are published: readers see the same values as
    // with a store per sample, at a fraction of the cost of sequentially consistent stores.
    for (size_t band = 0; band < maxBandCount; ++band)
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

void KorvaneAudioProcessor::hardClip (juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        SampleGuards::hardClip (buffer.getWritePointer (channel), buffer.getNumSamples());
}

void KorvaneAudioProcessor::feedAnalyser (const juce::AudioBuffer<float>& buffer)
{
    const int numChannels = buffer.getNumChannels();

    if (numChannels == 0)
        return;

    const float* left = buffer.getReadPointer (0);
    const float* right = numChannels >= 2 ? buffer.getReadPointer (1) : nullptr;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        analyserQueue.tryPush (right != nullptr ? 0.5f * (left[i] + right[i]) : left[i]);
}

void KorvaneAudioProcessor::replaceWithDelayedDryInput (juce::AudioBuffer<float>& buffer)
{
    // The dry input delayed by exactly the reported latency, so the host's
    // compensation lines bypassed and processed audio up.
    const int numSamples = buffer.getNumSamples();
    const int latency = processorLatency.load();
    const int numChannels = std::min (buffer.getNumChannels(), static_cast<int> (dryDelayLines.size()));

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto& line = dryDelayLines[static_cast<size_t> (channel)];
        float* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = line.read (numSamples - i + latency);
    }
}
