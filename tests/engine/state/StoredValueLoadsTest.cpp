/*
 * Checks how StoredValueLoads tells values that arrive from a stored state apart from edits. The
 * first test drives it through a whole processor, with a parameter listener sampling isLoading()
 * at the moment of the change. The other two open Scope objects directly: a scope marks a load
 * from its construction to its destruction, and finishedLoads() rises as scopes end.
 */
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // Records, for every change of one parameter, whether a load was marked at that moment.
    struct LoadWatcher : juce::AudioProcessorParameter::Listener
    {
        explicit LoadWatcher (const StoredValueLoads& l) : loads (l) {}

        void parameterValueChanged (int, float) override { seen.push_back (loads.isLoading()); }
        void parameterGestureChanged (int, bool) override {}

        const StoredValueLoads& loads;
        std::vector<bool> seen;
    };

    TEST (StoredValueLoads, AStateRestoreIsOneLoadWhileItsValuesArrive)
    {
        KorvaneAudioProcessor source;
        source.setParameterPlainValue (bandParameterId (ParameterIds::drive, 2), 0.7f);
        juce::MemoryBlock state;
        source.getStateInformation (state);

        KorvaneAudioProcessor processor;
        auto* drive = processor.parameters.getParameter (bandParameterId (ParameterIds::drive, 2));
        LoadWatcher watcher (processor.storedValueLoads);
        drive->addListener (&watcher);

        // The expected list has a single entry, so the drive parameter must change exactly once,
        // and before the load's scope closes.
        processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (watcher.seen, std::vector<bool> { true }) << "the restored value arrives inside the load";
        EXPECT_FALSE (processor.storedValueLoads.isLoading());
        EXPECT_EQ (processor.storedValueLoads.finishedLoads(), 1u);

        // Listeners are called before this returns, so the last entry seen belongs to this edit.
        drive->setValueNotifyingHost (0.1f);
        EXPECT_EQ (watcher.seen.back(), false) << "an edit is no load";

        // A blob that is no state of ours loads nothing.
        const char junk[] { 1, 2, 3, 4 };
        processor.setStateInformation (junk, (int) sizeof (junk));
        EXPECT_EQ (processor.storedValueLoads.finishedLoads(), 1u);

        // The watcher is destroyed before the processor, so the parameter must let go of it first.
        drive->removeListener (&watcher);
    }

    TEST (StoredValueLoads, NestedScopesCountAsLoadingUntilTheLastEnds)
    {
        StoredValueLoads loads;
        {
            const StoredValueLoads::Scope outer (loads);
            {
                const StoredValueLoads::Scope inner (loads);
            }
            EXPECT_TRUE (loads.isLoading());
        }
        EXPECT_FALSE (loads.isLoading());
        // Inner and outer scope are counted separately, although they overlap.
        EXPECT_EQ (loads.finishedLoads(), 2u);
    }

    TEST (StoredValueLoads, ALoadCountsAsLoadedSinceFromItsStartOn)
    {
        StoredValueLoads loads;
        EXPECT_FALSE (loads.loadedSince (0));
        {
            const StoredValueLoads::Scope load (loads);
            EXPECT_TRUE (loads.loadedSince (0)) << "running";
        }
        EXPECT_TRUE (loads.loadedSince (0)) << "finished since";
        // One load has finished by now, so nothing is newer than a count of 1.
        EXPECT_FALSE (loads.loadedSince (1));
    }
}
