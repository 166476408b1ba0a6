#pragma once

#include "editor/SpectrumDrawer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KorvaneAudioProcessor;

// The editor's spectrum strip: the live spectrum with its crossover handles, and a
// row of frequency labels from 20 Hz to 20 kHz under it.
class SpectrumAnalyzer : public juce::Component
{
public:
    explicit SpectrumAnalyzer (KorvaneAudioProcessor& processor);
    ~SpectrumAnalyzer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    SpectrumDrawer drawer;

    juce::Rectangle<int> getDrawerBounds() const noexcept { return drawerBounds; }
    juce::Rectangle<float> getLabelStrip() const noexcept { return labelStrip; }
    // Where the label for a frequency stands in the strip.
    juce::Rectangle<float> frequencyLabelBounds (const juce::String& text, float hz) const;

private:
    void drawFrequencyLabel (juce::Graphics& g, const juce::String& text, float hz) const;

    KorvaneAudioProcessor& processor;
    float labelWidth = 0.0f;
    float labelHalfWidth = 0.0f;
    juce::Rectangle<int> area;
    juce::Rectangle<int> drawerBounds;
    juce::Rectangle<float> labelStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
