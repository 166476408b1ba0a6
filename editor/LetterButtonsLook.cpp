/*
 * Paints a toggle as bare text with no box or tick, taking colours from the processor, which must
 * outlive this look because only a reference is kept.
 */
#include "editor/LetterButtonsLook.h"

#include "editor/EditorColours.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/UIFont.h"

LetterButtonsLook::LetterButtonsLook (KorvaneAudioProcessor& processor_)
    : processor (processor_)
{
}

LetterButtonsLook::~LetterButtonsLook() = default;

void LetterButtonsLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto& theme = currentTheme (processor);
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    g.setColour (button.getToggleState() ? theme.text : theme.dimmed);
    // Text scales with the button: a height of 22 gives a font height of 20.
    g.setFont (QM::getUIFont (height / 1.1f));
    // An ID too wide for the button ends in an ellipsis.
    g.drawText (button.getComponentID(), juce::Rectangle<float> (width, height),
                juce::Justification::horizontallyCentred, true);
}
