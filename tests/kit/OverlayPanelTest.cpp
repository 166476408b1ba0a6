/*
 * Checks the geometry, look and click handling of a panel overlay without a window on the desktop.
 * The overlay's size and its two divisors give the margins around the panel; painting shows those
 * bounds as pixels, and a press is judged against them. The click tests place the overlay over a
 * target component: a press outside the panel hides it and makes it let clicks through until it is
 * shown again.
 */
#include "kit/OverlayPanel.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    TEST (OverlayPanel, PanelIsTheAreaLessItsMargins)
    {
        // A margin is the size over its divisor, rounded down: 800 / 3.2 = 250 and 400 / 14 = 28,
        // which leaves 800 - 500 = 300 by 400 - 56 = 344.
        const struct { int width, height; float widthDivisor, heightDivisor; juce::Rectangle<int> expected; } cases[] {
            { 800, 400, 3.2f, 14.0f, { 250, 28, 300, 344 } },
            { 500, 250, 3.2f, 14.0f, { 156, 17, 188, 216 } },
            { 0, 0, 3.2f, 14.0f, { 0, 0, 0, 0 } },
            // Margins larger than half the overlay leave an empty panel, never a negative one.
            { 100, 100, 1.5f, 1.5f, { 66, 66, 0, 0 } },
        };

        for (const auto& c : cases)
        {
            QM::OverlayPanel overlay (c.widthDivisor, c.heightDivisor);
            overlay.setSize (c.width, c.height);
            EXPECT_EQ (overlay.panelBounds, c.expected) << c.width << " x " << c.height;
        }
    }

    TEST (OverlayPanel, PaintsADimmedBackdropAndThePanel)
    {
        QM::OverlayPanel overlay (3.2f, 14.0f);
        overlay.setSize (800, 400);

        auto image = guitest::paint (overlay);
        EXPECT_TRUE (guitest::near (juce::Colour (0xBF292929)) (image.getPixelAt (10, 10)));
        // Column 249 is the last one left of the panel, so the backdrop must reach right up to it.
        EXPECT_TRUE (guitest::near (juce::Colour (0xBF292929)) (image.getPixelAt (249, 200)));
        // Defaults: white, square corners, no visible outline.
        EXPECT_EQ (guitest::boundsOf (image, guitest::opaque (juce::Colours::white)), overlay.panelBounds);
        // The backdrop does not count as near black: its channels are 41 and its alpha is 64 below
        // opaque, both beyond the tolerance of 40.
        EXPECT_EQ (guitest::countPixels (image, guitest::near (juce::Colours::black, 40)), 0);

        overlay.setPanelColours (juce::Colour (0xFF204060), juce::Colour (0xFFE0C000));
        overlay.setPanelOutline (20.0f, 4.0f);
        image = guitest::paint (overlay);
        EXPECT_TRUE (guitest::opaque (juce::Colour (0xFF204060)) (image.getPixelAt (400, 200)));
        EXPECT_TRUE (guitest::opaque (juce::Colour (0xFFE0C000)) (image.getPixelAt (400, 28)));
        EXPECT_TRUE (guitest::opaque (juce::Colour (0xFFE0C000)) (image.getPixelAt (250, 200)));
        // A rounded corner leaves the backdrop showing at the panel's corner.
        EXPECT_TRUE (guitest::near (juce::Colour (0xBF292929)) (image.getPixelAt (251, 29)));
    }

    // An overlay over a component that would take the clicks it lets through.
    class OverlayClicks : public testing::Test
    {
    protected:
        void SetUp() override
        {
            parent.setSize (800, 400);
            parent.setVisible (true);
            parent.addAndMakeVisible (target);
            // Added after the target, so it lies in front and is found first.
            parent.addAndMakeVisible (overlay);
            target.setBounds (parent.getLocalBounds());
            overlay.setBounds (parent.getLocalBounds());
            overlay.addAndMakeVisible (panelChild);
            // The overlay needs its size before this line, as the panel bounds depend on it.
            panelChild.setBounds (overlay.panelBounds.reduced (20));
            show();
        }

        // As the overlay's owner shows it.
        void show()
        {
            overlay.setVisible (true);
            // Visibility alone is not enough: hiding by a click also switches off click handling,
            // for the overlay and its children.
            overlay.setInterceptsMouseClicks (true, true);
        }

        void clickOverlayAt (juce::Point<float> position)
        {
            // Calls the handler directly, so no hit test decides whether the press arrives.
            overlay.mouseDown (guitest::mouseEventAt (overlay, position));
        }

        // Whether the overlay takes clicks for itself and for its children.
        std::pair<bool, bool> interceptsClicks()
        {
            bool self = false, children = false;
            overlay.getInterceptsMouseClicks (self, children);
            return { self, children };
        }

        bool isShown()
        {
            return overlay.isVisible() && interceptsClicks() == std::make_pair (true, true);
        }

        juce::Component parent;
        juce::Component target;
        QM::OverlayPanel overlay { 3.2f, 14.0f };
        juce::Component panelChild;
    };

    TEST_F (OverlayClicks, AClickOnThePanelKeepsTheOverlay)
    {
        // The panel's first corner, its middle and a point just inside its far corner at 550, 372.
        for (const auto position : { juce::Point<float> (250.0f, 28.0f), juce::Point<float> (400.0f, 200.0f),
                                     juce::Point<float> (549.9f, 371.9f) })
        {
            clickOverlayAt (position);
            EXPECT_TRUE (isShown()) << position.toString();
        }
    }

    TEST_F (OverlayClicks, AClickOutsideThePanelHidesTheOverlay)
    {
        // The panel's right and bottom edges belong to the outside.
        for (const auto position : { juce::Point<float> (10.0f, 10.0f), juce::Point<float> (249.9f, 200.0f),
                                     juce::Point<float> (550.0f, 200.0f), juce::Point<float> (400.0f, 372.0f) })
        {
            // A click outside hides the overlay, so the next position needs it shown again.
            show();
            clickOverlayAt (position);
            EXPECT_FALSE (overlay.isVisible()) << position.toString();
            EXPECT_EQ (interceptsClicks(), std::make_pair (false, false)) << position.toString();
        }
    }

    TEST_F (OverlayClicks, AHiddenOverlayLetsClicksThrough)
    {
        // Shows that the overlay and its child are on top at first, so the change below comes from
        // the click.
        EXPECT_EQ (parent.getComponentAt (juce::Point<int> (10, 10)), &overlay);
        EXPECT_EQ (parent.getComponentAt (juce::Point<int> (400, 200)), &panelChild);

        clickOverlayAt ({ 10.0f, 10.0f });

        EXPECT_EQ (parent.getComponentAt (juce::Point<int> (10, 10)), &target);
        EXPECT_EQ (parent.getComponentAt (juce::Point<int> (400, 200)), &target);
    }
}
