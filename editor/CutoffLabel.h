#pragma once

#include "kit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class KorvaneAudioProcessor;

// The editable frequency on top of a crossover handle: shows the crossover's frequency
// (such as 632 or 3.6k) and sets the crossover from a typed frequency that keeps it
// between its neighbours; anything else puts the previous text back.
class CutoffLabel : public juce::Component
{
public:
    // The label's text editor, with a caret in the theme's text colour.
    class TextEditorLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit TextEditorLookAndFeel (KorvaneAudioProcessor& processor);
        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    private:
        KorvaneAudioProcessor* processor;
    };

    // cutoffParameter is one of the three crossover parameters of the processor.
    CutoffLabel (KorvaneAudioProcessor& processor, juce::RangedAudioParameter& cutoffParameter);
    ~CutoffLabel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows a frequency in Hz: whole Hertz below 1 kHz, else kilohertz to one decimal and "k".
    void setFrequencyText (float hz);

    juce::String getText() const { return label.getText(); }
    // The inner label, for typing into it.
    juce::Label& getLabel() noexcept { return label; }

private:
    void textEntered();
    void editorShown();
    void restoreText();
    // The frequency a typed entry sets, half a Hertz above the number typed; none when unreadable.
    static std::optional<float> readTypedFrequency (const juce::String& typed);

    KorvaneAudioProcessor* processor;
    QM::ParameterBinding attachment;
    // Declared before the label, so it outlives any text editor that the label shows.
    TextEditorLookAndFeel editorLook;
    juce::Label label;
    juce::String textBeforeEdit;
    juce::Rectangle<float> bounds;
    juce::NormalisableRange<float> frequencyRange;
    std::function<float()> lowerLimit;
    std::function<float()> upperLimit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutoffLabel)
};
