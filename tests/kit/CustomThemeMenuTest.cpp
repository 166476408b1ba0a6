/*
 * Drives the custom theme menu against a real preferences file in a temporary home and checks what
 * it shows, stores and reports. An entry typed into a row passes to the menu's colours, then to
 * the store, and last to the change callback; the tests follow it by reading the menu, the
 * long-lived store and a fresh store that sees what is on disk. One helper makes writes fail, to
 * show that unsaved colours survive in memory until a later save. The layout tests fix the size
 * and check whole-pixel bounds.
 */
#include "kit/CustomThemeMenu.h"

#include "kit/PreferencesStore.h"

#include "GuiTestSupport.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
    using Store = QM::PreferencesStore;

    // No file can be written while it lives (a limit on file sizes holds even for root),
    // as on a full or read-only disk.
    class ScopedUnwritableFiles
    {
    public:
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignoring it makes the write fail with an error that the store can handle.
        ScopedUnwritableFiles() : previousHandler (std::signal (SIGXFSZ, SIG_IGN))
        {
            ::getrlimit (RLIMIT_FSIZE, &previous);
            auto limit = previous;
            // Only the soft limit drops; the hard limit stays, so the destructor may raise the
            // soft one again. The limit holds for the whole process, so keep the object's scope
            // short.
            limit.rlim_cur = 0;
            ::setrlimit (RLIMIT_FSIZE, &limit);
        }

        ~ScopedUnwritableFiles()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            // Restored after the limit, so there is no moment when a write could meet the zero
            // limit with the default handler in place.
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int);
    };

    // A menu with the settings panel's values over a store in a folder of its own.
    class CustomThemeMenuTest : public testing::Test
    {
    protected:
        CustomThemeMenuTest()
        {
            // The divisors come before setSize, because the size change lays out the rows and has
            // to find them set.
            menu.marginXDivisor = 10.0f;
            menu.marginYDivisor = 4.5f;
            menu.rowInsetDivisor = 2.0f;
            menu.rowFont = juce::Font (20.0f);
            menu.setSize (800, 400);
        }

        static void type (QM::ColourEditor& row, const juce::String& text)
        {
            // Goes through the label's own editor, so the row's handling of a finished edit runs
            // as it does for a user.
            row.label.showEditor();
            ASSERT_NE (row.label.getCurrentTextEditor(), nullptr);
            row.label.getCurrentTextEditor()->setText (text, false);
            row.label.hideEditor (false);
        }

        juce::String stored (const Store::TextKey& key)
        {
            // Opens a new store for each call, so the answer comes from the file and not from
            // values that the fixture's store still holds in memory.
            return Store ("Korvane").getUserSettings()->getValue (key.name);
        }

        // Declared first so that the stores find the temporary home in place and are gone before
        // it is. The menu comes last, as it is given a pointer to the store.
        TemporaryHome place;
        Store preferences { "Korvane" };
        int themeChanges = 0;
        QM::CustomThemeMenu menu { 3.2f, 14.0f, 40.0f, 65.0f, &preferences, [this] { ++themeChanges; } };
    };

    TEST_F (CustomThemeMenuTest, AnAcceptedEntryStoresItsColourThenReportsTheChange)
    {
        menu.setColours (juce::Colour (0xFF000000), juce::Colour (0xFFFFFFFF), juce::Colour (0xFF474747), juce::Colour (0xFF999999));
        // Replaces the fixture's callback, so it has to count the change itself; the count of 1
        // below also proves that the check inside it ran.
        menu.onThemeChanged = [this]
        {
            ++themeChanges;
            // Everything is on disk by the time the owner reads it back.
            EXPECT_EQ (stored (Store::customThemeBackground), "ff12ab3c");
        };

        type (menu.backgroundRow, "#12AB3c");

        EXPECT_EQ (themeChanges, 1);
        EXPECT_EQ (menu.customColours.background, juce::Colour (0xFF12AB3C));
        EXPECT_EQ (menu.backgroundRow.label.getText(), "#12AB3C");
        // Stored in lower case with the alpha in front, unlike the upper-case text with a hash in
        // the label.
        EXPECT_EQ (stored (Store::customThemeBackground), "ff12ab3c");
        // The other rows' colours are not written: what is stored for them stays.
        EXPECT_EQ (stored (Store::customThemeText), "");
        EXPECT_EQ (stored (Store::customThemeDimmed), "");
        EXPECT_EQ (stored (Store::customThemeAccent), "");
    }

    TEST_F (CustomThemeMenuTest, ColoursStayInEffectWhenTheyCannotBeSavedAndAreSavedWithTheNextEdit)
    {
        for (const auto* key : { &Store::customThemeBackground, &Store::customThemeText, &Store::customThemeAccent })
            Store ("Korvane").setPreferenceText (key->name, "ff000000");
        // This store was created before the writes above, so reading black here shows that it
        // picks up what other stores have written.
        EXPECT_EQ (preferences.readColour (Store::customThemeBackground), juce::Colour (0xFF000000));

        {
            // The limit ends with this block, so the later edit of the text row can be written.
            const ScopedUnwritableFiles unwritable;
            type (menu.backgroundRow, "12ab3c");
            type (menu.accentRow, "445566");
        }

        // What the owner reads back after each edit.
        EXPECT_EQ (preferences.readColour (Store::customThemeBackground), juce::Colour (0xFF12AB3C));
        EXPECT_EQ (preferences.readColour (Store::customThemeAccent), juce::Colour (0xFF445566));
        // The fixture's store already answers with the new colour, while the file still holds the
        // old one.
        EXPECT_EQ (stored (Store::customThemeBackground), "ff000000");

        // One successful save must carry the two colours that failed before as well as its own.
        type (menu.textRow, "778899");
        EXPECT_EQ (stored (Store::customThemeBackground), "ff12ab3c");
        EXPECT_EQ (stored (Store::customThemeAccent), "ff445566");
        EXPECT_EQ (stored (Store::customThemeText), "ff778899");
    }

    // Two open editors: one's edit leaves the colour that the other stored in the meantime.
    TEST_F (CustomThemeMenuTest, AnEditWritesOnlyItsOwnColour)
    {
        menu.setColours (preferences.readColour (Store::customThemeBackground), preferences.readColour (Store::customThemeText),
                         preferences.readColour (Store::customThemeDimmed), preferences.readColour (Store::customThemeAccent));
        // Writes the text colour after the menu has taken its colours, so the menu now holds an
        // outdated one. If an edit wrote all four, the green would be lost.
        Store other ("Korvane");
        other.setPreferenceText (Store::customThemeText.name, "ff00ff00");

        type (menu.backgroundRow, "12ab3c");

        EXPECT_EQ (stored (Store::customThemeText), "ff00ff00");
        EXPECT_EQ (stored (Store::customThemeBackground), "ff12ab3c");
        EXPECT_EQ (preferences.readColour (Store::customThemeText), juce::Colour (0xFF00FF00));
    }

    TEST_F (CustomThemeMenuTest, EachRowEditsItsOwnColour)
    {
        // Pairs each row with its field in the colours, by pointer to member, and with its key in
        // the store, so that one loop can check all three together.
        const struct { QM::ColourEditor* row; juce::Colour QM::ThemeColours::* colour; const Store::TextKey* key; } rows[] {
            { &menu.backgroundRow, &QM::ThemeColours::background, &Store::customThemeBackground },
            { &menu.textRow, &QM::ThemeColours::text, &Store::customThemeText },
            { &menu.dimmedRow, &QM::ThemeColours::dimmed, &Store::customThemeDimmed },
            { &menu.accentRow, &QM::ThemeColours::accent, &Store::customThemeAccent },
        };

        juce::uint32 argb = 0xFF102030;

        for (const auto& r : rows)
        {
            // toHexString gives ff102030 for the first row, and dropping two characters leaves the
            // 102030 that a user would type.
            type (*r.row, juce::String::toHexString (argb).substring (2));
            EXPECT_EQ (menu.customColours.*r.colour, juce::Colour (argb));
            EXPECT_EQ (stored (*r.key), juce::String::toHexString (argb));
            // Gives the next row a colour of its own, ff213141 after ff102030, so a row tied to
            // the wrong field or key cannot pass by chance.
            argb += 0x00111111;
        }

        EXPECT_EQ (themeChanges, 4);
    }

    TEST_F (CustomThemeMenuTest, ARejectedEntryStoresNothing)
    {
        menu.setColours (juce::Colour (0xFF0A0B0C), juce::Colour (0xFFFFFFFF), juce::Colour (0xFF474747), juce::Colour (0xFF999999));

        for (const auto* entry : { "12ab3", "12ab3g", " 12ab3c" })
        {
            type (menu.backgroundRow, entry);
            EXPECT_EQ (menu.backgroundRow.label.getText(), "#0A0B0C") << entry;
        }

        EXPECT_EQ (themeChanges, 0);
        EXPECT_EQ (menu.customColours.background, juce::Colour (0xFF0A0B0C));
        // Neither setting the colours nor a refused entry may touch the disk, so the file has not
        // even been created.
        EXPECT_FALSE (place.preferencesFile().exists());
    }

    TEST_F (CustomThemeMenuTest, ColoursAreShownAndStoredWithAllEightDigits)
    {
        // A hand-edited file can hold a colour whose alpha has a leading zero.
        menu.setColours (juce::Colour (0x05A0B0C0), juce::Colour (0xFFFFFFFF), juce::Colour (0x00000000), juce::Colour (0xFF999999));
        // Plain hex conversion would give the seven digits 5a0b0c0, and cutting two of them would
        // leave 0b0c0; the number has to be padded to eight first.
        EXPECT_EQ (menu.backgroundRow.label.getText(), "#A0B0C0");
        EXPECT_EQ (menu.dimmedRow.label.getText(), "#000000");

        type (menu.accentRow, "123456");
        EXPECT_EQ (stored (Store::customThemeAccent), "ff123456");

        // Called directly because a typed entry comes out opaque and so could not produce these
        // alpha values.
        menu.saveCustomColour (Store::customThemeBackground, juce::Colour (0x05A0B0C0));
        menu.saveCustomColour (Store::customThemeDimmed, juce::Colour (0x00000000));
        EXPECT_EQ (stored (Store::customThemeBackground), "05a0b0c0");
        EXPECT_EQ (stored (Store::customThemeDimmed), "00000000");
    }

    TEST_F (CustomThemeMenuTest, RowsLieInTheContentArea)
    {
        // The panel's margins are 800 / 3.2 = 250 at the sides and 400 / 14, cut to 28, above and
        // below, which leaves 300 by 344.
        EXPECT_EQ (menu.panelBounds, juce::Rectangle<int> (250, 28, 300, 344));
        // The panel's inner margins are 300 / 10 = 30 and 344 / 4.5, cut to 76. The remaining
        // height of 192 gives four slots of 48, each with a row of 24 in its middle, so the first
        // row starts at 104 + 12 = 116.
        EXPECT_EQ (menu.contentArea, juce::Rectangle<int> (280, 104, 240, 192));
        EXPECT_EQ (menu.backgroundRow.getBounds(), juce::Rectangle<int> (280, 116, 240, 24));
        EXPECT_EQ (menu.textRow.getBounds(), juce::Rectangle<int> (280, 164, 240, 24));
        EXPECT_EQ (menu.dimmedRow.getBounds(), juce::Rectangle<int> (280, 212, 240, 24));
        EXPECT_EQ (menu.accentRow.getBounds(), juce::Rectangle<int> (280, 260, 240, 24));
        EXPECT_FLOAT_EQ (menu.cornerSize, 10.0f);
        EXPECT_FLOAT_EQ (menu.outlineThickness, 400.0f / 65.0f);
    }

    TEST_F (CustomThemeMenuTest, WithoutTheDimmedRowTheOthersAreCentred)
    {
        QM::CustomThemeMenu threeRows (3.2f, 14.0f, 40.0f, 65.0f, &preferences, [] {});
        threeRows.marginXDivisor = 10.0f;
        threeRows.marginYDivisor = 4.5f;
        threeRows.rowInsetDivisor = 2.0f;
        // Set before setSize, like the divisors, so that the layout already leaves the row out.
        threeRows.showDimmedRow = false;
        threeRows.setSize (800, 400);

        // Three slots of 48 take 144 of the 192, so they start 24 lower than four would and the
        // first row moves from 116 to 140. The slots keep their height and do not stretch.
        EXPECT_EQ (threeRows.backgroundRow.getBounds(), juce::Rectangle<int> (280, 140, 240, 24));
        EXPECT_EQ (threeRows.textRow.getBounds(), juce::Rectangle<int> (280, 188, 240, 24));
        EXPECT_EQ (threeRows.accentRow.getBounds(), juce::Rectangle<int> (280, 236, 240, 24));
        EXPECT_TRUE (threeRows.dimmedRow.getBounds().isEmpty());
    }

    TEST_F (CustomThemeMenuTest, PaintGivesTheRowsTheThemesTextColourAsCaret)
    {
        menu.themeColours.text = juce::Colour (0xFF40A0E0);
        // The caret colour is handed to the rows during painting, so the check has to follow a
        // paint.
        guitest::paint (menu);

        for (auto* row : { &menu.backgroundRow, &menu.textRow, &menu.dimmedRow, &menu.accentRow })
            EXPECT_EQ (row->textEditorLook.caretColour, juce::Colour (0xFF40A0E0)) << row->caption;
    }
}
