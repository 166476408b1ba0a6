#pragma once

#include "kit/ThemeColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace QM
{
    // One row of the custom-theme menu: a caption, the edited colour as "#" and six
    // upper-case hex digits that a single click makes editable, and a round swatch.
    // An entry that is not six hex digits (any "#" aside) is silently replaced by
    // the last accepted text; an accepted one sets the colour, opaque, and calls
    // onColourChanged. The colours, font and edited colour belong to the owner.
    class ColourEditor : public juce::Component
    {
    public:
        // Gives the label's text editor a caret in a colour of the owner's choosing.
        class TextEditorLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

            juce::Colour caretColour { 0xFF000000 };
        };

        ColourEditor (const juce::String& caption, const juce::String& initialText, const ThemeColours* themeColours,
                      const juce::Font* font, juce::Colour* targetColour, std::function<void()> onColourChanged);
        ~ColourEditor() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // Shows an ARGB hex text of eight digits as "#" and its six colour digits.
        void setColourText (const juce::String& argbHex);
        // The label's handler of a committed edit.
        void labelTextChanged();

        // Drops every "#" and turns the text to upper case; when six hex digits are
        // left, puts "ff" in front (an opaque ARGB text) and returns true.
        static bool normaliseHexColour (juce::String& text);

        // Declared before the label, so it outlives the label's text editor.
        TextEditorLookAndFeel textEditorLook;
        juce::String caption;
        juce::Label label;
        const ThemeColours* themeColours;
        const juce::Font* font;
        juce::String lastAcceptedText;
        juce::Colour* targetColour;
        std::function<void()> onColourChanged;
        float fontHeightDivisor = 1.2f; // font height = area height / this
        float swatchOutlineThickness = 0.0f;
        juce::Rectangle<float> workArea, captionArea, swatchArea;
        juce::Rectangle<int> labelBounds;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourEditor)
    };
}
