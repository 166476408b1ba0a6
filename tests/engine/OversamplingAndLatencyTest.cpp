/*
 * The reported latency is the sum of an oversampler part and a linear-phase part, and these tests
 * follow that sum as parameters change. ProcessorHarness applies the changes and counts the
 * latency notifications, while a separately configured oversampler supplies the expected
 * oversampling figures. Most cases check the value together with the number of reports, because a
 * change that leaves the sum alone must stay silent. The last case changes a parameter on a second
 * thread and runs the message loop until the report arrives.
 */
#include "tests/engine/ProcessorInternals.h"

#include "engine/dsp/OversamplerConfiguration.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Builds an independent oversampler through the same configuration function and returns its
// latency cut to whole samples. The expected numbers thus follow the framework's filters instead
// of being written down here.
int frameworkLatencyOf (int stages)
{
    juce::dsp::Oversampling<float> reference;
    configureOversampler (reference, stages, 2, 512);
    return (int) reference.getLatencyInSamples();
}

TEST (Latency, NoneAtOneTimesWithoutLinearPhase)
{
    ProcessorHarness harness;
    harness.prepare();
    EXPECT_EQ (harness.processor.getLatencySamples(), 0);
    // The latency is zero before and after preparing, so there is no change to report.
    EXPECT_EQ (harness.latencyReports, 0);
}

TEST (Latency, OversamplerLatenciesComeFromTheFrameworkAndAreReportedAtOnce)
{
    ProcessorHarness harness;
    harness.prepare();

    // Choice 0 is left out because it means no oversampling; choices 1 to 3 equal the number of
    // doubling stages, giving factors 2, 4 and 8.
    for (int choice = 1; choice <= 3; ++choice)
    {
        EXPECT_EQ (harness.internals.oversamplerLatency (choice), frameworkLatencyOf (choice)) << choice;
        EXPECT_GT (harness.internals.oversamplerLatency (choice), 0);
    }

    harness.set ("oversampleRate", 1.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), frameworkLatencyOf (1));
    harness.set ("oversampleRate", 3.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), frameworkLatencyOf (3));
    EXPECT_EQ (harness.latencyReports, 2);
}

TEST (Latency, LinearPhaseCountsOnlyWithMoreThanOneBand)
{
    ProcessorHarness harness;
    harness.set ("numBands", 1.0f);
    harness.prepare();
    // The linear-phase figure is available even while one band is in use. It must be above zero,
    // or the later comparisons could not tell whether it was added.
    const int linearPhase = harness.internals.linearPhaseLatency();
    ASSERT_GT (linearPhase, 0);

    harness.set ("linearPhase", 1.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), 0);
    EXPECT_EQ (harness.latencyReports, 0);

    // Going from one band to two brings in the linear-phase part that was already switched on, so
    // this is the first report. Adding oversampling makes the second and turning linear phase off
    // the third.
    harness.set ("numBands", 2.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), linearPhase);
    EXPECT_EQ (harness.latencyReports, 1);

    harness.set ("oversampleRate", 2.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), linearPhase + frameworkLatencyOf (2));

    harness.set ("linearPhase", 0.0f);
    EXPECT_EQ (harness.processor.getLatencySamples(), frameworkLatencyOf (2));
    EXPECT_EQ (harness.latencyReports, 3);
}

TEST (Latency, HostIsToldOnlyWhenTheSumChanges)
{
    ProcessorHarness harness;
    harness.prepare();
    // Neither band count matters while linear phase is off, and setting the oversampling to its
    // current value changes nothing, so the sum stays at zero throughout.
    harness.set ("numBands", 3.0f);
    harness.set ("numBands", 2.0f);
    harness.set ("oversampleRate", 0.0f);
    EXPECT_EQ (harness.latencyReports, 0);

    harness.set ("oversampleRate", 1.0f);
    harness.set ("oversampleRate", 1.0f);
    EXPECT_EQ (harness.latencyReports, 1);
}

TEST (Latency, PreparingTwiceNotifiesOnce)
{
    ProcessorHarness harness;
    harness.set ("oversampleRate", 2.0f);
    EXPECT_EQ (harness.latencyReports, 0) << "unprepared processors know no oversampler latency yet";

    harness.prepare (44100.0, 256);
    // The first call moves the latency from zero to the oversampler's figure; the second arrives
    // at the same figure and must not report again.
    harness.prepare (44100.0, 256);
    EXPECT_EQ (harness.processor.getLatencySamples(), frameworkLatencyOf (2));
    EXPECT_EQ (harness.latencyReports, 1);
}

TEST (Latency, LinearPhasePartIsOneAndAHalfHostKernelLengths)
{
    // The latencies are 1.5 times 1024, 2048 and 4096. Oversampling stays at its default of none,
    // so the linear-phase part is the whole sum.
    const std::pair<double, int> cases[] { { 44100.0, 1536 }, { 48000.0, 3072 }, { 96000.0, 6144 } };

    for (const auto& [rate, latency] : cases)
    {
        ProcessorHarness harness;
        harness.set ("linearPhase", 1.0f);
        harness.prepare (rate, 512);
        EXPECT_EQ (harness.processor.getLatencySamples(), latency) << rate;
    }
}
// Where a host changes a parameter on its audio thread, the processor's own latency (and
// with it the dry delay) follows at once, while the report reaches the host later, from
// the message thread.
TEST (Latency, ChangeOffTheMessageThreadIsReportedFromTheMessageThread)
{
    class ReportThreads : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            // Other kinds of change arrive through the same callback, so they are filtered out to
            // keep the count to latency reports.
            if (details.latencyChanged)
                reports.push_back ({ std::this_thread::get_id(), processor->getLatencySamples() });
        }

        std::vector<std::pair<std::thread::id, int>> reports;
    };

    auto* messageManager = juce::MessageManager::getInstance();
    ASSERT_TRUE (messageManager->isThisTheMessageThread());

    ProcessorHarness harness;
    harness.set ("bypassAll", 1.0f);
    harness.prepare (48000.0, 512);
    ReportThreads host;
    // Added after preparing, so the list starts empty and holds only what the oversampling change
    // causes.
    harness.processor.addListener (&host);

    std::thread audioThread ([&harness] { harness.set ("oversampleRate", 2.0f); });
    // Joining first means the parameter change is complete before this thread processes a block,
    // and no other thread touches the processor meanwhile.
    audioThread.join();
    const int latency = frameworkLatencyOf (2);

    // The dry delay of "Bypass All" already uses the new latency.
    juce::AudioBuffer<float> impulse (2, 512);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    harness.process (impulse);
    // With everything bypassed the output is the input delayed, so the impulse from sample 0 must
    // come out unchanged at index latency, with silence in the samples before it. The latency has
    // to be below 512 for it to fall inside this block.
    EXPECT_EQ (impulse.getSample (0, latency), 1.0f);
    EXPECT_EQ (impulse.getMagnitude (0, 0, latency), 0.0f);

    // The report needs a running message loop, so the loop is pumped in slices of 10 ms, for about
    // two seconds at most, and stops as soon as a report is in.
    for (int wait = 0; wait < 200 && host.reports.empty(); ++wait)
        messageManager->runDispatchLoopUntil (10);

    ASSERT_EQ (host.reports.size(), 1u);
    EXPECT_EQ (host.reports[0].first, std::this_thread::get_id());
    EXPECT_EQ (host.reports[0].second, latency);
    // The listener is declared after the harness and so is destroyed before it; it has to be
    // detached while it still exists.
    harness.processor.removeListener (&host);
}
} // namespace
