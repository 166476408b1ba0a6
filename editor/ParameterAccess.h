#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvaneAudioProcessor;

// The processor's parameter with this ID, for attachments. Every ID the editor
// names is in the parameter layout, so the lookup is not guarded.
juce::RangedAudioParameter& parameterById (KorvaneAudioProcessor& processor, const juce::String& id);
