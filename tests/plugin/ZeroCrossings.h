#pragma once

// Rising zero crossings of a signal: one per period of a tone.
inline int countRisingZeroCrossings (const float* samples, int count)
{
    auto crossings = 0;
    for (int i = 1; i < count; ++i)
        crossings += (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ? 1 : 0;
    return crossings;
}
