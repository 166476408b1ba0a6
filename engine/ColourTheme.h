#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// One colour theme of the editor: a name and its four colours.
struct ColourTheme
{
    juce::String name;
    juce::Colour background;
    juce::Colour text;
    juce::Colour dimmed;
    juce::Colour accent;
};

ColourTheme makeColourTheme (const juce::String& name,
                             juce::uint32 background,
                             juce::uint32 text,
                             juce::uint32 dimmed,
                             juce::uint32 accent);

// The eleven built-in themes; the last, "Custom", is rewritten from the user's preferences.
std::vector<ColourTheme> makeBuiltInColourThemes();
