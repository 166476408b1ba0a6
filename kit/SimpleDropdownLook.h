#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // A rounded, outlined (or filled) combo box with its text at the left and an
    // optional up/down mark at the right, and a flat outlined pop-up whose items are
    // plain text, a little larger while highlighted. One look serves one box: the
    // box's drawing leaves sizes behind that its pop-up reads.
    class SimpleDropdownLook : public juce::LookAndFeel_V4
    {
    public:
        SimpleDropdownLook (const juce::Justification& itemJustification, bool showArrow);
        ~SimpleDropdownLook() override;

        void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
        void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
        void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight,
                                                   const juce::PopupMenu::Options& options) override;

        juce::Path arrowIcon;
        int lastBoxWidth = 0;        // written by drawComboBox; width of sub-menu items
        int boxStyle = 0;            // 1: filled box; anything else: outlined box
        bool showArrow;
        float arrowWidthDivisor = 5.0f;   // icon width = icon area width / this
        float arrowHeightDivisor = 1.85f; // icon height = box height / this
        float arrowAreaDivisor = 7.0f;    // icon area width = box width / this
        float outlineDivisor = 8.0f;      // outline thickness = box height / this
        float cornerDivisor = 5.0f;       // corner size = box height / this
        float outlineThickness = 10.0f;   // written by drawComboBox; pop-up outline
        int itemTextInset = 0;            // written by positionComboBoxText
        float textInsetDivisor = 10.0f;   // box text inset = box width / this
        float itemInsetDivisor = 10.0f;   // itemTextInset = box width / this
        juce::PopupMenu::Options::PopupDirection popupDirection = juce::PopupMenu::Options::PopupDirection::downwards;
        juce::Justification itemJustification;
        juce::Colour backgroundColour { 0xFFF1F1F1 };
        juce::Colour foregroundColour { 0xFF0D0C0D };
        juce::Font boxFont;
        juce::Font itemFont;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDropdownLook)
    };
}
