/*
 * Checks how text is shortened in place to a pixel width. The tests measure strings with the same
 * font that they hand to the fitting call, so the limits follow the real glyph widths instead of
 * fixed pixel counts. They go from text that fits, through the longest possible cut, to widths too
 * small for the dots, and end with letters outside ASCII.
 */
#include "kit/FitTextWithEllipsis.h"
#include "kit/UIFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::Font testFont()
    {
        return QM::getUIFont (20.0f);
    }

    int widthOf (const juce::String& text)
    {
        // Rounded up, so a width of 80.2 counts as 81 and the text fits the whole-pixel limit made
        // from it.
        return (int) std::ceil (testFont().getStringWidthFloat (text));
    }

    juce::String fitted (int maxWidth, const juce::String& text)
    {
        auto result = text;
        QM::fitTextWithEllipsis (maxWidth, testFont(), result);
        return result;
    }

    TEST (FitTextWithEllipsis, TextThatFitsStaysAsItIs)
    {
        for (const auto& text : { juce::String(), juce::String ("a"), juce::String ("Soft Clip"),
                                 juce::String::fromUTF8 ("Überlänge") })
        {
            EXPECT_EQ (fitted (widthOf (text), text), text);
            EXPECT_EQ (fitted (widthOf (text) + 50, text), text);
        }
    }

    TEST (FitTextWithEllipsis, KeepsTheLongestPrefixThatFitsWithTheEllipsis)
    {
        const juce::String text ("Crunchy Tape Saturation");

        // One pixel too few, about half, and just enough for two letters and the dots.
        for (const auto maxWidth : { widthOf (text) - 1, widthOf (text) / 2, widthOf ("Cr...") })
        {
            const auto result = fitted (maxWidth, text);
            ASSERT_TRUE (result.endsWith ("...")) << maxWidth;

            const auto kept = result.length() - 3;
            EXPECT_TRUE (text.startsWith (result.dropLastCharacters (3))) << maxWidth;
            EXPECT_LE (widthOf (result), maxWidth);
            EXPECT_LE (kept, text.length() - 3);
            // At this limit the result is already as long as the text, so a longer prefix is not
            // tried.
            if (kept < text.length() - 3)
            {
                EXPECT_GT (widthOf (text.substring (0, kept + 1) + "..."), maxWidth) << maxWidth;
            }
        }
    }

    TEST (FitTextWithEllipsis, EndsForEveryWidthAndLength)
    {
        const auto dots = widthOf ("...");
        // Without this, "WW" could fit in the width of the dots and come back unchanged, and the
        // first case would prove nothing.
        ASSERT_GT (widthOf ("WW"), dots);

        const struct { int maxWidth; juce::String text, expected; } cases[] {
            // Texts of fewer than three characters that do not fit: only "..." is left.
            { dots, "WW", "..." },
            { dots, "WWWW", "..." },
            // Not even "..." fits: nothing is shown.
            { dots - 1, "Hello", "" },
            { dots - 1, "WW", "" },
            { 1, "W", "" },
            { 0, "W", "" },
            { 0, "", "" },
            { -10, "", "" },
            { -10, "Hello", "" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (fitted (c.maxWidth, c.text), c.expected) << c.maxWidth << " '" << c.text << "'";
    }

    TEST (FitTextWithEllipsis, CutsBetweenCharactersNotInsideThem)
    {
        const auto text = juce::String::fromUTF8 ("Grüße über Höhen");
        const auto result = fitted (widthOf (text) / 2, text);

        ASSERT_TRUE (result.endsWith ("..."));
        EXPECT_EQ (result.dropLastCharacters (3), text.substring (0, result.length() - 3));
    }
}
