/*
 * Checks that values sent to the plug-in in Ardour read back as sent, and that Ardour reads the
 * latency the plug-in reports in JUCE's hosting. All cases share one run, so the readings come
 * back as flat lists, which the test divides by case again in the order they were sent.
 */
#include "ArdourCase.h"
#include "ReferenceKorvane.h"

namespace
{
struct LatencyCase
{
    const char* name;
    TextSettings settings;
};

TEST (LatencyInArdour, ParametersReadBackAndArdourReadsThePluginsLatency)
{
    // Each case names the same three settings, because a setting left out would keep the value of
    // the case before it in Ardour, but not in the fresh instance that gives the expected latency.
    const LatencyCase cases[] = {
        { "1x", { { "numBands", "4" }, { "linearPhase", "Off" }, { "oversampleRate", "1x" } } },
        { "4x", { { "numBands", "4" }, { "linearPhase", "Off" }, { "oversampleRate", "4x" } } },
        { "8x", { { "numBands", "2" }, { "linearPhase", "Off" }, { "oversampleRate", "8x" } } },
        { "linear phase, one band", { { "numBands", "1" }, { "linearPhase", "On" }, { "oversampleRate", "1x" } } },
        { "linear phase, two bands, 4x", { { "numBands", "2" }, { "linearPhase", "On" }, { "oversampleRate", "4x" } } },
    };

    ReferenceKorvane reference;
    CaseSteps steps;
    std::vector<HostValues> sent;
    std::vector<int> expected;
    for (const auto& c : cases)
    {
        sent.push_back (reference.valuesFor (c.settings));
        expected.push_back (referenceLatency (sent.back()));
        steps.set (sent.back()).read (sent.back()).latency (expected.back());
    }

    // The plug-in's own figures: none at 1x, the oversampler's, the crossover's on top.
    EXPECT_EQ (expected[0], 0);
    EXPECT_GT (expected[1], 0);
    EXPECT_GT (expected[2], expected[1]);
    EXPECT_EQ (expected[3], 0);
    EXPECT_GT (expected[4], expected[1] + 100);

    ArdourCase ardour;
    const auto run = ardour.createSession (steps);
    expectCleanRun (run);

    const auto read = run.readValues();
    const auto latencies = run.latencies();
    ASSERT_EQ (latencies.size(), std::size (cases)) << run.log;
    // Where the current case's values begin in the flat list: with three settings per case, the
    // third case covers entries 6 to 8.
    size_t offset = 0;
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto count = sent[i].size();
        ASSERT_GE (read.size(), offset + count) << run.log;
        expectValues ({ read.begin() + (long) offset, read.begin() + (long) (offset + count) }, sent[i], cases[i].name);
        offset += count;
        EXPECT_EQ (latencies[i], expected[i]) << cases[i].name;
    }
}
} // namespace
