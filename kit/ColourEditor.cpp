/*
 * Shows a caption, an editable hex text and a round swatch for a colour that the caller owns. A
 * finished edit reaches labelTextChanged, which either writes the colour through targetColour and
 * calls onColourChanged, or puts the last accepted text back. Theme, font and target are used
 * through pointers without a null check, so they must be set and outlive the editor, and
 * onColourChanged must be callable.
 */
#include "kit/ColourEditor.h"

namespace QM
{
    juce::CaretComponent* ColourEditor::TextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
    {
        auto* caret = new juce::CaretComponent (keyFocusOwner);
        caret->setColour (juce::CaretComponent::caretColourId, caretColour);
        return caret;
    }

    ColourEditor::ColourEditor (const juce::String& captionToUse, const juce::String& initialText,
                                const ThemeColours* themeColoursToUse, const juce::Font* fontToUse,
                                juce::Colour* targetColourToUse, std::function<void()> onColourChangedToUse)
        : caption (captionToUse),
          themeColours (themeColoursToUse),
          font (fontToUse),
          lastAcceptedText (initialText),
          targetColour (targetColourToUse),
          onColourChanged (std::move (onColourChangedToUse))
    {
        label.setEditable (true, false, false); // a single click edits; losing focus commits
        label.setBorderSize ({ 0, 0, 0, 0 });
        label.onTextChange = [this] { labelTextChanged(); };
        // The label makes a new text editor for each edit, so the look is set each time one
        // appears.
        label.onEditorShow = [this]
        {
            if (auto* editor = label.getCurrentTextEditor())
                editor->setLookAndFeel (&textEditorLook);
        };
        addAndMakeVisible (label);
    }

    ColourEditor::~ColourEditor()
    {
        // Discards an open edit without a change callback, and removes the text editor while the
        // look it points to still exists.
        label.hideEditor (true);
    }

    // Changes the text even when it returns false. "#1e90ff" becomes "ff1E90FF", while "#12ab" is
    // refused and left as "12AB".
    bool ColourEditor::normaliseHexColour (juce::String& text)
    {
        text = text.removeCharacters ("#").toUpperCase();

        if (text.length() != 6 || ! text.containsOnly ("0123456789ABCDEF"))
            return false;

        text = "ff" + text;
        return true;
    }

    void ColourEditor::setColourText (const juce::String& argbHex)
    {
        // Expects the alpha digits first: "ff1E90FF" is shown as "#1E90FF".
        lastAcceptedText = "#" + argbHex.substring (2).toUpperCase();
        label.setText (lastAcceptedText, juce::dontSendNotification);
    }

    void ColourEditor::labelTextChanged()
    {
        auto text = label.getText();

        if (normaliseHexColour (text))
        {
            *targetColour = juce::Colour (static_cast<juce::uint32> (text.getHexValue32()));
            setColourText (text);
            // Called last, so the callback sees the new colour and text together.
            onColourChanged();
        }
        else
        {
            label.setText (lastAcceptedText, juce::dontSendNotification);
        }

        repaint();
    }

    void ColourEditor::resized()
    {
        auto area = getLocalBounds().toFloat();

        // Each removal shrinks the area, so the order matters. At 200 by 20 the swatch takes 20,
        // the gap 10 and the caption about 81, leaving about 89 for the label.
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        swatchArea = area.removeFromRight (side);
        area.removeFromRight (juce::jmin (area.getWidth(), side / 2.0f)); // gap before the swatch
        captionArea = area.removeFromLeft (juce::jmin (area.getWidth(), area.getWidth() / 2.1f));
        workArea = area;
        labelBounds = area.toNearestInt();

        swatchOutlineThickness = swatchArea.getHeight() / 7.0f;
        // The ring is stroked centred on this edge, so half its thickness is taken off to keep it
        // inside.
        swatchArea = swatchArea.reduced (swatchOutlineThickness / 2.0f);

        label.setFont (font->withHeight ((float) labelBounds.getHeight() / fontHeightDivisor));
        label.setBounds (labelBounds);
    }

    void ColourEditor::paint (juce::Graphics& g)
    {
        g.setColour (themeColours->text);
        g.setFont (font->withHeight (captionArea.getHeight() / fontHeightDivisor));
        g.drawText (caption, captionArea, juce::Justification::centredLeft, true);

        g.drawEllipse (swatchArea, swatchOutlineThickness);
        // Filled after the ring, so an opaque colour covers the ring's inner half.
        g.setColour (*targetColour);
        g.fillEllipse (swatchArea);

        // Set on each paint so that theme changes are picked up; JUCE reacts only to a changed
        // colour, so this does not repaint endlessly.
        label.setColour (juce::Label::textColourId, themeColours->text);
        label.setColour (juce::Label::textWhenEditingColourId, themeColours->text);
        label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000));
        label.setColour (juce::TextEditor::highlightColourId, themeColours->accent);
    }
}
