/*
 * These tests drive a KorvaneAudioProcessorEditor on a real processor and look at its layout,
 * stored settings, timer work and painting. A typical test writes a preference or a parameter,
 * opens an editor, calls timerCallback() by hand or runs the message loop for a moment, then reads
 * the result through KorvaneAudioProcessorEditorInternals. Preferences pass between the tests and
 * the editors through PreferencesStore objects made under the same name, so the order of storing,
 * opening and closing matters. Checks of what a closed editor has stored must come after its scope
 * has ended.
 */
#include "EditorInternals.h"
#include "../kit/GuiTestSupport.h"
#include "BadXmlFiles.h"
#include "TemporaryHome.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
    using Rect = juce::Rectangle<int>;

    // The fixture is built afresh for each test, so parameter values, theme index and prepared
    // state never carry over from one test to the next.
    class KorvaneAudioProcessorEditorTest : public testing::Test
    {
    protected:
        // The members below are already constructed when this runs, but a skip here still keeps
        // the test body from starting.
        void SetUp() override
        {
            if (juce::File ("/var/Quillam/Korvane.preferences").exists())
                GTEST_SKIP() << "an all-users preferences file exists on this machine";
        }

        // The caller owns the editor, and each call opens it on the fixture's one processor. The
        // editor refers to that processor, so it must be gone before the fixture is. A local
        // unique_ptr in the test body ensures this.
        std::unique_ptr<KorvaneAudioProcessorEditor> openEditor()
        {
            return std::make_unique<KorvaneAudioProcessorEditor> (processor);
        }

        // Writes through a short-lived store of its own, as if the value had been left by an
        // earlier session. Call it before openEditor(), since the width is picked up when an
        // editor opens.
        void storeWidth (int width)
        {
            QM::PreferencesStore ("Korvane").setPreferenceValue ("width", width);
        }

        // Makes a new store for each read, so the answer comes from what has been saved and not
        // from the state of the store an open editor holds.
        int storedWidth()
        {
            return QM::PreferencesStore ("Korvane").read (QM::PreferencesStore::width);
        }

        // Gives the value in the parameter's own range, not normalised to 0..1, so a count of
        // three bands reads 3.0. The ID must exist: JUCE returns a null pointer for an unknown
        // one, and load() would dereference it.
        float plainValue (const juce::String& id)
        {
            return processor.parameters.getRawParameterValue (id)->load();
        }

        // Looks the index up at each call, so a lambda that calls theme() follows a change of
        // theme between two paints.
        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // Declared before the processor, so it is constructed first and destroyed last: the
        // temporary home surrounds the processor's whole life.
        TemporaryHome home;
        KorvaneAudioProcessor processor;
    };

    // A window size and the rectangles expected for it, all in the editor's own coordinates.
    struct LayoutCase
    {
        int width, height;
        std::array<Rect, maxBandCount> bandPanels;
        Rect spectrum, topBar, bottomBar;
    };

    TEST_F (KorvaneAudioProcessorEditorTest, LayoutInProportionToTheWindow)
    {
        // The columns start 192 pixels apart at a width of 800 and 176 apart at 733. At 733 the
        // first three panels are 152 wide and the fourth 153, ending at 554 + 153 = 707.
        const LayoutCase cases[] {
            { 800, 400,
              { Rect (29, 216, 166, 130), Rect (221, 216, 166, 130), Rect (413, 216, 166, 130), Rect (605, 216, 166, 130) },
              Rect (10, 64, 780, 141), Rect (13, 2, 774, 51), Rect (0, 362, 800, 27) },
            // Every quotient truncated on its own: the last column takes the odd pixel.
            { 733, 366,
              { Rect (26, 197, 152, 120), Rect (202, 197, 152, 120), Rect (378, 197, 152, 120), Rect (554, 197, 153, 120) },
              Rect (9, 58, 715, 129), Rect (12, 1, 709, 46), Rect (0, 331, 733, 25) },
        };

        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);

        for (const auto& layout : cases)
        {
            // The components are laid out within this call, so no message loop is needed. The
            // first case is the size of a first open, so it checks the layout made while the
            // editor was being constructed.
            editor->setSize (layout.width, layout.height);

            for (int band = 0; band < maxBandCount; ++band)
            {
                // Both the calculated rectangle and the component's real bounds are compared. A
                // correct calculation that is never applied to its component would pass the first
                // check and fail the second.
                EXPECT_EQ (internals.bandPanelBounds (band), layout.bandPanels[(size_t) band]) << layout.width << ", band " << band;
                EXPECT_EQ (internals.bandPanel (band).getBounds(), layout.bandPanels[(size_t) band]) << layout.width;
            }
            EXPECT_EQ (internals.spectrumBounds(), layout.spectrum) << layout.width;
            EXPECT_EQ (internals.spectrum().getBounds(), layout.spectrum) << layout.width;
            EXPECT_EQ (internals.topBarBounds(), layout.topBar) << layout.width;
            EXPECT_EQ (internals.topBar().getBounds(), layout.topBar) << layout.width;
            EXPECT_EQ (internals.bottomBarBounds(), layout.bottomBar) << layout.width;
            EXPECT_EQ (internals.bottomBar().getBounds(), layout.bottomBar) << layout.width;
            EXPECT_EQ (internals.settingsPanel().getBounds(), Rect (0, 0, layout.width, layout.height)) << layout.width;
        }
    }

    TEST_F (KorvaneAudioProcessorEditorTest, OpensAtTheStoredWidthWithinItsLimits)
    {
        {
            auto editor = openEditor();
            EXPECT_EQ (editor->getBounds(), Rect (0, 0, 800, 400)) << "first open";
            EXPECT_TRUE (editor->isResizable());

            const auto* limits = editor->getConstrainer();
            EXPECT_EQ (limits->getMinimumWidth(), 500);
            EXPECT_EQ (limits->getMaximumWidth(), 1500);
            EXPECT_EQ (limits->getMinimumHeight(), 251);
            EXPECT_EQ (limits->getFixedAspectRatio(), 2.0);

            // No message loop runs between this resize and the end of the scope, so the settle
            // time can't trigger the write. The 1000 read afterwards therefore comes from closing
            // the editor.
            editor->setSize (1000, 500);
        }
        EXPECT_EQ (storedWidth(), 1000) << "the width at the close";

        // The temporary editor lives until the end of this statement, so it has closed again
        // before the cases below store their widths.
        EXPECT_EQ (openEditor()->getBounds(), Rect (0, 0, 1000, 500)) << "the next editor";

        // Damaged or hand-edited widths open at the nearest size within the constrainer's
        // limits (the minimum height 251 makes that 502 wide); odd widths round the height down.
        const std::pair<int, Rect> storedCases[] { { 1001, Rect (0, 0, 1001, 500) }, { 503, Rect (0, 0, 503, 251) },
                                                   { 501, Rect (0, 0, 502, 251) },   { 500, Rect (0, 0, 502, 251) },
                                                   { 499, Rect (0, 0, 502, 251) },   { -40, Rect (0, 0, 502, 251) },
                                                   { 1501, Rect (0, 0, 1500, 750) }, { 99999, Rect (0, 0, 1500, 750) } };
        // The height is half the width, rounded down: 503 gives 251, which is just allowed, while
        // 501 gives 250, which is below the minimum and so opens as 502 by 251. Above the maximum,
        // 1501 becomes 1500 by 750.
        for (const auto& [width, bounds] : storedCases)
        {
            // Stored anew in each round, because the editor of the round before has closed in the
            // meantime and closing writes a width too.
            storeWidth (width);
            const auto editor = openEditor();
            EXPECT_EQ (editor->getBounds(), bounds) << "stored " << width;

            const auto* limits = editor->getConstrainer();
            EXPECT_GE (editor->getHeight(), limits->getMinimumHeight()) << "stored " << width;
            EXPECT_GE (editor->getWidth(), limits->getMinimumWidth()) << "stored " << width;
            EXPECT_LE (editor->getWidth(), limits->getMaximumWidth()) << "stored " << width;
        }
    }

    // A damaged preferences file neither keeps the editor from opening nor is replaced by its resizes.
    TEST_F (KorvaneAudioProcessorEditorTest, OpensAtTheDefaultWidthOverAPreferencesFileThatCannotBeRead)
    {
        const auto file = home.preferencesFile();
        const auto dtdFifo = home.root.getChildFile ("fifo.dtd");
        // Opening a FIFO for reading blocks until something opens it for writing, so a parser that
        // followed a reference to this one would hang instead of returning an error. It has to
        // exist before badFiles() is given its path.
        badxml::makeFifo (dtdFifo);
        // Builds a preferences document whose width, 1234, is within the limits and differs from
        // the default. If any of it were used, the editor would not open at 800. The two
        // parameters let a case add attributes to the root element or further children after the
        // width.
        const badxml::Document document = [] (const juce::String& extraAttributes, const juce::String& children)
        { return "<PROPERTIES" + extraAttributes + "><VALUE name=\"width\" val=\"1234\"/>" + children + "</PROPERTIES>"; };

        for (const auto& c : badxml::badFiles (dtdFifo))
        {
            badxml::clear (file);
            c.make (file, document);
            // Taken after the damaged file is made and before an editor exists, so the later
            // comparison covers opening, resizing and closing together.
            const auto before = badxml::describe (file);

            {
                // The inner scope closes the editor before the file is described again. The resize
                // to 1000 gives it a new width to save, without which an untouched file would
                // prove little.
                const auto editor = openEditor();
                EXPECT_EQ (editor->getBounds(), Rect (0, 0, 800, 400)) << c.what;
                editor->setSize (1000, 500);
            }
            // Closed, the editor has written its settled width, or tried to.
            EXPECT_EQ (badxml::describe (file), before) << c.what;
        }
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheWidthIsStoredOnceAResizeHasSettled)
    {
        auto editor = openEditor();

        // Each pause is a quarter of the settle time, so the three together are still shorter than
        // one settle time. The stored width must therefore still read 800 after the last step.
        for (const auto width : { 820, 860, 900 })
        {
            editor->setSize (width, width / 2);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (WindowSizeKeeper::settleMilliseconds / 4);
        }
        EXPECT_EQ (storedWidth(), 800) << "not at each step of a drag";

        // Twice the settle time leaves a margin for a late callback. The loop has to run, as a
        // plain sleep would block the message thread and hold back anything due on it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2 * WindowSizeKeeper::settleMilliseconds);
        EXPECT_EQ (storedWidth(), 900) << "once it has settled";
    }

    // The layout of an editor of the allowed size, moved to where the imposed bounds centre it.
    struct PlacedLayout
    {
        // Rectangles are relative to the top left of the allowed area, so layouts shown at
        // different offsets can be compared directly.
        std::array<Rect, maxBandCount> bandPanels;
        Rect spectrum, topBar, bottomBar, settingsPanel;
    };

    // Reads the components' real bounds and takes the offset away from each. With the default
    // offset of zero they stay as they are, which suits an editor that fills its window exactly.
    PlacedLayout layoutOf (const KorvaneAudioProcessorEditorInternals& editor, juce::Point<int> offset = {})
    {
        PlacedLayout layout;
        for (int band = 0; band < maxBandCount; ++band)
            layout.bandPanels[(size_t) band] = editor.bandPanel (band).getBounds() - offset;
        layout.spectrum = editor.spectrum().getBounds() - offset;
        layout.topBar = editor.topBar().getBounds() - offset;
        layout.bottomBar = editor.bottomBar().getBounds() - offset;
        layout.settingsPanel = editor.settingsPanel().getBounds() - offset;
        return layout;
    }

    // The allowed area is the largest 2:1 size that fits, centred. In 900 by 700 the width
    // decides: 450 high, with (700 - 450) / 2 = 125 above. In 1800 by 934 the maximum decides:
    // 1500 by 750 at (150, 92). An odd remainder rounds down, so 403 - 400 = 3 gives an offset of
    // 1. An area below the minimum still gets 502 by 251, placed at the origin and not at a
    // negative offset.
    TEST_F (KorvaneAudioProcessorEditorTest, AnImposedSizeShowsTheLargestAllowedLayoutAndAsksForItsSize)
    {
        // Imposed bounds, then where the allowed 2:1 area lies within them.
        const std::pair<Rect, Rect> cases[] {
            { Rect (0, 0, 900, 700), Rect (0, 125, 900, 450) },    { Rect (0, 0, 1000, 300), Rect (200, 0, 600, 300) },
            { Rect (0, 0, 1800, 934), Rect (150, 92, 1500, 750) }, { Rect (0, 0, 1150, 500), Rect (75, 0, 1000, 500) },
            { Rect (0, 0, 300, 200), Rect (0, 0, 502, 251) },      { Rect (0, 0, 800, 403), Rect (0, 1, 800, 400) },
        };

        for (const auto& [imposed, allowed] : cases)
        {
            const auto what = imposed.toString().toStdString();
            // Puts back the same starting width for each case, since the case before has stored
            // its own. The reference editor and the one under test then open alike.
            storeWidth (800);
            KorvaneAudioProcessor reference;
            KorvaneAudioProcessorEditor referenceEditor (reference);
            // The expected layout comes from an editor resized to the allowed size in the ordinary
            // way, so this test needs no rectangles of its own. That editor sits on a separate
            // processor, leaving the fixture's for the editor under test.
            referenceEditor.setSize (allowed.getWidth(), allowed.getHeight());
            const auto expected = layoutOf (KorvaneAudioProcessorEditorInternals (referenceEditor));

            {
                auto editor = openEditor();
                const KorvaneAudioProcessorEditorInternals internals (*editor);
                // As the plug-in client sets it when the host imposes a size: no constrainer.
                editor->setBounds (imposed);
                // Must be read before the message loop runs below, because by then the editor has
                // changed its size and the layout has moved to the origin.
                const auto shown = layoutOf (internals, allowed.getPosition());

                for (int band = 0; band < maxBandCount; ++band)
                    EXPECT_EQ (shown.bandPanels[(size_t) band], expected.bandPanels[(size_t) band]) << what << ", band " << band;
                EXPECT_EQ (shown.spectrum, expected.spectrum) << what;
                EXPECT_EQ (shown.topBar, expected.topBar) << what;
                EXPECT_EQ (shown.bottomBar, expected.bottomBar) << what;
                EXPECT_EQ (shown.settingsPanel, expected.settingsPanel) << what;

                // Once the host's call is over, the editor asks for the allowed size.
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                // The size changes from the imposed one to the allowed one, and the offset
                // disappears with it: 1000 by 300 ends as 600 by 300 at (0, 0).
                EXPECT_EQ (editor->getBounds(), allowed.withPosition (0, 0)) << what;
            }

            // Read after the editor has closed. It is the allowed width that is kept, not the
            // imposed one: 600 for an imposed 1000 by 300.
            EXPECT_EQ (storedWidth(), allowed.getWidth()) << what << ": stored";
        }
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheFirstPreparedTickTakesTheLockSnapshotOnce)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);
        // Reads the lock manager afresh at each call, for the drive of the first band, so one
        // lambda serves before and after each tick.
        const auto driveSnapshot = [&] { return LockManagerInternals::snapshot (internals.lockManager(), LockManager::drive, 0); };

        // Set before the processor is prepared and left alone until the snapshot, so the 0.3 found
        // later can only have been read at the prepared tick. Calling timerCallback() by hand
        // fixes exactly when each tick happens.
        processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, 0), 0.3f);
        editor->timerCallback();
        EXPECT_EQ (driveSnapshot(), 0.0f) << "not prepared yet";

        processor.prepareToPlay (48000.0, 512);
        editor->timerCallback();
        EXPECT_FLOAT_EQ (driveSnapshot(), 0.3f) << "first prepared tick";

        // A second value shows that the snapshot is taken once: a tick that took it again would
        // give 0.6.
        processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, 0), 0.6f);
        editor->timerCallback();
        EXPECT_FLOAT_EQ (driveSnapshot(), 0.3f) << "later ticks";
    }

    TEST_F (KorvaneAudioProcessorEditorTest, BandPanelsBeyondTheBandCountAreDeactivatedAtTheNextTick)
    {
        // JUCE reports clicks on the component itself and clicks on its children as two flags. A
        // panel counts as active here when both are on.
        const auto active = [] (juce::Component& panel) {
            bool self = false, children = false;
            panel.getInterceptsMouseClicks (self, children);
            return self && children;
        };

        processor.setParameterPlainValue (ParameterIds::numBands, 2.0f);
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);

        // The steps start from the count the editor opened with, then fall to one, jump by two and
        // reach the maximum. This covers switching panels off as well as on again.
        const std::pair<int, std::array<bool, maxBandCount>> steps[] {
            { 2, { true, true, false, false } }, { 1, { true, false, false, false } },
            { 3, { true, true, true, false } },  { 4, { true, true, true, true } } };

        for (const auto& [bandCount, expected] : steps)
        {
            processor.setParameterPlainValue (ParameterIds::numBands, (float) bandCount);
            editor->timerCallback();

            for (int band = 0; band < maxBandCount; ++band)
                EXPECT_EQ (active (internals.bandPanel (band)), expected[(size_t) band]) << bandCount << " bands, panel " << band + 1;
        }
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheTickPicksUpTheSampleRate)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);

        // Written straight into the processor, without prepareToPlay(), so the tick alone has to
        // notice it. The second half changes the rate again through prepareToPlay(), showing that
        // the first rate isn't kept for good.
        processor.currentSampleRate = 96000.0f;
        editor->timerCallback();

        EXPECT_EQ (internals.lastAnalyserRate(), 96000.0f);

        processor.prepareToPlay (44100.0, 256);
        editor->timerCallback();
        EXPECT_EQ (internals.lastAnalyserRate(), 44100.0f);
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheBypassCoverFollowsBypassAllFromEveryWriter)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);
        // Paints the whole editor and counts the pixels in the bottom bar that match the opaque
        // text colour. Text dimmed by the cover no longer has that colour, so the count drops to
        // zero.
        const auto textPixels = [&] {
            return guitest::countPixels (guitest::paint (*editor), internals.bottomBarBounds(), guitest::opaque (theme().text));
        };

        // Guards the later check for zero: if no text pixels were found without the cover, finding
        // none with it would mean nothing.
        ASSERT_GT (textPixels(), 0);
        EXPECT_FALSE (internals.bypassCoverOn());

        processor.setParameterPlainValue (ParameterIds::bypassAll, 1.0f);
        EXPECT_TRUE (internals.bypassCoverOn());
        EXPECT_EQ (textPixels(), 0) << "the cover dims every text";

        processor.setParameterPlainValue (ParameterIds::bypassAll, 0.0f);
        EXPECT_FALSE (internals.bypassCoverOn());
        EXPECT_GT (textPixels(), 0);

        // A host writing from its own thread: the cover follows through the message loop.
        std::thread host ([this] { processor.setParameterPlainValue (ParameterIds::bypassAll, 1.0f); });
        // Joining first guarantees that the parameter has been written before the loop runs. What
        // remains for the loop is to bring the change over to the message thread.
        host.join();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_TRUE (internals.bypassCoverOn());

        // A stored bypass covers a new editor from the start.
        editor.reset();
        // The parameter is still on from the host thread's write. The old editor is closed first,
        // so the new one has to take the state from the processor while it opens.
        EXPECT_TRUE (KorvaneAudioProcessorEditorInternals (*(editor = openEditor())).bypassCoverOn());
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheSettingsPanelStartsHiddenAndToggles)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);
        auto& panel = internals.settingsPanel();
        // The flags start as false here and as true in ignoresClicks, so neither check can pass on
        // its starting values. The two aren't opposites: a panel with one flag on and one off
        // would satisfy neither.
        const auto takesClicks = [&panel] {
            bool self = false, children = false;
            panel.getInterceptsMouseClicks (self, children);
            return self && children;
        };
        const auto ignoresClicks = [&panel] {
            bool self = true, children = true;
            panel.getInterceptsMouseClicks (self, children);
            return ! self && ! children;
        };

        EXPECT_FALSE (panel.isVisible());
        EXPECT_TRUE (ignoresClicks());

        internals.toggleSettingsPanel();
        EXPECT_TRUE (panel.isVisible());
        EXPECT_TRUE (takesClicks());

        internals.toggleSettingsPanel();
        EXPECT_FALSE (panel.isVisible());
        EXPECT_TRUE (ignoresClicks());
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheCustomThemeIsReadFromThePreferencesWhicheverThemeIsCurrent)
    {
        // A copy, not a reference, so the comparison below would notice if opening an editor
        // overwrote the first theme. The custom theme is the last entry of the list.
        const auto firstTheme = processor.colourThemes.front();
        const auto customName = processor.colourThemes.back().name;

        {
            auto editor = openEditor();
            const auto colours = editor->loadCustomTheme();
            EXPECT_EQ (colours.background, 0xFF000000u) << "defaults";
            EXPECT_EQ (colours.text, 0xFFFFFFFFu);
            EXPECT_EQ (colours.dimmed, 0xFF474747u);
            EXPECT_EQ (colours.accent, 0xFF999999u);
        }

        QM::PreferencesStore store ("Korvane");
        // Colours are stored as hexadecimal text with alpha first, in either letter case. Text
        // without a hexadecimal digit, such as "xyz", reads as zero, which is fully transparent
        // black, and not as the default.
        store.setPreferenceText ("custom_theme_background", "ff102030");
        store.setPreferenceText ("custom_theme_text", "FFa0B0c0");
        store.setPreferenceText ("custom_theme_dimmed", "xyz");
        store.setPreferenceText ("custom_theme_accent", "80ff0000");

        auto editor = openEditor();
        // A reference into the processor's list, so the last check sees the entry rewritten in
        // place after themeChanged().
        const auto& custom = processor.colourThemes.back();
        EXPECT_EQ (custom.background, juce::Colour (0xFF102030)) << "read when the editor opens";
        EXPECT_EQ (custom.text, juce::Colour (0xFFA0B0C0));
        EXPECT_EQ (custom.dimmed, juce::Colour (0x00000000));
        EXPECT_EQ (custom.accent, juce::Colour (0x80FF0000));
        EXPECT_EQ (custom.name, customName);
        EXPECT_EQ (processor.colourThemes.front().background, firstTheme.background) << "the current theme is left alone";

        // What the custom-theme menu does: store new colours through the editor's store, then call back.
        KorvaneAudioProcessorEditorInternals (*editor).preferences().setPreferenceText ("custom_theme_accent", "ff00ff00");
        KorvaneAudioProcessorEditorInternals (*editor).themeChanged();
        EXPECT_EQ (custom.accent, juce::Colour (0xFF00FF00));
    }

    TEST_F (KorvaneAudioProcessorEditorTest, HiddenBandsLoseTheirSoloOnEveryChangeOfTheBandCount)
    {
        const auto solo = [this] (int band) { return plainValue (bandParameterId (ParameterIds::solo, band)) != 0.0f; };
        const auto setSolo = [this] (int band) { processor.setParameterPlainValue (bandParameterId (ParameterIds::solo, band), 1.0f); };

        // All four solos are switched on while no editor exists, so the two that are off
        // afterwards were cleared by opening the editor.
        processor.setParameterPlainValue (ParameterIds::numBands, 2.0f);
        for (int band = 0; band < maxBandCount; ++band)
            setSolo (band);

        auto editor = openEditor();
        EXPECT_TRUE (solo (0) && solo (1)) << "opened with two bands";
        EXPECT_FALSE (solo (2) || solo (3)) << "opened with two bands";

        // These bands are hidden while the count is still two. Raising it to three must clear the
        // fourth band but keep the third, which the new count shows.
        setSolo (2);
        setSolo (3);
        processor.setParameterPlainValue (ParameterIds::numBands, 3.0f);
        EXPECT_TRUE (solo (2)) << "a rise keeps the solo of the band it shows";
        EXPECT_FALSE (solo (3)) << "a rise clears the bands above the new count again";

        processor.setParameterPlainValue (ParameterIds::numBands, 1.0f);
        EXPECT_TRUE (solo (0)) << "band 1 is never touched";
        EXPECT_FALSE (solo (1) || solo (2) || solo (3));
    }
}

namespace
{
    // Lets asynchronous change notices, such as the settings boxes', arrive.
    void deliverPendingMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Enters text as a user would. setText() sends no change message, and hideEditor (false) keeps
    // the text and so commits it to the row. A failed ASSERT_NE leaves only this helper, not the
    // calling test.
    void type (QM::ColourEditor& row, const juce::String& text)
    {
        row.label.showEditor();
        ASSERT_NE (row.label.getCurrentTextEditor(), nullptr);
        row.label.getCurrentTextEditor()->setText (text, false);
        row.label.hideEditor (false);
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheStoredThemeShowsOnTheWholeEditorAtStartUp)
    {
        // The stored number counts from one and the index from zero, so 6 selects index 5.
        QM::PreferencesStore ("Korvane").setPreferenceValue ("theme", 6);
        auto editor = openEditor();
        // JUCE drops repaint requests of an invisible component before they reach its cached
        // image, so the recorder would count nothing without this.
        editor->setVisible (true);
        auto* recorder = new guitest::RepaintRecorder();
        // The component takes ownership of the recorder. The raw pointer is valid until the call
        // with nullptr at the end deletes it, so the count has to be read before that.
        editor->setCachedComponentImage (recorder);
        // Attaching a cached image causes a repaint itself, so the count starts again from zero
        // here.
        recorder->requests = 0;

        deliverPendingMessages();
        EXPECT_EQ (processor.currentThemeIndex, 5);
        EXPECT_GT (recorder->requests, 0) << "the whole editor, not only the hidden settings panel";
        editor->setCachedComponentImage (nullptr);
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheCustomThemeMenuShowsTheStoredColoursAndRewritesTheCustomTheme)
    {
        QM::PreferencesStore ("Korvane").setPreferenceText ("custom_theme_background", "ff0a0b0c");
        auto editor = openEditor();
        deliverPendingMessages();
        auto& menu = KorvaneAudioProcessorEditorInternals (*editor).settingsPanel().customThemeMenu;
        // The row shows a stored "ff0a0b0c" without its alpha and in capitals. In the other
        // direction, typing "123456" stores "ff123456", with full alpha put in front.
        EXPECT_EQ (menu.backgroundRow.label.getText(), "#0A0B0C");
        EXPECT_EQ (menu.accentRow.label.getText(), "#999999");

        // Some theme other than the custom one is made current, to show that editing a custom
        // colour rewrites that theme without switching to it.
        processor.currentThemeIndex = 2;
        editor->setVisible (true);
        auto* recorder = new guitest::RepaintRecorder();
        editor->setCachedComponentImage (recorder);
        recorder->requests = 0;

        type (menu.accentRow, "123456");
        EXPECT_EQ (processor.colourThemes.back().accent, juce::Colour (0xFF123456));
        EXPECT_EQ (processor.colourThemes.back().background, juce::Colour (0xFF0A0B0C));
        EXPECT_EQ (processor.currentThemeIndex, 2);
        EXPECT_GT (recorder->requests, 0);
        EXPECT_EQ (QM::PreferencesStore ("Korvane").read (QM::PreferencesStore::customThemeAccent), "ff123456");
        editor->setCachedComponentImage (nullptr);
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheTimerFollowsTheSettingsPanelsRateAndAnimation)
    {
        auto editor = openEditor();
        deliverPendingMessages();
        const KorvaneAudioProcessorEditorInternals internals (*editor);
        auto& panel = internals.settingsPanel();
        EXPECT_EQ (editor->getTimerInterval(), 16);

        // Pairs of a box ID and the timer interval in milliseconds. ID 2 comes last because it is
        // already selected at the start, and selecting it again would notify nobody. In this order
        // each step is a real change.
        const struct { int id, interval; } rates[] { { 3, 6 }, { 1, 33 }, { 2, 16 } };
        for (const auto& rate : rates)
        {
            // The synchronous notification runs the box's handlers before the call returns, so the
            // new interval can be checked without running the message loop.
            panel.fpsBox.setSelectedId (rate.id, juce::sendNotificationSync);
            EXPECT_EQ (editor->getTimerInterval(), rate.interval) << rate.id << ", at once";
        }

        panel.animToggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (internals.animateCurves()) << "at once";
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheFirstPreparedTickShowsTheHardClipFlag)
    {
        auto editor = openEditor();
        auto& toggle = KorvaneAudioProcessorEditorInternals (*editor).settingsPanel().hardClipToggle;

        editor->timerCallback();
        EXPECT_FALSE (toggle.getToggleState()) << "not prepared yet";

        processor.prepareToPlay (48000.0, 512);
        editor->timerCallback();
        EXPECT_TRUE (toggle.getToggleState());

        // Changing the flag behind the panel's back shows that later ticks don't copy it again:
        // the toggle keeps the state from the first prepared tick.
        processor.hardClipOut = false;
        editor->timerCallback();
        EXPECT_TRUE (toggle.getToggleState()) << "only the first prepared tick";
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheFirstPreparedTickLetsThePresetSelectorLookUpThePreset)
    {
        // A preset number with no file behind it: the look-up keeps the name and falls back to "-init-"'s ID.
        const auto lostPreset = [this] { processor.presetIdentity.set ({ "Gone", {}, 7 }); };
        auto editor = openEditor();

        lostPreset();
        editor->timerCallback();
        EXPECT_EQ (processor.presetIdentity.get().id, 7) << "not prepared yet";

        processor.prepareToPlay (48000.0, 512);
        editor->timerCallback();
        EXPECT_EQ (processor.presetIdentity.get().id, 1);
        EXPECT_EQ (processor.presetIdentity.get().name, "Gone");

        // Puts the number 7 back after the look-up has replaced it with 1. A second look-up would
        // replace it again, so a 7 after the next tick shows that none took place.
        lostPreset();
        editor->timerCallback();
        EXPECT_EQ (processor.presetIdentity.get().id, 7) << "only the first prepared tick";
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheTitleSwitchesBypassAllAndStaysUncovered)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);
        auto& topBar = internals.topBar();
        // titleArea is in the top bar's coordinates, so it is moved into the editor's, which the
        // painted image uses, and clipped to the part that is visible.
        const auto title = topBar.titleArea.translated (internals.topBarBounds().getX(), internals.topBarBounds().getY())
                               .getIntersection (editor->getLocalBounds());
        const auto titleInk = [&] { return guitest::countPixels (guitest::paint (*editor), title, guitest::opaque (theme().text)); };

        const auto uncovered = titleInk();
        // The baseline has to be well above zero, or the later comparison with half of it would
        // say little.
        ASSERT_GT (uncovered, 100);

        topBar.mouseUp (guitest::mouseEventAt (topBar, topBar.titleArea.getCentre().toFloat()));
        EXPECT_EQ (plainValue (ParameterIds::bypassAll), 1.0f);
        EXPECT_TRUE (internals.bypassCoverOn());
        // Half the baseline is enough to tell a title left uncovered from one under the cover,
        // where the text colour would be gone, without asking for identical pixels in both states.
        EXPECT_GT (titleInk(), uncovered / 2) << "the cover leaves the title in the text colour";

        topBar.mouseUp (guitest::mouseEventAt (topBar, topBar.titleArea.getCentre().toFloat()));
        EXPECT_EQ (plainValue (ParameterIds::bypassAll), 0.0f);
        EXPECT_FALSE (internals.bypassCoverOn());
    }

    TEST_F (KorvaneAudioProcessorEditorTest, TheTopBarsSettingsButtonTogglesTheSettingsPanel)
    {
        auto editor = openEditor();
        const KorvaneAudioProcessorEditorInternals internals (*editor);

        // Calls the button's handler directly, without a simulated click. If no handler had been
        // assigned, calling the empty std::function would throw and fail the test.
        internals.topBar().settingsButton.onClick();
        EXPECT_TRUE (internals.settingsPanel().isVisible());
        internals.topBar().settingsButton.onClick();
        EXPECT_FALSE (internals.settingsPanel().isVisible());
    }
}
