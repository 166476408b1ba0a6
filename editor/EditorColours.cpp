/*
 * Picks the active theme out of the processor's list by index and gives path buttons their
 * colours.
 */
#include "editor/EditorColours.h"

#include "engine/KorvaneAudioProcessor.h"

const ColourTheme& currentTheme (const KorvaneAudioProcessor& processor)
{
    // A reference into the processor's own list, so custom colours written there later show
    // through it.
    return processor.colourThemes[(size_t) processor.currentThemeIndex];
}

void setPathButtonColours (QM::SimplePathButtonLook& look, juce::Colour iconOff, juce::Colour iconOn)
{
    look.iconColourOff = iconOff;
    look.iconColourOn = iconOn;
    look.outlineColour = juce::Colour (0xFF292929);
    look.plateColourOff = juce::Colour (0xFFBEBEBE);
    look.plateColourOn = juce::Colour (0xFFF24F4F);
}
