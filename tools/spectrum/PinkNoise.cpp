/*
 * Makes pink noise one sample per call, summing leaky filters whose state carries over between
 * calls.
 */
#include "PinkNoise.h"

PinkNoise::PinkNoise (float peakOfWhite) : whiteScale (peakOfWhite) {}

float PinkNoise::next()
{
    const float white = whiteScale * (2.0f * random.nextFloat() - 1.0f);
    b0 = 0.99886f * b0 + white * 0.0555179f;
    b1 = 0.99332f * b1 + white * 0.0750759f;
    b2 = 0.96900f * b2 + white * 0.1538520f;
    b3 = 0.86650f * b3 + white * 0.3104856f;
    b4 = 0.55000f * b4 + white * 0.5329522f;
    b5 = -0.7616f * b5 - white * 0.0168980f;
    const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
    // Set after the sum, so each output adds the previous call's white value.
    b6 = white * 0.115926f;
    return pink * 0.11f;
}
