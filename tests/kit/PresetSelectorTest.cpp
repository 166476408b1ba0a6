/*
 * Drives the preset selector the way a user and a host would: by menu choice, arrow, save dialog
 * result and restored state. Every route ends in the same shared state, a preset identity of name,
 * path and ID, next to the parameter values, and the tests check both together. ID 1 is the init
 * entry, and a preset's ID is its position in the scanned list plus 2. A poll compares the current
 * values with the loaded preset and adds or removes the "*" on the name. Files written by a test
 * appear in the menu only after it is rebuilt.
 */
#include "kit/PresetSelector.h"
#include "kit/PresetList.h"
#include "kit/UIFont.h"

#include "BadXmlFiles.h"
#include "GuiTestSupport.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using presettest::writePreset;
    using presettest::writeText;
    using presettest::deliverAsyncChanges;

    // Adds a known set of presets and a way to run the poll by hand to the shared fixture.
    class PresetSelectorTest : public presettest::SelectorFixture<QM::PresetSelector>
    {
    protected:
        // Four presets in two groups: IDs 2 to 5.
        void writeFourPresets()
        {
            // Each file has its own mixBand1 value, so a test can tell from the parameter alone
            // which preset was applied.
            writePreset (preset ("A/Preset 1.qmpreset"), { { "mixBand1", "0.1" } });
            writePreset (preset ("A/Preset 2.qmpreset"), { { "mixBand1", "0.2" } });
            writePreset (preset ("B/Preset 3.qmpreset"), { { "mixBand1", "0.3" } });
            writePreset (preset ("B/Preset 4.qmpreset"), { { "mixBand1", "0.4" } });
            internals().rebuildPresetMenu();
        }

        // Runs the timer's work directly, so that tests need not wait for it and the marker
        // changes only when they ask.
        void poll() { selector->timerCallback(); }
    };

    //==============================================================================
    TEST_F (PresetSelectorTest, LaysOutBoxSaveButtonAndArrows)
    {
        // The box ends at 12 + 256 = 268, which leaves 12 pixels before the save button. The two
        // arrows are 23 wide and lie inside the box, ending at 222 + 23 + 23 = 268, its right
        // edge.
        EXPECT_EQ (internals().saveArea(), juce::Rectangle<int> (280, 0, 55, 23));
        EXPECT_EQ (internals().boxArea(), juce::Rectangle<int> (12, 0, 256, 23));
        EXPECT_EQ (selector->presetBox.getBounds(), internals().boxArea());
        EXPECT_EQ (selector->saveButton.getBounds(), internals().saveArea());
        EXPECT_EQ (selector->previousButton.getBounds(), juce::Rectangle<int> (222, 5, 23, 13));
        EXPECT_EQ (selector->nextButton.getBounds(), juce::Rectangle<int> (245, 5, 23, 13));

        // The offset is a plain field, so it takes effect only when the layout runs again. Here
        // -3.35 moves the left arrow from 222 to 219.
        selector->arrowOffset = -3.35f;
        selector->resized();
        EXPECT_EQ (selector->previousButton.getX(), 219);
        EXPECT_EQ (selector->saveButton.getComponentID(), "Save");
    }

    TEST_F (PresetSelectorTest, ThemeColoursReachTheLooksAndArrows)
    {
        // Three different colours, so that two of them swapped on the way would be noticed.
        const juce::Colour text { 0xFF112233 }, background { 0xFF445566 }, accent { 0xFF778899 };
        selector->setThemeColours (text, background, accent);

        // In the save button's look, light means the background and dark means the text, whatever
        // the brightness of the theme.
        EXPECT_EQ (selector->saveLook.lightColour, background);
        EXPECT_EQ (selector->saveLook.darkColour, text);
        EXPECT_EQ (selector->saveLook.activeColour, accent);
        EXPECT_EQ (selector->boxLook.backgroundColour, background);
        EXPECT_EQ (selector->boxLook.foregroundColour, text);

        // The arrows are drawn in the text colour.
        for (auto* arrow : { &selector->previousButton, &selector->nextButton })
            EXPECT_GT (guitest::countPixels (guitest::paint (*arrow), guitest::opaque (text)), 10) << arrow->getName();
    }

    TEST_F (PresetSelectorTest, MenuHoldsInitThenOneGroupPerSubFolder)
    {
        writeFourPresets();
        // Adds the two edge cases: an empty folder, which must still show as a group, and a file
        // outside any folder, which must not show at all.
        preset ("C Empty").createDirectory();
        writePreset (preset ("loose.qmpreset"), {});
        internals().rebuildPresetMenu();

        struct Item { juce::String text; int id; bool isGroup; };
        std::vector<Item> top;
        // The iterator stays on the top level, so a group counts as one item and its presets are
        // not visited.
        for (juce::PopupMenu::MenuItemIterator it (*selector->presetBox.getRootMenu()); it.next();)
            top.push_back ({ it.getItem().text, it.getItem().itemID, it.getItem().subMenu != nullptr });

        // The constructor made the empty "User" folder, which is a group too.
        ASSERT_EQ (top.size(), 5u);
        EXPECT_EQ (top[0].text, "-init-");
        EXPECT_EQ (top[0].id, 1);
        EXPECT_TRUE (top[1].isGroup && top[1].text == "A");
        EXPECT_TRUE (top[2].isGroup && top[2].text == "B");
        EXPECT_TRUE (top[3].isGroup && top[3].text == "C Empty");
        EXPECT_TRUE (top[4].isGroup && top[4].text == "User");

        // The box counts items that can be chosen, which are init and the four presets. The five
        // top-level entries above are a different five.
        EXPECT_EQ (selector->presetBox.getNumItems(), 5);
        EXPECT_EQ (selector->presetBox.getItemText (selector->presetBox.indexOfItemId (3)), "Preset 2");
        EXPECT_EQ (selector->presetBox.getItemText (selector->presetBox.indexOfItemId (4)), "Preset 3");
    }

    //==============================================================================
    TEST_F (PresetSelectorTest, InitSetsEveryListedParameterToItsDefault)
    {
        // Moves each parameter to the end of its range away from its default, so that one left
        // untouched by init cannot pass by chance.
        for (const auto& id : ids)
        {
            const auto* parameter = processor.parameters.getParameter (id);
            processor.parameters.getParameter (id)->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        }
        // Changed as well, although it is not in the list, to show that init leaves it alone.
        setPlain ("bypassAll", 1.0f);

        choose (1);

        for (const auto& id : ids)
            EXPECT_FLOAT_EQ (plain (id), defaultOf (id)) << id;
        EXPECT_EQ (plain ("bypassAll"), 1.0f); // not a preset parameter
        EXPECT_EQ (identity().name, "-init-");
        EXPECT_EQ (identity().path, "");
        EXPECT_EQ (identity().id, 1);
        EXPECT_EQ (shownName(), "-init-");
        // One choice gives one callback, however many parameters it sets.
        EXPECT_EQ (presetChanges, 1);
    }

    TEST_F (PresetSelectorTest, MarkerFollowsTheDifferenceFromTheLoadedPreset)
    {
        // Choosing init first gives the poll something definite to compare with.
        choose (1);

        // Small differences are tolerated: 0.0005 leaves the name plain, while 0.002 marks it. The
        // last step goes back to 0, because the marker has to disappear again once the values
        // match.
        const struct { float driveBand2; const char* expected; } steps[] {
            { 0.0005f, "-init-" }, { 0.002f, "-init-*" }, { 0.5f, "-init-*" }, { 0.0f, "-init-" },
        };

        for (const auto& s : steps)
        {
            setPlain ("driveBand2", s.driveBand2);
            poll();
            EXPECT_EQ (identity().name, s.expected) << s.driveBand2;
            EXPECT_EQ (shownName(), s.expected) << s.driveBand2;
            EXPECT_EQ (internals().hasModifiedMarker(), juce::String (s.expected).endsWith ("*"));
        }
    }

    TEST_F (PresetSelectorTest, LoadingSetsWhatTheFileHoldsAndDefaultsTheRest)
    {
        // The last two entries are not listed parameters. One does not exist, the other exists but
        // must not be set by a preset, and neither stops the rest from loading.
        writePreset (preset ("User/Warm.qmpreset"), { { "mixBand1", "0.5" }, { "numBands", "2.0" },
                                                      { "unknownParameter", "3" }, { "bypassAll", "1.0" } });
        internals().rebuildPresetMenu();
        // Moved away from its default beforehand, so that the load has something to reset: the
        // file does not mention this parameter.
        setPlain ("driveBand1", 0.7f);

        // The only preset in the tree, so it is the first after init and has ID 2.
        choose (2);

        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.5f);
        EXPECT_FLOAT_EQ (plain ("numBands"), 2.0f);
        EXPECT_FLOAT_EQ (plain ("driveBand1"), 0.0f);
        EXPECT_FLOAT_EQ (plain ("bypassAll"), 0.0f);
        EXPECT_EQ (identity().name, "Warm");
        EXPECT_EQ (identity().path, preset ("User/Warm.qmpreset").getFullPathName());
        EXPECT_EQ (identity().id, 2);

        // The marker compares the absent parameter with its default.
        poll();
        EXPECT_EQ (identity().name, "Warm");
        setPlain ("driveBand1", 0.7f);
        poll();
        EXPECT_EQ (identity().name, "Warm*");
    }

    TEST_F (PresetSelectorTest, ValuesThatCannotBeReadCountAsAbsent)
    {
        // Four kinds of unreadable value: not a number, infinite, plain text and out of range. The
        // fifth is valid and shows that the rest of the file is still used.
        writePreset (preset ("User/Bad.qmpreset"), { { "mixBand1", "nan" }, { "driveBand1", "inf" },
                                                     { "inputBand1", "loud" }, { "outputBand1", "-1e999" },
                                                     { "masterMix", "0.5" } });
        internals().rebuildPresetMenu();
        // Starts from 0.6 so that ending at the default proves the values were reset and not
        // merely skipped.
        for (const auto* id : { "mixBand1", "driveBand1", "inputBand1", "outputBand1" })
            setPlain (id, 0.6f);

        choose (2);
        poll();

        for (const auto* id : { "mixBand1", "driveBand1", "inputBand1", "outputBand1" })
            EXPECT_FLOAT_EQ (plain (id), defaultOf (id)) << id;
        EXPECT_FLOAT_EQ (plain ("masterMix"), 0.5f);
        // The poll ran after the load, so the missing marker shows that comparing treats
        // unreadable values just as loading does.
        EXPECT_EQ (identity().name, "Bad");
    }

    TEST_F (PresetSelectorTest, FileThatCannotBeLoadedAppliesNothingAndIsReported)
    {
        writePreset (preset ("A/good.qmpreset"), { { "mixBand1", "0.5" } });
        writePreset (preset ("A/later.qmpreset"), { { "mixBand1", "0.9" } });
        internals().rebuildPresetMenu();
        // "good" has ID 2 and "later" ID 3. The changed parameter and the poll then produce
        // "good*", a state in which both a lost edit and a lost marker would show.
        choose (2);
        setPlain ("driveBand1", 0.3f);
        poll();

        // Each action ruins the file only after the menu has been built, as happens when something
        // else changes the folder while the editor is open.
        const struct { const char* what; std::function<void()> spoil; } cases[] {
            { "not XML", [this] { writeText (preset ("A/later.qmpreset"), "garbage"); } },
            { "empty", [this] { writeText (preset ("A/later.qmpreset"), {}); } },
            { "gone", [this] { preset ("A/later.qmpreset").deleteFile(); } },
        };

        for (const auto& c : cases)
        {
            // Restores the file that the previous case ruined. The rebuild has to come before the
            // ruin, otherwise a deleted file would have no item left to choose.
            writePreset (preset ("A/later.qmpreset"), { { "mixBand1", "0.9" } });
            internals().rebuildPresetMenu();
            problems.clear();
            c.spoil();

            choose (3);

            EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.5f) << c.what;
            EXPECT_FLOAT_EQ (plain ("driveBand1"), 0.3f) << c.what;
            // The box must return to the preset that is still in effect; the failed choice may not
            // stay visible.
            EXPECT_EQ (identity().name, "good*") << c.what;
            EXPECT_EQ (identity().id, 2) << c.what;
            EXPECT_EQ (shownName(), "good*") << c.what;
            EXPECT_EQ (problems.size(), 1) << c.what;
        }

        // The gone file's item went with the rebuilt menu.
        EXPECT_EQ (selector->presetBox.getNumItems(), 2);
    }

    // A preset from outside that is no small regular XML file: chosen in the menu, reached
    // by an arrow or named by a restored state, it is reported (or, restored, compared
    // with the defaults), nothing is applied and the shown preset stays.
    TEST_F (PresetSelectorTest, BadFilesApplyNothingOnEveryPath)
    {
        const auto dtdFifo = temp.folder.getChildFile ("fifo.dtd");
        badxml::makeFifo (dtdFifo);
        // The mixBand1 of 0.9 differs from the 0.5 in "good", so values taken from a bad document
        // would show at once.
        const badxml::Document document = [] (const juce::String& extraAttributes, const juce::String& children)
        { return "<xmlToSave mixBand1=\"0.9\"" + extraAttributes + ">" + children + "</xmlToSave>"; };

        writePreset (preset ("A/good.qmpreset"), { { "mixBand1", "0.5" } });
        const auto bad = preset ("A/later.qmpreset");

        for (const auto& c : badxml::badFiles (dtdFifo))
        {
            badxml::clear (bad);
            c.make (bad, document);
            internals().rebuildPresetMenu();
            // Starts each round from "good" again, since the restore step at the end of the
            // previous one left a different identity behind.
            choose (2);
            setPlain ("driveBand1", 0.3f);
            poll();

            // Both routes lead from ID 2 to the bad file at ID 3: directly through the menu, or
            // one step forward.
            const struct { const char* how; std::function<void()> reach; } paths[] {
                { "menu", [this] { choose (3); } },
                { "arrow", [this] { step (1); } },
            };

            for (const auto& path : paths)
            {
                problems.clear();
                path.reach();

                EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.5f) << c.what << ", " << path.how;
                EXPECT_FLOAT_EQ (plain ("driveBand1"), 0.3f) << c.what << ", " << path.how;
                EXPECT_EQ (identity().name, "good*") << c.what << ", " << path.how;
                EXPECT_EQ (identity().id, 2) << c.what << ", " << path.how;
                EXPECT_EQ (problems.size(), 1) << c.what << ", " << path.how;
            }

            // A host restores the identity first and then asks the selector to catch up. The
            // stored name is kept, but the ID falls to 1 because the file cannot serve as a
            // reference.
            processor.presetIdentity.set ({ "later", bad.getFullPathName(), 3 });
            selector->syncWithProcessorState();
            EXPECT_EQ (identity().name, "later") << c.what << ", restored";
            EXPECT_EQ (identity().id, 1) << c.what << ", restored";
            // Restoring only looks up the preset and sets no parameter. The name has no marker yet
            // in spite of the 0.5, as no poll has run since.
            EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.5f) << c.what << ", restored";
        }
    }

    TEST_F (PresetSelectorTest, ALinkToAPresetLoadsIt)
    {
        const auto target = writePreset (temp.folder.getChildFile ("elsewhere/Linked.qmpreset"), { { "mixBand1", "0.7" } });
        preset ("A").createDirectory();
        // The link in A comes first in the order, so it is the item with ID 2.
        ASSERT_TRUE (target.createSymbolicLink (preset ("A/Linked.qmpreset"), true));
        internals().rebuildPresetMenu();

        choose (2);

        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.7f);
        EXPECT_EQ (identity().name, "Linked");
        EXPECT_TRUE (problems.isEmpty());
    }

    TEST_F (PresetSelectorTest, MenuItemLoadsTheFileItShowed)
    {
        writePreset (preset ("A/b.qmpreset"), { { "mixBand1", "0.2" } });
        writePreset (preset ("A/c.qmpreset"), { { "mixBand1", "0.3" } });
        writePreset (preset ("A/d.qmpreset"), { { "mixBand1", "0.4" } });
        internals().rebuildPresetMenu(); // b = 2, c = 3, d = 4

        // A file added in front since the menu was built: item 3 still means c.
        writePreset (preset ("A/a.qmpreset"), { { "mixBand1", "0.1" } });
        // The menu remembers the file behind each item. Looking up number 3 in a fresh scan would
        // load b, because a now stands in front of it.
        choose (3);
        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.3f);
        EXPECT_EQ (identity().name, "c");
        EXPECT_EQ (identity().id, 4); // its number in the list as it is now
        EXPECT_EQ (selector->presetBox.getNumItems(), 5);

        // Files removed in front: the last item still means d.
        preset ("A/a.qmpreset").deleteFile();
        preset ("A/b.qmpreset").deleteFile();
        // The menu was rebuilt by the previous choice, so its item 5 is d. On disk only c and d
        // remain, which makes d number 3 after the load.
        choose (5);
        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.4f);
        EXPECT_EQ (identity().name, "d");
        EXPECT_EQ (identity().id, 3);
        EXPECT_TRUE (problems.isEmpty());
    }

    //==============================================================================
    TEST_F (PresetSelectorTest, ArrowsWrapRoundThePresetsAndSkipInit)
    {
        writeFourPresets();

        // Forwards from the last preset leads to the first, and backwards from the first to the
        // last. From init, forwards gives the first preset and backwards the last, so init is a
        // starting point but never a stop.
        const struct { int fromId; int direction; int expectedId; float mixBand1; } cases[] {
            { 5, 1, 2, 0.1f }, { 2, -1, 5, 0.4f }, { 1, 1, 2, 0.1f }, { 1, -1, 5, 0.4f }, { 3, 1, 4, 0.3f }, { 4, -1, 3, 0.2f },
        };

        for (const auto& c : cases)
        {
            choose (c.fromId);
            // Lets the notifications queued by the choice arrive before the step, so that they
            // cannot mix with its effects.
            deliverAsyncChanges();
            step (c.direction);
            EXPECT_EQ (identity().id, c.expectedId) << "from " << c.fromId << " by " << c.direction;
            EXPECT_FLOAT_EQ (plain ("mixBand1"), c.mixBand1) << "from " << c.fromId << " by " << c.direction;
        }
    }

    TEST_F (PresetSelectorTest, ArrowsWithoutPresets)
    {
        writePreset (preset ("loose.qmpreset"), {}); // in no group, so not a preset
        internals().rebuildPresetMenu();
        // A name and a value that no preset explains, so it is visible whether a step touched
        // them.
        processor.presetIdentity.set ({ "Restored", {}, 1 });
        setPlain ("mixBand1", 0.5f);

        // With nothing to go to, the two directions differ: forwards changes nothing, while
        // backwards selects init and applies the defaults.
        step (1);
        EXPECT_EQ (identity().name, "Restored");
        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.5f);

        step (-1);
        EXPECT_EQ (identity().name, "-init-");
        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.0f);
    }

    //==============================================================================
    TEST_F (PresetSelectorTest, SavingWritesTheListedValuesThenNameAndVersion)
    {
        // 0.25 is exact in binary and has a short text, while 0.1f is not, which tests the number
        // format in both respects.
        setPlain ("lowBandCutoff", 0.25f);
        setPlain ("mixBand3", 0.1f);
        const auto file = preset ("User/Warm.qmpreset");

        internals().saveChooserFinished (file);

        const auto saved = juce::parseXML (file);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getTagName(), "xmlToSave");
        EXPECT_EQ (saved->getNumChildElements(), 0);
        // One attribute for each listed parameter, then the name and the version. Checking the
        // count rules out extra attributes such as a parameter that is not in the list.
        ASSERT_EQ (saved->getNumAttributes(), (int) ids.size() + 2);

        // The order of the attributes follows the list of IDs, so saved files stay easy to
        // compare.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ (saved->getAttributeName ((int) i), ids[i]);
        EXPECT_EQ (saved->getAttributeName ((int) ids.size()), "preset_name");
        EXPECT_EQ (saved->getAttributeValue ((int) ids.size()), "Warm");
        EXPECT_EQ (saved->getAttributeName ((int) ids.size() + 1), "plugin_version");
        EXPECT_EQ (saved->getAttributeValue ((int) ids.size() + 1), "2.1.0");

        // Whole numbers keep one decimal, so 4 is written as "4.0".
        EXPECT_EQ (saved->getStringAttribute ("numBands"), "4.0");
        EXPECT_EQ (saved->getStringAttribute ("lowBandCutoff"), "0.25");
        // The float is widened to a double before it is written, so the text starts 0.1000000014
        // and not 0.1. Sixteen decimals are enough to get the same float back.
        EXPECT_EQ (saved->getStringAttribute ("mixBand3"), juce::String ((double) 0.1f, 16).trimCharactersAtEnd ("0"));
        EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("mixBand3"), (double) 0.1f);

        // Looked at as raw text, because a parser hides the declaration and the CRLF line ending.
        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 60);
    }

    TEST_F (PresetSelectorTest, SavedPresetsGetTheExtensionAndAreSelected)
    {
        // The extension is added unless the name already contains it. "Warm.Pad" therefore becomes
        // "Warm.Pad.qmpreset", while "Kept.qmpreset.v2" stays as it is and gives the name
        // "Kept.qmpreset".
        const struct { const char* chosen; const char* written; const char* name; } cases[] {
            { "User/Warm.qmpreset", "User/Warm.qmpreset", "Warm" },
            { "User/Bright", "User/Bright.qmpreset", "Bright" },
            { "User/Warm.Pad", "User/Warm.Pad.qmpreset", "Warm.Pad" },
            { "My.Folder/Deep", "My.Folder/Deep.qmpreset", "Deep" },
            { "Mine/Sub/Kept.qmpreset.v2", "Mine/Sub/Kept.qmpreset.v2", "Kept.qmpreset" },
        };

        for (const auto& c : cases)
        {
            // Saving does not create missing folders, so the test has to.
            preset (c.chosen).getParentDirectory().createDirectory();
            setPlain ("driveBand2", 0.4f);
            poll();

            internals().saveChooserFinished (preset (c.chosen));

            const auto written = preset (c.written);
            ASSERT_TRUE (written.existsAsFile()) << c.chosen;
            EXPECT_EQ (juce::parseXML (written)->getStringAttribute ("preset_name"), c.name) << c.chosen;

            const auto list = QM::PresetList::scan (temp.folder);
            EXPECT_EQ (identity().path, written.getFullPathName()) << c.chosen;
            // The expected ID comes from a scan made after the save, since the new file may have
            // moved others along.
            EXPECT_EQ (identity().id, list.indexOf (written.getFullPathName()) + 2) << c.chosen;
            EXPECT_EQ (identity().name, c.name) << c.chosen;
            EXPECT_EQ (shownName(), c.name) << c.chosen;
            EXPECT_EQ (selector->presetBox.getNumItems(), (int) list.files.size() + 1) << c.chosen;

            // The saved file is now the reference, so a poll must find no difference and add no
            // marker.
            poll();
            EXPECT_EQ (identity().name, c.name) << c.chosen;
            // Nothing may be left behind under the name without its last extension.
            EXPECT_FALSE (written.getSiblingFile (written.getFileNameWithoutExtension()).exists()) << c.chosen;
        }

        // Saving selects the preset without applying one, so the change callback is not called.
        EXPECT_EQ (presetChanges, 0);
        EXPECT_TRUE (problems.isEmpty());
    }

    TEST_F (PresetSelectorTest, CancelledSaveChangesNothing)
    {
        writeFourPresets();
        choose (3);
        const auto before = identity();

        // An empty file is what the dialog hands back when it is cancelled.
        internals().saveChooserFinished ({});

        EXPECT_EQ (identity().name, before.name);
        EXPECT_EQ (identity().path, before.path);
        EXPECT_EQ (identity().id, before.id);
        EXPECT_EQ (QM::PresetList::scan (temp.folder).files.size(), 4u);
        EXPECT_EQ (internals().userPresetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    TEST_F (PresetSelectorTest, SaveOutsideTheGroupsWritesButKeepsTheSelection)
    {
        writeFourPresets();
        choose (4);
        const auto file = temp.folder.getChildFile ("outside.qmpreset");

        // The write succeeds, but the file is in no group and so has no ID to select. The preset
        // chosen before stays in effect.
        internals().saveChooserFinished (file);

        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (identity().name, "Preset 3");
        EXPECT_EQ (identity().id, 4);
    }

    TEST_F (PresetSelectorTest, AddedExtensionAsksBeforeReplacingAFile)
    {
        const auto existing = writePreset (preset ("User/Warm.qmpreset"), { { "mixBand1", "0.9" } });
        internals().rebuildPresetMenu();
        setPlain ("mixBand1", 0.2f);

        std::vector<juce::File> asked;
        std::function<void (bool)> answer;
        // Keeps the reply for later instead of calling it at once, as a real dialog would. The
        // save has to wait for the answer even after the call that began it has returned.
        selector->askToReplace = [&] (const juce::File& file, std::function<void (bool)> reply)
        {
            asked.push_back (file);
            answer = std::move (reply);
        };

        internals().saveChooserFinished (preset ("User/Warm"));
        ASSERT_EQ (asked.size(), 1u);
        EXPECT_EQ (asked[0], existing);
        // A refusal leaves both the file and the selection alone: the old 0.9 is still there and
        // the ID is that of init.
        answer (false);
        EXPECT_EQ (juce::parseXML (existing)->getStringAttribute ("mixBand1"), "0.9");
        EXPECT_EQ (identity().id, 1);

        internals().saveChooserFinished (preset ("User/Warm"));
        // The value written is the one current at this moment, and the preset is then selected as
        // after any other save.
        answer (true);
        EXPECT_DOUBLE_EQ (juce::parseXML (existing)->getDoubleAttribute ("mixBand1"), (double) 0.2f);
        EXPECT_EQ (identity().name, "Warm");

        // The dialog itself asked about a name that already had the extension.
        internals().saveChooserFinished (existing);
        EXPECT_EQ (asked.size(), 2u);
    }

    TEST_F (PresetSelectorTest, FailedWriteIsReportedAndSelectsNothing)
    {
        writeFourPresets();
        choose (2);
        // Writing a file below this path turns "Taken.qmpreset" into a folder, which a save cannot
        // replace.
        writeText (preset ("User/Taken.qmpreset/inside"), "a folder in the way");

        // Two ways to fail: the parent folder does not exist, or the target is itself a folder.
        for (const auto* target : { "User/Missing Folder/Warm.qmpreset", "User/Taken.qmpreset" })
        {
            problems.clear();
            internals().saveChooserFinished (preset (target));

            EXPECT_EQ (problems.size(), 1) << target;
            // The selection changes only after a successful write, so the name still belongs to a
            // preset that can be read.
            EXPECT_EQ (identity().name, "Preset 1") << target;
            EXPECT_EQ (identity().path, preset ("A/Preset 1.qmpreset").getFullPathName()) << target;
            EXPECT_FALSE (preset (target).existsAsFile()) << target;
        }
    }

    //==============================================================================
    TEST_F (PresetSelectorTest, RestoreFindsThePresetWithoutApplyingIt)
    {
        writeFourPresets();
        const auto three = preset ("B/Preset 3.qmpreset").getFullPathName();
        // Set by hand and checked after each case, to show that finding a preset does not load it.
        setPlain ("mixBand1", 0.3f);

        // A path decides over a number, so the stored 2 becomes 4. Without a path the number
        // counts only if the name agrees, and ID 1 always shows as init. When nothing fits, the
        // stored name and path are kept and the ID becomes 1.
        const struct { const char* what; PresetIdentity::Values stored; PresetIdentity::Values expected; } cases[] {
            { "by path, number moved", { "Old name", three, 2 }, { "Preset 3", three, 4 } },
            { "by number without a path", { "Preset 2", {}, 3 }, { "Preset 2", {}, 3 } },
            { "init", { "anything", {}, 1 }, { "-init-", {}, 1 } },
            { "moved file", { "Gone*", "/elsewhere/Gone.qmpreset", 4 }, { "Gone*", "/elsewhere/Gone.qmpreset", 1 } },
            { "number and name disagree", { "other", {}, 3 }, { "other", {}, 1 } },
            { "number beyond the list", { "Preset 2", {}, 9 }, { "Preset 2", {}, 1 } },
        };

        for (const auto& c : cases)
        {
            processor.presetIdentity.set (c.stored);
            selector->syncWithProcessorState();

            EXPECT_EQ (identity().name, c.expected.name) << c.what;
            EXPECT_EQ (identity().path, c.expected.path) << c.what;
            EXPECT_EQ (identity().id, c.expected.id) << c.what;
            EXPECT_EQ (shownName(), c.expected.name) << c.what;
            EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.3f) << c.what;
        }
    }

    TEST_F (PresetSelectorTest, RestoredPresetThatIsGoneIsComparedWithTheDefaults)
    {
        // The file does not exist, so the stored name is shown as it is and the defaults take the
        // place of the preset in the comparison.
        processor.presetIdentity.set ({ "Warm*", "/elsewhere/Warm.qmpreset", 3 });
        setPlain ("mixBand1", 0.5f);
        selector->syncWithProcessorState();

        poll();
        // The marker stays because 0.5 differs from the default 0. Once the value is back at 0,
        // the poll removes it from the restored name too.
        EXPECT_EQ (identity().name, "Warm*");
        setPlain ("mixBand1", 0.0f);
        poll();
        EXPECT_EQ (identity().name, "Warm");
        EXPECT_EQ (identity().id, 1);
    }

    TEST_F (PresetSelectorTest, RestoredPresetThatCannotBeReadIsComparedWithTheDefaults)
    {
        // The file exists and is listed, but its XML breaks off. Being found by path is thus not
        // enough to keep its ID 2.
        writeText (preset ("A/broken.qmpreset"), "<xmlToSave mixBand1=\"0.5");
        processor.presetIdentity.set ({ "broken", preset ("A/broken.qmpreset").getFullPathName(), 2 });

        selector->syncWithProcessorState();
        poll();

        // All parameters are at their defaults, so the poll adds no marker.
        EXPECT_EQ (identity().name, "broken");
        EXPECT_EQ (identity().id, 1);
    }

    //==============================================================================
    TEST_F (PresetSelectorTest, LongNamesAreShortenedToFitTheBox)
    {
        selector->boxLook.itemFont = QM::getUIFont (15.86f);
        selector->boxLook.boxFont = selector->boxLook.itemFont;
        // Text may take up 79 percent of the box. At a width of 256 that is 202.24, cut to 202
        // pixels.
        const auto limit = (int) ((float) selector->presetBox.getWidth() * 0.79f);

        // The long names outside ASCII are given as UTF-8 bytes and show that shortening works on
        // whole characters and measures in a font that suits the text.
        const struct { const char* utf8; bool shortened; } cases[] {
            { "Warm", false },
            { "A preset name far too long to fit into the box", true },
            { "\xd0\x9e\xd1\x87\xd0\xb5\xd0\xbd\xd1\x8c \xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xbd\xd0\xbe\xd0\xb5 "
              "\xd0\xb8\xd0\xbc\xd1\x8f \xd0\xbf\xd1\x80\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82\xd0\xb0 \xd0\x96\xd0\xb6", true },
            { "\xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb "
              "\xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb \xce\xbb", true },
        };

        for (const auto& c : cases)
        {
            const auto name = juce::String::fromUTF8 (c.utf8);
            processor.presetIdentity.setName (name);
            internals().showPresetName();

            const auto shown = shownName();
            // Chosen by the full name and not by the shortened one, as cutting could remove the
            // very characters that call for another font.
            const auto font = QM::fontForText (selector->boxLook.itemFont, name);
            EXPECT_EQ (shown.endsWith ("..."), c.shortened) << c.utf8;
            EXPECT_EQ (shown == name, ! c.shortened) << c.utf8;
            EXPECT_LE (std::ceil (font.getStringWidthFloat (shown)), (float) limit) << c.utf8;
            // What stands before the three dots must be an unchanged beginning of the name.
            EXPECT_TRUE (name.startsWith (shown.dropLastCharacters (c.shortened ? 3 : 0))) << c.utf8;
            EXPECT_EQ (identity().name, name) << c.utf8; // only the shown text is shortened
        }
    }

    TEST_F (PresetSelectorTest, ChoosingWorksWithoutAChangeCallback)
    {
        // Calling an empty std::function throws, so the selector has to check the callback before
        // using it.
        selector->onPresetChanged = nullptr;
        setPlain ("mixBand1", 0.5f);
        choose (1);
        EXPECT_FLOAT_EQ (plain ("mixBand1"), 0.0f);
    }

    TEST_F (PresetSelectorTest, ConstructorCreatesTheUserFolderInTheUsersDataFolder)
    {
        const auto dataHome = temp.folder.getChildFile ("data");
        const auto dataHomePath = dataHome.getFullPathName().toStdString();
        // Set before the selector is constructed, because the constructor itself works out the
        // folder and creates "User" in it.
        const ScopedEnvironmentVariable variable ("XDG_DATA_HOME", dataHomePath.c_str());

        // Made beside the fixture's selector and sharing its processor; only the folders of this
        // second one are checked.
        QM::PresetSelector defaultFolder ("Korvane", processor.parameters, ids, processor.presetIdentity, "2.1.0",
                                                [] {}, "");

        EXPECT_EQ (QM::PresetSelectorInternals (defaultFolder).presetsFolder(), dataHome.getChildFile ("Quillam/Korvane/Presets"));
        EXPECT_TRUE (dataHome.getChildFile ("Quillam/Korvane/Presets/User").isDirectory());
    }
}
