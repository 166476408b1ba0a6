#pragma once

#include "engine/dsp/AnalyserQueue.h"
#include "engine/dsp/BandPipeline.h"
#include "engine/dsp/BandShaping.h"
#include "engine/ColourTheme.h"
#include "engine/HostLatencyReport.h"
#include "engine/dsp/DryDelayLine.h"
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/parameters/ParameterHandles.h"
#include "engine/parameters/ParameterIds.h"
#include "common/PresetIdentity.h"
#include "engine/state/StoredValueLoads.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

// The plug-in's audio processor. The editor reads the public members listed
// under "Shared with the editor" directly; every other member is audio-side.
class alignas (64) KorvaneAudioProcessor : public juce::AudioProcessor,
                                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    KorvaneAudioProcessor();
    ~KorvaneAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    // The host's bypass: the dry input delayed by the reported latency, as "Bypass All" gives it.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Sets a parameter from a plain value, with host notification; the parameter must exist.
    void setParameterPlainValue (const juce::String& parameterID, float plainValue);

    // Turns the parameters into the values the block uses; once per block, audio thread.
    void updateDspFromParameters();
    // Picks the oversampler for a choice 0..3 and, when the processing rate changes or
    // force is set, re-prepares the rate-dependent parts without allocating.
    void setOversampling (int choice, bool force);
    // Takes the active latency sum as the processor's own and reports it to the host when
    // it differs from the reported one: at once on the message thread, else from there
    // shortly after. Any thread.
    void updateLatency();

    static constexpr int analyserQueueCapacity = 8192;

    //==============================================================================
    // Shared with the editor.
    juce::AudioProcessorValueTreeState parameters;
    // Every parameter by name, looked up once: the objects to listen to and write, and
    // their raw values (the audio thread reads only these).
    const ParameterObjects parameterObjects { parameters };
    const ParameterHandles parameterHandles { parameters };
    std::atomic<bool> readyForEditor { false };
    std::atomic<bool> hardClipOut { true };
    std::atomic<float> currentSampleRate { 44100.0f };
    PresetIdentity presetIdentity;
    // Marks state restores and preset loads, so the band lock leaves their values as stored.
    StoredValueLoads storedValueLoads;
    AnalyserQueue analyserQueue { analyserQueueCapacity };
    const juce::NormalisableRange<float> cutoffRange;
    const std::array<juce::String, maxBandCount> bandNames;
    std::array<BandShaperState, maxBandCount> bandShaperStates;
    // For band k: positive envelope at 2k, negative envelope at 2k + 1.
    std::array<std::atomic<float>, 2 * maxBandCount> bandLevelMeters {};
    int currentThemeIndex = 0;
    std::vector<ColourTheme> colourThemes;
    std::vector<ColourTheme>* const themeTable;
    std::array<BandParameterValues, maxBandCount> bandParameterValues {};

private:
    // Lets the unit tests read the derived per-block values.
    friend struct ProcessorInternals;

    void reportLatencyToHost();
    int linearPhaseLatencyFor (int bandCount, bool linearPhaseOn) const;
    int oversamplerLatencyFor (int choice) const;

    void readBandParameters (int band);
    template <typename ProcessPart>
    void processInAnnouncedParts (juce::AudioBuffer<float>& buffer, ProcessPart&& processPart);
    void processPreparedBlock (juce::AudioBuffer<float>& buffer);
    void takeInput (juce::AudioBuffer<float>& buffer);
    void bypassPreparedBlock (juce::AudioBuffer<float>& buffer);
    void clearUnusedChannels (juce::AudioBuffer<float>& buffer) const;
    void captureDryInput (const juce::AudioBuffer<float>& buffer);
    static void hardClip (juce::AudioBuffer<float>& buffer);
    void feedAnalyser (const juce::AudioBuffer<float>& buffer);
    void replaceWithDelayedDryInput (juce::AudioBuffer<float>& buffer);

    bool prepared = false;
    int maximumBlockSize = 1;
    juce::dsp::AudioBlock<float> processingBlock;
    HalfBandOversampler oversampler2x, oversampler4x, oversampler8x;
    const std::array<HalfBandOversampler*, 3> oversamplerList;
    HalfBandOversampler* activeOversampler = nullptr;
    float baseSampleRate = 0.0f;
    float processingSampleRate = 0.0f;
    bool bypassAllOn = false;
    // The gains, mix, band count, band switches and factors the band pipeline runs on.
    BandPipeline::BlockValues blockValues;
    std::vector<DryDelayLine> dryDelayLines;
    const juce::NormalisableRange<float> sensitivityRange;
    int meterChannel = 0;
    MultibandCrossover crossover;
    BandPipeline bandPipeline;
    size_t preparedChannelCount = 0;
    std::atomic<int> oversamplerLatency2x { 0 }, oversamplerLatency4x { 0 }, oversamplerLatency8x { 0 };
    std::atomic<int> linearPhaseLatency { 0 };
    std::atomic<int> activeOversamplerLatency { 0 }, activeLinearPhaseLatency { 0 };
    // The framework's latency value is a plain int for the message thread; the audio
    // thread reads only this one.
    std::atomic<int> processorLatency { 0 };
    // The preparation (a host thread) and the message thread both report; the audio thread
    // never does. Recursive, as a host may prepare again from inside the notice.
    std::recursive_mutex latencyReportLock;
    HostLatencyReport hostLatencyReport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvaneAudioProcessor)
};
