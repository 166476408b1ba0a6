#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace KorvaneRender
{

// The ID a host sees for a parameter: the format's own ID for hosted plug-ins
// (a number for VST3), otherwise the parameter's index.
juce::String hostedParameterId (const juce::AudioProcessorParameter& parameter);

// JUCE's VST3 client exports a hash of each parameter's string ID as its VST3
// ID; this is that hash, so hosts can address JUCE plug-ins by their own IDs.
juce::String vst3IdForJuceParameterId (const juce::String& parameterId);

// Looks a parameter up by hosted ID, by the plug-in's string ID or by display
// name, in that order. Returns nullptr when nothing matches.
juce::AudioProcessorParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& idOrName);

} // namespace KorvaneRender
