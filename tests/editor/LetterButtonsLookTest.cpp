/*
 * Paints a juce::ToggleButton off screen through LetterButtonsLook and judges the result by
 * counting pixels of given colours. The component ID serves as the drawn letter, the toggle state
 * picks between the theme's dimmed and text colours, and the theme comes from the processor the
 * look was built with. The fixture wires processor, look and button in that order, and each test
 * changes one input before painting again.
 */
#include "editor/LetterButtonsLook.h"
#include "engine/KorvaneAudioProcessor.h"

#include "../kit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class LetterButtonsLookTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            button.setComponentID ("S");
            button.setLookAndFeel (&look);
            button.setSize (30, 22);
        }

        // Looks the theme up at each call, so it follows a test that changes currentThemeIndex.
        const ColourTheme& theme() const
        {
            return processor.colourThemes[(size_t) processor.currentThemeIndex];
        }

        KorvaneAudioProcessor processor;
        LetterButtonsLook look { processor }; // declared before the button that points to it
        juce::ToggleButton button;
    };

    TEST_F (LetterButtonsLookTest, OffDrawsTheLetterDimmedAndOnInTheTextColour)
    {
        const auto off = guitest::paint (button);
        EXPECT_GT (guitest::countPixels (off, guitest::opaque (theme().dimmed)), 10);
        // The second count keeps a mix of both colours from passing: off may hold no pixel near
        // the text colour, and on none near the dimmed one.
        EXPECT_EQ (guitest::countPixels (off, guitest::near (theme().text, 10)), 0);

        button.setToggleState (true, juce::dontSendNotification);
        const auto on = guitest::paint (button);
        EXPECT_GT (guitest::countPixels (on, guitest::opaque (theme().text)), 10);
        EXPECT_EQ (guitest::countPixels (on, guitest::near (theme().dimmed, 10)), 0);

        // Only the colour changes: the letter keeps its size and place.
        EXPECT_EQ (guitest::boundsOf (on, guitest::anyInk()), guitest::boundsOf (off, guitest::anyInk()));
    }

    TEST_F (LetterButtonsLookTest, TheLetterIsCentredAcrossTheButton)
    {
        const auto ink = guitest::boundsOf (guitest::paint (button), guitest::anyInk());

        ASSERT_FALSE (ink.isEmpty());
        // The button is 30 wide, so its middle is 15; 1.5 pixels leave room for the glyph's own
        // shape.
        EXPECT_NEAR (ink.toFloat().getCentreX(), 15.0f, 1.5f);
        EXPECT_GT (ink.getHeight(), 10);
    }

    TEST_F (LetterButtonsLookTest, AnEmptyComponentIdDrawsNothing)
    {
        button.setComponentID ({});
        // Switched on as well, so neither state can be the reason for an empty picture.
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (guitest::countPixels (guitest::paint (button), guitest::anyInk()), 0);
    }

    TEST_F (LetterButtonsLookTest, HoverAndPressChangeNothing)
    {
        const auto normal = guitest::paint (button);

        for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button.setState (state);
            EXPECT_TRUE (guitest::samePixels (guitest::paint (button), normal)) << (int) state;
        }
    }

    TEST_F (LetterButtonsLookTest, AThemeChangeShowsAtTheNextPaint)
    {
        button.setToggleState (true, juce::dontSendNotification);
        // This picture is dropped: it gives the look a chance to hold on to the first theme's
        // colours, which the next paint would then show.
        guitest::paint (button);

        processor.currentThemeIndex = 3;
        const auto on = guitest::paint (button);
        EXPECT_GT (guitest::countPixels (on, guitest::opaque (juce::Colour (0xFFEEE5E9))), 10);

        button.setToggleState (false, juce::dontSendNotification);
        EXPECT_GT (guitest::countPixels (guitest::paint (button), guitest::opaque (juce::Colour (0xFF7C7C7C))), 10);

        // The custom theme's colours are rewritten in place by the editor.
        processor.currentThemeIndex = 10;
        // The index stays at 10 while the colour behind it changes, so a look that refreshes only
        // on a new index would fail here. The button is off, hence the dimmed colour.
        processor.colourThemes[10].dimmed = juce::Colour (0xFF20A040);
        EXPECT_GT (guitest::countPixels (guitest::paint (button), guitest::opaque (juce::Colour (0xFF20A040))), 10);
    }
}
