/*
 * Splits each channel into two to four bands with linear-phase kernels derived from the
 * crossover's biquads. The constructor measures the filters' magnitudes, turns them into symmetric
 * kernels and gives each channel its own convolvers and dry delay line. For each sample, process
 * runs the convolvers the band count needs and makes band 1 from what is left of the delayed
 * input, so the bands add up to that input apart from rounding. The kernels are fixed at
 * construction, so later coefficient changes need a new object.
 */
#pragma once

#include "engine/dsp/MultibandCrossover.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

// The linear-phase split as first built, kept as the reference the fast path is checked
// against: the framework's complex FFT, one overlap-add convolver of size 2N per kernel
// and channel, each doing its whole block of work at once.
class OverlapAddReference
{
public:
    // Takes the kernels from the crossover's current coefficient sets.
    OverlapAddReference (const MultibandCrossover& crossover, int bandCount, bool steep, int channels)
        : bands (bandCount), length (crossover.getLinearPhasePath().getKernelLength()), design (order (length)),
          convolution (order (2 * length))
    {
        using Split = MultibandCrossover::Split;
        const auto lowPass = makeKernel (steep, { &crossover.lowPassCoefficients (Split::low) });
        // With three bands this kernel is only a high-pass, as band 2 runs to the top; a fourth
        // band adds the upper limit.
        auto bandPassSections = std::vector<const BiquadCoefficients*> { &crossover.highPassCoefficients (Split::mid) };

        if (bandCount == 4)
            bandPassSections.push_back (&crossover.lowPassCoefficients (Split::high));

        const auto bandPass = makeKernel (steep, bandPassSections);
        const auto highPass = makeKernel (steep, { &crossover.highPassCoefficients (Split::high) });

        for (int channel = 0; channel < channels; ++channel)
        {
            lines.emplace_back (length + length / 2 + 1);
            convolvers.push_back ({ Convolver (convolution, lowPass), Convolver (convolution, bandPass), Convolver (convolution, highPass) });
        }
    }

    void process (float x, int channel, MultibandCrossover::BandSamples& out)
    {
        auto& line = lines[(size_t) channel];
        // The dry signal has to line up with the kernels' output: N samples for the convolver to
        // fill a block, plus N/2 to the kernel's centre. For N = 1024 that is 1536.
        const float delayed = line.read (length + length / 2);
        line.write (x);
        auto& kernels = convolvers[(size_t) channel];

        out[0] = kernels[0].process (x);
        float remainder = delayed - out[0];

        // The assignment stores the band and its value is subtracted in the same step. Entries of
        // out beyond the band count are left untouched.
        if (bands >= 3)
            remainder -= (out[2] = kernels[1].process (x));

        if (bands >= 4)
            remainder -= (out[3] = kernels[2].process (x));

        out[1] = remainder;
    }

private:
    using Complex = juce::dsp::Complex<float>;

    static int order (int size)
    {
        // The highest set bit is the base-2 logarithm only for powers of two, such as 1024 giving
        // 10, so the kernel length has to be one.
        return juce::findHighestSetBit ((juce::uint32) size);
    }

    class Convolver
    {
    public:
        Convolver (const juce::dsp::FFT& transformToUse, const std::vector<float>& kernel)
            : transform (&transformToUse), size (transformToUse.getSize()), kernelSpectrum ((size_t) size),
              inputBlock ((size_t) size / 2), accumulator ((size_t) size)
        {
            // The entries past the taps stay zero. N taps and N input samples give 2N - 1 outputs,
            // which fit the size 2N, so the circular product does not wrap onto itself.
            std::vector<Complex> padded ((size_t) size);

            for (size_t i = 0; i < kernel.size(); ++i)
                padded[i] = { kernel[i], 0.0f };

            transform->perform (padded.data(), kernelSpectrum.data(), false);
        }

        float process (float x)
        {
            // A full block is transformed at the start of the next call, before the read, so the
            // first output that depends on x[0] appears size / 2 samples after it.
            if (filled == size / 2)
            {
                convolveBlock();
                filled = 0;
            }

            const float y = accumulator[(size_t) readPosition];
            // The slot is cleared once read, because later blocks add into it when the ring comes
            // round again.
            accumulator[(size_t) readPosition] = 0.0f;
            readPosition = (readPosition + 1) & (size - 1);
            inputBlock[(size_t) filled++] = x;
            return y;
        }

    private:
        void convolveBlock()
        {
            std::vector<Complex> frame ((size_t) size), spectrum ((size_t) size);

            for (int i = 0; i < size / 2; ++i)
                frame[(size_t) i] = { inputBlock[(size_t) i], 0.0f };

            transform->perform (frame.data(), spectrum.data(), false);

            for (int i = 0; i < size; ++i)
            {
                const Complex a = spectrum[(size_t) i], b = kernelSpectrum[(size_t) i];
                spectrum[(size_t) i] = { a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real() };
            }

            transform->perform (spectrum.data(), frame.data(), true);

            // Starts at the sample about to be read, so the first half adds to the previous
            // block's tail and the second half waits for the next block. With size 8, successive
            // blocks start at 4, 0, 4. The mask needs a power-of-two size.
            for (int i = 0; i < size; ++i)
                accumulator[(size_t) ((readPosition + i) & (size - 1))] += frame[(size_t) i].real();
        }

        const juce::dsp::FFT* transform;
        int size;
        std::vector<Complex> kernelSpectrum;
        std::vector<float> inputBlock, accumulator;
        int filled = 0, readPosition = 0;
    };

    // The magnitude of the sections' impulse response, made symmetric about N/2.
    std::vector<float> makeKernel (bool steep, const std::vector<const BiquadCoefficients*>& sections) const
    {
        // Two states per section: the steep setting runs every section twice, and each pass needs
        // its own memory.
        std::vector<BiquadState> states (2 * sections.size());
        std::vector<Complex> response ((size_t) length), spectrum ((size_t) length);

        for (int n = 0; n < length; ++n)
        {
            float y = n == 0 ? 1.0f : 0.0f;

            for (size_t s = 0; s < sections.size(); ++s)
            {
                y = processBiquad (y, *sections[s], states[2 * s]);

                if (steep)
                    y = processBiquad (y, *sections[s], states[2 * s + 1]);
            }

            response[(size_t) n] = { y, 0.0f };
        }

        design.perform (response.data(), spectrum.data(), false);

        for (int bin = 0; bin < length; ++bin)
        {
            const float magnitude = std::abs (spectrum[(size_t) bin]);
            // Keeping only the magnitude removes the phase and would centre the kernel on sample
            // 0. Flipping the sign of odd bins rotates it by half the length, so for N = 8 the
            // centre moves to sample 4.
            spectrum[(size_t) bin] = bin % 2 == 0 ? Complex { magnitude, 0.0f } : Complex { -magnitude, -0.0f };
        }

        design.perform (spectrum.data(), response.data(), true);
        std::vector<float> kernel ((size_t) length);

        for (int i = 0; i < length; ++i)
            kernel[(size_t) i] = response[(size_t) i].real();

        return kernel;
    }

    int bands;
    // Has to stay declared before the transforms, whose orders are computed from it during
    // initialisation.
    int length;
    // Each Convolver keeps a pointer to convolution, so this member has to stay in place for as
    // long as they are used.
    juce::dsp::FFT design, convolution;
    std::vector<DryDelayLine> lines;
    // Indexed by channel, then kernel: 0 feeds out[0], 1 feeds out[2] and 2 feeds out[3].
    std::vector<std::vector<Convolver>> convolvers;
};
