#pragma once

#include <cstddef>
#include <vector>

// A power-of-two ring of floats: the input delayed by whole samples. Sized once,
// then written and read without allocating.
class DryDelayLine
{
public:
    // Holds at least minimumLength samples (at least one).
    explicit DryDelayLine (int minimumLength);

    void write (float sample) noexcept
    {
        buffer[(std::size_t) writePosition] = sample;
        writePosition = (writePosition + 1) & mask;
    }

    // What count single writes would leave, in at most two copies.
    void write (const float* samples, int count) noexcept;

    // The sample written samplesBack writes ago (1 = the latest); distances wrap modulo size().
    float read (int samplesBack) const noexcept
    {
        return buffer[(std::size_t) ((writePosition - samplesBack) & mask)];
    }

    // Back to silence, as built.
    void clear() noexcept;

    int size() const noexcept { return ringSize; }

private:
    std::vector<float> buffer;
    int writePosition = 0;
    int ringSize;
    int mask;
};
