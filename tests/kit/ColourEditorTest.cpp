/*
 * Checks how a typed hex colour is normalised and how one editor row accepts, rejects, shows and
 * paints it. The first test calls the normaliser alone; the fixture's tests mostly enter text
 * through the row's label, as a user would, then look at the label, the edited colour and the
 * change count together. The row works on colours, a font and an edited colour that the fixture
 * owns, and reports an accepted entry through a callback.
 */
#include "kit/ColourEditor.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The string is rewritten in place and the result tells whether it was valid. Hashes are
    // dropped wherever they stand, so 12#aB3c# becomes 12AB3C, and a lower-case ff for full
    // opacity goes in front.
    TEST (ColourEditor, NormalisingAcceptsSixHexDigitsWhateverTheCaseOrHashes)
    {
        const struct { const char* entry; const char* normalised; } accepted[] {
            { "12ab3c", "ff12AB3C" },
            { "#12ab3c", "ff12AB3C" },
            { "##12AB3C", "ff12AB3C" },
            { "12#aB3c#", "ff12AB3C" },
            { "000000", "ff000000" },
            { "#ffffff", "ffFFFFFF" },
        };

        for (const auto& c : accepted)
        {
            juce::String text (c.entry);
            EXPECT_TRUE (QM::ColourEditor::normaliseHexColour (text)) << c.entry;
            EXPECT_EQ (text, c.normalised) << c.entry;
        }

        // Spaces are not trimmed, and eight digits are refused even though the normalised form has
        // eight: an entry cannot set its own alpha.
        for (const auto* entry : { "12ab3", "#12ab3", "12ab3g", " 12ab3c", "12ab3c ", "1234567", "ff12ab3c", "", "#", "12-ab3" })
        {
            juce::String text (entry);
            EXPECT_FALSE (QM::ColourEditor::normaliseHexColour (text)) << '"' << entry << '"';
        }
    }

    // One row on its own, with the colours, font and edited colour an owner would hold.
    class ColourEditorRow : public testing::Test
    {
    protected:
        // Commits an entry the way the user does: the label's editor opens, takes the
        // text and closes with its contents kept.
        void type (const juce::String& text)
        {
            // The editor exists only while it is open, so it has to be shown before it can be
            // fetched. Passing false to hideEditor keeps the text; true would discard it.
            row.label.showEditor();
            ASSERT_NE (row.label.getCurrentTextEditor(), nullptr);
            row.label.getCurrentTextEditor()->setText (text, false);
            row.label.hideEditor (false);
        }

        QM::ThemeColours colours { juce::Colour (0xFF101010), juce::Colour (0xFFE0E0E0),
                                   juce::Colour (0xFF606060), juce::Colour (0xFFC08030) };
        juce::Font font { 20.0f };
        juce::Colour edited { 0xFF000000 };
        int changes = 0;
        // Declared last because it is given the addresses of the members above, which must be
        // there before it and outlive it.
        QM::ColourEditor row { "Bg", "#000000", &colours, &font, &edited, [this] { ++changes; } };
    };

    TEST_F (ColourEditorRow, AnAcceptedEntrySetsTheOpaqueColourAndShowsItInUpperCase)
    {
        for (const auto* entry : { "12ab3c", "#12AB3C", "##12aB3c" })
        {
            changes = 0;
            edited = juce::Colour (0xFF000000);
            // Each pass starts from black again: the entries all give the same colour, so a later
            // one that did nothing would otherwise still seem to pass.
            row.setColourText ("ff000000");

            type (entry);
            EXPECT_EQ (edited, juce::Colour (0xFF12AB3C)) << entry;
            EXPECT_EQ (row.label.getText(), "#12AB3C") << entry;
            EXPECT_EQ (row.lastAcceptedText, "#12AB3C") << entry;
            EXPECT_EQ (changes, 1) << entry;
        }
    }

    TEST_F (ColourEditorRow, ARejectedEntryRestoresTheLastAcceptedText)
    {
        // Gives the row an accepted text that differs from its initial one, so the test can tell
        // which of the two comes back.
        type ("a0b0c0");
        ASSERT_EQ (changes, 1);

        for (const auto* entry : { "a0b0c", "a0b0cg", " a0b0c0" })
        {
            type (entry);
            EXPECT_EQ (row.label.getText(), "#A0B0C0") << entry;
            EXPECT_EQ (edited, juce::Colour (0xFFA0B0C0)) << entry;
        }

        // Still the one change from the accepted entry; the three rejected ones reported nothing.
        EXPECT_EQ (changes, 1);
    }

    TEST_F (ColourEditorRow, BeforeAnyColourIsShownARejectedEntryRestoresTheInitialText)
    {
        // The text given to the constructor is not shown at first; it serves as the fallback until
        // a colour is set.
        EXPECT_EQ (row.label.getText(), "");
        type ("nope");
        EXPECT_EQ (row.label.getText(), "#000000");
        EXPECT_EQ (changes, 0);
    }

    TEST_F (ColourEditorRow, ColourTextDropsTheAlphaDigits)
    {
        row.setColourText ("ff0a0b0c");
        EXPECT_EQ (row.label.getText(), "#0A0B0C");
        // The first two digits go whatever they are, so a leading zero in the alpha does not shift
        // the colour.
        row.setColourText ("05a0b0c0");
        EXPECT_EQ (row.label.getText(), "#A0B0C0");
    }

    TEST_F (ColourEditorRow, TheEditorTakesTheRowsCaret)
    {
        row.textEditorLook.caretColour = juce::Colour (0xFF30C050);
        row.label.showEditor();
        auto* editor = row.label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (&editor->getLookAndFeel(), &row.textEditorLook);

        // createCaretComponent hands ownership to its caller, hence the unique_ptr.
        std::unique_ptr<juce::CaretComponent> caret (row.textEditorLook.createCaretComponent (editor));
        EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), juce::Colour (0xFF30C050));
        row.label.hideEditor (true);
    }

    TEST_F (ColourEditorRow, LaysOutCaptionTextAndSwatchAndPaintsInTheThemeColours)
    {
        row.setSize (240, 24);
        row.setColourText ("ff3060c0");
        edited = juce::Colour (0xFF3060C0);

        // The swatch is the right-hand square less half its outline; half a square's gap before it.
        EXPECT_EQ (row.swatchArea, juce::Rectangle<float> (216.0f, 0.0f, 24.0f, 24.0f).reduced (12.0f / 7.0f));
        // The swatch takes 24 of the 240 pixels and the gap 12, which leaves 204. The caption gets
        // 204 / 2.1 = 97.14 of them and the label the rest, from 97 to 204.
        EXPECT_NEAR (row.captionArea.getWidth(), 204.0f / 2.1f, 1e-3f);
        EXPECT_EQ (row.label.getBounds(), juce::Rectangle<int> (97, 0, 107, 24));
        EXPECT_NEAR (row.label.getFont().getHeight(), 20.0f, 1e-3f);

        auto image = guitest::paint (row);
        image = guitest::paint (row); // the label takes its colours in the row's first paint
        // The middle of the swatch, 12 pixels in from its left edge at 216, well away from the
        // outline.
        EXPECT_TRUE (guitest::opaque (juce::Colour (0xFF3060C0)) (image.getPixelAt (228, 12)));
        EXPECT_GT (guitest::countPixels (image, { 0, 0, 97, 24 }, guitest::near (colours.text, 8)), 10);
        EXPECT_GT (guitest::countPixels (image, row.label.getBounds(), guitest::near (colours.text, 8)), 10);
        EXPECT_EQ (row.label.findColour (juce::TextEditor::highlightColourId), colours.accent);
    }
}
