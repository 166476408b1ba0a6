/*
 * Runs the plug-in inside a real ardour7-lua process and judges it by the audio that Ardour
 * exports. Both tests take the same path: a ReferenceKorvane turns setting texts into host values,
 * a CaseSteps chain feeds a test signal, sends the values and exports the master bus, and the
 * exports are measured once the process has ended. Each test also exports with the plug-in
 * deactivated, as the baseline for the others. Steps act in the order they are chained, so an
 * export catches the state left by the steps before it.
 */
#include "ArdourCase.h"
#include "ReferenceKorvane.h"
#include "SignalMeasures.h"

namespace
{
constexpr int exportLength = (int) ArdourCase::sampleRate; // one second
constexpr double sineFrequency = 250.0;                    // whole periods in a second

// Levels of the sine itself and of three harmonics: the second stands for the even ones, the third
// and fifth for the odd ones.
struct Harmonics
{
    double fundamental, second, third, fifth;
};

// Measured on the second half, after the plug-in's delay and the sine's onset.
Harmonics harmonicsOf (const juce::AudioBuffer<float>& audio)
{
    // A one-second export leaves samples 24000 to 47999, which hold 125 whole periods of 250 Hz
    // and so whole periods of each harmonic too.
    const int start = audio.getNumSamples() / 2;
    const float* tail = audio.getReadPointer (0) + start;
    const int count = audio.getNumSamples() - start;
    const auto level = [&] (int harmonic) { return levelAt (tail, count, harmonic * sineFrequency, ArdourCase::sampleRate); };
    return { level (1), level (2), level (3), level (5) };
}

TEST (AudioInArdour, ASineThroughADrivenBandComesOutWithOddHarmonics)
{
    ReferenceKorvane reference;
    const auto driven = reference.valuesFor ({ { "numBands", "1" }, { "distIndexBand1", "Hard Clip" },
                                               { "driveBand1", "100%" }, { "mixBand1", "100%" } });
    ArdourCase ardour;
    // The drive is set before the first export and stays in place, so the two exports differ only
    // in whether the plug-in is active.
    const auto run = ardour.createSession (CaseSteps()
                                               .sine (sineFrequency, 0.5)
                                               .set (driven)
                                               .deactivate()
                                               .exportMaster ("clean", exportLength)
                                               .activate()
                                               .exportMaster ("driven", exportLength));
    expectCleanRun (run);

    const auto clean = harmonicsOf (ardour.exported ("clean"));
    EXPECT_NEAR (clean.fundamental, 0.5, 0.05);
    EXPECT_LT (clean.third, 1.0e-4 * clean.fundamental);

    // A hard clip is odd-symmetric: odd harmonics, next to no even ones.
    const auto distorted = harmonicsOf (ardour.exported ("driven"));
    // The checks below are ratios, so this floor keeps a nearly silent export from meeting them.
    // With a fundamental of 0.5, the third must exceed 0.025 and the fifth 0.005.
    EXPECT_GT (distorted.fundamental, 0.1);
    EXPECT_GT (distorted.third, 0.05 * distorted.fundamental);
    EXPECT_GT (distorted.fifth, 0.01 * distorted.fundamental);
    EXPECT_LT (distorted.second, 0.1 * distorted.third);
}

struct DelayCase
{
    const char* name;
    TextSettings settings;
    int lateBy; // the oversampler's own delay is fractional and its report truncated: up to a sample more
};

TEST (AudioInArdour, NoiseBurstsComeOutDelayedByTheReportedLatency)
{
    // Only the 4x case may come late: a reported 60 would accept a lag of 60 or 61 there, while
    // the others must match to the sample.
    const DelayCase cases[] = {
        { "linear phase, two bands", { { "numBands", "2" }, { "linearPhase", "On" }, { "oversampleRate", "1x" } }, 0 },
        { "one band at 4x", { { "numBands", "1" }, { "linearPhase", "Off" }, { "oversampleRate", "4x" } }, 1 },
        { "bypass all at 8x", { { "numBands", "1" }, { "bypassAll", "On" }, { "oversampleRate", "8x" } }, 0 },
    };

    ReferenceKorvane reference;
    // A generator inside the track is live input, which Ardour does not
    // compensate: the plug-in's delay is measured against it deactivated.
    CaseSteps steps;
    steps.noiseBursts (0.5).deactivate().exportMaster ("dry", exportLength).activate();
    std::vector<int> expected;
    // The cases follow one another on one plug-in, while each expected latency comes from a fresh
    // instance. A setting that a case leaves out keeps its earlier value in Ardour, so bypassAll
    // is switched on only in the last case.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto values = reference.valuesFor (cases[i].settings);
        expected.push_back (referenceLatency (values));
        steps.set (values).latency (expected.back()).exportMaster ("case" + juce::String (i), exportLength);
    }

    ArdourCase ardour;
    const auto run = ardour.createSession (steps);
    expectCleanRun (run);
    const auto latencies = run.latencies();
    // The loop below indexes the latencies by case, so a missing reading has to stop the test
    // here.
    ASSERT_EQ (latencies.size(), std::size (cases)) << run.log;

    const auto dry = ardour.exported ("dry");
    ASSERT_EQ (dry.getNumSamples(), exportLength);
    EXPECT_GT (dry.getMagnitude (0, 0, exportLength), 0.2f);
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        EXPECT_EQ (latencies[i], expected[i]) << c.name;

        const auto processed = ardour.exported ("case" + juce::String (i));
        ASSERT_EQ (processed.getNumSamples(), exportLength) << c.name;
        const auto alignment = alignmentOf (dry.getReadPointer (0), processed.getReadPointer (0), exportLength, 4000);
        EXPECT_GT (alignment.correlation, 0.9) << c.name;
        EXPECT_GE (alignment.lag, latencies[i]) << c.name;
        EXPECT_LE (alignment.lag, latencies[i] + c.lateBy) << c.name;
        // A latency of zero would let the lag checks pass without showing any delay.
        EXPECT_GT (latencies[i], 0) << c.name;
    }
}
} // namespace
