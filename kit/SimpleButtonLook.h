#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // A rounded plate with a caption. A plain button is drawn as on while held
    // down, a toggle button while its toggle state is on; hovering changes nothing.
    // The caption is the button's component ID unless useComponentIdAsText is off.
    class SimpleButtonLook : public juce::LookAndFeel_V4
    {
    public:
        SimpleButtonLook();
        ~SimpleButtonLook() override;

        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Font font;
        juce::String text;
        // 0: dark plate, light caption; 1: light plate with a dark outline and caption;
        // anything else: light plate, dark caption, no outline.
        int style = 1;
        juce::Colour lightColour { 0xFFF1F1F1 };
        juce::Colour darkColour { 0xFF0F0B0C };
        juce::Colour activeColour { 0xFFBD3B3B };
        float outlineDivisor = 8.0f; // outline thickness = height / this
        float cornerDivisor = 5.0f;  // corner size = height / this
        bool useComponentIdAsText = true;

    private:
        void drawButtonShape (juce::Graphics& g, const juce::Button& button, bool on);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonLook)
    };
}
