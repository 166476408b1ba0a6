#include "engine/KorvaneAudioProcessor.h"

namespace
{
struct OversamplingChoice
{
    int factor;
    int stages;
};

OversamplingChoice oversamplingChoice (int choice)
{
    switch (choice)
    {
        case 1: return { 2, 1 };
        case 2: return { 4, 2 };
        case 3: return { 8, 3 };
        default: return { 1, 0 };
    }
}
} // namespace

void KorvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    maximumBlockSize = std::max (1, maximumExpectedSamplesPerBlock);
    const int channelCount = getTotalNumOutputChannels();
    const auto channels = static_cast<size_t> (channelCount);
    bandPipeline.prepare (channelCount);

    baseSampleRate = static_cast<float> (sampleRate);
    currentSampleRate = baseSampleRate;

    // Sizes the crossover for every oversampling factor, so switching factors later
    // on the audio thread only selects and clears.
    crossover.prepare (baseSampleRate, channelCount);
    setOversampling (static_cast<int> (parameterHandles.oversampleRate->load()), true);
    linearPhaseLatency = crossover.reportedLatency();

    preparedChannelCount = channels;

    for (size_t i = 0; i < oversamplerList.size(); ++i)
        oversamplerList[i]->prepare (static_cast<int> (i) + 1, channelCount, maximumBlockSize);

    oversamplerLatency2x = static_cast<int> (oversampler2x.getLatencyInSamples());
    oversamplerLatency4x = static_cast<int> (oversampler4x.getLatencyInSamples());
    oversamplerLatency8x = static_cast<int> (oversampler8x.getLatencyInSamples());

    activeLinearPhaseLatency = linearPhaseLatencyFor (static_cast<int> (parameterHandles.numBands->load()),
                                                      parameterHandles.linearPhase->load() != 0.0f);
    activeOversamplerLatency = oversamplerLatencyFor (static_cast<int> (parameterHandles.oversampleRate->load()));
    // No block runs during the preparation, and a host reads the latency right after it.
    processorLatency = activeOversamplerLatency + activeLinearPhaseLatency;
    reportLatencyToHost();

    dryDelayLines.clear();
    for (int channel = 0; channel < channelCount; ++channel)
        dryDelayLines.emplace_back (static_cast<int> (baseSampleRate) + maximumBlockSize);

    prepared = true;
    readyForEditor = true;
}

void KorvaneAudioProcessor::setOversampling (int choice, bool force)
{
    const auto selected = oversamplingChoice (choice);
    activeOversampler = selected.stages > 0 ? oversamplerList[static_cast<size_t> (selected.stages - 1)] : nullptr;

    const float rate = static_cast<float> (selected.factor) * baseSampleRate;

    if (rate == processingSampleRate && ! force)
        return;

    processingSampleRate = rate;
    crossover.selectOversamplingFactor (selected.factor);

    // The chosen oversampler's filters still hold what it last ran on; a forced call
    // comes from the preparation, which rebuilds the oversamplers anyway.
    if (activeOversampler != nullptr && ! force)
        activeOversampler->reset();

    bandPipeline.resetFollowers (rate);
}

int KorvaneAudioProcessor::linearPhaseLatencyFor (int bandCount, bool linearPhaseOn) const
{
    return bandCount != 1 && linearPhaseOn ? linearPhaseLatency.load() : 0;
}

int KorvaneAudioProcessor::oversamplerLatencyFor (int choice) const
{
    const int stages = oversamplingChoice (choice).stages;
    const std::atomic<int>* latencies[] = { &oversamplerLatency2x, &oversamplerLatency4x, &oversamplerLatency8x };
    return stages > 0 ? latencies[stages - 1]->load() : 0;
}

void KorvaneAudioProcessor::updateLatency()
{
    processorLatency = activeOversamplerLatency + activeLinearPhaseLatency;

    // The framework's setter locks and may allocate, and its value is not atomic: it is
    // called on the message thread, or at once where there is none.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        reportLatencyToHost();
    else
        hostLatencyReport.request();
}

void KorvaneAudioProcessor::reportLatencyToHost()
{
    const std::lock_guard<std::recursive_mutex> lock (latencyReportLock);
    const int latency = processorLatency.load();

    // The framework's setter tells the host, marking only the latency as changed.
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void KorvaneAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIds::numBands)
        activeLinearPhaseLatency = linearPhaseLatencyFor (static_cast<int> (newValue), parameterHandles.linearPhase->load() != 0.0f);
    else if (parameterID == ParameterIds::linearPhase)
        activeLinearPhaseLatency = linearPhaseLatencyFor (static_cast<int> (parameterHandles.numBands->load()), newValue != 0.0f);
    else if (parameterID == ParameterIds::oversampleRate)
        activeOversamplerLatency = oversamplerLatencyFor (static_cast<int> (newValue));
    else
        return;

    updateLatency();
}
