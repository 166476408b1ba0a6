#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace QM
{
// A range whose normalised value maps logarithmically onto [start, end]; start must be > 0 and < end.
juce::NormalisableRange<float> makeFrequencyRange (float start, float end);

// The crossover frequencies' range: 20 Hz to 20 kHz.
extern const juce::NormalisableRange<float> fullFrequencyRange;
} // namespace QM

using QM::makeFrequencyRange;
