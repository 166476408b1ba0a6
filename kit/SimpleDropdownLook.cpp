/*
 * Draws a combo box and its pop-up menu in two colours, with sizes derived from the box. Painting
 * the box records its width and outline thickness, and placing its label records the item inset;
 * the menu code reads these values later, so the box must have been laid out and painted before
 * its menu gets the right measures. One look shared by several boxes holds the values of whichever
 * was handled last.
 */
#include "kit/SimpleDropdownLook.h"

#include "kit/FitTextWithEllipsis.h"
#include "kit/Icons.h"
#include "kit/UIFont.h"

namespace QM
{
    namespace
    {
        // The icon comes by value because fitting transforms it; the stored arrowIcon must keep
        // its original shape for the next paint.
        void fillIconFitted (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> box)
        {
            icon.applyTransform (icon.getTransformToScaleToFit (box, true, juce::Justification::centred));
            g.fillPath (icon);
        }
    }

    SimpleDropdownLook::SimpleDropdownLook (const juce::Justification& itemJustification_, bool showArrow_)
        : arrowIcon (makeUpDownMarkIcon()), showArrow (showArrow_), itemJustification (itemJustification_)
    {
    }

    SimpleDropdownLook::~SimpleDropdownLook() = default;

    void SimpleDropdownLook::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
    {
        // Kept for sub-menus, whose width is set from it in getIdealPopupMenuItemSizeWithOptions.
        lastBoxWidth = box.getWidth();
        const auto width = (float) box.getWidth();
        const auto height = (float) box.getHeight();
        const auto corner = height / cornerDivisor;
        outlineThickness = height / outlineDivisor;

        if (boxStyle == 1)
        {
            g.setColour (backgroundColour);
            g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);
        }
        else
        {
            // Drawn half a thickness inwards, so that the outline stays inside the box.
            g.setColour (foregroundColour);
            g.drawRoundedRectangle (outlineThickness / 2.0f, outlineThickness / 2.0f,
                                    juce::jmax (0.0f, width - outlineThickness),
                                    juce::jmax (0.0f, height - outlineThickness),
                                    corner, outlineThickness);
        }

        if (showArrow)
        {
            // The icon is centred in a strip at the right end, whose width is capped at the box's
            // own.
            const auto areaWidth = juce::jmin (width, width / arrowAreaDivisor);
            const auto iconWidth = areaWidth / arrowWidthDivisor;
            const auto iconHeight = height / arrowHeightDivisor;
            g.setColour (foregroundColour);
            fillIconFitted (g, arrowIcon, { width - areaWidth + (areaWidth - iconWidth) / 2.0f,
                                            (height - iconHeight) / 2.0f, iconWidth, iconHeight });
        }

        // The box's label draws the chosen text in this colour.
        box.setColour (juce::ComboBox::textColourId, foregroundColour);
    }

    void SimpleDropdownLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        const auto width = box.getWidth();
        const auto inset = (int) ((float) width / textInsetDivisor);
        // Menu items have their own divisor, so their text need not line up with the box's label.
        itemTextInset = (int) ((float) width / itemInsetDivisor);

        label.setBounds (inset, 0, juce::jmax (0, width - 2 * inset), juce::jmax (0, box.getHeight()));
        label.setJustificationType (juce::Justification::left);
        label.setFont (fontForText (boxFont, label.getText()));
        // Without a border, the inset above is the only margin at the sides.
        label.setBorderSize (juce::BorderSize<int> (0));
    }

    juce::PopupMenu::Options SimpleDropdownLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
    {
        // Rows are a little taller than the box: a height of 30 gives (int) 33.3 = 33. The minimum
        // width makes the main menu at least as wide as the box.
        return juce::PopupMenu::Options()
            .withTargetComponent (&box)
            .withItemThatMustBeVisible (box.getSelectedId())
            .withMinimumWidth (box.getWidth())
            .withStandardItemHeight ((int) ((float) box.getHeight() / 0.9f))
            .withPreferredPopupDirection (popupDirection);
    }

    // Lets a box with no selected item show a text of the owner's choosing, such as a preset name.
    void SimpleDropdownLook::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox& box, juce::Label& label)
    {
        const auto text = box.getTextWhenNothingSelected();
        // The font is chosen again for this text, as positionComboBoxText may have seen another
        // one. The label is then set silently, so the box does not take it for a choice by the
        // user.
        label.setFont (fontForText (boxFont, text));
        label.setText (text, juce::dontSendNotification);
    }

    void SimpleDropdownLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.fillAll (backgroundColour);
        g.setColour (foregroundColour);
        g.drawRect (juce::Rectangle<int> (width, height).toFloat(), outlineThickness);
    }

    void SimpleDropdownLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool, bool, bool isHighlighted, bool, bool hasSubMenu,
                                                const juce::String& text, const juce::String&,
                                                const juce::Drawable*, const juce::Colour*)
    {
        const auto font = fontForText (itemFont, text);
        auto shownText = text;
        // Fitted to 85 % of the row, as a sub-menu's arrow takes a seventh at the right: in a row
        // 210 wide, the text gets 178 and the arrow 30. The fit uses the normal font size, so the
        // wording stays the same when the item is highlighted.
        fitTextWithEllipsis ((int) ((float) area.getWidth() * 0.85f), font, shownText);

        g.setColour (foregroundColour);
        g.setFont (isHighlighted ? font.withHeight (font.getHeight() * 1.1f) : font);
        // The y value is the baseline, not the top: in a row 40 high it lies 27 below the upper
        // edge.
        g.drawSingleLineText (shownText, area.getX() + itemTextInset,
                              area.getY() + (int) ((float) area.getHeight() / 1.45f), itemJustification);

        if (hasSubMenu)
        {
            const auto width = (float) area.getWidth();
            const auto height = (float) area.getHeight();
            const auto arrowWidth = juce::jmin (width, width / 7.0f);
            // Highlighting lowers the arrow's box from height / 2.2 to height / 2.4, while the
            // text grows by a tenth.
            const auto arrowHeight = height / (isHighlighted ? 2.4f : 2.2f);
            fillIconFitted (g, makeRightArrowIcon(), { (float) area.getX() + width - arrowWidth,
                                                       (float) area.getY() + (height - arrowHeight) / 2.0f,
                                                       arrowWidth, arrowHeight });
        }
    }

    void SimpleDropdownLook::getIdealPopupMenuItemSizeWithOptions (const juce::String&, bool, int standardMenuItemHeight,
                                                                    int& idealWidth, int& idealHeight,
                                                                    const juce::PopupMenu::Options& options)
    {
        // Rows keep the standard height. When a minimum width is set, idealWidth stays as the
        // caller passed it.
        idealHeight = standardMenuItemHeight;

        // Sub-menus come with no minimum width; give them the box's.
        if (options.getMinimumWidth() == 0)
            idealWidth = lastBoxWidth;
    }
}
