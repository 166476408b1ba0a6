#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Counts the changes a processor reported to its host that no parameter carries.
class HostNoticeRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        nonParameterStateChanges += details.nonParameterStateChanged ? 1 : 0;
    }

    int nonParameterStateChanges = 0;
};
