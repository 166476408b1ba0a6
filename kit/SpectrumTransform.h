#pragma once

#include "common/RealFft.h"

namespace QM
{
    // The spectrum display's transform: real samples into the unscaled magnitude of
    // every bin, on the engine's real-input FFT.
    class SpectrumTransform
    {
    public:
        // A transform of 2 to the power order points; allocates and plans here only.
        explicit SpectrumTransform (int order);
        ~SpectrumTransform();

        int getSize() const noexcept { return fft.getSize(); }

        // data holds getSize() samples. Afterwards entry k is the magnitude of bin k for
        // every k below getSize(), the negative frequencies included, so that the bins
        // above the Nyquist frequency mirror those below it.
        void computeMagnitudes (float* data) noexcept;

    private:
        RealFft fft;
    };
}
