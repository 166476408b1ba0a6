#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // Overlays and their buttons are shown by making them visible and letting them
    // take clicks (for themselves and their children), and hidden by the reverse.
    void setShownAndClickable (juce::Component& component, bool shown);

    // Base of the modal-looking overlays: covers its whole parent with a dark
    // translucent backdrop and draws a rounded panel in the middle, on which a
    // subclass lays out its children. A click on the backdrop hides the overlay
    // and makes it let every later click through.
    class OverlayPanel : public juce::Component
    {
    public:
        // The panel's margins are the overlay's width and height divided by these.
        OverlayPanel (float widthDivisor, float heightDivisor);
        ~OverlayPanel() override;

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        void setPanelOutline (float newCornerSize, float newOutlineThickness);
        void setPanelColours (const juce::Colour& newPanelColour, const juce::Colour& newOutlineColour);

        // Set by resized; subclasses place their children in it.
        juce::Rectangle<int> panelBounds;
        juce::Colour panelColour { 0xFFFFFFFF };
        juce::Colour outlineColour { 0xFF000000 };
        float cornerSize = 0.0f;
        float outlineThickness = 0.0f;
        float widthDivisor;
        float heightDivisor;

    private:
        void hide();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayPanel)
    };
}
