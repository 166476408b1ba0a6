#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The UI font at the given height (clamped by the framework to 0.1 ... 10000).
    // Each call returns its own copy, so one caller's height never changes a font
    // that another caller still holds. Also makes the framework's fitted text shorten
    // with an ellipsis instead of squeezing it, wherever no minimum scale is given.
    // Message thread only.
    juce::Font getUIFont (float height);

    // The typeface made from TrueType or OpenType bytes (of a font collection, its first
    // face), or null when no usable typeface can be made from them.
    juce::Typeface::Ptr makeTypefaceFromData (const void* data, size_t sizeInBytes);

    // A font on the typeface made from such bytes, or the framework's default font
    // when no usable typeface can be made from them.
    juce::Font makeFontFromTypefaceData (const void* data, size_t sizeInBytes);

    // Whether the UI font has a glyph of its own for every character of the text.
    bool uiFontCanShow (const juce::String& text);

    // The font to draw user text in, such as a preset name: the given font, or, when
    // that is the UI font and the text holds characters it lacks, an installed font
    // that has them (see findInstalledTypefaceFor), and the framework's default
    // sans-serif font only when there is none; at the same height either way.
    juce::Font fontForText (const juce::Font& font, const juce::String& text);
}
