#pragma once

#include "formats/aax/AaxStandIn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace KorvaneAax
{
// Builds the plug-in's description from the build identity and from what the
// processor declares: its name, its buses and the layouts it accepts, one
// component per accepted pairing of mono and stereo stems. The processor is
// only asked, never prepared. componentCount is 0 when no layout is accepted.
Collection describePlugin (const juce::AudioProcessor& processor);

juce::AudioChannelSet channelSetFor (StemFormat stem);

// The buses layout the processor gets for a component's stems; its other buses
// keep their sets. Empty when the processor lacks a main input or output bus.
std::optional<juce::AudioProcessor::BusesLayout> layoutFor (const juce::AudioProcessor& processor, StemFormat input, StemFormat output);
} // namespace KorvaneAax
