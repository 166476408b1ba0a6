#pragma once

#include <random>
#include <vector>

// Reproducible white noise in -1..1 for the crossover and convolver tests.
inline std::vector<float> whiteNoise (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples ((size_t) length);

    for (auto& sample : samples)
        sample = distribution (generator);

    return samples;
}
