#include "engine/KorvaneAudioProcessor.h"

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
    bandPipeline.process (processingBlock, blockValues, meterChannel);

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

        dryDelayLines[static_cast<size_t> (channel)].write (buffer.getReadPointer (channel), numSamples);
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

    // A full queue takes nothing more this block: the display misses one stretch rather than
    // every sample failing its push on its own while no reader empties the queue.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (! analyserQueue.tryPush (right != nullptr ? 0.5f * (left[i] + right[i]) : left[i]))
            return;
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
