#include "engine/dsp/DryDelayLine.h"

#include <algorithm>

namespace
{
constexpr int largestRing = 1 << 30;

int smallestPowerOfTwoAtLeast (int length)
{
    int power = 1;

    while (power < length && power < largestRing)
        power *= 2;

    return power;
}
} // namespace

DryDelayLine::DryDelayLine (int minimumLength)
    : buffer ((size_t) smallestPowerOfTwoAtLeast (minimumLength)),
      ringSize ((int) buffer.size()),
      mask (ringSize - 1)
{
}

void DryDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePosition = 0;
}
