#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KorvaneAudioProcessor;

// Draws a toggle button as its component ID alone, a letter or a short word,
// in the current theme's text colour while on and its dimmed colour while off.
// Reads the theme at every paint, so a theme change shows at the next repaint.
class LetterButtonsLook : public juce::LookAndFeel_V4
{
public:
    explicit LetterButtonsLook (KorvaneAudioProcessor& processor);
    ~LetterButtonsLook() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    KorvaneAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LetterButtonsLook)
};
