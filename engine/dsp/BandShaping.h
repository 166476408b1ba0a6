#pragma once

#include "engine/dsp/DistortionCurve.h"

#include <atomic>

// A band's plain parameter values, copied once per block.
struct BandParameterValues
{
    float drive = 0.0f;
    float mix = 0.0f;
    float input = 0.0f;
    float output = 0.0f;
    float dynamicsSensitivity = 0.0f;
};

// A band's switches, copied once per block.
struct BandFlags
{
    bool solo = false;
    bool bypass = false;
    bool processAttack = false;
    bool processRelease = false;
};

// The derived shaping values of one band; the audio thread writes them, the band panels read them.
struct BandShaperState
{
    BandShaperState (const BandParameterValues& bandParameters, const DistortionCurve& initialCurve)
        : parameters (&bandParameters), curve (&initialCurve)
    {
    }

    std::atomic<float> dynamicsAmount { 1.0f };
    const BandParameterValues* parameters;
    float driveFactor = 1.0f;
    float preGain = 1.0f;
    float postGain = 1.0f;
    const DistortionCurve* curve;
};

// The gain for a normalised value in -1..1 over a span in decibels, never below -96 dB.
float gainFromNormalisedDecibels (float normalisedValue, float spanDecibels);
