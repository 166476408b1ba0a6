/*
 * Checks that parameters and latency survive saving and reopening an Ardour session. Three
 * processes work on one session in turn: the first sets and saves, the second reads, changes a few
 * parameters and saves again, and the third only reads. Each depends on the save of the one
 * before, so their order is fixed.
 */
#include "ArdourCase.h"
#include "ReferenceKorvane.h"

namespace
{
// A value for every parameter but the host bypass, away from its default and
// one the plug-in holds as it is: a different step for the discrete ones, a
// value its own text gives back for the rest (the integer and choice ones
// reach hosts as continuous).
HostValues valuesAwayFromDefaults (ReferenceKorvane& reference)
{
    HostValues values;
    const auto& parameters = reference.parameters();
    for (int i = 0; i < parameters.size() - 1; ++i)
    {
        const auto* parameter = parameters[i];
        const double initial = parameter->getDefaultValue();
        const int steps = parameter->getNumSteps();
        // JUCE's default step count marks a continuous parameter, which belongs in the other
        // branch. Requiring more than one step also keeps the divisions by steps - 1 away from
        // zero.
        if (steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps())
        {
            // The step moves on by 1 to steps - 1 places, so it cannot wrap back to the default.
            // With 4 steps, default step 0 and i = 5 it moves by 1 + 2 to step 3, sent as 3 / 3 =
            // 1.0.
            const int step = (int) std::lround (initial * (steps - 1));
            values.emplace_back (i, ((step + 1 + i % (steps - 1)) % steps) / (double) (steps - 1));
        }
        else
        {
            // The shift lies between 0.2 and 0.794, so even after wrapping at 1 the value is at
            // least 0.2 from the default, before the text rounds it. For i = 3 it is 0.266, which
            // takes a default of 0.9 to 0.166.
            const auto away = (float) std::fmod (initial + 0.2 + 0.6 * ((i * 37) % 100) / 100.0, 1.0);
            values.emplace_back (i, parameter->getValueForText (parameter->getText (away, 1024)));
        }
    }
    return values;
}

// The values with some of them changed.
HostValues withChanges (HostValues values, const HostValues& changes)
{
    // The order of the values stays as it was, and a change whose index is not among them is
    // dropped.
    for (const auto& [index, value] : changes)
        for (auto& entry : values)
            if (entry.first == index)
                entry.second = value;
    return values;
}

TEST (SessionReopenInArdour, EveryParameterAndTheLatencyComeBackAfterEachSave)
{
    ReferenceKorvane reference;
    const auto first = valuesAwayFromDefaults (reference);
    const auto change = reference.valuesFor ({ { "oversampleRate", "8x" }, { "linearPhase", "Off" },
                                               { "numBands", "3" }, { "driveBand2", "35%" } });
    // This is only what is expected: the second run sends just the four changes, so the rest must
    // come from the saved session.
    const auto second = withChanges (first, change);
    const int firstLatency = referenceLatency (first);
    const int secondLatency = referenceLatency (second);
    // With equal latencies, the later checks could not tell a stale reading from a new one.
    ASSERT_NE (firstLatency, secondLatency);

    ArdourCase ardour;
    const auto created = ardour.createSession (CaseSteps().set (first).read (first).latency (firstLatency).save());
    expectCleanRun (created);
    expectValues (created.readValues(), first, "as set");
    EXPECT_EQ (created.latencies(), std::vector<int> { firstLatency });

    const auto reopened = ardour.reopenSession (CaseSteps()
                                                    .read (first)
                                                    .latency (firstLatency)
                                                    .set (change)
                                                    .read (second)
                                                    .latency (secondLatency)
                                                    .save());
    expectCleanRun (reopened);
    const auto read = reopened.readValues();
    ASSERT_EQ (read.size(), first.size() + second.size()) << reopened.log;
    // The first part was read before the change was sent, the rest after it.
    expectValues ({ read.begin(), read.begin() + (long) first.size() }, first, "reopened");
    expectValues ({ read.begin() + (long) first.size(), read.end() }, second, "changed after reopening");
    EXPECT_EQ (reopened.latencies(), std::vector<int> ({ firstLatency, secondLatency }));

    const auto again = ardour.reopenSession (CaseSteps().read (second).latency (secondLatency));
    expectCleanRun (again);
    expectValues (again.readValues(), second, "reopened after the change");
    EXPECT_EQ (again.latencies(), std::vector<int> { secondLatency });
}
} // namespace
