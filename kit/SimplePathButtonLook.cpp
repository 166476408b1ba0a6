/*
 * Paints buttons as a vector icon fitted to their bounds. Both paint callbacks reduce their button
 * to an area, an on flag and a scale, and one shared routine draws from these: first the plate if
 * the style has one, then the icon, then the icon's own outline. Thicknesses, corners and insets
 * are fractions of the area's height, so the look keeps its proportions at different button sizes.
 */
#include "kit/SimplePathButtonLook.h"

namespace QM
{
    namespace
    {
        juce::Rectangle<float> shrunkBy (juce::Rectangle<float> area, float amount)
        {
            // The corner moves by the full amount even when the size is clamped at zero. An area
            // 10 wide shrunk by 3 becomes 4 wide; shrunk by 6 it becomes 0 wide, never negative.
            return { area.getX() + amount, area.getY() + amount,
                     juce::jmax (0.0f, area.getWidth() - 2.0f * amount),
                     juce::jmax (0.0f, area.getHeight() - 2.0f * amount) };
        }

        juce::Rectangle<float> scaledAboutCentre (juce::Rectangle<float> area, float scale)
        {
            const auto width = area.getWidth() * scale;
            const auto height = area.getHeight() * scale;
            return { area.getX() + (area.getWidth() - width) / 2.0f,
                     area.getY() + (area.getHeight() - height) / 2.0f,
                     width, height };
        }
    }

    SimplePathButtonLook::SimplePathButtonLook() = default;
    SimplePathButtonLook::~SimplePathButtonLook() = default;

    void SimplePathButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool, bool shouldDrawButtonAsDown)
    {
        drawPathButton (g, button.getLocalBounds().toFloat(), shouldDrawButtonAsDown, downScale);
    }

    void SimplePathButtonLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
    {
        // With a scale of 1 here, downScale has no effect on toggle buttons.
        drawPathButton (g, button.getLocalBounds().toFloat(), button.getToggleState(), 1.0f);
    }

    void SimplePathButtonLook::drawPathButton (juce::Graphics& g, juce::Rectangle<float> area, bool on, float scale)
    {
        if (style == 1)
        {
            const auto thickness = area.getHeight() / plateOutlineDivisor;
            const auto corner = area.getHeight() / plateCornerDivisor;
            // A stroke is centred on its path, so moving in by half its thickness keeps it inside
            // the button: a height of 40 with a divisor of 8 gives a stroke of 5 and an inset of
            // 2.5.
            area = shrunkBy (area, thickness / 2.0f);

            g.setColour (on ? plateColourOn : plateColourOff);
            g.fillRoundedRectangle (area, corner);
            g.setColour (outlineColour);
            g.drawRoundedRectangle (area, corner, thickness);
        }

        const auto iconOutline = area.getHeight() / iconInsetDivisor;

        if (style == 2)
            area = shrunkBy (area, iconOutline / 2.0f);

        const auto iconBox = scaledAboutCentre (area, (on ? scale : 1.0f) * iconScale);
        // The transform is worked out from the path's current bounds, so fitting an already fitted
        // icon again does not add up the scales.
        icon.applyTransform (icon.getTransformToScaleToFit (iconBox, true, juce::Justification::centred));

        g.setColour (on ? iconColourOn : iconColourOff);
        g.fillPath (icon);

        if (style == 2)
        {
            g.setColour (outlineColour);
            g.strokePath (icon, { iconOutline, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
        }
    }
}
