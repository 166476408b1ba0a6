/*
 * Checks how a QM::SimpleDropdownLook draws a JUCE combo box and the pop-up menu that belongs to
 * it. A fixture ties one look to one box of 120 by 30 with two items. Tests that depend on the
 * box's measures paint the box first, because the look keeps values such as the box width and
 * outline thickness in its own fields and uses them again for the pop-up. Tests of the pop-up
 * alone set those fields by hand where they matter and call the draw methods on a transparent
 * image. Results are compared as layout numbers, single pixels and the bounds of the drawn ink.
 */
#include "kit/SimpleDropdownLook.h"
#include "kit/UIFont.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Expected colours, written out here and not read from the look, so a change of its colours
    // makes these tests fail.
    const juce::Colour background { 0xFFF1F1F1 };
    const juce::Colour foreground { 0xFF0D0C0D };

    // Wires one look to one box. A test may change the look's fields freely, as googletest builds
    // a new fixture object for each test.
    class SimpleDropdownLookTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            box.setLookAndFeel (&look);
            box.addItem ("Soft Clip", 1);
            box.addItem ("Hard Clip", 2);
            box.setSize (120, 30);
        }

        juce::Label& label()
        {
            // The label is looked up on each call, because a JUCE combo box builds a new one when
            // its look changes. This relies on the label being the box's first child.
            auto* found = dynamic_cast<juce::Label*> (box.getChildComponent (0));
            jassert (found != nullptr);
            return *found;
        }

        // One pop-up item drawn into an image of its own.
        juce::Image drawItem (juce::Rectangle<int> area, const juce::String& text, bool highlighted, bool hasSubMenu)
        {
            // The image reaches to the area's right and bottom edges, so an area that starts away
            // from 0 still lands inside it. It starts out cleared, so ink found later was drawn by
            // the item.
            juce::Image image (juce::Image::ARGB, area.getRight(), area.getBottom(), true);
            juce::Graphics g (image);
            look.drawPopupMenuItem (g, area, false, true, highlighted, false, hasSubMenu, text, {}, nullptr, nullptr);
            return image;
        }

        // Members are destroyed in reverse order, so the box goes first and does not outlive its
        // look. That is why no TearDown has to detach it.
        QM::SimpleDropdownLook look { juce::Justification::left, false }; // declared before the box
        juce::ComboBox box;
    };

    TEST_F (SimpleDropdownLookTest, BoxOf120By30PlacesItsLabelAndSizesItsPopup)
    {
        guitest::paint (box);

        // 12 is a tenth of the width of 120 and 96 is eight tenths, which leaves another 12 free
        // on the right.
        EXPECT_EQ (label().getBounds(), juce::Rectangle<int> (12, 0, 96, 30));
        EXPECT_EQ (label().getBorderSize(), juce::BorderSize<int> (0));
        EXPECT_EQ (label().getJustificationType(), juce::Justification (juce::Justification::left));
        EXPECT_EQ (look.lastBoxWidth, 120);
        // An eighth of the box's height: 30 / 8 = 3.75.
        EXPECT_FLOAT_EQ (look.outlineThickness, 3.75f);
        EXPECT_EQ (look.itemTextInset, 12);
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), foreground);

        // The selected id, not the item's index, has to reach the options, so that the menu opens
        // with that item in view.
        box.setSelectedId (2, juce::dontSendNotification);
        const auto options = look.getOptionsForComboBoxPopupMenu (box, label());
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
        EXPECT_EQ (options.getMinimumWidth(), 120);
        // A tenth more than the box's height: 30 * 1.1 = 33.
        EXPECT_EQ (options.getStandardItemHeight(), 33);
        EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
    }

    TEST_F (SimpleDropdownLookTest, OutlinedOrFilledBox)
    {
        auto image = guitest::paint (box);
        EXPECT_TRUE (guitest::opaque (foreground) (image.getPixelAt (60, 1)));
        EXPECT_TRUE (guitest::opaque (foreground) (image.getPixelAt (1, 15)));
        // This pixel lies just inside the right outline, which begins at 120 - 3.75 = 116.25, and
        // right of the label, which ends at 108. Alpha 0 shows that the default style leaves the
        // inside unfilled.
        EXPECT_EQ (image.getPixelAt (115, 15).getAlpha(), 0);
        // Corner size 6 rounds the outline off the very corner.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

        look.boxStyle = 1;
        image = guitest::paint (box);
        EXPECT_TRUE (guitest::opaque (background) (image.getPixelAt (115, 15)));
        // The same pixel was outline before; with style 1 the fill colour shows there.
        EXPECT_TRUE (guitest::opaque (background) (image.getPixelAt (60, 1)));
    }

    TEST_F (SimpleDropdownLookTest, ArrowSitsCentredInTheRightSeventh)
    {
        QM::SimpleDropdownLook arrowLook { juce::Justification::left, true };
        juce::ComboBox arrowBox;
        arrowBox.setLookAndFeel (&arrowLook);
        // 350 / 7 = 50, so the arrow's area runs from x 300 to 350 and its centre is (325, 30).
        arrowBox.setSize (350, 60); // area 50 wide, icon at most 10 wide and 32.4 high

        const auto image = guitest::paint (arrowBox);
        // The outline has the arrow's colour, so the search stops 10 short of the right edge and
        // 18 short of the top and bottom to leave it out.
        const juce::Rectangle<int> clearOfOutline { 200, 18, 140, 24 };
        const auto arrow = guitest::boundsOf (image, clearOfOutline, guitest::near (foreground, 200));

        ASSERT_FALSE (arrow.isEmpty());
        EXPECT_GE (arrow.getX(), 300);
        EXPECT_GE (arrow.getWidth(), 9);
        EXPECT_LE (arrow.getWidth(), 11);
        EXPECT_LE (arrow.getHeight(), 33);
        EXPECT_NEAR (arrow.toFloat().getCentreX(), 325.0f, 1.0f);
        EXPECT_NEAR (arrow.toFloat().getCentreY(), 30.0f, 1.0f);
        arrowBox.setLookAndFeel (nullptr);
    }

    TEST_F (SimpleDropdownLookTest, NothingSelectedShowsTheBoxsOwnText)
    {
        // JUCE keeps this text out of the label and asks the look to draw it. Finding it in the
        // label after a paint shows that the look put it there.
        box.setTextWhenNothingSelected ("My Preset");
        guitest::paint (box);
        EXPECT_EQ (label().getText(), "My Preset");
    }

    TEST_F (SimpleDropdownLookTest, PopupItemsGetTheBoxWidthOnlyWhenTheyHaveNoMinimum)
    {
        guitest::paint (box);

        // 77 is neither the box's width nor the minimum used below, so the checks can tell a width
        // that was written from one left alone.
        int width = 77, height = 0;
        look.getIdealPopupMenuItemSizeWithOptions ("Soft Clip", false, 33, width, height, juce::PopupMenu::Options());
        EXPECT_EQ (width, 120);
        EXPECT_EQ (height, 33);

        width = 77;
        look.getIdealPopupMenuItemSizeWithOptions ("Soft Clip", false, 40, width, height,
                                                   juce::PopupMenu::Options().withMinimumWidth (200));
        // With a minimum of 200 in the options the width passed in stays as it was. The height
        // still follows the standard item height, here 40.
        EXPECT_EQ (width, 77);
        EXPECT_EQ (height, 40);
    }

    TEST_F (SimpleDropdownLookTest, PopupBackgroundIsFilledAndOutlined)
    {
        // No box is painted in this test, so the thickness is set by hand. The bottom outline then
        // covers y 56 to 60: 58 lies in it and 55 just inside.
        look.outlineThickness = 4.0f;
        juce::Image image (juce::Image::ARGB, 100, 60, true);
        {
            // The scope ends the Graphics before the pixels are read, so its drawing is complete
            // by then.
            juce::Graphics g (image);
            look.drawPopupMenuBackground (g, 100, 60);
        }

        EXPECT_TRUE (guitest::opaque (background) (image.getPixelAt (50, 30)));
        EXPECT_TRUE (guitest::opaque (foreground) (image.getPixelAt (1, 30)));
        EXPECT_TRUE (guitest::opaque (foreground) (image.getPixelAt (50, 58)));
        EXPECT_TRUE (guitest::opaque (background) (image.getPixelAt (50, 55)));
    }

    TEST_F (SimpleDropdownLookTest, HighlightedItemsAreTenPercentLarger)
    {
        look.itemFont = QM::getUIFont (20.0f);
        const juce::Rectangle<int> area { 0, 0, 300, 40 };

        const auto normal = guitest::boundsOf (drawItem (area, "Hello", false, false), guitest::anyInk());
        const auto highlighted = guitest::boundsOf (drawItem (area, "Hello", true, false), guitest::anyInk());

        ASSERT_FALSE (normal.isEmpty());
        EXPECT_NEAR ((float) highlighted.getWidth() / (float) normal.getWidth(), 1.1f, 0.04f);
        // The tolerance is wider than for the width, because one pixel of rounding weighs more in
        // the few pixels of text height.
        EXPECT_NEAR ((float) highlighted.getHeight() / (float) normal.getHeight(), 1.1f, 0.1f);
        // Both start at the item's text inset and sit on the same baseline.
        EXPECT_NEAR (normal.getX(), highlighted.getX(), 1);
        EXPECT_NEAR (normal.getBottom(), highlighted.getBottom(), 1);
    }

    TEST_F (SimpleDropdownLookTest, HighlightedSubMenuArrowIsTheSmallerOne)
    {
        look.itemFont = QM::getUIFont (20.0f);
        const juce::Rectangle<int> area { 0, 0, 210, 66 }; // arrow area 30 wide; arrows 30 and 27.5 high
        // The last seventh of the item, 210 / 7 = 30 wide. The short text "A" stays to the left of
        // it, so ink found here belongs to the arrow.
        const juce::Rectangle<int> arrowArea { 180, 0, 30, 66 };

        const auto normal = guitest::boundsOf (drawItem (area, "A", false, true), arrowArea, guitest::anyInk());
        const auto highlighted = guitest::boundsOf (drawItem (area, "A", true, true), arrowArea, guitest::anyInk());

        EXPECT_NEAR (normal.getHeight(), 30, 1);
        // The arrow shrinks on highlighting while the text grows, so the two must not share one
        // scale.
        EXPECT_NEAR (highlighted.getHeight(), 27.5f, 1);
        EXPECT_NEAR (normal.toFloat().getCentreY(), 33.0f, 1.0f);
        EXPECT_NEAR (highlighted.toFloat().getCentreY(), 33.0f, 1.0f);
        // Without a sub-menu the area stays empty, which confirms that the heights above were
        // measured on the arrow alone.
        EXPECT_EQ (guitest::countPixels (drawItem (area, "A", false, false), arrowArea, guitest::anyInk()), 0);
    }

    TEST_F (SimpleDropdownLookTest, ItemTextTooWideForTheItemIsShortened)
    {
        look.itemFont = QM::getUIFont (20.0f);
        look.itemTextInset = 10;
        const juce::Rectangle<int> area { 0, 0, 100, 40 };

        const auto ink = guitest::boundsOf (drawItem (area, "A very long preset name", false, false), guitest::anyInk());

        ASSERT_FALSE (ink.isEmpty());
        // Text starts at the inset of 10 and may take 85 pixels, so it ends by 95. The extra 1
        // allows for a soft edge.
        EXPECT_LE (ink.getRight(), 10 + 85 + 1);
    }

    TEST_F (SimpleDropdownLookTest, TextTheUIFontLacksIsDrawnInAnInstalledFontThatHasIt)
    {
        // Chinese, which the default sans-serif font lacks too; scripts/setup.sh installs a CJK font.
        const auto chinese = juce::String::fromUTF8 ("\xe6\xb8\xa9\xe6\x9a\x96 Pad");
        const auto installed = QM::fontForText (QM::getUIFont (20.0f), chinese);
        const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::plain);
        const juce::Rectangle<int> area { 0, 0, 200, 40 };

        // Reference image: the look is handed the installed font directly. The UI font must later
        // give the same pixels through the look's own choice of font.
        look.itemFont = installed;
        const auto inInstalledFont = drawItem (area, chinese, false, false);
        look.itemFont = sans;
        const auto inSans = drawItem (area, chinese, false, false);
        const auto latinInSans = drawItem (area, "Warm", false, false);
        look.itemFont = QM::getUIFont (20.0f);
        const auto fromUIFont = drawItem (area, chinese, false, false);
        const auto latinFromUIFont = drawItem (area, "Warm", false, false);

        EXPECT_GT (guitest::countPixels (fromUIFont, guitest::anyInk()), 0);
        EXPECT_TRUE (guitest::samePixels (fromUIFont, inInstalledFont));
        EXPECT_FALSE (guitest::samePixels (fromUIFont, inSans));
        // Latin text is the control: it must stay in the UI font, so the switch depends on the
        // text and not on the look alone.
        EXPECT_FALSE (guitest::samePixels (latinFromUIFont, latinInSans));

        look.boxFont = QM::getUIFont (20.0f);
        box.setTextWhenNothingSelected (chinese);
        guitest::paint (box);
        EXPECT_EQ (label().getFont().getTypefacePtr(), installed.getTypefacePtr());

        box.setTextWhenNothingSelected ("Warm");
        // The label still holds the Chinese text from the last paint. Selecting an item and then
        // none empties it, so the next paint can fill in "Warm".
        box.setSelectedId (1, juce::dontSendNotification);
        box.setSelectedId (0, juce::dontSendNotification);
        guitest::paint (box);
        EXPECT_EQ (label().getText(), "Warm");
        // The font is chosen again for the new text, so the label does not stay in the installed
        // font.
        EXPECT_EQ (label().getFont().getTypefaceName(), "Days One");
    }
}
