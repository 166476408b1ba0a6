#pragma once

#include "engine/dsp/AnalyserQueue.h"
#include "engine/dsp/BandShaping.h"
#include "engine/ColourTheme.h"
#include "engine/dsp/DryDelayLine.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/MultibandCrossover.h"
#include "engine/parameters/ParameterHandles.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/state/PresetIdentity.h"
#include "engine/state/StoredValueLoads.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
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
    // Reports the active latency sum to the host when it differs from the current one.
    void updateLatency();

    static constexpr int analyserQueueCapacity = 8192;

    //==============================================================================
    // Shared with the editor.
    juce::AudioProcessorValueTreeState parameters;
    std::atomic<bool> readyForEditor { false };
    std::atomic<bool> repaintRequested { false };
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

    void resetFollowers (float rate);
    int linearPhaseLatencyFor (int bandCount, bool linearPhaseOn) const;
    int oversamplerLatencyFor (int choice) const;

    void readBandParameters (int band);
    void processPreparedBlock (juce::AudioBuffer<float>& buffer);
    void captureDryInput (const juce::AudioBuffer<float>& buffer);
    // The last meter values and dynamics amounts of a block, published when it ends.
    struct BlockPublication
    {
        std::array<float, maxBandCount> positiveMeters {}, negativeMeters {}, dynamicsAmounts {};
        std::array<bool, maxBandCount> metered {}, shaped {};
    };

    // The block is split and mixed in chunks of frames.
    static constexpr size_t chunkLength = 64;
    using ChunkSamples = std::array<float, chunkLength>;
    using ChunkBands = std::array<MultibandCrossover::BandSamples, chunkLength>;

    void shapeProcessingBlock();
    void scaleInput (size_t channel, size_t start, size_t length, ChunkSamples& input) const;
    void shapeChannelChunk (size_t channel, size_t start, size_t length, BlockPublication& publication);
    void shapeStereoChunk (size_t start, size_t length, BlockPublication& publication);
    void mixChunk (size_t channel, const ChunkBands& bands, float* samples, size_t length, BlockPublication& publication);
    using BandSelection = std::array<bool, maxBandCount>;
    using ChunkAmounts = std::array<ChunkSamples, maxBandCount>;
    bool isAudible (size_t band) const;
    BandSelection shapedBands() const;
    void meterBands (const BandSelection& shaped, const ChunkBands& bands, size_t length, BlockPublication& publication);
    void detectDynamics (const BandSelection& shaped, size_t channel, const ChunkBands& bands, size_t length,
                         ChunkAmounts& amounts, BlockPublication& publication);
    void stepDetectors (std::array<DetectorPair, maxBandCount>& detectors, const BandSelection& attack,
                        const ChunkBands& bands, size_t length, ChunkAmounts& amounts) const;
    void shapeBand (size_t band, const ChunkBands& bands, const ChunkSamples& amounts, size_t length, ChunkSamples& wet) const;
    void publish (const BlockPublication& publication);
    static void hardClip (juce::AudioBuffer<float>& buffer);
    void feedAnalyser (const juce::AudioBuffer<float>& buffer);
    void replaceWithDelayedDryInput (juce::AudioBuffer<float>& buffer);

    const ParameterHandles parameterHandles;
    bool prepared = false;
    int maximumBlockSize = 1;
    juce::dsp::AudioBlock<float> processingBlock;
    juce::dsp::Oversampling<float> oversampler2x, oversampler4x, oversampler8x;
    const std::array<juce::dsp::Oversampling<float>*, 3> oversamplerList;
    juce::dsp::Oversampling<float>* activeOversampler = nullptr;
    float baseSampleRate = 0.0f;
    float processingSampleRate = 0.0f;
    float masterMix = 1.0f;
    bool bypassAllOn = false;
    float inputGain = 1.0f, dryGain = 1.0f, inputAutoCompGain = 1.0f, outputGain = 1.0f;
    int activeBandCount = maxBandCount;
    std::array<float, maxBandCount> bandInputGains { 1.0f, 1.0f, 1.0f, 1.0f };
    std::vector<DryDelayLine> dryDelayLines;
    const juce::NormalisableRange<float> sensitivityRange;
    std::array<float, maxBandCount> bandSensitivityFactors { 25.0f, 25.0f, 25.0f, 25.0f };
    std::array<EnvelopeFollower, maxBandCount> meterFollowersPositive {}, meterFollowersNegative {};
    int meterChannel = 0;
    std::array<BandFlags, maxBandCount> bandFlags {};
    MultibandCrossover crossover;
    size_t preparedChannelCount = 0;
    // One chunk's scaled input and band samples, per channel of a stereo pair
    // (other channel counts use the first entry, one channel at a time).
    std::array<ChunkSamples, 2> chunkInput {};
    std::array<ChunkBands, 2> chunkBands {};
    bool anyBandSoloed = false;
    std::atomic<int> oversamplerLatency2x { 0 }, oversamplerLatency4x { 0 }, oversamplerLatency8x { 0 };
    std::atomic<int> linearPhaseLatency { 0 };
    std::atomic<int> activeOversamplerLatency { 0 }, activeLinearPhaseLatency { 0 };
    std::array<std::vector<DetectorPair>, maxBandCount> dynamicsDetectors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvaneAudioProcessor)
};
