#pragma once

#include "EditorInternals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// Tells whether the writes of one parameter are heard while the listener lock of another
// is held, as when a rule sets the first from inside the second's listener: another
// thread cannot add a listener to the second until the write's listeners are done.
class NestedListenerProbe : private juce::AudioProcessorParameter::Listener
{
public:
    NestedListenerProbe (juce::AudioProcessorParameter& written, juce::AudioProcessorParameter& lockOwner)
        : writtenParameter (written), otherParameter (lockOwner)
    {
        writtenParameter.addListener (this);
    }

    ~NestedListenerProbe() override
    {
        writtenParameter.removeListener (this);
        finish();
    }

    // Waits for the probing threads; call after the writes are over.
    void finish()
    {
        for (auto& thread : probes)
            thread.join();
        probes.clear();
    }

    int writesHeard = 0;
    int writesHeardInsideTheOthersListener = 0;

private:
    struct Silent : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool) override {}
    };

    void parameterValueChanged (int, float) override
    {
        ++writesHeard;
        auto reached = std::make_shared<std::atomic<bool>> (false);
        probes.emplace_back ([this, reached] {
            otherParameter.addListener (&silent);
            otherParameter.removeListener (&silent);
            *reached = true;
        });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);
        while (! *reached && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (! *reached)
            ++writesHeardInsideTheOthersListener;
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& writtenParameter;
    juce::AudioProcessorParameter& otherParameter;
    Silent silent;
    std::vector<std::thread> probes;
};

struct ProbedWrites
{
    int heard, heardInsideTheChangedOnesListener;
};

// Changes one parameter, lets the editor's rules answer, and probes the writes of another.
inline ProbedWrites probeWritesAfterChange (juce::AudioProcessorParameter& written, juce::AudioProcessorParameter& changed,
                                            float newValue)
{
    NestedListenerProbe probe (written, changed);
    changed.setValueNotifyingHost (newValue);
    letParameterRulesAct();
    probe.finish();
    return { probe.writesHeard, probe.writesHeardInsideTheOthersListener };
}
