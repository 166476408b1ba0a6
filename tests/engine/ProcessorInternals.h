/*
 * Tests drive a real processor through the harness and look at its derived state through a thin
 * read-only view. A typical run sets parameters, prepares, then processes a block or triggers a
 * readout and compares the results. The view keeps a reference and copies no state, so its answers
 * follow the processor as it changes.
 */
#pragma once

#include "engine/KorvaneAudioProcessor.h"

// Read access to the processor's derived per-block values, for the unit tests.
struct ProcessorInternals
{
    explicit ProcessorInternals (KorvaneAudioProcessor& p) : processor (p) {}

    float inputGain() const { return processor.blockValues.inputGain; }
    float dryGain() const { return processor.blockValues.dryGain; }
    float inputAutoCompGain() const { return processor.blockValues.inputAutoCompGain; }
    float outputGain() const { return processor.blockValues.outputGain; }
    float masterMix() const { return processor.blockValues.masterMix; }
    // Bands count from zero here, so band 0 belongs to the parameters ending in Band1.
    float sensitivityFactor (int band) const { return processor.blockValues.bandSensitivityFactors[(size_t) band]; }
    float bandInputGain (int band) const { return processor.blockValues.bandInputGains[(size_t) band]; }
    const BandFlags& flags (int band) const { return processor.blockValues.bandFlags[(size_t) band]; }
    bool anyBandSoloed() const { return processor.blockValues.anyBandSoloed; }
    int meterChannel() const { return processor.meterChannel; }
    float processingSampleRate() const { return processor.processingSampleRate; }
    const MultibandCrossover& crossover() const { return processor.crossover; }
    // Takes the same numbers as the oversampleRate parameter.
    int oversamplerLatency (int choice) const { return processor.oversamplerLatencyFor (choice); }
    int linearPhaseLatency() const { return processor.linearPhaseLatency; }

    // Not owned; the processor must outlive this view.
    KorvaneAudioProcessor& processor;
};

// A processor with parameter setters by ID and plain value, and a host listener that counts latency reports.
class ProcessorHarness : private juce::AudioProcessorListener
{
public:
    // Listening starts at construction, so latency changes caused by the first prepare are counted
    // too.
    ProcessorHarness() { processor.addListener (this); }
    // The destructor body runs before the members are destroyed, so the listener is detached while
    // the processor still exists.
    ~ProcessorHarness() override { processor.removeListener (this); }

    void set (const juce::String& id, float plainValue) { processor.setParameterPlainValue (id, plainValue); }

    // May be called again on the same instance, for instance to switch to another sample rate.
    void prepare (double rate = 48000.0, int blockSize = 512) { processor.prepareToPlay (rate, blockSize); }

    // Processes in place, with an empty MIDI buffer for each call.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    KorvaneAudioProcessor processor;
    // Declared after processor, which it is bound to.
    ProcessorInternals internals { processor };
    int latencyReports = 0;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Other change notifications arrive here as well and must not raise the count.
        if (details.latencyChanged)
            ++latencyReports;
    }
};
