/*
 * Lays out six master controls on one strip and binds each to its parameter. The constructor gives
 * every control its look, and the sliders a component ID by which their look finds the caption and
 * value to draw. resized() cuts the strip into areas, builds the separator line from the gaps
 * between them and then places the controls; paint() strokes the line that resized() prepared.
 */
#include "editor/BottomBar.h"

#include "editor/ChainLinkIcon.h"
#include "editor/EditorColours.h"
#include "editor/LayoutProportions.h"
#include "engine/KorvaneAudioProcessor.h"

#include <array>
#include <utility>

namespace
{
    float right (juce::Rectangle<int> area)
    {
        return (float) area.getRight();
    }

    float left (juce::Rectangle<int> area)
    {
        return (float) area.getX();
    }
}

BottomBar::BottomBar (KorvaneAudioProcessor& processorToUse)
    : processor (processorToUse),
      autoGainLook (processorToUse),
      slidersLook (&processorToUse),
      masterInputSlider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      oversamplingSlider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      masterOutputSlider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      masterMixSlider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    masterAutoGainToggle.setComponentID ("A-");
    masterAutoGainToggle.setLookAndFeel (&autoGainLook);
    const auto& bound = processor.parameterObjects;
    masterAutoGainAttachment = std::make_unique<ButtonAttachment> (*bound.masterInputAutoComp, masterAutoGainToggle);
    addAndMakeVisible (masterAutoGainToggle);

    bandLockToggleAttachment = std::make_unique<ButtonAttachment> (*bound.bandLock, bandLockToggle);
    bandLockLook.icon = makeChainLinkIcon();
    bandLockToggle.setLookAndFeel (&bandLockLook);
    addAndMakeVisible (bandLockToggle);

    // Pixels for a drag across the whole range; "Mix" keeps the framework's default.
    masterInputSlider.setMouseDragSensitivity (800);
    oversamplingSlider.setMouseDragSensitivity (100);
    masterOutputSlider.setMouseDragSensitivity (800);

    // The IDs must match the caption table of BottomSlidersLook; a slider with an unknown ID is
    // drawn without text.
    addSlider (masterInputSlider, masterInputAttachment, *bound.masterInput, "In");
    addSlider (oversamplingSlider, oversamplingAttachment, *bound.oversampleRate, "OSR");
    addSlider (masterOutputSlider, masterOutputAttachment, *bound.masterOutput, "Out");
    addSlider (masterMixSlider, masterMixAttachment, *bound.masterMix, "Mix");
}

BottomBar::~BottomBar() = default;

// Fills the attachment member passed in, which is declared after its slider and so destroyed
// before it.
void BottomBar::addSlider (juce::Slider& slider, std::unique_ptr<SliderAttachment>& attachment,
                           juce::RangedAudioParameter& parameter, const char* componentId)
{
    attachment = std::make_unique<SliderAttachment> (parameter, slider);
    slider.setComponentID (componentId);
    slider.setLookAndFeel (&slidersLook);
    addAndMakeVisible (slider);
}

void BottomBar::paint (juce::Graphics& g)
{
    // A parent paints before its children, so the lock colours set below already apply in this
    // pass.
    const auto& theme = currentTheme (processor);

    g.setColour (theme.dimmed);
    g.strokePath (separatorPath, separatorStroke);

    // The lock icon is dimmed while the band lock is off.
    setPathButtonColours (bandLockLook, theme.dimmed, theme.text);
}

void BottomBar::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    layoutArea = getLocalBounds();
    const auto sideMargin = truncated ((float) width / 12.0f);
    const auto pad = (float) width / 65.0f;
    const auto pad07 = pad * 0.7f;

    // At a width of 650 the left section is 299 wide and keeps 191 between its margins of 54, from
    // x = 54 to 245.
    auto leftSection = layoutArea.removeFromLeft (truncated ((float) width / 2.17f));
    leftSection.removeFromLeft (sideMargin);
    leftSection.removeFromRight (sideMargin);
    // The input block takes 88 of the 191: 16 for "A-" and the other 72 for "In". Half of the
    // remaining 103 goes to oversampling at the right end, so 52 stay free for the line.
    auto inputBlock = leftSection.removeFromLeft (truncated ((float) leftSection.getWidth() / 2.15f));
    masterAutoGainArea = inputBlock.removeFromLeft (truncated ((float) inputBlock.getWidth() / 5.5f))
                             .reduced (0, truncated ((float) height / 5.3f));
    masterInputArea = inputBlock;
    oversamplingArea = leftSection.removeFromRight (truncated ((float) leftSection.getWidth() * 0.5f));

    // In the same example this section starts at 351. Output gets 84 from its left and mix 62 from
    // its right, with 45 between them.
    auto rightSection = layoutArea.removeFromRight (truncated ((float) width / 2.17f));
    rightSection.removeFromRight (sideMargin);
    rightSection.removeFromLeft (sideMargin);
    masterOutputArea = rightSection.removeFromLeft (truncated ((float) rightSection.getWidth() / 2.25f));
    masterMixArea = rightSection.removeFromRight (truncated ((float) rightSection.getWidth() / 1.7f));

    // Both removals shrank layoutArea, so the lock gets the middle that is left, 299 to 351.
    bandLockArea = layoutArea;

    // One line with a gap around every control; "A-" and "In" adjoin, so none between them.
    const auto lineY = (float) height * 0.5f + (float) truncated ((float) height / 18.0f);
    // With pad = 10 the six pieces run from 15 to 44, 149 to 184, 252 to 289, 361 to 395, 496 to
    // 524 and 603 to 635.
    const std::array<std::pair<float, float>, 6> segments { {
        { 1.5f * pad, left (masterAutoGainArea) - pad },
        { right (masterInputArea) + pad07, left (oversamplingArea) - pad },
        { right (oversamplingArea) + pad07, left (bandLockArea) - pad },
        { right (bandLockArea) + pad, left (masterOutputArea) - pad },
        { right (masterOutputArea) + pad07, left (masterMixArea) - pad },
        { right (masterMixArea) + pad07, (float) width - 1.5f * pad },
    } };

    separatorPath.clear();
    for (const auto& [start, end] : segments)
    {
        separatorPath.startNewSubPath (start, lineY);
        separatorPath.lineTo (end, lineY);
    }
    separatorStroke.setStrokeThickness ((float) height / 8.8f);

    // Narrowed only after the segments are computed, so the line keeps its distance from the full
    // middle area, not from the smaller button.
    bandLockArea = bandLockArea.reduced (truncated ((float) bandLockArea.getWidth() / 11.0f), 0);

    masterAutoGainToggle.setBounds (masterAutoGainArea);
    masterInputSlider.setBounds (masterInputArea);
    oversamplingSlider.setBounds (oversamplingArea);
    masterOutputSlider.setBounds (masterOutputArea);
    masterMixSlider.setBounds (masterMixArea);
    bandLockToggle.setBounds (bandLockArea);
}
