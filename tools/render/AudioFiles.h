#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace KorvaneRender
{

struct AudioFileContents
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

// Reads a whole WAV, AIFF, FLAC or Ogg file.
juce::Result readAudioFile (const juce::File& file, AudioFileContents& contents);

// Writes a 32-bit float WAV, replacing any existing file.
juce::Result writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);

} // namespace KorvaneRender
