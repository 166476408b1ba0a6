/*
 * Draws a panel over a dimmed backdrop and hides the whole overlay when the mouse is pressed
 * outside that panel. resized computes panelBounds, which paint and mouseDown both read, so the
 * drawn panel and the clickable area agree.
 */
#include "kit/OverlayPanel.h"

namespace QM
{
    namespace
    {
        const juce::Colour backdropColour { 0xBF292929 };

        // Right and bottom edges belong to the outside.
        bool containsPoint (const juce::Rectangle<int>& area, juce::Point<float> point)
        {
            // Compared as floats, so a press at 99.5 is still inside a panel whose right edge is
            // 100.
            return point.x >= (float) area.getX() && point.y >= (float) area.getY()
                && point.x < (float) area.getRight() && point.y < (float) area.getBottom();
        }
    }

    OverlayPanel::OverlayPanel (float widthDivisor_, float heightDivisor_)
        : widthDivisor (widthDivisor_), heightDivisor (heightDivisor_)
    {
    }

    OverlayPanel::~OverlayPanel() = default;

    void OverlayPanel::mouseDown (const juce::MouseEvent& event)
    {
        if (! containsPoint (panelBounds, event.position))
            hide();
    }

    void OverlayPanel::paint (juce::Graphics& g)
    {
        g.fillAll (backdropColour);

        const auto panel = panelBounds.toFloat();
        g.setColour (panelColour);
        g.fillRoundedRectangle (panel, cornerSize);
        g.setColour (outlineColour);
        g.drawRoundedRectangle (panel, cornerSize, outlineThickness);
    }

    void OverlayPanel::resized()
    {
        const auto width = getWidth();
        const auto height = getHeight();
        // Margins are cut to whole pixels and taken off both sides, keeping the panel centred:
        // width 805 with divisor 10 gives a margin of 80 and a panel of 645.
        const auto dx = (int) ((float) width / widthDivisor);
        const auto dy = (int) ((float) height / heightDivisor);

        // A divisor below 2 makes the two margins exceed the overlay; the size then stops at 0
        // instead of going negative.
        panelBounds = { dx, dy, juce::jmax (0, width - 2 * dx), juce::jmax (0, height - 2 * dy) };
    }

    // Only stores the values; they show at the next paint.
    void OverlayPanel::setPanelOutline (float newCornerSize, float newOutlineThickness)
    {
        cornerSize = newCornerSize;
        outlineThickness = newOutlineThickness;
    }

    void OverlayPanel::setPanelColours (const juce::Colour& newPanelColour, const juce::Colour& newOutlineColour)
    {
        panelColour = newPanelColour;
        outlineColour = newOutlineColour;
    }

    void OverlayPanel::hide()
    {
        setShownAndClickable (*this, false);
    }

    void setShownAndClickable (juce::Component& component, bool shown)
    {
        component.setVisible (shown);
        component.setInterceptsMouseClicks (shown, shown);
    }
}
