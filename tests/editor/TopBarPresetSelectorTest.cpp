/*
 * Checks how presets load through the top bar's selector, above all the conversion of files from
 * the first version. A case writes attributes to a file, rebuilds the menu and picks the entry.
 * The file's values are applied first, with defaults for what it leaves out, and an old file is
 * then converted on top: its band names move to numbered bands, its high cutoff becomes the middle
 * one and the band count follows the multiband switch. A load thus replaces what the case before
 * it left behind.
 */
#include "EditorInternals.h"
#include "editor/PresetParameterIds.h"
#include "editor/TopBarPresetSelector.h"

#include "../kit/PresetTestSupport.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <set>

// The top bar's selector marks its loads on the processor's counts.
template <>
struct presettest::SelectorMaker<TopBarPresetSelector>
{
    // The processor's counts go in front of what the caller passes, and the rest is forwarded so
    // that references and move-only arguments keep their kind.
    template <typename... Arguments>
    static std::unique_ptr<TopBarPresetSelector> make (KorvaneAudioProcessor& processor, Arguments&&... arguments)
    {
        return std::make_unique<TopBarPresetSelector> (processor.storedValueLoads, std::forward<Arguments> (arguments)...);
    }
};

namespace
{
    using presettest::Attributes;
    using presettest::writePreset;

    class TopBarPresetSelectorTest : public presettest::SelectorFixture<TopBarPresetSelector>
    {
    protected:
        // Writes the preset as the only one and chooses it in the box.
        void load (const Attributes& attributes)
        {
            writePreset (preset ("Old/preset.qmpreset"), attributes);
            // The rebuild comes between writing and choosing so that entry 2 stands for the new
            // file; entry 1 is the initial state.
            internals().rebuildPresetMenu();
            choose (2);
        }
    };

    TEST (PresetParameterIds, EveryParameterButBypassAllInFileOrder)
    {
        const auto ids = makePresetParameterIds();
        ASSERT_EQ (ids.size(), 56u);

        // The anchors pin the order, mostly at the places where a block of per-band values begins:
        // mix takes 9 to 12, so drive starts at 13. A parameter inserted in the middle shifts
        // those after it and fails here.
        const struct { size_t index; const char* id; } anchors[] {
            { 0, "lowBandCutoff" }, { 3, "numBands" }, { 4, "bandLock" }, { 8, "masterOutput" }, { 9, "mixBand1" },
            { 12, "mixBand4" }, { 13, "driveBand1" }, { 21, "outputBand1" }, { 25, "dynamicsSensitivityBand1" },
            { 29, "distIndexBand1" }, { 45, "processReleaseBand1" }, { 49, "inputAutoCompBand1" },
            { 52, "inputAutoCompBand4" }, { 53, "masterInputAutoComp" }, { 54, "softerMultibandSlope" }, { 55, "linearPhase" },
        };
        for (const auto& a : anchors)
            EXPECT_EQ (ids[a.index], a.id) << a.index;

        KorvaneAudioProcessor processor;
        // The expected ids are gathered from the processor itself, so a new parameter that is
        // missing from the preset list fails the comparison. Sets ignore the order, which the
        // anchors cover.
        std::set<juce::String> expected;
        for (const auto* parameter : processor.getParameters())
            if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
                if (ranged->paramID != "bypassAll")
                    expected.insert (ranged->paramID);

        EXPECT_EQ (std::set<juce::String> (ids.begin(), ids.end()), expected);
    }

    TEST (TopBarPresetSelector, TakesTheProductsFolderUnderTheUsersHome)
    {
        // Comes first so that the home folder is in place before the selector works out its paths,
        // and so that it outlives the selector.
        const TemporaryHome home;
        KorvaneAudioProcessor processor;
        const auto ids = makePresetParameterIds();

        TopBarPresetSelector selector (processor.storedValueLoads, "Korvane", processor.parameters, ids,
                                       processor.presetIdentity, "2.1.0", [] {}, "");

        const QM::PresetSelectorInternals internals (selector);
        EXPECT_EQ (internals.presetsFolder(), home.getFolder().getChildFile (".local/share/Quillam/Korvane/Presets"));
        EXPECT_TRUE (internals.userPresetsFolder().isDirectory());
    }

    //==============================================================================
    TEST_F (TopBarPresetSelectorTest, ConvertsPresetsOfTheFirstVersionOnly)
    {
        // The leading 1 decides, so 10.0 is converted just like 1.0.0. A missing attribute means
        // the first version too, but an empty one doesn't.
        const struct { const char* what; Attributes attributes; bool converted; } cases[] {
            { "no version", {}, true },
            { "1.0.0", { { "plugin_version", "1.0.0" } }, true },
            { "10.0 starts with a 1", { { "plugin_version", "10.0" } }, true },
            { "2.1.0", { { "plugin_version", "2.1.0" } }, false },
            { "empty", { { "plugin_version", "" } }, false },
        };

        for (const auto& c : cases)
        {
            auto attributes = c.attributes;
            // 0.6 differs from the defaults of both the middle and the high cutoff, 0.5 and 0.75,
            // so it shows which of them received it.
            attributes.push_back ({ "highBandCutoff", "0.6" });
            load (attributes);

            // Converted: one band, the old high cutoff in the middle. Not converted: as the file says.
            EXPECT_FLOAT_EQ (plain ("numBands"), c.converted ? 1.0f : 4.0f) << c.what;
            EXPECT_FLOAT_EQ (plain ("midBandCutoff"), c.converted ? 0.6f : 0.5f) << c.what;
            EXPECT_FLOAT_EQ (plain ("highBandCutoff"), c.converted ? 0.75f : 0.6f) << c.what;
        }
    }

    TEST_F (TopBarPresetSelectorTest, BandCountComesFromTheMultibandSwitch)
    {
        // The switch may be written as a number or a word. Off and missing both give one band
        // rather than the default of 4, so a result of 1 also shows that the conversion ran.
        const struct { const char* multiband; float bands; } cases[] {
            { "1.0", 3.0f }, { "1", 3.0f }, { "true", 3.0f }, { "0.0", 1.0f }, { "0", 1.0f }, { nullptr, 1.0f },
        };

        for (const auto& c : cases)
        {
            Attributes attributes;
            if (c.multiband != nullptr)
                attributes.push_back ({ "multiband", c.multiband });

            load (attributes);
            EXPECT_FLOAT_EQ (plain ("numBands"), c.bands) << (c.multiband != nullptr ? c.multiband : "missing");
        }
    }

    TEST_F (TopBarPresetSelectorTest, ThreeBandPresetFillsBandsOneToThree)
    {
        // Moved away from its default so that the 0.0 expected at the end proves that the load
        // reset band 4; otherwise an untouched value would pass as well.
        setPlain ("mixBand4", 0.6f);
        load ({ { "multiband", "1.0" }, { "mixLow", "0.2" }, { "mixMid", "0.5" }, { "mixHigh", "0.7" },
                { "driveLow", "0.3" }, { "inputMid", "-0.5" }, { "outputHigh", "0.25" }, { "distIndexMid", "12.0" },
                { "distIndexHigh", "7" }, { "soloLow", "1" }, { "bypassMid", "true" }, { "processAttackHigh", "yes" },
                { "processReleaseLow", "0" }, { "inputAutoCompMid", "1.0" }, { "mix", "0.9" },
                { "dynamicsSensitivityLow", "0.8" }, { "dynamicsSensitivityBand2", "0.4" } });

        // Low, Mid and High go to bands 1, 2 and 3. Switches accept 1, true and yes. What the
        // preset leaves out stands at its default, such as 1 for distIndexBand1, and the bare mix
        // of 0.9 goes unused while multiband is on.
        const struct { const char* id; float expected; } cases[] {
            { "mixBand1", 0.2f }, { "mixBand2", 0.5f }, { "mixBand3", 0.7f },
            { "driveBand1", 0.3f }, { "driveBand3", 0.0f }, { "inputBand2", -0.5f }, { "outputBand3", 0.25f },
            { "distIndexBand1", 1.0f }, { "distIndexBand2", 12.0f }, { "distIndexBand3", 7.0f },
            { "soloBand1", 1.0f }, { "soloBand2", 0.0f }, { "bypassBand2", 1.0f }, { "processAttackBand3", 1.0f },
            { "processReleaseBand1", 0.0f }, { "inputAutoCompBand2", 1.0f }, { "inputAutoCompBand1", 0.0f },
            // The sensitivity is not moved; the current format's attribute still applies.
            { "dynamicsSensitivityBand1", 0.0f }, { "dynamicsSensitivityBand2", 0.4f },
            // Band 4 keeps what the usual apply gave it: its default.
            { "mixBand4", 0.0f },
        };

        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (plain (c.id), c.expected) << c.id;
    }

    TEST_F (TopBarPresetSelectorTest, OneBandPresetFillsBandOneFromBareStems)
    {
        // The names with a suffix are decoys. With the switch off the bare names feed band 1, so
        // mixBand1 becomes 0.4 and not the 0.9 of mixLow, and bands 2 and 3 stay at 0.
        load ({ { "multiband", "0.0" }, { "mix", "0.4" }, { "drive", "0.6" }, { "distIndex", "5" }, { "bypass", "1" },
                { "mixLow", "0.9" }, { "driveMid", "0.9" }, { "mixHigh", "0.9" } });

        const struct { const char* id; float expected; } cases[] {
            { "mixBand1", 0.4f }, { "driveBand1", 0.6f }, { "distIndexBand1", 5.0f }, { "bypassBand1", 1.0f },
            { "mixBand2", 0.0f }, { "driveBand2", 0.0f }, { "mixBand3", 0.0f },
        };

        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (plain (c.id), c.expected) << c.id;
    }

    TEST_F (TopBarPresetSelectorTest, OldHighCutoffBecomesTheMiddleOne)
    {
        // The low cutoff keeps its name and value. Without a usable old high cutoff the middle one
        // gets its default of 0.5, and nan and inf count as missing. The new high cutoff has no
        // source in the old format and ends at 0.75 in each case.
        const struct { const char* what; Attributes attributes; float low, mid; } cases[] {
            { "0.6", { { "highBandCutoff", "0.6" }, { "lowBandCutoff", "0.1" } }, 0.1f, 0.6f },
            { "missing", {}, 0.25f, 0.5f },
            { "not a number", { { "highBandCutoff", "nan" } }, 0.25f, 0.5f },
            { "infinite", { { "highBandCutoff", "inf" } }, 0.25f, 0.5f },
        };

        for (const auto& c : cases)
        {
            load (c.attributes);
            EXPECT_FLOAT_EQ (plain ("lowBandCutoff"), c.low) << c.what;
            EXPECT_FLOAT_EQ (plain ("midBandCutoff"), c.mid) << c.what;
            EXPECT_FLOAT_EQ (plain ("highBandCutoff"), 0.75f) << c.what;
        }
    }

    TEST_F (TopBarPresetSelectorTest, CutoffsAreFinalBeforeTheBandCountChanges)
    {
        struct Recorder : juce::AudioProcessorValueTreeState::Listener
        {
            explicit Recorder (juce::AudioProcessorValueTreeState& state) : parameters (state) {}

            // Notes the cutoffs at the moment the count changes. Reading them after the load would
            // show the final values whatever the order had been.
            void parameterChanged (const juce::String&, float) override
            {
                cutoffsSeen.push_back ({ parameters.getRawParameterValue ("midBandCutoff")->load(),
                                         parameters.getRawParameterValue ("highBandCutoff")->load() });
            }

            juce::AudioProcessorValueTreeState& parameters;
            std::vector<std::pair<float, float>> cutoffsSeen;
        } recorder { processor.parameters };

        // Starting at 2 makes the final 3 a real change, and setting it before the listener is
        // added keeps this write out of the record.
        setPlain ("numBands", 2.0f);
        processor.parameters.addParameterListener ("numBands", &recorder);
        load ({ { "multiband", "1" }, { "highBandCutoff", "0.6" } });
        // The recorder is local and the processor outlives it, so it has to be removed before the
        // test ends.
        processor.parameters.removeParameterListener ("numBands", &recorder);

        ASSERT_FALSE (recorder.cutoffsSeen.empty());
        // Applying the file and converting it may each change the count, so the last notification
        // is the one that has to see the final pair. The order matters because the spectrum drawer
        // pushes cutoffs apart when the count rises, which could alter values that are still to be
        // converted.
        EXPECT_FLOAT_EQ (recorder.cutoffsSeen.back().first, 0.6f);
        EXPECT_FLOAT_EQ (recorder.cutoffsSeen.back().second, 0.75f);
        EXPECT_FLOAT_EQ (plain ("numBands"), 3.0f);
    }

    TEST_F (TopBarPresetSelectorTest, ValuesOutsideTheRangeAreClamped)
    {
        load ({ { "multiband", "1" }, { "distIndexLow", "0" }, { "distIndexMid", "99" }, { "mixLow", "3.0" },
                { "inputMid", "-5" }, { "driveHigh", "nan" }, { "outputLow", "text" } });

        // Numbers beyond an end are moved to it: distIndex runs from 1 to 48, so 0 gives 1 and 99
        // gives 48. Text and nan give no usable number and leave the default of 0.
        const struct { const char* id; float expected; } cases[] {
            { "distIndexBand1", 1.0f }, { "distIndexBand2", 48.0f }, { "mixBand1", 1.0f }, { "inputBand2", -1.0f },
            { "driveBand3", 0.0f }, { "outputBand1", 0.0f },
        };

        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (plain (c.id), c.expected) << c.id;
    }

    TEST_F (TopBarPresetSelectorTest, ConvertedPresetShowsTheMarkerAtTheNextPoll)
    {
        load ({ { "multiband", "1" }, { "mixMid", "0.5" } });
        EXPECT_EQ (identity().name, "preset");

        // The load itself leaves the plain name. Calling the timer callback by hand stands for the
        // next poll, so the test needn't wait for a running timer.
        selector->timerCallback();
        EXPECT_EQ (identity().name, "preset*");
    }

    TEST_F (TopBarPresetSelectorTest, ConvertsOnArrowsButNotOnRestoreOrInit)
    {
        choose (1);
        EXPECT_FLOAT_EQ (plain ("numBands"), 4.0f);

        writePreset (preset ("Old/a.qmpreset"), { { "multiband", "1" }, { "mixMid", "0.5" } });
        internals().rebuildPresetMenu();

        // Imitates a restored session: the identity names the file and its menu entry 2. The sync
        // must not load the file, as the parameters already hold the session's values, here still
        // the defaults.
        processor.presetIdentity.set ({ "a", preset ("Old/a.qmpreset").getFullPathName(), 2 });
        selector->syncWithProcessorState();
        EXPECT_FLOAT_EQ (plain ("numBands"), 4.0f);
        EXPECT_FLOAT_EQ (plain ("mixBand2"), 0.0f);

        internals().stepPreset (1);
        // The step's change arrives asynchronously, so without this call the old values would be
        // read. The file that the restore left alone is now converted.
        presettest::deliverAsyncChanges();
        EXPECT_FLOAT_EQ (plain ("numBands"), 3.0f);
        EXPECT_FLOAT_EQ (plain ("mixBand2"), 0.5f);
    }

    TEST_F (TopBarPresetSelectorTest, WithTheBandLockOnAPresetLandsAsStored)
    {
        // Each drive starts at 0.4. If the lock reacted during a load, writing 0.9 to band 1 would
        // carry the others up by 0.5, so the stored numbers have to arrive as they are. In the
        // third case band 4 has no source in a three-band file and lands on its default of 0.
        const struct { const char* what; bool lockedBefore; Attributes attributes; std::array<float, 4> drives, mixes; } cases[] {
            { "current format", true,
              { { "plugin_version", "2.1.0" }, { "bandLock", "1" }, { "driveBand1", "0.9" }, { "driveBand2", "0.1" },
                { "driveBand3", "0.5" }, { "driveBand4", "0.3" }, { "mixBand2", "0.8" } },
              { 0.9f, 0.1f, 0.5f, 0.3f }, { 0.0f, 0.8f, 0.0f, 0.0f } },
            { "the preset switches the lock on", false,
              { { "plugin_version", "2.1.0" }, { "bandLock", "1" }, { "driveBand1", "0.2" }, { "driveBand4", "0.7" } },
              { 0.2f, 0.0f, 0.0f, 0.7f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
            { "first version, converted after the apply", true,
              { { "bandLock", "1" }, { "multiband", "1" }, { "driveLow", "0.9" }, { "driveMid", "0.1" }, { "driveHigh", "0.5" },
                { "mixHigh", "0.6" } },
              { 0.9f, 0.1f, 0.5f, 0.0f }, { 0.0f, 0.0f, 0.6f, 0.0f } },
        };

        for (const auto& c : cases)
        {
            // Built anew for each case and destroyed at its end, so no lock carries remembered
            // values into the next one.
            LockManager lock (processor);
            for (int band = 0; band < maxBandCount; ++band)
                setPlain (bandParameterId (ParameterIds::drive, band), 0.4f);
            setPlain (ParameterIds::bandLock, c.lockedBefore ? 1.0f : 0.0f);

            load (c.attributes);

            for (int band = 0; band < maxBandCount; ++band)
            {
                EXPECT_FLOAT_EQ (plain (bandParameterId (ParameterIds::drive, band)), c.drives[(size_t) band]) << c.what << ", band " << band + 1;
                EXPECT_FLOAT_EQ (plain (bandParameterId (ParameterIds::mix, band)), c.mixes[(size_t) band]) << c.what << ", band " << band + 1;
            }

            // After the editor's next tick, an edit moves the other bands from the loaded values.
            lock.storeValuesAfterLoad();
            // In the first case band 1 goes from 0.9 to 0.95, and band 4 has to follow from 0.3 to
            // 0.35. Storing the loaded values beforehand gives the lock this starting point
            // instead of the 0.4 from before the load.
            setPlain (bandParameterId (ParameterIds::drive, 0), c.drives[0] + 0.05f);
            // Gives the lock its chance to act on the edit before band 4 is read.
            letParameterRulesAct();
            EXPECT_NEAR (plain (bandParameterId (ParameterIds::drive, 3)), c.drives[3] + 0.05f, 1.0e-6f) << c.what;
        }
    }
}
