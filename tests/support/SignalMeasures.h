#pragma once

#include <cmath>

// The amplitude of one frequency in a signal: a single-bin DFT, exact over whole periods.
inline double levelAt (const float* samples, int count, double frequency, double sampleRate)
{
    const double step = 2.0 * M_PI * frequency / sampleRate;
    double real = 0.0, imaginary = 0.0;
    for (int i = 0; i < count; ++i)
    {
        real += samples[i] * std::cos (step * i);
        imaginary += samples[i] * std::sin (step * i);
    }
    return 2.0 * std::sqrt (real * real + imaginary * imaginary) / count;
}

struct Alignment
{
    int lag = 0;             // how many samples later the second signal carries the first
    double correlation = 0.0; // normalised, at that lag: 1 for a copy
};

// The lag, within +-maxLag samples, at which the second signal best matches the first.
inline Alignment alignmentOf (const float* first, const float* second, int count, int maxLag)
{
    Alignment best { 0, -2.0 };
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double product = 0.0, firstEnergy = 0.0, secondEnergy = 0.0;
        for (int i = std::max (0, -lag); i < count && i + lag < count; ++i)
        {
            product += (double) first[i] * second[i + lag];
            firstEnergy += (double) first[i] * first[i];
            secondEnergy += (double) second[i + lag] * second[i + lag];
        }
        const double correlation = product / std::sqrt (firstEnergy * secondEnergy + 1.0e-30);
        if (correlation > best.correlation)
            best = { lag, correlation };
    }
    return best;
}
