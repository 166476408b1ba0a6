#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// Hears a few parameters on whichever thread changes them and runs an editor rule
// afterwards on the message thread, outside every parameter's listener. A rule that set
// another parameter from inside a listener would take that parameter's listener lock
// while the framework holds the first one's; two rules doing so in opposite directions
// can deadlock.
class ParameterChangeRelay : private juce::AudioProcessorParameter::Listener,
                             private juce::AsyncUpdater
{
public:
    // Called on the changing thread, inside the parameter's listener, with the
    // parameter's position in the list and the plain value it now stores (never the
    // value a host sent, which may be NaN). It may only take note:
    // no locks, no allocation, no parameter writes. True asks for the rule to run.
    using Heard = std::function<bool (size_t position, float plainValue)>;
    // Runs on the message thread once after one or more changes asked for it.
    using Rule = std::function<void()>;

    ParameterChangeRelay (std::vector<juce::RangedAudioParameter*> parameters, Heard heard, Rule rule);
    ~ParameterChangeRelay() override;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

    const std::vector<juce::RangedAudioParameter*> parameters;
    const Heard heard;
    const Rule rule;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterChangeRelay)
};
