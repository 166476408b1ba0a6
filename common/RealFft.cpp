#include "common/RealFft.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

namespace
{
// FFTW's planner is not thread-safe; every instance of the plug-in in the process shares it.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

fftwf_complex* asFftw (std::complex<float>* bins) noexcept
{
    return reinterpret_cast<fftwf_complex*> (bins);
}

// Planning by estimate: instant, and the same plan (and rounding) in every process. Measured
// plans run the convolution about a quarter faster but take seconds to make at the larger sizes.
constexpr unsigned planFlags = FFTW_ESTIMATE;
} // namespace

template <typename Sample>
AlignedBuffer<Sample>::AlignedBuffer (std::size_t entries)
    : samples (static_cast<Sample*> (fftwf_malloc (std::max<std::size_t> (1, entries) * sizeof (Sample)))),
      length (entries)
{
    if (samples == nullptr)
        throw std::bad_alloc();

    clear();
}

template <typename Sample>
AlignedBuffer<Sample>::~AlignedBuffer()
{
    fftwf_free (samples);
}

template <typename Sample>
AlignedBuffer<Sample>::AlignedBuffer (AlignedBuffer&& other) noexcept
    : samples (std::exchange (other.samples, nullptr)), length (std::exchange (other.length, 0))
{
}

template <typename Sample>
AlignedBuffer<Sample>& AlignedBuffer<Sample>::operator= (AlignedBuffer&& other) noexcept
{
    std::swap (samples, other.samples);
    std::swap (length, other.length);
    return *this;
}

template <typename Sample>
void AlignedBuffer<Sample>::clear() noexcept
{
    std::fill_n (samples, length, Sample {});
}

template class AlignedBuffer<float>;
template class AlignedBuffer<std::complex<float>>;

RealFft::RealFft (int order)
    : size (1 << std::clamp (order, 1, 30)),
      time ((std::size_t) size),
      spectrum ((std::size_t) getNumBins())
{
    const std::lock_guard<std::mutex> lock (plannerMutex());
    forwardPlan = fftwf_plan_dft_r2c_1d (size, time.data(), asFftw (spectrum.data()), planFlags);
    inversePlan = fftwf_plan_dft_c2r_1d (size, asFftw (spectrum.data()), time.data(), planFlags);

    if (forwardPlan == nullptr || inversePlan == nullptr)
        throw std::bad_alloc();
}

RealFft::~RealFft()
{
    const std::lock_guard<std::mutex> lock (plannerMutex());
    fftwf_destroy_plan (static_cast<fftwf_plan> (forwardPlan));
    fftwf_destroy_plan (static_cast<fftwf_plan> (inversePlan));
}

void RealFft::forward() noexcept
{
    forward (time.data(), spectrum.data());
}

void RealFft::inverse() noexcept
{
    inverse (spectrum.data(), time.data());
}

void RealFft::forward (const float* input, Complex* output) const noexcept
{
    // The new-array interface takes a non-const input but does not write it for real-input transforms.
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (forwardPlan), const_cast<float*> (input), asFftw (output));
}

void RealFft::inverse (Complex* input, float* output) const noexcept
{
    fftwf_execute_dft_c2r (static_cast<fftwf_plan> (inversePlan), asFftw (input), output);
}
