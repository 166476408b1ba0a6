#pragma once

#include <juce_core/juce_core.h>

// Noise falling 3 dB per octave: white noise through a sum of one-pole filters,
// flat within a tenth of a decibel from about 10 Hz to the top of the band.
// A fixed seed, so pictures repeat.
class PinkNoise
{
public:
    explicit PinkNoise (float peakOfWhite);

    float next();

private:
    juce::Random random { 1 };
    float whiteScale;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};
