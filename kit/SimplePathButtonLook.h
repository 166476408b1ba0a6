#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // A vector icon, fitted into the button with its proportions kept and centred,
    // optionally on an outlined plate or with an outline of its own. A plain button
    // is drawn as on while held down, a toggle button while its toggle state is on.
    class SimplePathButtonLook : public juce::LookAndFeel_V4
    {
    public:
        SimplePathButtonLook();
        ~SimplePathButtonLook() override;

        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        // Refitted in place on every paint, so it always holds the shape as last drawn.
        juce::Path icon;
        juce::Colour iconColourOff { 0xFFF1F1F1 };
        juce::Colour iconColourOn { 0xFF292929 };
        juce::Colour outlineColour { 0xFF292929 };
        juce::Colour plateColourOff { 0xFFBEBEBE };
        juce::Colour plateColourOn { 0xFFF24F4F };
        float downScale = 1.0f; // icon scale while a plain button is held down
        float iconScale = 1.0f;
        float plateOutlineDivisor = 8.0f; // plate outline = height / this
        float plateCornerDivisor = 5.0f;  // plate corner = height / this
        float iconInsetDivisor = 5.0f;    // style 2 inset and icon outline = height / this
        // 0: icon only; 1: icon on an outlined plate; 2: inset icon with an outline.
        int style = 0;

    private:
        void drawPathButton (juce::Graphics& g, juce::Rectangle<float> area, bool on, float scale);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimplePathButtonLook)
    };
}
