#include "kit/SpectrumTransform.h"

namespace QM
{
    SpectrumTransform::SpectrumTransform (int order) : fft (order), size (1 << order) {}

    SpectrumTransform::~SpectrumTransform() = default;

    void SpectrumTransform::computeMagnitudes (float* data) const noexcept
    {
        fft.performFrequencyOnlyForwardTransform (data, false);
    }
}
