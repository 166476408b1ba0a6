#pragma once

#include <juce_dsp/juce_dsp.h>

namespace QM
{
    // The one place the spectrum display's transform engine is chosen: a forward
    // transform of real samples into the unscaled magnitude of every bin.
    class SpectrumTransform
    {
    public:
        // A transform of 2 to the power order points.
        explicit SpectrumTransform (int order);
        ~SpectrumTransform();

        int getSize() const noexcept { return size; }

        // data holds 2 x size floats, the samples in the first half. Afterwards entry k is
        // the magnitude of bin k for every k below size, the negative frequencies included
        // (so the upper half of the bins mirrors the lower), and the rest is zero.
        void computeMagnitudes (float* data) const noexcept;

    private:
        juce::dsp::FFT fft;
        int size;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumTransform)
    };
}
