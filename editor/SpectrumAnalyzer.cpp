/*
 * Places the spectrum drawer above a strip of frequency labels and draws those labels. The layout
 * splits the height and fixes the label cell size, and painting then positions the table's labels
 * by mapping their frequency through the processor's cutoff range onto the drawer's width.
 */
#include "editor/SpectrumAnalyzer.h"

#include "engine/KorvaneAudioProcessor.h"
#include "kit/UIFont.h"

namespace
{
    struct FrequencyLabel
    {
        const char* text;
        float hz;
    };

    constexpr FrequencyLabel frequencyLabels[] {
        { "20", 20.0f },     { "50", 50.0f },     { "100", 100.0f },   { "200", 200.0f },     { "500", 500.0f },
        { "1k", 1000.0f },   { "2k", 2000.0f },   { "5k", 5000.0f },   { "10k", 10000.0f },   { "20k", 20000.0f },
    };
}

SpectrumAnalyzer::SpectrumAnalyzer (KorvaneAudioProcessor& p) : drawer (p), processor (p)
{
    addAndMakeVisible (drawer);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::resized()
{
    const int width = getWidth(), height = getHeight();
    // A height of 130 gives the labels 20 pixels and the drawer the other 110.
    const int labelHeight = std::min (height, (int) ((float) height / 6.5f));

    area = getLocalBounds();
    labelStrip = area.removeFromBottom (labelHeight).toFloat();
    labelWidth = labelStrip.getWidth() / 13.0f;
    labelHalfWidth = labelWidth * 0.5f;

    // At a width of 600 the drawer starts at 20 and is 560 wide, while the label strip keeps the
    // full 600.
    const int inset = (int) ((float) width / 30.0f);
    drawerBounds = { inset, 0, std::max (0, width - 2 * inset), std::max (0, height - labelHeight) };
    drawer.setBounds (drawerBounds);
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    g.setFont (QM::getUIFont (labelStrip.getHeight() / 1.4f));

    for (const auto& label : frequencyLabels)
        drawFrequencyLabel (g, label.text, label.hz);
}

// Inner labels are centred on their frequency by taking off half a cell. The two end labels are
// recognised by their text, not by the frequency, so changing their text in the table would unpin
// them.
juce::Rectangle<float> SpectrumAnalyzer::frequencyLabelBounds (const juce::String& text, float hz) const
{
    const float cellWidth = std::max (0.0f, labelWidth);
    float x = 0.0f;

    // The end labels are pinned to the ends of the strip, which reaches beyond the drawer.
    if (text == "20")
        x = labelStrip.getX();
    else if (text == "20k")
        x = labelStrip.getRight() - cellWidth;
    else
        x = (float) drawerBounds.getX() + (float) drawerBounds.getWidth() * processor.cutoffRange.convertTo0to1 (hz)
            - labelHalfWidth;

    return { x, labelStrip.getY(), cellWidth, labelStrip.getHeight() };
}

void SpectrumAnalyzer::drawFrequencyLabel (juce::Graphics& g, const juce::String& text, float hz) const
{
    g.setColour (processor.colourThemes[(size_t) processor.currentThemeIndex].text);
    g.drawText (text, frequencyLabelBounds (text, hz), juce::Justification::centred, true);
}
