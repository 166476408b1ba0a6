#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The four colours of one colour theme, without its name. The defaults are
    // those of the user-defined theme before any colour was chosen.
    struct ThemeColours
    {
        juce::Colour background { 0xFF000000 };
        juce::Colour text { 0xFFFFFFFF };
        juce::Colour dimmed { 0xFF474747 };
        juce::Colour accent { 0xFF999999 };
    };
}
