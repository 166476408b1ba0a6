/*
 * Converts normalised values to linear gains.
 */
#include "engine/dsp/BandShaping.h"

#include <algorithm>
#include <cmath>

float gainFromNormalisedDecibels (float normalisedValue, float spanDecibels)
{
    const float attenuation = std::max (-std::abs (normalisedValue) * spanDecibels, -96.0f);
    const float gain = std::pow (10.0f, attenuation / 20.0f);
    // A boost inverts the attenuation, so it stops at +96 dB.
    return normalisedValue >= 0.0f ? 1.0f / gain : gain;
}
