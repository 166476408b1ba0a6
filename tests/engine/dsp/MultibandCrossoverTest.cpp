/*
 * Checks the IIR split of the crossover, and what both modes share: how often filters are
 * redesigned, silence after preparation, the stereo block path and memory use. Frequency tests
 * record the impulse response of each band from a new crossover, add the bands up and evaluate the
 * sum at chosen frequencies, against an ideal all-pass or stated decibel limits. The stereo tests
 * run processStereo beside processSample on a second crossover and compare the bits. Filters exist
 * only after setParameters, so each test calls it after prepare, and again after a change of
 * factor, before it expects sound.
 */
#include "engine/dsp/MultibandCrossover.h"

#include "AllocationCounter.h"
#include "tests/engine/dsp/CrossoverTestSignals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <tuple>
#include <vector>

namespace
{
using Split = MultibandCrossover::Split;
using BandSamples = MultibandCrossover::BandSamples;

constexpr double pi = 3.14159265358979323846;

// The defaults describe a steep split into four bands. The tests override them by position, so the
// order of the members matters.
struct CrossoverSettings
{
    float rate = 48000.0f;
    float low = 200.0f, mid = 2000.0f, high = 8000.0f;
    int bands = 4;
    bool steep = true;
};

// Per band, the response of a freshly prepared IIR crossover to a unit impulse.
std::vector<std::vector<double>> bandImpulseResponses (const CrossoverSettings& settings, int length)
{
    // A new crossover for each call, so no earlier signal is left in the filter states.
    MultibandCrossover crossover;
    crossover.prepare (settings.rate, 1);
    crossover.setParameters (settings.low, settings.mid, settings.high, settings.bands, settings.steep, false);

    std::vector<std::vector<double>> responses ((size_t) settings.bands, std::vector<double> ((size_t) length));
    BandSamples out {};

    for (int n = 0; n < length; ++n)
    {
        crossover.processSample (n == 0 ? 1.0f : 0.0f, 0, out);

        // Only the bands in use are stored, so the result has as many rows as there are bands.
        for (int band = 0; band < settings.bands; ++band)
            responses[(size_t) band][(size_t) n] = out[(size_t) band];
    }

    return responses;
}

// Needs at least one band, whose length sets that of the sum.
std::vector<double> bandSum (const std::vector<std::vector<double>>& responses)
{
    std::vector<double> sum (responses.front().size());

    for (const auto& response : responses)
        for (size_t n = 0; n < sum.size(); ++n)
            sum[n] += response[n];

    return sum;
}

// Evaluates the transform at any frequency and not only at the bins of an FFT. The recorded
// response has to be long enough to have died away, since the sum treats all that follows as zero.
std::complex<double> responseAt (const std::vector<double>& impulseResponse, double frequency, double rate)
{
    std::complex<double> sum;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += impulseResponse[n] * std::polar (1.0, -2.0 * pi * frequency / rate * (double) n);

    return sum;
}

// For amplitudes: a gain of 0.5 gives -6.02 dB. A gain of 0 gives minus infinity.
double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

// The first-order all-pass (a + z^-1) / (1 + a z^-1) at the cutoff, in double precision.
struct ReferenceAllPass
{
    ReferenceAllPass (double cutoff, double rate)
    {
        // At a quarter of the rate the tangent is 1 and a becomes 0, which leaves a pure delay of
        // one sample. Lower cutoffs give a negative a.
        const double t = std::tan (pi * cutoff / rate);
        a = (t - 1.0) / (t + 1.0);
    }

    double process (double x)
    {
        // The difference equation of the transfer function above, with x1 and y1 as the previous
        // input and output. Both are replaced only after y has been computed from them.
        const double y = a * x + x1 - a * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    double a, x1 = 0.0, y1 = 0.0;
};
} // namespace

// The sevens mark entries that must not be written. With one band the sample has to come back
// exactly, not within a tolerance.
TEST (MultibandCrossover, OneBandPassesTheInputUnchangedAndLeavesTheOtherBands)
{
    const auto input = whiteNoise (4096, 1);

    for (bool steep : { true, false })
    {
        MultibandCrossover crossover;
        crossover.prepare (48000.0f, 2);
        crossover.setParameters (300.0f, 3000.0f, 9000.0f, 1, steep, false);
        BandSamples out { 0.0f, 7.0f, 7.0f, 7.0f };

        for (float x : input)
        {
            crossover.processSample (x, 1, out);
            ASSERT_EQ (out[0], x);
        }

        EXPECT_EQ (out[1], 7.0f);
        EXPECT_EQ (out[3], 7.0f);
    }
}

TEST (MultibandCrossover, SoftBandsSumToTheFirstOrderAllPassesOfTheSplitsInUse)
{
    const CrossoverSettings base { 48000.0f, 150.0f, 1500.0f, 9000.0f, 2, false };

    for (int bands : { 2, 3, 4 })
    {
        auto settings = base;
        settings.bands = bands;
        const auto sum = bandSum (bandImpulseResponses (settings, 8192));

        // Upper splits first, as the tree applies them to the top band.
        std::vector<ReferenceAllPass> allPasses;
        // Three bands use the mid and low splits, two bands only the low one, so the number of
        // all-passes is the band count minus one.
        if (bands == 4) allPasses.emplace_back (settings.high, settings.rate);
        if (bands >= 3) allPasses.emplace_back (settings.mid, settings.rate);
        allPasses.emplace_back (settings.low, settings.rate);

        for (size_t n = 0; n < sum.size(); ++n)
        {
            // A unit impulse, passed through the all-passes one after another, gives the sample
            // the sum should have at this position.
            double expected = n == 0 ? 1.0 : 0.0;

            for (auto& allPass : allPasses)
                expected = allPass.process (expected);

            ASSERT_NEAR (sum[n], expected, 2.0e-5) << bands << " bands, sample " << n;
        }

        // An all-pass has a gain of 1 at all frequencies, so the sum must be flat even though its
        // phase is not.
        for (double frequency : { 20.0, 150.0, 1000.0, 9000.0, 20000.0 })
            EXPECT_NEAR (std::abs (responseAt (sum, frequency, settings.rate)), 1.0, 1.0e-3) << frequency << " Hz";
    }
}

TEST (MultibandCrossover, SteepTwoBandsAreSixDecibelsDownAndInPhaseAtTheCutoff)
{
    const struct { float rate, cutoff; } cases[] = { { 44100.0f, 200.0f }, { 48000.0f, 1000.0f }, { 96000.0f, 12000.0f } };

    for (auto [rate, cutoff] : cases)
    {
        // With two bands only the low cutoff splits the signal. The other two just need a value.
        const auto responses = bandImpulseResponses ({ rate, cutoff, cutoff * 2.0f, cutoff * 3.0f, 2, true }, 16384);
        const auto low = responseAt (responses[0], cutoff, rate);
        const auto high = responseAt (responses[1], cutoff, rate);

        // Half the amplitude is -6.02 dB. Two halves in phase add up to 1, which is why the phase
        // is checked as well as the level.
        EXPECT_NEAR (decibels (std::abs (low)), -6.02, 0.02) << rate << " Hz, cutoff " << cutoff;
        EXPECT_NEAR (decibels (std::abs (high)), -6.02, 0.02) << rate << " Hz, cutoff " << cutoff;
        // The argument of the quotient is the phase difference between the bands.
        EXPECT_NEAR (std::arg (low / high), 0.0, 1.0e-3) << rate << " Hz, cutoff " << cutoff;
    }
}

// Cutoffs spaced by 0.95, the highest at the given share of the rate.
TEST (MultibandCrossover, SteepBandSumDeviatesFromFlatOnlyAsMuchAsTheCutoffsShareOfTheRateAllows)
{
    // Each row gives the highest cutoff as a share of the rate and the deviation from 0 dB stated
    // for it. The check adds 5 percent, so a share of 0.10 may deviate by 0.021 dB.
    const struct { double share, largestDeviationDb; } cases[] = {
        { 0.05, 0.0013 }, { 0.10, 0.02 }, { 0.15, 0.1 }, { 0.20, 0.3 }, { 0.25, 0.6 }, { 0.30, 1.0 },
    };
    constexpr float rate = 48000.0f;
    constexpr int length = 4096;
    // Order 12 means 4096 points, which has to match `length`.
    const juce::dsp::FFT transform (12);

    for (const auto& c : cases)
    {
        const float high = (float) c.share * rate;
        // At a share of 0.10 the cutoffs are 4332, 4560 and 4800 Hz.
        const auto sum = bandSum (bandImpulseResponses ({ rate, high * 0.95f * 0.95f, high * 0.95f, high, 4, true }, length));

        // The transform works in place and needs a buffer of twice its size. The second half stays
        // zero on input.
        std::vector<float> spectrum (2 * length);
        std::copy (sum.begin(), sum.end(), spectrum.begin());
        transform.performFrequencyOnlyForwardTransform (spectrum.data(), true);

        double worst = 0.0;

        // The flag passed above limits the transform to the non-negative frequencies, so only bins
        // 0 to 2048 are read.
        for (int bin = 0; bin <= length / 2; ++bin)
            worst = std::max (worst, std::abs (decibels (spectrum[(size_t) bin])));

        // The stated figures are approximate.
        EXPECT_LT (worst, c.largestDeviationDb * 1.05) << "highest cutoff at " << c.share << " of the rate";
    }
}

TEST (MultibandCrossover, SteepBandSumDipsNearNyquistWithHighCutoffs)
{
    const auto sum = bandSum (bandImpulseResponses ({ 44100.0f, 5000.0f, 15000.0f, 20000.0f, 4, true }, 8192));
    // Starts at 0 dB, so only a sum below flat can move it.
    double deepest = 0.0;

    for (double frequency = 19000.0; frequency < 22000.0; frequency += 10.0)
        deepest = std::min (deepest, decibels (std::abs (responseAt (sum, frequency, 44100.0))));

    // Checked from both sides: a shallower dip fails as much as a deeper one, because the test
    // pins down the known shape.
    EXPECT_NEAR (deepest, -6.4, 0.1);
}

TEST (MultibandCrossover, RecomputesOnlyTheSplitsThatChanged)
{
    MultibandCrossover crossover;
    crossover.prepare (48000.0f, 2);

    // Reads the number of designs so far for the low, mid and high split, in that order.
    const auto counts = [&] {
        return std::array { crossover.designCount (Split::low), crossover.designCount (Split::mid), crossover.designCount (Split::high) };
    };

    crossover.setParameters (200.0f, 2000.0f, 8000.0f, 4, true, false);
    EXPECT_EQ (counts(), (std::array { 1, 1, 1 }));

    crossover.setParameters (200.0f, 2000.0f, 8000.0f, 4, true, false);
    EXPECT_EQ (counts(), (std::array { 1, 1, 1 }));

    // Taken as a copy, so the value from before the next setParameters stays available for the
    // comparison.
    const auto lowSet = crossover.lowPassCoefficients (Split::low);
    crossover.setParameters (200.0f, 2500.0f, 8000.0f, 4, true, false);
    EXPECT_EQ (counts(), (std::array { 1, 2, 1 }));
    EXPECT_EQ (crossover.lowPassCoefficients (Split::low).b0, lowSet.b0);

    // A change of band count, slope or mode redesigns everything.
    crossover.setParameters (200.0f, 2500.0f, 8000.0f, 3, true, false);
    crossover.setParameters (200.0f, 2500.0f, 8000.0f, 3, false, false);
    crossover.setParameters (200.0f, 2500.0f, 8000.0f, 3, false, true);
    // Three calls changed the band count, the slope and the mode in turn. Each redesigned all
    // splits, so 1, 2, 1 became 4, 5, 4.
    EXPECT_EQ (counts(), (std::array { 4, 5, 4 }));

    crossover.selectOversamplingFactor (2);
    crossover.setParameters (200.0f, 2500.0f, 8000.0f, 3, false, true);
    // The factor change and the call after it together add one design per split, although the
    // settings are the same as before.
    EXPECT_EQ (counts(), (std::array { 5, 6, 5 }));
}

TEST (MultibandCrossover, EverySectionOutputsZeroFromPreparationUntilTheNextSetParameters)
{
    MultibandCrossover crossover;
    crossover.prepare (48000.0f, 1);
    const auto input = whiteNoise (512, 1);
    BandSamples out {};

    // Checks all four entries, not only those of the bands in use.
    const auto expectSilence = [&] (const char* when) {
        for (float x : input)
        {
            crossover.processSample (x, 0, out);

            for (float band : out)
                ASSERT_EQ (band, 0.0f) << when;
        }
    };

    expectSilence ("after prepare");

    crossover.setParameters (200.0f, 2000.0f, 8000.0f, 4, true, false);
    for (float x : input)
        crossover.processSample (x, 0, out);
    // Proves that sound came through in between. Without it, the silence expected after the factor
    // change could simply be the silence from before.
    EXPECT_NE (out[0], 0.0f);

    crossover.selectOversamplingFactor (4);
    EXPECT_EQ (crossover.getProcessingRate(), 192000.0f);
    expectSilence ("after a change of factor");
}

TEST (MultibandCrossover, SectionsFlushDenormalOutputsToZero)
{
    // Only the first coefficient is set, so the section acts as a plain gain.
    const BiquadCoefficients scaleDown { 1.0e-20f, 0.0f, 0.0f, 0.0f, 0.0f };

    BiquadState state;
    // The product is 1e-40, below the smallest normal float of about 1.18e-38, so it becomes 0.
    // The stored output must be flushed too, or it would feed the denormal back, while the stored
    // input stays as it was.
    EXPECT_EQ (processBiquad (1.0e-20f, scaleDown, state), 0.0f);
    EXPECT_EQ (state.y1, 0.0f);
    EXPECT_EQ (state.x1, 1.0e-20f);

    // The smallest normal floats pass; anything closer to zero does not.
    const BiquadCoefficients unity { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    EXPECT_EQ (processBiquad (1.1754944e-38f, unity, state), 1.1754944e-38f);
    EXPECT_EQ (processBiquad (-1.1754944e-38f, unity, state), -1.1754944e-38f);
    EXPECT_EQ (processBiquad (-1.0e-39f, unity, state), 0.0f);
}

// A run of frames at one band count.
struct StereoRun
{
    int length, bands;
};

// The stereo path against the one-channel path, to the bit, under the flush-to-zero mode
// the block processing runs in, the band count set before each run as given; rows above
// the band count keep what they held.
void expectStereoRowsMatchTheOneChannelPath (bool steep, bool linearPhase, const std::vector<StereoRun>& runs)
{
    const juce::ScopedNoDenormals noDenormals;
    // Rows are filled with this value first, so a write above the band count shows.
    constexpr float untouched = 7.0f;
    int totalLength = 0;
    for (const auto& run : runs)
        totalLength += run.length;
    const auto left = whiteNoise (totalLength, 3), right = whiteNoise (totalLength, 4);

    MultibandCrossover stereo, plain;
    for (auto* crossover : { &stereo, &plain })
        crossover->prepare (48000.0f, 2);

    std::array<std::vector<float>, 4> leftRows, rightRows;
    for (auto* rows : { &leftRows, &rightRows })
        for (auto& row : *rows)
            row.assign (left.size(), untouched);

    // The rows cover all runs, so the pointers move on to the first frame of the current run.
    auto pointers = [] (std::array<std::vector<float>, 4>& rows, int start)
    {
        return MultibandCrossover::BandRows { rows[0].data() + start, rows[1].data() + start,
                                              rows[2].data() + start, rows[3].data() + start };
    };

    int start = 0;
    for (const auto& run : runs)
    {
        for (auto* crossover : { &stereo, &plain })
            crossover->setParameters (150.0f, 1200.0f, 7000.0f, run.bands, steep, linearPhase);

        // Takes the whole run at once, while the plain crossover below gets the same frames one at
        // a time, alternating between the channels.
        stereo.processStereo (left.data() + start, right.data() + start, run.length, pointers (leftRows, start),
                              pointers (rightRows, start));

        for (int i = start; i < start + run.length; ++i)
            for (const auto& [input, channel, rows] : { std::tuple { &left, 0, &leftRows }, std::tuple { &right, 1, &rightRows } })
            {
                BandSamples out {};
                plain.processSample ((*input)[(size_t) i], channel, out);

                for (size_t band = 0; band < 4; ++band)
                {
                    const float expected = band < (size_t) run.bands ? out[band] : untouched;
                    // Compares bytes because == would treat 0 and -0 as equal.
                    ASSERT_EQ (std::memcmp (&(*rows)[band][(size_t) i], &expected, sizeof (float)), 0)
                        << "linear phase " << linearPhase << ", steep " << steep << ", " << run.bands << " bands, channel "
                        << channel << ", band " << band << ", frame " << i;
                }
            }

        start += run.length;
    }
}

// Every band count, slope and mode, over runs of every length around the four-frame groups
// and the stages the sections are staggered by.
TEST (MultibandCrossover, StereoRowsMatchTheOneChannelPathBitForBit)
{
    // The states carry over from run to run, so odd lengths also make the next run begin off a
    // multiple of four. The list adds up to 600 frames.
    const int runLengths[] = { 1, 2, 3, 4, 5, 7, 8, 9, 64, 13, 200, 1, 6, 4, 3, 270 };

    for (bool linearPhase : { false, true })
        for (bool steep : { true, false })
            for (int bands = 1; bands <= 4; ++bands)
            {
                std::vector<StereoRun> runs;
                for (const int length : runLengths)
                    runs.push_back ({ length, bands });

                expectStereoRowsMatchTheOneChannelPath (steep, linearPhase, runs);
            }
}

// Sections that a band count leaves out keep their states for when it comes back.
TEST (MultibandCrossover, StereoRowsMatchTheOneChannelPathAcrossBandCountChanges)
{
    // Four bands return after three and after two. A state cleared or advanced in between by only
    // one of the two paths would show in the first frames of the next run.
    const std::vector<StereoRun> runs { { 64, 4 }, { 37, 3 }, { 64, 4 }, { 5, 2 }, { 64, 3 }, { 2, 4 }, { 64, 2 }, { 64, 4 } };

    for (bool steep : { true, false })
        expectStereoRowsMatchTheOneChannelPath (steep, false, runs);
}

TEST (MultibandCrossover, SteepAllPassStaysFiniteAndStableUpToNyquist)
{
    constexpr float rate = 44100.0f;
    MultibandCrossover crossover;
    crossover.prepare (rate, 1);

    // Below about 14810 Hz the bandwidth grows with the cutoff; above it is held, and only
    // the centre moves.
    crossover.setParameters (12000.0f, 14000.0f, 20000.0f, 4, true, false);
    // Both cutoffs are below the limit, so their bandwidths differ, and a2 follows the bandwidth.
    EXPECT_NE (crossover.allPassCoefficients (Split::low).a2, crossover.allPassCoefficients (Split::mid).a2);

    crossover.setParameters (15000.0f, 21000.0f, 21500.0f, 4, true, false);
    const auto& low = crossover.allPassCoefficients (Split::low);
    const auto& mid = crossover.allPassCoefficients (Split::mid);
    // At 15000 and 21000 Hz the bandwidth is held, which makes a2 equal, while a1 still moves with
    // the centre.
    EXPECT_EQ (low.a2, mid.a2);
    EXPECT_NE (low.a1, mid.a1);

    for (const auto* set : { &low, &mid })
    {
        EXPECT_TRUE (std::isfinite (set->a1) && std::isfinite (set->a2));
        // Together with the next check this is the stability condition for a second-order section:
        // both poles lie inside the unit circle when |a2| < 1 and |a1| < 1 + a2.
        EXPECT_LT (std::abs (set->a2), 1.0f);
        EXPECT_LT (std::abs (set->a1), 1.0f + set->a2);
    }
}

TEST (MultibandCrossover, BadInputFallsBackInsteadOfFailing)
{
    MultibandCrossover crossover;
    crossover.prepare (-1.0f, 1);
    // A rate that is not positive is replaced by 44100 Hz.
    EXPECT_EQ (crossover.getProcessingRate(), 44100.0f);

    // A band count out of range is four bands; cutoffs outside the usable range are limited.
    crossover.setParameters (std::nanf (""), 1.0e9f, -5.0f, 9, true, false);
    BandSamples out {};

    for (float x : whiteNoise (2048, 1))
    {
        crossover.processSample (x, 0, out);

        for (float band : out)
            ASSERT_TRUE (std::isfinite (band));
    }

    // The top band has signal, so the count of nine was indeed taken as four bands.
    EXPECT_NE (out[3], 0.0f);

    // A channel that was never prepared passes the input in band 0.
    crossover.processSample (0.5f, 3, out);
    // Here bands 1 to 3 are written as zero, unlike the one-band split, which leaves them as they
    // were.
    EXPECT_EQ (out, (BandSamples { 0.5f, 0.0f, 0.0f, 0.0f }));
}

TEST (MultibandCrossover, NeverAllocatesOnTheAudioThread)
{
    MultibandCrossover crossover;
    crossover.prepare (48000.0f, 2);
    const auto input = whiteNoise (3000, 1);
    BandSamples out {};
    // Created after prepare and the noise, which may allocate, so that only the calls below are
    // counted.
    AllocationCounter allocations;

    // The factor goes both up and down, so a buffer resized in either direction would be counted.
    for (int factor : { 1, 8, 2, 4 })
    {
        crossover.selectOversamplingFactor (factor);

        for (bool linearPhase : { false, true })
        {
            for (bool steep : { true, false })
            {
                crossover.setParameters (250.0f, 2500.0f, 9000.0f, 4, steep, linearPhase);
                // A second move with no sample in between, so in linear-phase mode new cutoffs
                // also arrive right after a request for kernels.
                crossover.setParameters (300.0f, 2500.0f, 9500.0f, 4, steep, linearPhase);

                // 3000 samples per channel let the processing run well past the parameter change,
                // so work spread over later samples is counted too.
                for (float x : input)
                    for (int channel = 0; channel < 2; ++channel)
                        crossover.processSample (x, channel, out);
            }
        }
    }

    EXPECT_EQ (allocations.count(), 0u);
}
