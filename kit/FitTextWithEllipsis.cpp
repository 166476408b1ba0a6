/*
 * Tries ever shorter beginnings of the text with "..." appended and keeps the first, hence
 * longest, that fits.
 */
#include "kit/FitTextWithEllipsis.h"

#include <cmath>

namespace QM
{
    namespace
    {
        bool fitsWidth (const juce::Font& font, const juce::String& text, int maxWidth)
        {
            return std::ceil (font.getStringWidthFloat (text)) <= (float) maxWidth;
        }
    }

    void fitTextWithEllipsis (int maxWidth, const juce::Font& font, juce::String& text)
    {
        if (fitsWidth (font, text, maxWidth))
            return;

        // Lengths count code points, so a character of several bytes is never split.
        for (auto kept = juce::jmax (0, text.length() - 3); kept >= 0; --kept)
        {
            // The first attempt is already as long as the original: ten characters become seven
            // plus three dots. Shorter texts start from the dots alone.
            auto shortened = text.substring (0, kept) + "...";

            if (fitsWidth (font, shortened, maxWidth))
            {
                text = std::move (shortened);
                return;
            }
        }

        text.clear();
    }
}
