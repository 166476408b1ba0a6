/*
 * Shows a crossover frequency as editable text and writes a typed one back to the parameter.
 * Parameter changes arrive through the attachment and end in setFrequencyText. Typed text goes
 * through readTypedFrequency and then the band's two limit functions; if either step refuses it,
 * restoreText puts back the text last shown. Limits and stored cutoffs are positions from 0 to 1
 * on the frequency range, not hertz.
 */
#include "editor/CutoffLabel.h"

#include "engine/KorvaneAudioProcessor.h"
#include "common/FrequencyRange.h"
#include "kit/UIFont.h"

namespace
{
    // Positions on the logarithmic range from 20 Hz to 20 kHz: 0.04 is about 26 Hz, 0.96 about
    // 15.2 kHz, and a distance of 0.04 means a factor of about 1.32.
    constexpr float smallestCutoff = 0.04f;
    constexpr float largestCutoff = 0.96f;
    constexpr float cutoffDistance = 0.04f;

    const ColourTheme& currentTheme (const KorvaneAudioProcessor& processor)
    {
        return processor.colourThemes[(size_t) processor.currentThemeIndex];
    }

    int bandCount (const KorvaneAudioProcessor& processor)
    {
        return (int) QM::storedPlainValue (*processor.parameterObjects.numBands);
    }

    float cutoff (const juce::RangedAudioParameter* parameter)
    {
        return QM::storedPlainValue (*parameter);
    }
}

//==============================================================================
CutoffLabel::TextEditorLookAndFeel::TextEditorLookAndFeel (KorvaneAudioProcessor& p) : processor (&p) {}

juce::CaretComponent* CutoffLabel::TextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, currentTheme (*processor).text);
    return caret;
}

//==============================================================================
CutoffLabel::CutoffLabel (KorvaneAudioProcessor& p, juce::RangedAudioParameter& cutoffParameter)
    : processor (&p),
      attachment (cutoffParameter, [this] (float value) { setFrequencyText ((float) (int) frequencyRange.convertFrom0to1 (value)); }),
      editorLook (p),
      frequencyRange (makeFrequencyRange (20.0f, 20000.0f))
{
    label.setText ("", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, currentTheme (p).text);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (true, false, false);
    label.setBorderSize ({ 0, 0, 0, 0 });

    // Runs the attachment's callback, which needs the label and the range to be constructed, so it
    // cannot move into the initialiser list.
    attachment.sendInitialUpdate();

    const auto& proc = *processor;
    const auto& bound = proc.parameterObjects;

    // The limit functions run at each entry, so they follow the neighbouring cutoffs and the band
    // count of that moment. The cutoff above counts only while enough bands are in use.
    if (&cutoffParameter == bound.lowBandCutoff)
    {
        lowerLimit = [] { return smallestCutoff; };
        upperLimit = [&proc, &bound]
        {
            return bandCount (proc) > 2 ? cutoff (bound.midBandCutoff) - cutoffDistance : largestCutoff;
        };
    }
    else if (&cutoffParameter == bound.midBandCutoff)
    {
        lowerLimit = [&bound] { return cutoff (bound.lowBandCutoff) + cutoffDistance; };
        upperLimit = [&proc, &bound]
        {
            return bandCount (proc) > 3 ? cutoff (bound.highBandCutoff) - cutoffDistance : largestCutoff;
        };
    }
    else
    {
        lowerLimit = [&bound] { return cutoff (bound.midBandCutoff) + cutoffDistance; };
        upperLimit = [] { return largestCutoff; };
    }

    label.onTextChange = [this] { textEntered(); };
    label.onEditorShow = [this] { editorShown(); };
    addAndMakeVisible (label);
}

CutoffLabel::~CutoffLabel() = default;

void CutoffLabel::setFrequencyText (float hz)
{
    // 1240 becomes 1.2k and 1260 becomes 1.3k: the half added before the cut rounds to the nearest
    // tenth.
    juce::String text;

    if (hz < 1000.0f)
        text = juce::String (hz, 0);
    else
        text = juce::String ((float) (int) (hz / 1000.0f * 10.0f + 0.5f) / 10.0f) + "k";

    label.setText (text, juce::dontSendNotification);
    textBeforeEdit = text;
}

std::optional<float> CutoffLabel::readTypedFrequency (const juce::String& typed)
{
    const auto text = typed.toLowerCase().removeCharacters (" ");
    const int kPosition = text.indexOfChar ('k');

    // Accepts "800", "1.5k" and "2 K", but not "1k5" or "1.2.3".
    if (text.isEmpty()
        || ! text.containsOnly ("0123456789.k")
        || (kPosition >= 0 && kPosition != text.length() - 1)
        || text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
        return std::nullopt;

    const bool kilohertz = kPosition >= 0;
    const auto number = (float) (kilohertz ? text.dropLastCharacters (1) : text).getDoubleValue();
    // The half hertz absorbs rounding errors before later truncation: "1.5k" gives 1500.5, which
    // still reads 1500 after conversion to the range and back.
    return (kilohertz ? number * 1000.0f : number) + 0.5f;
}

void CutoffLabel::textEntered()
{
    const auto hz = readTypedFrequency (label.getText());

    if (! hz.has_value())
        return restoreText();

    const float value = frequencyRange.convertTo0to1 (*hz);

    // Written as "not inside" so that a value that is not a number is refused too.
    if (! (lowerLimit() <= value && value <= upperLimit()))
        return restoreText();

    attachment.setValueAsCompleteGesture (value);
    setFrequencyText ((float) (int) *hz);
}

void CutoffLabel::restoreText()
{
    label.setText (textBeforeEdit, juce::dontSendNotification);
}

void CutoffLabel::editorShown()
{
    textBeforeEdit = label.getText();

    // The label makes a new text editor for each edit, so the look must be set every time.
    if (auto* editor = label.getCurrentTextEditor(); editor != nullptr && &editor->getLookAndFeel() != &editorLook)
        editor->setLookAndFeel (&editorLook);
}

void CutoffLabel::paint (juce::Graphics&)
{
    const auto& theme = currentTheme (*processor);
    // Setting a colour the label already has triggers no repaint, so doing this in paint does not
    // go on for ever.
    label.setColour (juce::Label::textColourId, theme.text);
    label.setColour (juce::Label::textWhenEditingColourId, theme.text);
    label.setColour (juce::Label::outlineWhenEditingColourId, theme.text);
    label.setColour (juce::TextEditor::highlightColourId, theme.accent);
}

void CutoffLabel::resized()
{
    bounds = getLocalBounds().toFloat();
    label.setFont (QM::getUIFont (bounds.getHeight() / 1.3f));
    label.setBounds (bounds.toNearestInt());
}
