#include "editor/SpectrumDrawer.h"

#include "editor/ParameterAccess.h"
#include "engine/KorvaneAudioProcessor.h"

namespace
{
    constexpr float cutoffDistance = 0.04f;
}

SpectrumDrawer::CutoffHandle::CutoffHandle (KorvaneAudioProcessor& processor, const char* id,
                                            std::function<void (float)> valueChanged)
    : parameterId (id),
      label (processor, parameterById (processor, parameterId)),
      attachment (parameterById (processor, parameterId), std::move (valueChanged)),
      gesture (parameterById (processor, parameterId))
{
}

//==============================================================================
SpectrumDrawer::SpectrumDrawer (KorvaneAudioProcessor& p)
    : processor (&p),
      visualizer ([this] (float& sample) { return pullSample (sample); }, 60.0f, 0.01f, -100.0f, -10.0f),
      lowHandle (p, ParameterIds::lowBandCutoff, [this] (float v) { followParameter (lowHandle, v); }),
      midHandle (p, ParameterIds::midBandCutoff, [this] (float v) { followParameter (midHandle, v); }),
      highHandle (p, ParameterIds::highBandCutoff, [this] (float v) { followParameter (highHandle, v); }),
      numBandsAttachment (parameterById (p, ParameterIds::numBands), [this] (float value) { setNumBands ((int) value); })
{
    lowHandle.attachment.sendInitialUpdate();
    midHandle.attachment.sendInitialUpdate();
    highHandle.attachment.sendInitialUpdate();
    numBandsAttachment.sendInitialUpdate();

    addAndMakeVisible (visualizer);
    addAndMakeVisible (lowHandle.label);
    addAndMakeVisible (midHandle.label);
    addAndMakeVisible (highHandle.label);

    setNumBands ((int) rawValue (ParameterIds::numBands));
}

SpectrumDrawer::~SpectrumDrawer() = default;

bool SpectrumDrawer::pullSample (float& sample)
{
    return processor->analyserQueue.tryPop (sample);
}

float SpectrumDrawer::rawValue (const char* parameterId) const
{
    return rawParameterValue (*processor, parameterId);
}

int SpectrumDrawer::pixelOf (float value) const
{
    return (int) (drawArea.getX() + drawArea.getWidth() * value);
}

void SpectrumDrawer::followParameter (CutoffHandle& handle, float value)
{
    // Handles are placed by the first layout; until then there is nowhere to put them.
    if (laidOut)
        moveHandle (handle, pixelOf (value));
}

//==============================================================================
void SpectrumDrawer::setNumBands (int n)
{
    numBands = n;
    lowHandle.visible = n > 1;
    midHandle.visible = n > 2;
    highHandle.visible = n > 3;

    for (auto* handle : { &lowHandle, &midHandle, &highHandle })
    {
        handle->label.setVisible (handle->visible);
        handle->label.setInterceptsMouseClicks (handle->visible, handle->visible);
    }

    if (n == 3)
    {
        pushBelow (lowHandle, rawValue (ParameterIds::midBandCutoff) - cutoffDistance);
    }
    else if (n == 4)
    {
        const float high = rawValue (ParameterIds::highBandCutoff);
        pushBelow (lowHandle, high - 2.0f * cutoffDistance);
        pushBelow (midHandle, high - cutoffDistance);
        // The low cutoff may have stood above the mid one, which the pushes above keep.
        pushBelow (lowHandle, rawValue (ParameterIds::midBandCutoff) - cutoffDistance);
    }

    repaint();
}

// One complete gesture, so the host records the push; the handle follows through its callback.
void SpectrumDrawer::pushBelow (CutoffHandle& lower, float limit)
{
    if (rawValue (lower.parameterId) > limit)
        lower.attachment.setValueAsCompleteGesture (limit);
}

void SpectrumDrawer::constrainHandle (const CutoffHandle& handle, int& x) const
{
    const int left = juce::roundToInt (drawArea.getX());
    const int right = left + juce::roundToInt (drawArea.getWidth());
    const int gap = handleGap;
    const auto pixelOfParameter = [this] (const char* id) { return pixelOf (rawValue (id)); };

    int fixedFloor = left + 2 * gap, neighbourFloor = 0, cap = right - gap, neighbourCeiling = right - gap;

    if (&handle == &lowHandle)
    {
        fixedFloor = neighbourFloor = left + gap;
        if (numBands >= 3)
        {
            cap = right - 2 * gap;
            neighbourCeiling = pixelOfParameter (ParameterIds::midBandCutoff) - gap;
        }
    }
    else if (&handle == &midHandle)
    {
        neighbourFloor = pixelOfParameter (ParameterIds::lowBandCutoff) + gap;
        if (numBands == 4)
        {
            cap = right - 2 * gap;
            neighbourCeiling = pixelOfParameter (ParameterIds::highBandCutoff) - gap;
        }
    }
    else
    {
        neighbourFloor = pixelOfParameter (ParameterIds::midBandCutoff) + gap;
    }

    const int lower = neighbourFloor >= fixedFloor ? std::min (neighbourFloor, cap) : fixedFloor;
    const int upper = neighbourCeiling >= fixedFloor ? std::min (cap, neighbourCeiling) : fixedFloor;
    x = x < lower ? lower : std::min (x, upper);
}

float SpectrumDrawer::moveHandle (CutoffHandle& handle, int x)
{
    constrainHandle (handle, x);

    const int labelHeight = (int) (drawArea.getHeight() / 6.5f);
    const int labelWidth = (int) (drawArea.getWidth() / 20.0f);
    const int lineWidth = (int) (drawArea.getWidth() / 150.0f);
    const int top = (int) drawArea.getY();

    handle.labelBounds = { x - labelWidth / 2, top, labelWidth, labelHeight };
    handle.lineBounds = { x - lineWidth / 2, top + labelHeight, lineWidth, (int) drawHeight - labelHeight };
    handle.label.setBounds (handle.labelBounds);
    repaint();

    return ((float) x - drawArea.getX()) / drawArea.getWidth();
}

//==============================================================================
void SpectrumDrawer::resized()
{
    laidOut = true;
    drawArea = getLocalBounds().toFloat();
    drawWidth = drawArea.getWidth();
    drawHeight = drawArea.getHeight();
    handleGap = 1 - (int) (drawWidth * -0.04f);

    for (auto* handle : { &lowHandle, &midHandle, &highHandle })
        moveHandle (*handle, pixelOf (rawValue (handle->parameterId)));

    visualizer.thicknessDivisor = 40.0f;
    visualizer.spacingDivisor = 150.0f;
    // Half a line thickness lower, so that a silent spectrum's flat line ends at the bottom edge.
    const int drop = (int) (drawHeight / 40.0f * 0.5f + 0.5f);
    visualizer.setBounds (0, drop, getWidth(), getHeight());
}

void SpectrumDrawer::paint (juce::Graphics&)
{
    visualizer.curveColour = currentTheme().accent;
}

void SpectrumDrawer::paintOverChildren (juce::Graphics& g)
{
    g.setColour (currentTheme().text);
    const float corner = (float) lowHandle.lineBounds.getWidth() * 0.5f;

    for (const auto* handle : { &lowHandle, &midHandle, &highHandle })
        if (handle->visible)
            g.fillRoundedRectangle (handle->lineBounds.toFloat(), corner);
}

const ColourTheme& SpectrumDrawer::currentTheme() const
{
    return processor->colourThemes[(size_t) processor->currentThemeIndex];
}

//==============================================================================
void SpectrumDrawer::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    const int reach = (int) (1.5f * (float) lowHandle.lineBounds.getWidth());

    for (auto* handle : { &lowHandle, &midHandle, &highHandle })
    {
        const auto& line = handle->lineBounds;
        const juce::Rectangle<int> zone { line.getX() - reach, line.getY(),
                                          std::max (0, line.getWidth() + 2 * reach), std::max (0, line.getHeight()) };

        if (handle->visible && zone.contains (position))
        {
            draggedHandle = handle;
            handle->gesture.begin();
            return;
        }
    }
}

void SpectrumDrawer::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedHandle != nullptr)
        draggedHandle->attachment.setValueAsPartOfGesture (moveHandle (*draggedHandle, event.getPosition().getX()));
}

void SpectrumDrawer::mouseUp (const juce::MouseEvent&)
{
    if (draggedHandle != nullptr)
    {
        draggedHandle->gesture.end();
        draggedHandle = nullptr;
    }
}
