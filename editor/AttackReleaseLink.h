#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvaneAudioProcessor;

// Attack-only and release-only exclude each other within a band: switching one on
// switches the other off. A band opened with both on keeps attack-only. Message thread only.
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
    void switchOff (const char* stem);

    KorvaneAudioProcessor& processor;
    juce::String bandName;
    juce::ParameterAttachment attackAttachment;
    juce::ParameterAttachment releaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttackReleaseLink)
};
