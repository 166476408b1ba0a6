/*
 * Checks the linear-phase mode of the crossover against independent references: the delayed input,
 * the magnitude of the IIR sections, a plain overlap-add convolution, and a second crossover that
 * had the final settings from its first sample. A typical test prepares a crossover, calls
 * setParameters with the linear-phase flag on, feeds noise or an impulse and compares the bands.
 * The order matters: after a new oversampling factor the kernels stay silent until the next
 * setParameters. The tests on moving settings share runInBlocks, which records the bands of both
 * channels and how long a kernel design kept running, and firstDifference, which compares two such
 * recordings exactly.
 */
#include "engine/dsp/MultibandCrossover.h"

#include "tests/engine/dsp/CrossoverTestSignals.h"
#include "tests/engine/dsp/OverlapAddReference.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
using BandSamples = MultibandCrossover::BandSamples;
using Kernel = LinearPhaseCrossover::Kernel;

constexpr double pi = 3.14159265358979323846;
constexpr int factors[] = { 1, 2, 4, 8 };

// Adds only the first `bands` entries, because what stands above the band count is not part of the
// split.
float sumOfBands (const BandSamples& out, int bands)
{
    float sum = 0.0f;

    for (int band = 0; band < bands; ++band)
        sum += out[(size_t) band];

    return sum;
}

// With a delay of 1536, sample 1535 still gives 0 and sample 1536 gives input[0]. The comparison
// comes before the subtraction because n is unsigned and n - delay would wrap around at the start.
float delayedInput (const std::vector<float>& input, size_t n, int delay)
{
    return n >= (size_t) delay ? input[n - (size_t) delay] : 0.0f;
}

// One bin of a discrete Fourier transform, summed directly in double precision. Taking the
// absolute value drops the phase, so a symmetric kernel centred on its middle tap can be compared
// with an IIR response that starts at sample 0.
double magnitudeAtBin (const float* samples, int length, int bin)
{
    std::complex<double> sum;

    for (int n = 0; n < length; ++n)
        sum += (double) samples[n] * std::polar (1.0, -2.0 * pi * bin * n / length);

    return std::abs (sum);
}

// Responses given sample by sample: value (kernel, n, length).
class ResponseTable : public LinearPhaseCrossover::ResponseSource
{
public:
    explicit ResponseTable (std::function<float (size_t, int, int)> valueOf) : value (std::move (valueOf)) {}

    // Positions are absolute: targets[kernel] points at sample 0 of the response and only samples
    // from `from` up to, not including, `to` are written. A response can therefore be filled in
    // several ranges. The null check sits in the loop condition, so a kernel without a target is
    // skipped.
    void writeResponses (const LinearPhaseCrossover::Targets& targets, int from, int to, int length) noexcept override
    {
        for (size_t kernel = 0; kernel < targets.size(); ++kernel)
            for (int n = from; targets[kernel] != nullptr && n < to; ++n)
                targets[kernel][n] = value (kernel, n, length);
    }

private:
    std::function<float (size_t, int, int)> value;
};

// The kernel length the processing rate alone would give: the smallest power of two at
// least 1024 and at least rate / 44100 * 1024, truncated.
int kernelLengthFromProcessingRate (float processingRate)
{
    // 48000 Hz gives 1114.6, truncated to 1114, and one doubling leads to 2048. Truncation also
    // lets rates just above 44100 Hz keep the short kernel: 44110 Hz gives 1024.2, so 1024 is
    // enough.
    const int raw = (int) (processingRate / 44100.0f * 1024.0f);
    int length = 1024;

    while (length < raw)
        length *= 2;

    return length;
}
} // namespace

// The sum has to hold at each sample, also while kernels are being exchanged, so it must not
// depend on which kernels are in use.
TEST (LinearPhaseCrossover, BandsSumToTheInputDelayedByOneAndAHalfKernelLengths)
{
    const auto input = whiteNoise (9000, 7);
    // At 44100 Hz the kernel has 1024 taps, which makes the delay 1536 samples.
    constexpr int delay = 1024 + 512;

    for (int bands : { 2, 3, 4 })
    {
        for (bool steep : { true, false })
        {
            MultibandCrossover crossover;
            crossover.prepare (44100.0f, 1);
            BandSamples out {};
            float loudestLowBand = 0.0f;

            for (size_t n = 0; n < input.size(); ++n)
            {
                // New cutoffs every block rebuild the kernels while the signal runs.
                if (n % 500 == 0)
                {
                    // The cutoffs climb by 37 Hz per 500 samples. The last move, at sample 8500,
                    // adds 17 * 37 = 629 Hz.
                    const float shift = (float) (n / 500) * 37.0f;
                    crossover.setParameters (300.0f + shift, 2000.0f + shift, 7000.0f + shift, bands, steep, true);
                }

                crossover.processSample (input[n], 0, out);
                loudestLowBand = std::max (loudestLowBand, std::abs (out[0]));
                ASSERT_NEAR (sumOfBands (out, bands), delayedInput (input, n, delay), 1.0e-5f)
                    << bands << " bands, steep " << steep << ", sample " << n;
            }

            // A correct sum alone would also come from a path that sends the whole input to one
            // other band. This makes sure the low band really carries signal.
            EXPECT_GT (loudestLowBand, 0.05f);
        }
    }
}

// Uses channel 1 of two, and goes from one band to two in the middle of the signal to see whether
// the path kept its history meanwhile.
TEST (LinearPhaseCrossover, OneBandIsTheUndelayedInputWhileTheDelayLinesKeepRunning)
{
    const auto input = whiteNoise (6000, 7);
    // One and a half kernels of 1024 taps at 44100 Hz.
    constexpr int delay = 1536;
    MultibandCrossover crossover;
    crossover.prepare (44100.0f, 2);
    crossover.setParameters (300.0f, 2000.0f, 7000.0f, 1, true, true);
    BandSamples out {};

    for (size_t n = 0; n < 3000; ++n)
    {
        crossover.processSample (input[n], 1, out);
        ASSERT_EQ (out[0], input[n]);
    }

    // The two bands must not start from silence. The first sum after the switch, at sample 3000,
    // is already input[1464], which went in while one band was playing.
    crossover.setParameters (300.0f, 2000.0f, 7000.0f, 2, true, true);

    for (size_t n = 3000; n < input.size(); ++n)
    {
        crossover.processSample (input[n], 1, out);
        ASSERT_NEAR (out[0] + out[1], input[n - delay], 1.0e-5f) << "sample " << n;
    }
}

// Symmetry about the centre tap is what gives a kernel linear phase, so the taps are checked
// directly and not through the audio.
TEST (LinearPhaseCrossover, KernelsAreSymmetricAndPeakAtTheirCentre)
{
    for (bool steep : { true, false })
    {
        MultibandCrossover crossover;
        crossover.prepare (48000.0f, 1);
        crossover.setParameters (250.0f, 1800.0f, 6000.0f, 4, steep, true);
        const auto& path = crossover.getLinearPhasePath();
        const int length = path.getKernelLength();
        // 48000 Hz needs 1114 taps or more, and the next power of two is 2048.
        ASSERT_EQ (length, 2048);

        for (auto kernel : { Kernel::lowPass, Kernel::bandPass, Kernel::highPass })
        {
            const float* taps = path.getKernelTaps (kernel);
            const float centre = taps[length / 2];
            ASSERT_GT (centre, 0.01f);

            // Offsets 1 to 1023 around tap 1024 cover taps 1 to 2047. Tap 0 has no partner in a
            // kernel of even length and is left out. The tolerance scales with the centre tap.
            for (int j = 1; j < length / 2; ++j)
                ASSERT_NEAR (taps[length / 2 + j], taps[length / 2 - j], 1.0e-6f * centre) << "offset " << j;

            for (int i = 0; i < length; ++i)
                ASSERT_LE (std::abs (taps[i]), centre);
        }
    }
}

// Runs the same settings through both modes and compares the low band of the IIR split with the
// low-pass taps.
TEST (LinearPhaseCrossover, KernelMagnitudeIsThatOfTheIirResponse)
{
    constexpr float rate = 48000.0f;
    constexpr int length = 2048;

    for (bool steep : { true, false })
    {
        MultibandCrossover iir, fir;
        iir.prepare (rate, 1);
        fir.prepare (rate, 1);
        // Only the last argument differs between the two calls: false selects the IIR split, true
        // the linear-phase path.
        iir.setParameters (700.0f, 3000.0f, 9000.0f, 2, steep, false);
        fir.setParameters (700.0f, 3000.0f, 9000.0f, 2, steep, true);

        std::vector<float> lowBand (length);
        BandSamples out {};

        // Feeding a unit impulse records the impulse response. It is taken over as many samples as
        // the kernel has taps, so both transforms use the same bin frequencies.
        for (int n = 0; n < length; ++n)
        {
            iir.processSample (n == 0 ? 1.0f : 0.0f, 0, out);
            lowBand[(size_t) n] = out[0];
        }

        const float* taps = fir.getLinearPhasePath().getKernelTaps (Kernel::lowPass);

        // Bins 0, 13, 26 and so on up to 1014 make 79 bins below Nyquist, since a direct sum over
        // 2048 samples for all 1024 would cost far more.
        for (int bin = 0; bin < length / 2; bin += 13)
            EXPECT_NEAR (magnitudeAtBin (taps, length, bin), magnitudeAtBin (lowBand.data(), length, bin), 1.0e-4)
                << "steep " << steep << ", bin " << bin;
    }
}

// Each kernel's own sections, fed an impulse from silence: the band-pass kernel is the mid
// high-pass, followed by the high low-pass only with four bands.
TEST (LinearPhaseCrossover, EveryKernelHasTheMagnitudeOfItsSections)
{
    using Split = MultibandCrossover::Split;
    // Has to equal the kernel length at 48000 Hz, because the taps are read up to this length and
    // the plain response is indexed up to it.
    constexpr int length = 2048;

    // One filter of a cascade: the split whose coefficients it takes, and whether the low-pass or
    // the high-pass set is used.
    struct Section { Split split; bool lowPass; };
    const struct { Kernel kernel; int bands; std::vector<Section> sections; } cases[] = {
        { Kernel::lowPass, 4, { { Split::low, true } } },
        { Kernel::bandPass, 3, { { Split::mid, false } } },
        { Kernel::bandPass, 4, { { Split::mid, false }, { Split::high, true } } },
        { Kernel::highPass, 4, { { Split::high, false } } },
    };

    for (bool steep : { true, false })
    {
        for (const auto& c : cases)
        {
            MultibandCrossover crossover;
            crossover.prepare (48000.0f, 1);
            crossover.setParameters (700.0f, 3000.0f, 9000.0f, c.bands, steep, true);

            // The vector starts out as zeros, so setting the first sample turns it into a unit
            // impulse, which the sections then filter in place.
            std::vector<float> response (length);
            response[0] = 1.0f;

            for (const auto& section : c.sections)
            {
                const auto& set = section.lowPass ? crossover.lowPassCoefficients (section.split)
                                                  : crossover.highPassCoefficients (section.split);

                // A steep slope runs the same coefficients twice in a row, a soft slope once.
                for (int stage = 0; stage < (steep ? 2 : 1); ++stage)
                {
                    // A new state for each stage lets it start from silence. Reusing the state of
                    // the stage before would carry its tail into this one.
                    BiquadState state;

                    for (auto& sample : response)
                        sample = processBiquad (sample, set, state);
                }
            }

            const float* taps = crossover.getLinearPhasePath().getKernelTaps (c.kernel);

            for (int bin = 0; bin < length / 2; bin += 13)
                ASSERT_NEAR (magnitudeAtBin (taps, length, bin), magnitudeAtBin (response.data(), length, bin), 1.0e-4)
                    << "kernel " << (int) c.kernel << ", " << c.bands << " bands, steep " << steep << ", bin " << bin;

            // The crossover's side-by-side responses are the plain cascade's to the bit: the
            // same design from the plain response gives the same taps.
            LinearPhaseCrossover plain;
            // Prepared at the same rate so that its kernel length is 2048 as well. A longer kernel
            // would read past the end of `response`.
            plain.prepare (48000.0f, 1);
            std::array<bool, LinearPhaseCrossover::kernelCount> which {};
            which[(size_t) c.kernel] = true;
            // Ignores the kernel index, which is fine because a single kernel is requested. The
            // response is captured by reference and has to outlive the request.
            ResponseTable plainResponse ([&response] (size_t, int n, int) { return response[(size_t) n]; });
            // The taps are read straight after this call, so the comparison relies on a first
            // request being designed completely before it returns.
            plain.requestKernels (which, plainResponse);

            for (int i = 0; i < length; ++i)
                ASSERT_EQ (taps[i], plain.getKernelTaps (c.kernel)[i])
                    << "kernel " << (int) c.kernel << ", " << c.bands << " bands, steep " << steep << ", tap " << i;
        }
    }
}

TEST (LinearPhaseCrossover, FirBandsAreSilentAfterAFactorChangeUntilTheNextSetParameters)
{
    const auto before = whiteNoise (4000, 1);
    const auto after = whiteNoise (4000, 2);
    MultibandCrossover crossover;
    crossover.prepare (44100.0f, 1);
    crossover.setParameters (300.0f, 2000.0f, 7000.0f, 4, true, true);
    BandSamples out {};

    for (size_t n = 0; n < before.size(); ++n)
    {
        // Leaves a design of new kernels under way, which the factor change must drop.
        if (n == 3800)
            crossover.setParameters (450.0f, 2500.0f, 6000.0f, 4, true, true);

        crossover.processSample (before[n], 0, out);
    }

    // Only 200 samples have passed since the move at sample 3800. That is less than the half
    // kernel length, 512 samples, over which a design is spread, so it is still running.
    ASSERT_TRUE (crossover.getLinearPhasePath().isDesigning());
    crossover.selectOversamplingFactor (2);
    const int delay = crossover.getLinearPhasePath().getDelay();
    // Factor 2 doubles the kernel from 1024 to 2048 taps, and one and a half times that is 3072.
    ASSERT_EQ (delay, 3072);

    for (size_t n = 0; n < after.size(); ++n)
    {
        crossover.processSample (after[n], 0, out);
        ASSERT_EQ (out[0], 0.0f);
        ASSERT_EQ (out[2], 0.0f);
        ASSERT_EQ (out[3], 0.0f);
        // With the kernels silent, band 1 receives the whole delayed input. The comparison is
        // exact, so any remainder of `before`, which comes from another noise seed, would show up
        // here.
        ASSERT_EQ (out[1], delayedInput (after, n, delay)) << "sample " << n;
    }
}

TEST (LinearPhaseCrossover, KernelLengthAndLatencyAtTheCommonRates)
{
    // Latencies are in host samples: 48000 Hz has a kernel of 2048 taps without oversampling,
    // hence 2048 + 1024 = 3072.
    const struct { float rate; int latency; } cases[] = {
        { 32000.0f, 1536 }, { 44100.0f, 1536 }, { 48000.0f, 3072 }, { 64000.0f, 3072 }, { 88200.0f, 3072 },
        { 96000.0f, 6144 }, { 176400.0f, 6144 }, { 192000.0f, 12288 }, { 352800.0f, 12288 }, { 384000.0f, 24576 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (LinearPhaseCrossover::latencyFor (c.rate), c.latency) << c.rate;

        for (int factor : factors)
        {
            const int length = LinearPhaseCrossover::kernelLengthFor (c.rate, factor);
            EXPECT_EQ (length, kernelLengthFromProcessingRate (c.rate * (float) factor)) << c.rate << " Hz x" << factor;
            // The delay is counted at the processing rate, so dividing by the factor brings it
            // back to host samples. 48000 Hz at factor 4 has 8192 taps, and (8192 + 4096) / 4 =
            // 3072, the same as without oversampling.
            EXPECT_EQ ((length + length / 2) / factor, c.latency) << c.rate << " Hz x" << factor;
        }
    }
}

// Where the host rate's and the processing rate's kernel lengths would disagree (below
// 32 kHz, just above 44.1 kHz times a power of two) the kernel follows the host rate.
TEST (LinearPhaseCrossover, MeasuredDelayIsTheReportedLatencyAtEveryFactor)
{
    // 44110 Hz at factor 8 is such a case: the processing rate of 352880 Hz asks for 8193 taps and
    // so for 16384, while the host rate gives 1024 * 8 = 8192.
    for (float rate : { 22050.0f, 44100.0f, 44110.0f, 48000.0f, 88210.0f, 192000.0f, 384000.0f })
    {
        MultibandCrossover crossover;
        crossover.prepare (rate, 1);

        for (int factor : factors)
        {
            crossover.selectOversamplingFactor (factor);
            const float processingRate = crossover.getProcessingRate();
            // Must follow the factor change, which silences the kernels. Cutoffs given as shares
            // of the processing rate keep the same place in the spectrum at each factor.
            crossover.setParameters (0.02f * processingRate, 0.1f * processingRate, 0.2f * processingRate, 2, true, true);

            // The reported latency counts host samples, while the loop below counts samples at the
            // processing rate.
            const int expectedDelay = crossover.reportedLatency() * factor;
            // Long enough for the whole response: with 2048 taps it is centred on sample 3072 and
            // ends near 4096, and the run goes on to 5120.
            const int length = expectedDelay + crossover.getLinearPhasePath().getKernelLength();
            BandSamples out {};
            int lowBandPeak = 0, sumPeak = 0;
            float lowBandLargest = 0.0f, sumLargest = 0.0f;

            for (int n = 0; n < length; ++n)
            {
                crossover.processSample (n == 0 ? 1.0f : 0.0f, 0, out);

                // The strict comparison keeps the first of several equal peaks.
                if (std::abs (out[0]) > lowBandLargest)
                    std::tie (lowBandLargest, lowBandPeak) = std::pair { std::abs (out[0]), n };

                if (std::abs (out[0] + out[1]) > sumLargest)
                    std::tie (sumLargest, sumPeak) = std::pair { std::abs (out[0] + out[1]), n };
            }

            EXPECT_EQ (lowBandPeak, expectedDelay) << rate << " Hz x" << factor;
            EXPECT_EQ (sumPeak, expectedDelay) << rate << " Hz x" << factor;
            // The bands must add up to the impulse itself, so the peak has the height of the
            // input.
            EXPECT_NEAR (sumLargest, 1.0f, 1.0e-5f) << rate << " Hz x" << factor;
        }
    }
}

// The convolvers need power-of-two kernels; with them the path's delay of one and a half
// kernel lengths is a whole number of host samples at every factor.
TEST (LinearPhaseCrossover, KernelLengthsArePowersOfTwoAtEveryRateAndFactor)
{
    // Goes through each whole host rate in the range, since the length jumps at rates that are
    // easy to miss in a short list. A power of two of at least 1024 * factor, divided by the
    // factor, is still a multiple of 1024, so one and a half times it is a whole number.
    for (int rate = 22050; rate <= 384000; ++rate)
    {
        for (int factor : factors)
        {
            const int length = LinearPhaseCrossover::kernelLengthFor ((float) rate, factor);
            ASSERT_TRUE (juce::isPowerOfTwo (length) && length >= 1024 * factor) << rate << " Hz x" << factor;
        }
    }
}

// The partitioned convolution on FFTW against the plain overlap-add on the framework's
// FFT: the same bands within float rounding, in both channels, once the kernels are in.
TEST (LinearPhaseCrossover, BandsMatchThePlainOverlapAddWithinRounding)
{
    const struct { float rate; int factor, bands; bool steep; } cases[] = {
        { 44100.0f, 1, 4, true }, { 48000.0f, 1, 3, false }, { 48000.0f, 2, 4, true },
        { 96000.0f, 1, 2, true }, { 44100.0f, 4, 4, false }, { 48000.0f, 8, 4, true },
    };
    constexpr int channels = 2;
    constexpr float tolerance = 1.0e-6f;

    for (const auto& c : cases)
    {
        MultibandCrossover crossover;
        crossover.prepare (c.rate, channels);
        crossover.selectOversamplingFactor (c.factor);
        const float processingRate = c.rate * (float) c.factor;
        crossover.setParameters (150.0f, 1800.0f, std::min (9000.0f, processingRate / 4.0f), c.bands, c.steep, true);
        // Built after setParameters, when the crossover already holds the settings under test.
        OverlapAddReference reference (crossover, c.bands, c.steep, channels);

        const int length = crossover.getLinearPhasePath().getKernelLength();
        float largestDifference = 0.0f, loudestBand = 0.0f;

        // The channels run one after the other over their full length, so this also fails if they
        // share history.
        for (int channel = 0; channel < channels; ++channel)
        {
            // The extra 77 samples end the run away from a multiple of the kernel length. The
            // seeds differ, so swapped channels would not match.
            const auto input = whiteNoise (4 * length + 77, (unsigned) (channel + 1));
            BandSamples out {}, expected {};

            for (float x : input)
            {
                crossover.processSample (0.5f * x, channel, out);
                reference.process (0.5f * x, channel, expected);

                for (int band = 0; band < c.bands; ++band)
                {
                    largestDifference = std::max (largestDifference, std::abs (out[(size_t) band] - expected[(size_t) band]));
                    loudestBand = std::max (loudestBand, std::abs (expected[(size_t) band]));
                }
            }
        }

        EXPECT_LT (largestDifference, tolerance) << c.rate << " Hz x" << c.factor << ", " << c.bands << " bands";
        // Two silent paths would agree as well, so the reference has to show a clearly audible
        // band.
        EXPECT_GT (loudestBand, 0.1f) << c.rate << " Hz x" << c.factor;
    }
}

// Cleared, the path answers like a fresh one with the same kernels: nothing of the
// earlier signal remains, and the kernels still shape what comes next.
TEST (LinearPhaseCrossover, ClearedHistoryKeepsTheKernels)
{
    ResponseTable responses ([] (size_t kernel, int n, int length)
    {
        // Three unlike responses, so that exchanged kernels would change the output: eight taps of
        // 0.125 that add up to 1, a comb on every third position, and a single tap of -1.
        const float taps[] = { n < 8 ? 0.125f : 0.0f, (length + n) % 3 == 0 ? 0.5f : 0.0f, n == 0 ? -1.0f : 0.0f };
        return taps[kernel];
    });

    auto kernelsOf = [&responses] (LinearPhaseCrossover& path)
    {
        // Comes before the request because the rate sets the kernel length.
        path.prepare (44100.0f, 1);
        path.requestKernels ({ true, true, true }, responses);
    };

    LinearPhaseCrossover used, fresh;
    kernelsOf (used);
    kernelsOf (fresh);

    std::array<float, 4> out {};
    for (float x : whiteNoise (5000, 3))
        used.process (x, 0, out.data(), 4);
    // Everything the 5000 noise samples left behind has to go, while the kernels requested earlier
    // stay in place.
    used.clearHistory();

    int differing = 0;
    std::array<float, 4> expected {};
    // Two delays are 3072 samples at 44100 Hz, past the end of the impulse's response, so its tail
    // is compared too.
    for (int n = 0; n < 2 * used.getDelay(); ++n)
    {
        const float x = n == 0 ? 1.0f : 0.0f;
        used.process (x, 0, out.data(), 4);
        fresh.process (x, 0, expected.data(), 4);
        // Adds 1 for each frame in which any of the four outputs differs.
        differing += out != expected;
    }
    EXPECT_EQ (differing, 0);
}

namespace
{
// The slope is not a setting here, since runInBlocks uses the steep one throughout. The defaults
// are the starting point of the change lists.
struct Settings
{
    float low = 300.0f, mid = 2000.0f, high = 7000.0f;
    int bands = 4;
    bool linearPhase = true;
};

// Settings that take effect at the first block that starts at or after sample `at`.
struct Change
{
    // Lists of changes must be in ascending order of this position, because runInBlocks walks
    // through them once.
    int at;
    Settings settings;
};

struct BlockRun
{
    // One entry per input sample. Entries above the band count hold whatever was in the rows,
    // which is why comparisons stop at the bands in use.
    std::vector<BandSamples> left, right;
    // The end of the last block after which a kernel design was still running.
    int designingUntil = -1;
};

// Two channels fed block by block as the band path feeds them (setParameters, then the
// block's left channel, then its right), from the first sample of the inputs.
BlockRun runInBlocks (MultibandCrossover& crossover, const std::vector<Change>& changes, int blockSize,
                      const std::vector<float>& left, const std::vector<float>& right)
{
    const int length = (int) left.size();
    BlockRun run { std::vector<BandSamples> ((size_t) length), std::vector<BandSamples> ((size_t) length) };
    size_t next = 0;
    Settings current;
    // The block's bands in rows, as the crossover writes them.
    using Rows = std::array<std::vector<float>, MultibandCrossover::maximumBands>;
    Rows leftRows, rightRows;
    for (auto* rows : { &leftRows, &rightRows })
        for (auto& row : *rows)
            row.resize ((size_t) blockSize);
    auto pointers = [] (Rows& rows) { return MultibandCrossover::BandRows { rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data() }; };

    for (int start = 0; start < length; start += blockSize)
    {
        // Takes all changes that are due and keeps the last. With blocks of 4096, changes at 8448
        // and 8704 both fall to the block at 12288, and only the later one reaches the crossover.
        while (next < changes.size() && changes[next].at <= start)
            current = changes[next++].settings;

        crossover.setParameters (current.low, current.mid, current.high, current.bands, true, current.linearPhase);
        // The last block is shorter when the input is not a multiple of the block size.
        const int count = std::min (blockSize, length - start);
        crossover.processStereo (left.data() + start, right.data() + start, count, pointers (leftRows), pointers (rightRows));

        for (size_t i = 0; i < (size_t) count; ++i)
            for (size_t band = 0; band < MultibandCrossover::maximumBands; ++band)
            {
                run.left[(size_t) start + i][band] = leftRows[band][i];
                run.right[(size_t) start + i][band] = rightRows[band][i];
            }

        // Overwritten after each block that ends with a design running, so the latest such
        // position remains, or -1 if there was none.
        if (crossover.getLinearPhasePath().isDesigning())
            run.designingUntil = start + count;
    }

    return run;
}

// The first sample from `from` on where a band in use differs between the runs, or -1.
int firstDifference (const BlockRun& a, size_t aFrom, const BlockRun& b, size_t bFrom, int bands)
{
    // Stops at the end of the shorter recording. The two start offsets let runs be compared that
    // reached the same input at different times, and the result counts in samples of `a`.
    for (size_t i = 0; aFrom + i < a.left.size() && bFrom + i < b.left.size(); ++i)
        for (int band = 0; band < bands; ++band)
            if (a.left[aFrom + i][(size_t) band] != b.left[bFrom + i][(size_t) band]
                || a.right[aFrom + i][(size_t) band] != b.right[bFrom + i][(size_t) band])
                return (int) (aFrom + i);

    return -1;
}

constexpr float rate = 48000.0f;
// Follows from the rate above without oversampling. The two must change together, as the time
// limits below are multiples of it.
constexpr int kernelLength = 2048;
// Single samples, blocks much shorter than a design, and blocks longer than a whole design.
constexpr int blockSizes[] = { 1, 64, 4096 };

MultibandCrossover preparedCrossover()
{
    MultibandCrossover crossover;
    crossover.prepare (rate, 2);
    return crossover;
}
} // namespace

// A moved cutoff (or band count) is designed in steps over half a kernel length, and once its
// kernels are in, the bands are to the bit those of a crossover that had the new settings all along.
TEST (LinearPhaseCrossover, AChangeEndsOnTheBandsOfACrossoverBuiltWithIt)
{
    // A multiple of each block size, so the change takes effect at exactly this sample in all
    // runs.
    constexpr int change = 8192;
    const Settings before;
    const struct { const char* name; Settings after; } cases[] = {
        { "low cutoff", { 450.0f, 2000.0f, 7000.0f, 4, true } },
        { "mid cutoff", { 300.0f, 2600.0f, 7000.0f, 4, true } },
        { "high cutoff", { 300.0f, 2000.0f, 5000.0f, 4, true } },
        { "band count", { 300.0f, 2000.0f, 7000.0f, 3, true } },
    };
    const auto left = whiteNoise (change + 3 * kernelLength, 21), right = whiteNoise (change + 3 * kernelLength, 22);

    for (const auto& c : cases)
    {
        for (int blockSize : blockSizes)
        {
            auto moved = preparedCrossover(), builtWithIt = preparedCrossover();
            const auto run = runInBlocks (moved, { { 0, before }, { change, c.after } }, blockSize, left, right);
            const auto expected = runInBlocks (builtWithIt, { { 0, c.after } }, blockSize, left, right);

            // The limit is 8192 + 1024 = 9216. A block of 4096 ends at 12288, so there the design
            // has to finish within the block that started it.
            EXPECT_LT (run.designingUntil, change + kernelLength / 2) << c.name << ", blocks of " << blockSize;
            // The runs have different settings before the change and must differ there. Otherwise
            // the equality checked below would prove nothing.
            EXPECT_GE (firstDifference (run, 0, expected, 0, c.after.bands), 0) << c.name << ": the change must matter";
            EXPECT_LT (firstDifference (run, 0, expected, 0, c.after.bands), change + kernelLength)
                << c.name << ", blocks of " << blockSize;
            // From sample 10240 on the bands must be identical, with no tolerance.
            EXPECT_EQ (firstDifference (run, change + kernelLength, expected, change + kernelLength, c.after.bands), -1)
                << c.name << ", blocks of " << blockSize;
        }
    }
}

// Moves during a design wait for it; the next design takes the newest settings, and no
// setting in between comes back afterwards.
TEST (LinearPhaseCrossover, MovesDuringADesignEndOnTheNewestSettings)
{
    // The later moves come at most 512 samples after this one, inside the 1024 samples a design
    // takes, if the blocks are short.
    constexpr int change = 8192;
    // The empty braces at sample 0 stand for the default Settings.
    const struct { const char* name; std::vector<Change> changes; Settings final; } cases[] = {
        { "one cutoff, three times",
          { { 0, {} }, { change, { 400.0f, 2000.0f, 7000.0f, 4, true } }, { change + 256, { 460.0f, 2000.0f, 7000.0f, 4, true } },
            { change + 512, { 520.0f, 2000.0f, 7000.0f, 4, true } } },
          { 520.0f, 2000.0f, 7000.0f, 4, true } },
        { "one cutoff after another",
          { { 0, {} }, { change, { 400.0f, 2000.0f, 7000.0f, 4, true } }, { change + 128, { 400.0f, 2500.0f, 7000.0f, 4, true } },
            { change + 384, { 400.0f, 2500.0f, 6000.0f, 4, true } } },
          { 400.0f, 2500.0f, 6000.0f, 4, true } },
        { "cutoffs, then the band count",
          { { 0, {} }, { change, { 400.0f, 2000.0f, 7000.0f, 4, true } }, { change + 128, { 400.0f, 2500.0f, 7000.0f, 4, true } },
            { change + 384, { 520.0f, 3100.0f, 6000.0f, 2, true } } },
          { 520.0f, 3100.0f, 6000.0f, 2, true } },
    };
    // Six kernel lengths leave enough to compare: with blocks of 4096 the last move arrives at
    // 12288, the comparison starts at 16384 and the input ends at 20480.
    const auto left = whiteNoise (change + 6 * kernelLength, 23), right = whiteNoise (change + 6 * kernelLength, 24);

    for (const auto& c : cases)
    {
        for (int blockSize : blockSizes)
        {
            auto moved = preparedCrossover(), builtWithIt = preparedCrossover();
            const auto run = runInBlocks (moved, c.changes, blockSize, left, right);
            const auto expected = runInBlocks (builtWithIt, { { 0, c.final } }, blockSize, left, right);
            // The block the last move comes with.
            const int last = (c.changes.back().at + blockSize - 1) / blockSize * blockSize;

            // A whole kernel length is allowed here because two designs may follow each other, the
            // one already running and the one with the newest settings, at up to half a length
            // each. A move at 8704 counts from 12288 with blocks of 4096.
            EXPECT_LT (run.designingUntil, last + kernelLength) << c.name << ", blocks of " << blockSize;
            EXPECT_EQ (firstDifference (run, (size_t) last + 2 * kernelLength, expected, (size_t) last + 2 * kernelLength, c.final.bands), -1)
                << c.name << ", blocks of " << blockSize;
        }
    }
}

// Back from the IIR split, the path starts from silence with kernels of the settings it comes
// back with, also when it left in the middle of a design: exactly what a fresh one gives.
TEST (LinearPhaseCrossover, BackFromIirItPlaysOnlyKernelsOfTheNewSettings)
{
    constexpr int back = 16384;
    const Settings returning { 800.0f, 4000.0f, 11000.0f, 4, true };
    const Settings iir { 150.0f, 900.0f, 3000.0f, 4, false };
    // The switch to IIR comes 64 samples after a cutoff move, which with short blocks is in the
    // middle of the design.
    const std::vector<Change> changes { { 0, {} }, { 8192, { 400.0f, 2500.0f, 6000.0f, 4, true } }, { 8192 + 64, iir }, { back, returning } };
    const auto left = whiteNoise (back + 3 * kernelLength, 25), right = whiteNoise (back + 3 * kernelLength, 26);
    // The input from the return on, so the fresh crossover gets at its sample 0 what the switched
    // one gets at sample 16384.
    const std::vector<float> leftAfter (left.begin() + back, left.end()), rightAfter (right.begin() + back, right.end());

    for (int blockSize : blockSizes)
    {
        auto switched = preparedCrossover(), fresh = preparedCrossover();
        const auto run = runInBlocks (switched, changes, blockSize, left, right);
        const auto expected = runInBlocks (fresh, { { 0, returning } }, blockSize, leftAfter, rightAfter);

        // The recordings are aligned by their offsets, 16384 against 0. Old history or a kernel of
        // the abandoned design would make them differ.
        EXPECT_EQ (firstDifference (run, back, expected, 0, returning.bands), -1) << "blocks of " << blockSize;
    }
}
