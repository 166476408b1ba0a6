#pragma once

#include <juce_core/juce_core.h>

// The name, path and ID of the current preset. The message thread writes them
// while host threads save and restore the state, so every access takes a small
// lock of its own; the audio thread never touches them.
class PresetIdentity
{
public:
    struct Values
    {
        juce::String name { "-init-" };
        juce::String path;
        int id = 1;
    };

    Values get() const;
    void set (Values newValues);

    juce::String getName() const;
    void setName (const juce::String& newName);

private:
    mutable juce::SpinLock lock;
    Values values;
};
