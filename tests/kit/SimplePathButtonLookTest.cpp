/*
 * Checks how a QM::SimplePathButtonLook fits, colours and frames a path icon on JUCE buttons. The
 * fixture shares one look between a plain button and a toggle button, because the two take their
 * "on" colour from different things: being held down and the toggle state. Each test sets the
 * look's fields, sizes the buttons, paints them into images and compares pixels or the bounds of
 * one colour. The icons are plain rectangles, so the expected bounds can be worked out by hand.
 */
#include "kit/SimplePathButtonLook.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The icon and plate colours expected for each state. The outline colour is read from the look
    // instead, since a test also changes it.
    const juce::Colour iconOff { 0xFFF1F1F1 };
    const juce::Colour iconOn { 0xFF292929 };
    const juce::Colour plateOff { 0xFFBEBEBE };
    const juce::Colour plateOn { 0xFFF24F4F };

    // Straight edges that land on whole pixels leave no soft border, so the ink bounds equal the
    // fitted rectangle exactly.
    juce::Path rectangleIcon (float width, float height)
    {
        juce::Path icon;
        icon.addRectangle (0.0f, 0.0f, width, height);
        return icon;
    }

    // The buttons have no size until a test gives them one, and the look has no icon until a test
    // sets it.
    class SimplePathButtonLookTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            button.setLookAndFeel (&look);
            toggle.setLookAndFeel (&look);
        }

        juce::Rectangle<int> iconInk (juce::Button& b, juce::Colour colour)
        {
            // The colour is part of the check: an icon painted in the other state's colour is not
            // matched, so the bounds come out wrong.
            return guitest::boundsOf (guitest::paint (b), guitest::near (colour, 8));
        }

        QM::SimplePathButtonLook look; // declared before the buttons that point to it
        juce::TextButton button;
        juce::ToggleButton toggle;
    };

    TEST_F (SimplePathButtonLookTest, AnEmptyIconDrawsNothing)
    {
        button.setSize (40, 40);
        toggle.setSize (40, 40);
        // The toggle is switched on so that the on state is covered too, where JUCE's usual look
        // would draw a tick.
        toggle.setToggleState (true, juce::dontSendNotification);

        EXPECT_EQ (guitest::countPixels (guitest::paint (button), guitest::anyInk()), 0);
        EXPECT_EQ (guitest::countPixels (guitest::paint (toggle), guitest::anyInk()), 0);
    }

    TEST_F (SimplePathButtonLookTest, TheIconKeepsItsProportionsAndIsCentred)
    {
        // The scale is the smaller of the two side ratios, and the rest of the space is split
        // evenly. For the 20 by 10 icon in 40 by 40 the ratios are 2 and 4, so it becomes 40 by 20
        // with 10 free above and below. For the 4 by 12 icon in 60 by 60 they are 15 and 5, which
        // gives 20 by 60 at x 20.
        const struct { float iconWidth, iconHeight; int buttonWidth, buttonHeight; juce::Rectangle<int> expected; } cases[] {
            { 10.0f, 10.0f, 120, 40, { 40, 0, 40, 40 } },
            { 10.0f, 10.0f, 40, 120, { 0, 40, 40, 40 } },
            { 20.0f, 10.0f, 40, 40, { 0, 10, 40, 20 } },
            { 4.0f, 12.0f, 60, 60, { 20, 0, 20, 60 } },
        };

        for (const auto& c : cases)
        {
            look.icon = rectangleIcon (c.iconWidth, c.iconHeight);
            toggle.setSize (c.buttonWidth, c.buttonHeight);
            EXPECT_EQ (iconInk (toggle, iconOff), c.expected) << c.buttonWidth << " x " << c.buttonHeight;
        }
    }

    TEST_F (SimplePathButtonLookTest, RepaintingRefitsTheIconToTheNewSize)
    {
        look.icon = rectangleIcon (10.0f, 10.0f);
        toggle.setSize (40, 40);
        EXPECT_EQ (iconInk (toggle, iconOff), juce::Rectangle<int> (0, 0, 40, 40));

        // The icon's scale drops from 4 to 2, as the width of 20 is now the limit. The 20 by 20
        // square leaves 40 of the height free, so it starts at y 20.
        toggle.setSize (20, 60);
        EXPECT_EQ (iconInk (toggle, iconOff), juce::Rectangle<int> (0, 20, 20, 20));
    }

    TEST_F (SimplePathButtonLookTest, ColourFollowsToggleStateOrPressAndNotHover)
    {
        look.icon = rectangleIcon (10.0f, 10.0f);
        toggle.setSize (40, 40);
        button.setSize (40, 40);

        const auto off = guitest::paint (toggle);
        EXPECT_TRUE (guitest::opaque (iconOff) (off.getPixelAt (20, 20)));

        toggle.setState (juce::Button::buttonOver);
        // The whole image is compared, so hovering may not change even an edge pixel.
        EXPECT_TRUE (guitest::samePixels (guitest::paint (toggle), off));

        // The toggle is still in the hover state here, so the on colour has to win over it.
        toggle.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (guitest::opaque (iconOn) (guitest::paint (toggle).getPixelAt (20, 20)));

        // The plain button's toggle state stays off throughout; being held down is enough for the
        // on colour.
        button.setState (juce::Button::buttonDown);
        EXPECT_TRUE (guitest::opaque (iconOn) (guitest::paint (button).getPixelAt (20, 20)));
    }

    TEST_F (SimplePathButtonLookTest, ScalesShrinkTheIconAboutItsCentre)
    {
        look.icon = rectangleIcon (10.0f, 10.0f);
        button.setSize (40, 40);
        toggle.setSize (40, 40);
        look.downScale = 0.5f;

        // The down scale applies only to a plain button while it is held down.
        EXPECT_EQ (iconInk (button, iconOff), juce::Rectangle<int> (0, 0, 40, 40));
        // The button stays down for the rest of the test, so the last check still includes the
        // down scale.
        button.setState (juce::Button::buttonDown);
        EXPECT_EQ (iconInk (button, iconOn), juce::Rectangle<int> (10, 10, 20, 20));
        toggle.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (iconInk (toggle, iconOn), juce::Rectangle<int> (0, 0, 40, 40));

        look.iconScale = 0.5f;
        EXPECT_EQ (iconInk (toggle, iconOn), juce::Rectangle<int> (10, 10, 20, 20));
        // Both scales multiply for the held button: 40 * 0.5 * 0.5 = 10, centred at (40 - 10) / 2
        // = 15. The toggle above takes the icon scale alone and gets 20.
        EXPECT_EQ (iconInk (button, iconOn), juce::Rectangle<int> (15, 15, 10, 10));
    }

    TEST_F (SimplePathButtonLookTest, PlateStyleDrawsAnOutlinedPlateUnderTheIcon)
    {
        look.style = 1;
        look.icon = rectangleIcon (10.0f, 10.0f);
        // A half-size icon is at most 20 wide around x 40, so the pixel at (10, 20) shows bare
        // plate.
        look.iconScale = 0.5f;
        // The plate's edge is the middle of the outline: 2.5 in, with 2.5 of stroke to each side,
        // the outline covers 0 to 5 and nothing is cut off.
        toggle.setSize (80, 40); // outline 5, plate (2.5, 2.5, 75, 35)

        auto image = guitest::paint (toggle);
        EXPECT_TRUE (guitest::opaque (plateOff) (image.getPixelAt (10, 20)));
        EXPECT_TRUE (guitest::opaque (look.outlineColour) (image.getPixelAt (1, 20)));
        EXPECT_TRUE (guitest::opaque (iconOff) (image.getPixelAt (40, 20)));

        toggle.setToggleState (true, juce::dontSendNotification);
        image = guitest::paint (toggle);
        EXPECT_TRUE (guitest::opaque (plateOn) (image.getPixelAt (10, 20)));
        EXPECT_TRUE (guitest::opaque (iconOn) (image.getPixelAt (40, 20)));
    }

    TEST_F (SimplePathButtonLookTest, OutlineStyleInsetsTheIconAndStrokesIt)
    {
        look.style = 2;
        look.icon = rectangleIcon (10.0f, 10.0f);
        // A colour far from the icon's own, so that the bounds check below picks out the stroke
        // alone.
        look.outlineColour = juce::Colour (0xFF2060C0);
        toggle.setSize (50, 50); // inset and outline 10: icon (5, 5, 40, 40), stroked 5 to each side

        const auto image = guitest::paint (toggle);
        EXPECT_TRUE (guitest::opaque (iconOff) (image.getPixelAt (25, 25)));
        EXPECT_TRUE (guitest::opaque (iconOff) (image.getPixelAt (11, 11)));
        EXPECT_TRUE (guitest::opaque (look.outlineColour) (image.getPixelAt (25, 0)));
        // x 9 lies inside the icon, which starts at 5, yet shows the outline colour, so the stroke
        // is drawn over the fill. It ends at 10, which is why (11, 11) above is still icon.
        EXPECT_TRUE (guitest::opaque (look.outlineColour) (image.getPixelAt (9, 25)));
        // The stroke reaches all four sides of the button. At a corner its rounding has radius 5
        // around (5, 5), and even the near corner of pixel (0, 0), at (1, 1), is about 5.7 away.
        EXPECT_EQ (guitest::boundsOf (image, guitest::near (look.outlineColour, 8)), juce::Rectangle<int> (0, 0, 50, 50));
        // Rounded joints leave the corners free.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}
