/*
 * Checks how LockManager keeps the bands' parameters at fixed distances while the band lock is on.
 * A test sets band values, switches the lock on so that a snapshot is taken, moves one band, lets
 * the rules act and compares all bands with snapshot plus the moved band's offset, clamped to the
 * range. Further tests cover which parameters take part, states restored on the same or another
 * thread, and that the other bands are written outside the moved band's listener.
 */
#include "EditorInternals.h"
#include "NestedListenerProbe.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    using Values = std::array<float, maxBandCount>;

    // Gives the value on the parameter's own scale, such as -1 to 1 for input, whereas getValue()
    // gives the normalised 0 to 1.
    float plainValue (KorvaneAudioProcessor& processor, const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    Values bandValues (KorvaneAudioProcessor& processor, const char* stem)
    {
        Values values {};
        for (int band = 0; band < maxBandCount; ++band)
            values[(size_t) band] = plainValue (processor, bandParameterId (stem, band));
        return values;
    }

    // Writes the bands one after another, so call it while the lock is off or no LockManager
    // listens; otherwise each write could shift the bands already set.
    void setBandValues (KorvaneAudioProcessor& processor, const char* stem, const Values& values)
    {
        for (int band = 0; band < maxBandCount; ++band)
            processor.setParameterPlainValue (bandParameterId (stem, band), values[(size_t) band]);
    }

    // Messages count bands from 1, while the parameter helpers and Move::band count from 0.
    void expectValues (const Values& actual, const Values& expected, const std::string& what)
    {
        for (size_t band = 0; band < actual.size(); ++band)
            EXPECT_NEAR (actual[band], expected[band], 1.0e-6f) << what << ", band " << band + 1;
    }

    void setLock (KorvaneAudioProcessor& processor, bool on)
    {
        processor.setParameterPlainValue (ParameterIds::bandLock, on ? 1.0f : 0.0f);
    }

    // One edit by the user and the values all bands must hold after it, on the plain scale.
    struct Move
    {
        int band;
        float value;
        Values expected;
    };

    // The moves run in order on one processor and one snapshot, so a later move also shows whether
    // an earlier clamp has lost anything.
    struct PropagationCase
    {
        const char* name;
        const char* stem;
        Values snapshot;
        std::vector<Move> moves;
    };

    // Each target is snapshot + (moved value - moved band's snapshot), clamped. In the first case
    // band 0 goes from 0.2 to 0.5, so 0.3 is added and 0.8 becomes 1.1, held at 1.0. Going back to
    // 0.2 adds nothing and gives 0.8 again; working from the current values would leave that band
    // at 0.7.
    const std::vector<PropagationCase> propagationCases {
        { "drive clamped at 1 and restored", ParameterIds::drive, { 0.2f, 0.4f, 0.6f, 0.8f },
          { { 0, 0.5f, { 0.5f, 0.7f, 0.9f, 1.0f } }, { 0, 0.2f, { 0.2f, 0.4f, 0.6f, 0.8f } } } },
        { "a second band re-derives the first from the snapshot", ParameterIds::drive, { 0.2f, 0.4f, 0.6f, 0.8f },
          { { 0, 0.5f, { 0.5f, 0.7f, 0.9f, 1.0f } }, { 3, 0.7f, { 0.1f, 0.3f, 0.5f, 0.7f } } } },
        { "mix clamped at 0 and restored", ParameterIds::mix, { 0.5f, 0.1f, 0.9f, 0.3f },
          { { 2, 0.3f, { 0.0f, 0.0f, 0.3f, 0.0f } }, { 2, 0.9f, { 0.5f, 0.1f, 0.9f, 0.3f } } } },
        { "input on its bipolar scale", ParameterIds::input, { -0.5f, 0.5f, 0.0f, 0.0f },
          { { 0, -1.0f, { -1.0f, 0.0f, -0.5f, -0.5f } }, { 0, 0.6f, { 0.6f, 1.0f, 1.0f, 1.0f } } } },
        { "output clamped at -1", ParameterIds::output, { 0.0f, -0.8f, 0.4f, 0.2f },
          { { 3, -0.3f, { -0.5f, -1.0f, -0.1f, -0.3f } } } },
        { "dynamics sensitivity", ParameterIds::dynamicsSensitivity, { 0.1f, 0.2f, 0.3f, 0.4f },
          { { 1, -0.2f, { -0.3f, -0.2f, -0.1f, 0.0f } } } },
    };

    class LockManagerTest : public testing::Test
    {
    protected:
        KorvaneAudioProcessor processor;
    };

    TEST_F (LockManagerTest, LockedBandsKeepTheirSnapshotDifferencesWithinTheirRanges)
    {
        for (const auto& testCase : propagationCases)
        {
            // Each case gets its own processor, so no values, lock or snapshot carry over from the
            // case before. The manager is declared after it and so is destroyed first.
            KorvaneAudioProcessor fresh;
            LockManager lock (fresh);
            setBandValues (fresh, testCase.stem, testCase.snapshot);
            // The lock goes on after the values are set, as the snapshot holds what the bands have
            // at that moment.
            setLock (fresh, true);

            for (const auto& move : testCase.moves)
            {
                fresh.setParameterPlainValue (bandParameterId (testCase.stem, move.band), move.value);
                // The other bands are not written from inside the moved band's listener, so they
                // are read only after the rules have had their turn.
                letParameterRulesAct();
                expectValues (bandValues (fresh, testCase.stem), move.expected, testCase.name);
            }
        }
    }

    TEST_F (LockManagerTest, BipolarTargetsAreWrittenOnTheNormalisedScale)
    {
        LockManager lock (processor);
        setBandValues (processor, ParameterIds::input, { -0.5f, 0.5f, 0.0f, 0.0f });
        setLock (processor, true);
        auto* band2 = processor.parameters.getParameter (bandParameterId (ParameterIds::input, 1));

        processor.setParameterPlainValue (bandParameterId (ParameterIds::input, 0), -1.0f);
        letParameterRulesAct();
        // Band 0 moves by -0.5, which takes the second band from 0.5 to 0.0 plain. On a range of
        // -1 to 1 that is 0.5 normalised; a plain value passed on unconverted would read 0.0 here.
        EXPECT_NEAR (band2->getValue(), 0.5f, 1.0e-6f);

        processor.setParameterPlainValue (bandParameterId (ParameterIds::input, 0), 0.6f);
        letParameterRulesAct();
        // The offset is now 0.6 - (-0.5) = 1.1, so the target 1.6 is held at 1.0, the top of both
        // scales.
        EXPECT_NEAR (band2->getValue(), 1.0f, 1.0e-6f);
    }

    TEST_F (LockManagerTest, UnlockedBandsMoveAloneAndTheLockSnapshotsTheValuesOfItsMoment)
    {
        LockManager lock (processor);
        setBandValues (processor, ParameterIds::drive, { 0.1f, 0.2f, 0.3f, 0.4f });

        processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, 0), 0.6f);
        letParameterRulesAct();
        expectValues (bandValues (processor, ParameterIds::drive), { 0.6f, 0.2f, 0.3f, 0.4f }, "lock off");

        // The snapshot is now 0.6, 0.2, 0.3, 0.4, including the move made while unlocked. The next
        // edit adds 0.1 to each; a snapshot from construction would have 0.1 for band 0 and add
        // 0.6.
        setLock (processor, true);
        processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, 0), 0.7f);
        letParameterRulesAct();
        expectValues (bandValues (processor, ParameterIds::drive), { 0.7f, 0.3f, 0.4f, 0.5f }, "locked later");

        // Switching the lock off keeps the snapshot but stops the propagation.
        setLock (processor, false);
        processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, 1), 0.9f);
        letParameterRulesAct();
        expectValues (bandValues (processor, ParameterIds::drive), { 0.7f, 0.9f, 0.4f, 0.5f }, "lock off again");
        // 0.2 is what this band held when the lock went on, neither the 0.3 it was moved to nor
        // the 0.9 set after unlocking.
        EXPECT_FLOAT_EQ (LockManagerInternals::snapshot (lock, LockManager::drive, 1), 0.2f);
    }

    TEST_F (LockManagerTest, AStoredLockTakesItsSnapshotWhenBuilt)
    {
        setBandValues (processor, ParameterIds::mix, { 0.1f, 0.3f, 0.5f, 0.7f });
        // The lock is on before the manager exists, so no change of it will be heard later: the
        // constructor itself has to take the snapshot. Moving the last band from 0.7 to 0.8 then
        // adds 0.1 to the others.
        setLock (processor, true);

        LockManager lock (processor);
        processor.setParameterPlainValue (bandParameterId (ParameterIds::mix, 3), 0.8f);
        letParameterRulesAct();

        expectValues (bandValues (processor, ParameterIds::mix), { 0.2f, 0.4f, 0.6f, 0.8f }, "lock on when built");
    }

    TEST_F (LockManagerTest, OtherParametersNeverPropagate)
    {
        LockManager lock (processor);
        setLock (processor, true);

        const auto parameterCount = processor.getParameters().size();
        std::vector<float> before;
        for (auto* parameter : processor.getParameters())
            before.push_back (parameter->getValue());

        // The band parameters here are all those of the first band, so a wrongly linked one would
        // show up as a change in another band.
        const juce::StringArray changed { bandParameterId (ParameterIds::distIndex, 0),
                                                  bandParameterId (ParameterIds::solo, 0),
                                                  bandParameterId (ParameterIds::bypass, 0),
                                                  bandParameterId (ParameterIds::inputAutoComp, 0),
                                                  bandParameterId (ParameterIds::processAttack, 0),
                                                  ParameterIds::lowBandCutoff,
                                                  ParameterIds::masterMix };
        for (const auto& id : changed)
        {
            auto* parameter = processor.parameters.getParameter (id);
            // Jumps to the far end of the normalised range, so each value really changes: above
            // 0.5 goes to 0, the rest go to 1.
            parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        }
        letParameterRulesAct();

        for (int index = 0; index < parameterCount; ++index)
        {
            // The ID is needed to skip the parameters changed on purpose, and it comes from the
            // ranged type; the loop relies on all the processor's parameters being of that type.
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
            if (! changed.contains (parameter->getParameterID()))
            {
                // Compared exactly, without a tolerance, since nothing may have written these
                // values at all.
                EXPECT_EQ (parameter->getValue(), before[(size_t) index]) << parameter->getParameterID();
            }
        }
    }

    // A state whose bands differ, saved by another instance with the lock on.
    juce::MemoryBlock stateWithDifferentBands()
    {
        // No LockManager watches this processor, so the differing values stay as written although
        // the lock is saved as on.
        KorvaneAudioProcessor source;
        setBandValues (source, ParameterIds::drive, { 0.9f, 0.1f, 0.5f, 0.3f });
        setBandValues (source, ParameterIds::mix, { 0.2f, 1.0f, 0.0f, 0.6f });
        setBandValues (source, ParameterIds::input, { -0.7f, 0.4f, 0.9f, -0.1f });
        setLock (source, true);

        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    // A load writes many parameters in turn while the lock is on. If the manager took those writes
    // for edits, each would drag the other bands along and the stored differences would be lost.
    TEST_F (LockManagerTest, ARestoredStateLandsAsStoredAndTheLockFollowsTheLoadedValues)
    {
        const auto state = stateWithDifferentBands();

        for (const bool onAnotherThread : { false, true })
        {
            KorvaneAudioProcessor target;
            LockManager lock (target);
            // Starts from equal bands, so an old snapshot is easy to tell from the loaded one.
            setBandValues (target, ParameterIds::drive, { 0.4f, 0.4f, 0.4f, 0.4f });
            setLock (target, true);

            if (onAnotherThread)
            {
                // Joined at once, so the load is complete, and the captured state still alive,
                // before anything is checked.
                std::thread host ([&] { target.setStateInformation (state.getData(), (int) state.getSize()); });
                host.join();
                // The lock hears of the other thread's changes through the message loop.
                juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            }
            else
            {
                target.setStateInformation (state.getData(), (int) state.getSize());
            }

            const auto where = onAnotherThread ? std::string ("restored on another thread") : std::string ("restored");
            expectValues (bandValues (target, ParameterIds::drive), { 0.9f, 0.1f, 0.5f, 0.3f }, where + ", drive");
            expectValues (bandValues (target, ParameterIds::mix), { 0.2f, 1.0f, 0.0f, 0.6f }, where + ", mix");
            expectValues (bandValues (target, ParameterIds::input), { -0.7f, 0.4f, 0.9f, -0.1f }, where + ", input");

            // The editor's tick after the load; the next edit moves the bands from the loaded values.
            lock.storeValuesAfterLoad();
            // Raises this band from the loaded 0.1 to 0.2, so the others gain 0.1: 0.9 becomes
            // 1.0, 0.5 becomes 0.6 and 0.3 becomes 0.4. With the old snapshot of four times 0.4,
            // all bands would end at 0.2.
            target.setParameterPlainValue (bandParameterId (ParameterIds::drive, 1), 0.2f);
            letParameterRulesAct();
            expectValues (bandValues (target, ParameterIds::drive), { 1.0f, 0.2f, 0.6f, 0.4f }, where + ", then edited");
        }
    }
}

namespace
{
    TEST_F (LockManagerTest, TheOtherBandsMoveOutsideTheMovedBandsListener)
    {
        LockManager lock (processor);
        setLock (processor, true);
        // The first argument is the parameter whose writes are watched, the second the one that is
        // changed; swapping them would probe the user's own edit.
        const auto writes = probeWritesAfterChange (*processor.parameters.getParameter (bandParameterId (ParameterIds::drive, 1)),
                                                    *processor.parameters.getParameter (bandParameterId (ParameterIds::drive, 0)), 0.3f);

        // Exactly one write also proves that the band did move; without it the zero below would
        // hold for a lock that does nothing.
        EXPECT_EQ (writes.heard, 1);
        EXPECT_EQ (writes.heardInsideTheChangedOnesListener, 0);
    }

    TEST_F (LockManagerTest, AnEditRightAfterALoadMovesTheOthersFromTheLoadedValues)
    {
        KorvaneAudioProcessor source;
        setBandValues (source, ParameterIds::drive, { 0.2f, 0.4f, 0.6f, 0.8f });
        setLock (source, true);
        juce::MemoryBlock state;
        source.getStateInformation (state);

        for (const bool onAnotherThread : { false, true })
        {
            KorvaneAudioProcessor target;
            LockManager lock (target);
            setBandValues (target, ParameterIds::drive, { 0.5f, 0.5f, 0.5f, 0.5f });
            setLock (target, true);
            // Lets the rules finish with the setup first, so that only the load and the edit after
            // it are left to be told apart.
            letParameterRulesAct();

            if (onAnotherThread)
                std::thread ([&] { target.setStateInformation (state.getData(), (int) state.getSize()); }).join();
            else
                target.setStateInformation (state.getData(), (int) state.getSize());

            // No tick of the editor in between.
            target.setParameterPlainValue (bandParameterId (ParameterIds::drive, 0), 0.3f);
            // After a load on another thread the manager has not been given the message loop
            // before the edit, so both have to be sorted out here. The loaded 0.2 to 0.3 adds 0.1
            // to each band; the snapshot from before the load would set all four to 0.3.
            letParameterRulesAct();

            expectValues (bandValues (target, ParameterIds::drive), { 0.3f, 0.5f, 0.7f, 0.9f },
                          onAnotherThread ? "restored on another thread" : "restored");
        }
    }
}
