/*
 * Transforms a copy of the samples in the FFT's own buffer, then overwrites the caller's samples
 * with magnitudes.
 */
#include "kit/SpectrumTransform.h"

#include <algorithm>

namespace QM
{
    SpectrumTransform::SpectrumTransform (int order) : fft (order) {}

    SpectrumTransform::~SpectrumTransform() = default;

    void SpectrumTransform::computeMagnitudes (float* data) noexcept
    {
        const int size = fft.getSize();
        const int nyquist = size / 2;
        std::copy (data, data + size, fft.timeData());
        fft.forward();

        const auto* bins = fft.spectrumData();

        // Both ends are included: 8 points give bins 0 to 4, and entry 5 is then copied from entry
        // 3.
        for (int k = 0; k <= nyquist; ++k)
            data[k] = std::abs (bins[k]);

        // A real signal's negative frequencies are the mirror image of its positive ones.
        for (int k = nyquist + 1; k < size; ++k)
            data[k] = data[size - k];
    }
}
