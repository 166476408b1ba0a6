#pragma once

#include "editor/ParameterChangeRelay.h"
#include "engine/parameters/ParameterHandles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class KorvaneAudioProcessor;

// Attack-only and release-only exclude each other within a band: switching one on
// switches the other off, on the message thread right after the change, never inside a
// parameter's listener. A band opened with both on keeps attack-only. Message thread only.
class AttackReleaseLink
{
public:
    enum Switch
    {
        attack = 0,
        release = 1
    };

    AttackReleaseLink (KorvaneAudioProcessor& processor, const juce::String& bandId);
    ~AttackReleaseLink();

    // Called with whether the switch that changed is now on; any other switch does nothing.
    void switchOtherOff (bool switchedOn, int which);

private:
    const ParameterObjects::Band& band() const;
    void switchOff (juce::RangedAudioParameter& parameter);
    void answerLastSwitchedOn();

    KorvaneAudioProcessor& processor;
    int bandIndex;
    // The switch last switched on and not yet answered; -1 for none. Set on any thread.
    std::atomic<int> lastSwitchedOn { -1 };
    ParameterChangeRelay relay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttackReleaseLink)
};
