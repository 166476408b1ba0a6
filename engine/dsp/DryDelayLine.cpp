/*
 * Keeps the newest samples in a power-of-two ring, so that a mask can wrap positions.
 */
#include "engine/dsp/DryDelayLine.h"

#include <algorithm>

namespace
{
// Doubling beyond this would overflow int.
constexpr int largestRing = 1 << 30;

int smallestPowerOfTwoAtLeast (int length)
{
    int power = 1;

    while (power < length && power < largestRing)
        power *= 2;

    return power;
}
} // namespace

// The initialisers rely on the members' declaration order: buffer, ringSize, mask.
DryDelayLine::DryDelayLine (int minimumLength)
    : buffer ((size_t) smallestPowerOfTwoAtLeast (minimumLength)),
      ringSize ((int) buffer.size()),
      mask (ringSize - 1)
{
}

void DryDelayLine::write (const float* samples, int count) noexcept
{
    // Of a block longer than the ring only the newest ringSize samples stay.
    const int overwritten = std::max (0, count - ringSize);
    // Skipped samples still advance the position, as single writes would.
    writePosition = (writePosition + overwritten) & mask;
    samples += overwritten;
    count -= overwritten;

    // With ring 8, position 6 and count 5, two samples fill the end and three go to the start.
    const int untilWrap = std::min (count, ringSize - writePosition);
    std::copy_n (samples, untilWrap, buffer.begin() + writePosition);
    std::copy_n (samples + untilWrap, count - untilWrap, buffer.begin());
    writePosition = (writePosition + count) & mask;
}

void DryDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePosition = 0;
}
