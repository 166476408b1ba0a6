/*
 * Paints a text button and a toggle button through one shared look and checks the resulting pixels
 * for plate, outline and caption colours. The fixture gives both buttons the same caption and
 * size, so their images can be compared directly. Tests change the button state or the fields of
 * the look and then paint again, as the look is consulted at each painting.
 */
#include "kit/SimpleButtonLook.h"
#include "kit/UIFont.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour light { 0xFFF1F1F1 };
    const juce::Colour dark { 0xFF0F0B0C };
    const juce::Colour active { 0xFFBD3B3B };

    // A 120 x 40 button: outline 5 thick, plate (2.5, 2.5, 115, 35).
    class SimpleButtonLookTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            look.font = QM::getUIFont (20.0f);
            // The casts give both entries one type, which a braced list in a range-for needs.
            for (juce::Button* b : { static_cast<juce::Button*> (&button), static_cast<juce::Button*> (&toggle) })
            {
                b->setComponentID ("Save");
                b->setLookAndFeel (&look);
                b->setSize (120, 40);
            }
        }

        const juce::Rectangle<int> captionArea { 20, 8, 80, 24 };
        // Starts at 6, just inside the outline that ends at 5, so dark outline pixels are not
        // counted as plate.
        const juce::Rectangle<int> plateInterior { 6, 6, 108, 28 };

        QM::SimpleButtonLook look; // declared before the buttons that point to it
        juce::TextButton button;
        juce::ToggleButton toggle;
    };

    TEST_F (SimpleButtonLookTest, ReleasedIsALightPlateWithADarkOutlineAndCaption)
    {
        const auto image = guitest::paint (button);

        // x = 10 lies on the plate but left of the caption area, which starts at 20, so no letter
        // can cover this pixel.
        EXPECT_TRUE (guitest::opaque (light) (image.getPixelAt (10, 20)));
        EXPECT_TRUE (guitest::opaque (dark) (image.getPixelAt (1, 20)));
        EXPECT_TRUE (guitest::opaque (dark) (image.getPixelAt (60, 1)));
        EXPECT_GT (guitest::countPixels (image, captionArea, guitest::opaque (dark)), 30);
        EXPECT_EQ (guitest::countPixels (image, guitest::near (active, 20)), 0);
    }

    TEST_F (SimpleButtonLookTest, HeldDownIsARedPlateWithALightCaption)
    {
        button.setState (juce::Button::buttonDown);
        const auto image = guitest::paint (button);

        EXPECT_TRUE (guitest::opaque (active) (image.getPixelAt (10, 20)));
        EXPECT_TRUE (guitest::opaque (dark) (image.getPixelAt (1, 20)));
        EXPECT_GT (guitest::countPixels (image, captionArea, guitest::opaque (light)), 30);
        // The outline stays dark while the button is down, so the absence of dark is checked
        // inside it and not over the whole image.
        EXPECT_EQ (guitest::countPixels (image, plateInterior, guitest::opaque (dark)), 0);
    }

    TEST_F (SimpleButtonLookTest, ToggleShowsItsStateAndHoverChangesNothing)
    {
        const auto off = guitest::paint (toggle);
        toggle.setState (juce::Button::buttonOver);
        EXPECT_TRUE (guitest::samePixels (guitest::paint (toggle), off));

        toggle.setToggleState (true, juce::dontSendNotification);
        // The toggle is still in its hover state here, so this also shows that hovering does not
        // hide the switched-on colour.
        const auto on = guitest::paint (toggle);
        EXPECT_TRUE (guitest::opaque (active) (on.getPixelAt (10, 20)));
        EXPECT_TRUE (guitest::opaque (light) (off.getPixelAt (10, 20)));

        button.setState (juce::Button::buttonOver);
        // The text button must match the image of the other class, so both kinds share one
        // appearance when released.
        EXPECT_TRUE (guitest::samePixels (guitest::paint (button), off));
    }

    TEST_F (SimpleButtonLookTest, StylesChooseThePlateCaptionAndOutline)
    {
        // Style 1 is the one with an outline, 0 swaps the two colours, and -1 stands for a value
        // outside the list, which looks like style 2.
        const struct { int style; juce::Colour plate, caption; bool outlined; } cases[] {
            { 0, dark, light, false },
            { 1, light, dark, true },
            { 2, light, dark, false },
            { -1, light, dark, false },
        };

        for (const auto& c : cases)
        {
            look.style = c.style;
            const auto image = guitest::paint (button);

            EXPECT_TRUE (guitest::opaque (c.plate) (image.getPixelAt (10, 20))) << "style " << c.style;
            EXPECT_GT (guitest::countPixels (image, captionArea, guitest::opaque (c.caption)), 30) << "style " << c.style;
            // The plate begins at 2.5, so pixel 1 is fully opaque just when an outline covers it.
            EXPECT_EQ (image.getPixelAt (1, 20).getAlpha() == 255, c.outlined) << "style " << c.style;
        }
    }

    TEST_F (SimpleButtonLookTest, CaptionComesFromTheComponentIdOrTheText)
    {
        look.text = "OK";
        button.setComponentID ({});
        // An empty component ID gives an empty caption, with no fallback to the text of the look.
        // The wide tolerance would also catch faint letter edges.
        EXPECT_EQ (guitest::countPixels (guitest::paint (button), captionArea, guitest::near (dark, 60)), 0);

        look.useComponentIdAsText = false;
        EXPECT_GT (guitest::countPixels (guitest::paint (button), captionArea, guitest::opaque (dark)), 10);
    }

    TEST_F (SimpleButtonLookTest, ACaptionWiderThanThePlateIsShortenedToFitIt)
    {
        look.style = 2; // no outline, so every dark pixel is caption
        button.setComponentID ("Save everything you have");
        const auto ink = guitest::boundsOf (guitest::paint (button), guitest::near (dark, 120));

        // Without any ink the bounds below would say nothing about fitting, so the test ends here.
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_GE (ink.getX(), 2);
        // The plate spans 2.5 to 117.5, rounded outwards to 2 and 118. The right edge is
        // exclusive, so 117 is the last column allowed.
        EXPECT_LE (ink.getRight(), 118);
    }
}
