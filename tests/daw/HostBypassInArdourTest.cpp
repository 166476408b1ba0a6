#include "ArdourCase.h"
#include "ReferenceKorvane.h"
#include "SignalMeasures.h"

namespace
{
constexpr int exportLength = (int) ArdourCase::sampleRate;

// Ardour bypasses a VST3 plug-in through its bypass parameter, so the plug-in
// keeps running and keeps its latency: what it lets through must be as late as
// what it processes, or bypassing would shift the track in time.
TEST (HostBypassInArdour, BypassedAudioStaysAlignedWithProcessedAudio)
{
    ReferenceKorvane reference;
    const auto values = reference.valuesFor ({ { "numBands", "2" }, { "linearPhase", "On" }, { "oversampleRate", "4x" } });
    const int expectedLatency = referenceLatency (values);
    const int hostBypass = reference.parameters().size() - 1;

    ArdourCase ardour;
    const auto run = ardour.createSession (CaseSteps()
                                               .noiseBursts (0.5)
                                               .set (values)
                                               .deactivate()
                                               .exportMaster ("dry", exportLength)
                                               .activate()
                                               .latency (expectedLatency)
                                               .exportMaster ("processed", exportLength)
                                               .hostBypass (true)
                                               .read (hostBypass)
                                               .latency (expectedLatency)
                                               .exportMaster ("bypassed", exportLength));
    expectCleanRun (run);
    EXPECT_EQ (run.valueOf ("enabled"), "false");
    EXPECT_EQ (run.readValues(), HostValues ({ { hostBypass, 1.0 } }));
    EXPECT_EQ (run.latencies(), std::vector<int> ({ expectedLatency, expectedLatency }));

    const auto dry = ardour.exported ("dry");
    const auto processed = ardour.exported ("processed");
    const auto bypassed = ardour.exported ("bypassed");
    ASSERT_EQ (dry.getNumSamples(), exportLength);
    ASSERT_EQ (processed.getNumSamples(), exportLength);
    ASSERT_EQ (bypassed.getNumSamples(), exportLength);

    const auto late = alignmentOf (dry.getReadPointer (0), bypassed.getReadPointer (0), exportLength, 4000);
    EXPECT_GT (late.correlation, 0.99);
    EXPECT_EQ (late.lag, expectedLatency);

    // The oversampler's delay is fractional and its report truncated: the
    // processed audio may come up to a sample later than the bypassed.
    const auto aligned = alignmentOf (bypassed.getReadPointer (0), processed.getReadPointer (0), exportLength, 4000);
    EXPECT_GT (aligned.correlation, 0.9);
    EXPECT_GE (aligned.lag, 0);
    EXPECT_LE (aligned.lag, 1);
}
} // namespace
