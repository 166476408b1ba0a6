/*
 * Tests that AttackReleaseLink keeps a band's attack and release switches from both being on. Each
 * test sets the switches first and attaches the link afterwards, so the link meets them as stored
 * state; two tests then switch a parameter and one looks only at what attaching does. Bands are
 * counted from 0 in the helpers but from 1 in the link's suffix, so index 1 goes with "Band2".
 */
#include "EditorInternals.h"
#include "NestedListenerProbe.h"
#include "editor/AttackReleaseLink.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    struct Switches
    {
        bool attack, release;
    };

    // Reads the raw parameter values, where anything other than 0 counts as on.
    Switches switchesOf (KorvaneAudioProcessor& processor, int band)
    {
        auto on = [&] (const char* stem) {
            return processor.parameters.getRawParameterValue (bandParameterId (stem, band))->load() != 0.0f;
        };
        return { on (ParameterIds::processAttack), on (ParameterIds::processRelease) };
    }

    void setSwitches (KorvaneAudioProcessor& processor, int band, Switches switches)
    {
        processor.setParameterPlainValue (bandParameterId (ParameterIds::processAttack, band), switches.attack ? 1.0f : 0.0f);
        processor.setParameterPlainValue (bandParameterId (ParameterIds::processRelease, band), switches.release ? 1.0f : 0.0f);
    }

    // The switches before and after a single change; the name labels a failure.
    struct SwitchCase
    {
        const char* name;
        Switches before;
        const char* switchedStem;
        bool switchedOn;
        Switches after;
    };

    TEST (AttackReleaseLink, SwitchingOneOnSwitchesTheOtherOffWithinItsBand)
    {
        // The last two cases end with both switches off: turning one off must not turn the other
        // on.
        const SwitchCase cases[] {
            { "attack on while release is on", { false, true }, ParameterIds::processAttack, true, { true, false } },
            { "release on while attack is on", { true, false }, ParameterIds::processRelease, true, { false, true } },
            { "attack off", { true, false }, ParameterIds::processAttack, false, { false, false } },
            { "release off", { false, true }, ParameterIds::processRelease, false, { false, false } },
        };

        for (const auto& testCase : cases)
        {
            KorvaneAudioProcessor processor;
            setSwitches (processor, 1, testCase.before);
            // The other band gets the very state the link corrects in its own band, so a link that
            // reached too far would show up here.
            setSwitches (processor, 2, { true, true });
            AttackReleaseLink link (processor, "Band2");

            processor.setParameterPlainValue (bandParameterId (testCase.switchedStem, 1), testCase.switchedOn ? 1.0f : 0.0f);
            // The switches are read only after this call, which gives the link its chance to
            // answer the change.
            letParameterRulesAct();

            const auto after = switchesOf (processor, 1);
            EXPECT_EQ (after.attack, testCase.after.attack) << testCase.name;
            EXPECT_EQ (after.release, testCase.after.release) << testCase.name;

            const auto otherBand = switchesOf (processor, 2);
            EXPECT_TRUE (otherBand.attack && otherBand.release) << testCase.name << ": another band changed";
        }
    }

    TEST (AttackReleaseLink, ABandStoredWithBothOnKeepsAttackOnly)
    {
        KorvaneAudioProcessor processor;
        setSwitches (processor, 3, { true, true });

        AttackReleaseLink link (processor, "Band4");

        // Nothing has changed since the link was made, so the correction must already have
        // happened during its construction.
        const auto after = switchesOf (processor, 3);
        EXPECT_TRUE (after.attack);
        EXPECT_FALSE (after.release);
    }
}

namespace
{
    TEST (AttackReleaseLink, TheOtherSwitchGoesOffOutsideTheSwitchedOnesListener)
    {
        KorvaneAudioProcessor processor;
        setSwitches (processor, 0, { false, true });
        AttackReleaseLink link (processor, "Band1");
        const auto writes = probeWritesAfterChange (*processor.parameters.getParameter (bandParameterId (ParameterIds::processRelease, 0)),
                                                    *processor.parameters.getParameter (bandParameterId (ParameterIds::processAttack, 0)), 1.0f);

        // Attack goes on while release is on, so release has to be written once. That write must
        // not happen within the notification of attack's own change, where listeners would hear
        // one change nested in another.
        EXPECT_EQ (writes.heard, 1);
        EXPECT_EQ (writes.heardInsideTheChangedOnesListener, 0);
        EXPECT_FALSE (switchesOf (processor, 0).release);
    }
}
