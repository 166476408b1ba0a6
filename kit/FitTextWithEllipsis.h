#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // Shortens text in place, dropping whole characters from its end and adding
    // "...", until its width in the font (rounded up) is at most maxWidth. Text that
    // fits stays as it is; when not even "..." fits, the text becomes empty.
    void fitTextWithEllipsis (int maxWidth, const juce::Font& font, juce::String& text);
}
