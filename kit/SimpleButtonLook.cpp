/*
 * Draws plain and toggle buttons through one shared routine, which differs only in what counts as
 * on: the pressed state for one, the toggle state for the other. Sizes follow the button's height,
 * so nothing is kept between paints.
 */
#include "kit/SimpleButtonLook.h"

namespace QM
{
    SimpleButtonLook::SimpleButtonLook() = default;
    SimpleButtonLook::~SimpleButtonLook() = default;

    void SimpleButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool, bool shouldDrawButtonAsDown)
    {
        drawButtonShape (g, button, shouldDrawButtonAsDown);
    }

    void SimpleButtonLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
    {
        drawButtonShape (g, button, button.getToggleState());
    }

    void SimpleButtonLook::drawButtonShape (juce::Graphics& g, const juce::Button& button, bool on)
    {
        const auto width = (float) button.getWidth();
        const auto height = (float) button.getHeight();
        const auto thickness = height / outlineDivisor;
        const auto corner = height / cornerDivisor;
        // An outline is centred on its path, so half its thickness is left free on all sides. A
        // height of 40 gives a thickness of 5 and a plate 35 high, starting at 2.5.
        const juce::Rectangle<float> plate { thickness / 2.0f, thickness / 2.0f,
                                             juce::jmax (0.0f, width - thickness),
                                             juce::jmax (0.0f, height - thickness) };

        g.setColour (on ? activeColour : (style == 0 ? darkColour : lightColour));
        g.fillRoundedRectangle (plate, corner);

        if (style == 1)
        {
            g.setColour (darkColour);
            g.drawRoundedRectangle (plate, corner, thickness);
        }

        // The on state takes the light caption in any style.
        g.setColour (on || style == 0 ? lightColour : darkColour);
        g.setFont (font);
        g.drawText (useComponentIdAsText ? button.getComponentID() : text, plate, juce::Justification::centred, true);
    }
}
