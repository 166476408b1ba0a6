#pragma once

#include <complex>
#include <cstddef>

// Storage aligned for the FFT engine's SIMD code; only such buffers may be handed to
// RealFft's forward and inverse. Allocates in its constructor only.
template <typename Sample>
class AlignedBuffer
{
public:
    AlignedBuffer() = default;
    explicit AlignedBuffer (std::size_t length);
    ~AlignedBuffer();
    AlignedBuffer (AlignedBuffer&& other) noexcept;
    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept;
    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    Sample* data() noexcept { return samples; }
    const Sample* data() const noexcept { return samples; }
    Sample& operator[] (std::size_t i) noexcept { return samples[i]; }
    const Sample& operator[] (std::size_t i) const noexcept { return samples[i]; }
    std::size_t size() const noexcept { return length; }
    // Sets every entry to zero.
    void clear() noexcept;

private:
    Sample* samples = nullptr;
    std::size_t length = 0;
};

// A real-input FFT of one power-of-two size, in single precision. The plans are made in
// the constructor, which may take a while and allocates: build it off the audio thread.
// Construction from several threads is safe; one instance is used by one thread at a time.
//
// Neither direction scales: forward then inverse multiplies by getSize().
class RealFft
{
public:
    using Complex = std::complex<float>;

    // Size 2^order, order kept within 1 .. 30.
    explicit RealFft (int order);
    ~RealFft();
    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    int getSize() const noexcept { return size; }
    // size / 2 + 1: the bins from 0 to the Nyquist frequency.
    int getNumBins() const noexcept { return size / 2 + 1; }

    // Working buffers of getSize() samples and getNumBins() bins.
    float* timeData() noexcept { return time.data(); }
    Complex* spectrumData() noexcept { return spectrum.data(); }

    // timeData() into spectrumData().
    void forward() noexcept;
    // spectrumData() into timeData(); the spectrum's contents are lost.
    void inverse() noexcept;

    // The same on other buffers of the right lengths, allocated as AlignedBuffer. The
    // inverse overwrites its input.
    void forward (const float* input, Complex* output) const noexcept;
    void inverse (Complex* input, float* output) const noexcept;

private:
    int size;
    AlignedBuffer<float> time;
    AlignedBuffer<Complex> spectrum;
    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;
};
