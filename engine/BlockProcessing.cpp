#include "engine/KorvaneAudioProcessor.h"

namespace
{
float blockMagnitude (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}
} // namespace

void KorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (! prepared)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    captureDryInput (buffer);
    updateDspFromParameters();

    auto wholeBuffer = juce::dsp::AudioBlock<float> (buffer);
    const bool upsample = activeOversampler != nullptr
                          && getTotalNumOutputChannels() > 0
                          && activeOversampler->numChannels == static_cast<size_t> (getTotalNumOutputChannels());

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

float KorvaneAudioProcessor::shapeBandSample (int band, int channel, float sample, BlockPublication& publication)
{
    const auto index = static_cast<size_t> (band);
    const auto& flags = bandFlags[index];
    const auto& shaper = bandShaperStates[index];

    if (channel == meterChannel)
    {
        const float level = sample * bandInputGains[index];
        publication.negativeMeters[index] = -meterFollowersNegative[index].process (juce::jlimit (-1.0f, 0.0f, level));
        publication.positiveMeters[index] = meterFollowersPositive[index].process (juce::jlimit (0.0f, 1.0f, level));
        publication.metered[index] = true;
    }

    float dynamicsAmount = 1.0f;

    if (flags.processAttack || flags.processRelease)
    {
        auto& detectors = dynamicsDetectors[index][static_cast<size_t> (channel)];
        const float transient = juce::jlimit (0.0f, 1.0f, bandSensitivityFactors[index] * detectors.process (sample));
        dynamicsAmount = flags.processAttack ? transient : 1.0f - transient;
    }

    publication.dynamicsAmounts[index] = dynamicsAmount;
    publication.shaped[index] = true;

    const float shaped = evaluateDistortionCurve (*shaper.curve, sample * shaper.preGain) * shaper.postGain;
    const float blend = dynamicsAmount * shaper.parameters->mix;

    return blend < 1.0f ? sample * (1.0f - blend) + shaped * blend : shaped;
}

float KorvaneAudioProcessor::mixBands (const MultibandCrossover::BandSamples& bands, int channel, BlockPublication& publication)
{
    float wet = 0.0f;
    float dry = 0.0f;

    for (int band = 0; band < activeBandCount; ++band)
    {
        const float bandSample = bands[static_cast<size_t> (band)];
        const auto& flags = bandFlags[static_cast<size_t> (band)];
        dry += bandSample;

        if (! flags.solo && anyBandSoloed)
            continue;

        wet += flags.bypass ? bandSample : shapeBandSample (band, channel, bandSample, publication);
    }

    const float out = wet * (outputGain * inputAutoCompGain);
    dry *= dryGain;

    return masterMix < 1.0f ? (1.0f - masterMix) * dry + masterMix * out : out;
}

void KorvaneAudioProcessor::shapeProcessingBlock()
{
    const auto numChannels = std::min (processingBlock.getNumChannels(), bandScratch.size());
    BlockPublication publication;

    if (numChannels == 2)
        shapeStereoBlock (publication);
    else
        for (size_t channel = 0; channel < numChannels; ++channel)
            shapeChannel (channel, publication);

    publish (publication);
}

void KorvaneAudioProcessor::shapeChannel (size_t channel, BlockPublication& publication)
{
    float* samples = processingBlock.getChannelPointer (channel);
    auto& bands = bandScratch[channel];

    for (size_t i = 0; i < processingBlock.getNumSamples(); ++i)
    {
        crossover.processSample (samples[i] * inputGain, static_cast<int> (channel), bands);
        samples[i] = mixBands (bands, static_cast<int> (channel), publication);
    }
}

// In chunks, so that the crossover splits both channels of a run of frames side by side.
// The channels share no state, so mixing one chunk's channels one after the other gives
// the same values as sample by sample.
void KorvaneAudioProcessor::shapeStereoBlock (BlockPublication& publication)
{
    const auto numSamples = processingBlock.getNumSamples();

    for (size_t start = 0; start < numSamples; start += stereoChunkLength)
    {
        const auto length = std::min (stereoChunkLength, numSamples - start);

        for (size_t channel = 0; channel < 2; ++channel)
        {
            const float* samples = processingBlock.getChannelPointer (channel) + start;
            for (size_t i = 0; i < length; ++i)
                chunkInput[channel][i] = samples[i] * inputGain;
        }

        crossover.processStereo (chunkInput[0].data(), chunkInput[1].data(), static_cast<int> (length),
                                 chunkBands[0].data(), chunkBands[1].data());

        for (size_t channel = 0; channel < 2; ++channel)
        {
            float* samples = processingBlock.getChannelPointer (channel) + start;
            for (size_t i = 0; i < length; ++i)
                samples[i] = mixBands (chunkBands[channel][i], static_cast<int> (channel), publication);
        }
    }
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
        juce::FloatVectorOperations::clip (buffer.getWritePointer (channel), buffer.getReadPointer (channel),
                                           -1.0f, 1.0f, buffer.getNumSamples());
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
    const int latency = getLatencySamples();
    const int numChannels = std::min (buffer.getNumChannels(), static_cast<int> (dryDelayLines.size()));

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto& line = dryDelayLines[static_cast<size_t> (channel)];
        float* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = line.read (numSamples - i + latency);
    }
}
