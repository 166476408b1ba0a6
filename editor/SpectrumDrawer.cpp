/*
 * Shows the live spectrum with up to three crossover handles and keeps their cutoffs apart. A
 * cutoff value is a share of the drawing width from 0 to 1, and pixels are derived from it. A drag
 * limits the pixel, places the handle and writes the value to the parameter, while changes from
 * elsewhere come back through the attachment callbacks and move the handle. A new band count may
 * push cutoffs down, but construction and resync only display what is stored.
 */
#include "editor/SpectrumDrawer.h"

#include "engine/KorvaneAudioProcessor.h"

namespace
{
    // The spacing that a band-count change enforces between neighbouring cutoffs, as a share of
    // the width.
    constexpr float cutoffDistance = 0.04f;
}

SpectrumDrawer::CutoffHandle::CutoffHandle (KorvaneAudioProcessor& processor, juce::RangedAudioParameter& parameter,
                                            std::function<void (float)> valueChanged)
    : label (processor, parameter),
      attachment (parameter, std::move (valueChanged))
{
}

//==============================================================================
SpectrumDrawer::SpectrumDrawer (KorvaneAudioProcessor& p)
    : processor (&p),
      visualizer ([this] (float& sample) { return pullSample (sample); }, 60.0f, 0.01f, -100.0f, -10.0f),
      lowHandle (p, *p.parameterObjects.lowBandCutoff, [this] (float v) { followParameter (lowHandle, v); }),
      midHandle (p, *p.parameterObjects.midBandCutoff, [this] (float v) { followParameter (midHandle, v); }),
      highHandle (p, *p.parameterObjects.highBandCutoff, [this] (float v) { followParameter (highHandle, v); }),
      resyncedLoads (p.storedValueLoads.finishedLoads()),
      numBandsAttachment (*p.parameterObjects.numBands, [this] (float value) { bandCountChanged ((int) value); })
{
    addAndMakeVisible (visualizer);
    addAndMakeVisible (lowHandle.label);
    addAndMakeVisible (midHandle.label);
    addAndMakeVisible (highHandle.label);

    // Opening the view shows the values as they are: it pushes no cutoff.
    showBandCount ((int) numBandsAttachment.plainValue());
}

SpectrumDrawer::~SpectrumDrawer() = default;

bool SpectrumDrawer::pullSample (float& sample)
{
    return processor->analyserQueue.tryPop (sample);
}

float SpectrumDrawer::valueOf (const CutoffHandle& handle)
{
    return handle.attachment.plainValue();
}

int SpectrumDrawer::pixelOf (float value) const
{
    // Cuts to whole pixels: in an area 960 wide at x 0, the value 0.25 stands at 240.
    return (int) (drawArea.getX() + drawArea.getWidth() * value);
}

void SpectrumDrawer::followParameter (CutoffHandle& handle, float value)
{
    // Handles are placed by the first layout; until then there is nowhere to put them.
    // A line stands at its cutoff, whatever the order in which the cutoffs arrive.
    if (laidOut)
        placeHandle (handle, pixelOf (value));
}

//==============================================================================
void SpectrumDrawer::bandCountChanged (int n)
{
    if (n == numBands)
        return;

    // After a load, the cutoffs came in together with the band count and are shown as stored; a
    // push would overwrite them. Any other change of the count has to make room for the handles.
    if (processor->storedValueLoads.loadedSince (resyncedLoads))
        showBandCount (n);
    else
        setNumBands (n);
}

void SpectrumDrawer::resync()
{
    // Noted before the values are read, so a load that finishes in between is not taken for one
    // already shown.
    resyncedLoads = processor->storedValueLoads.finishedLoads();
    showBandCount ((int) numBandsAttachment.plainValue());

    if (laidOut)
        for (auto* handle : { &lowHandle, &midHandle, &highHandle })
            placeHandle (*handle, pixelOf (valueOf (*handle)));
}

void SpectrumDrawer::showBandCount (int n)
{
    // There is one crossover fewer than there are bands: 2 bands show the low handle, 3 add the
    // mid one and 4 the high one. bandCountChanged compares against the count kept here.
    numBands = n;
    lowHandle.visible = n > 1;
    midHandle.visible = n > 2;
    highHandle.visible = n > 3;

    for (auto* handle : { &lowHandle, &midHandle, &highHandle })
    {
        handle->label.setVisible (handle->visible);
        handle->label.setInterceptsMouseClicks (handle->visible, handle->visible);
    }

    repaint();
}

void SpectrumDrawer::setNumBands (int n)
{
    showBandCount (n);

    if (n == 3)
    {
        pushBelow (lowHandle, valueOf (midHandle) - cutoffDistance);
    }
    else if (n == 4)
    {
        // The highest visible cutoff stays put and the lower ones give way. With high 0.9, mid 0.3
        // and low 0.6, the limits 0.82 and 0.86 move nothing, and the last push takes low to 0.26.
        const float high = valueOf (highHandle);
        pushBelow (lowHandle, high - 2.0f * cutoffDistance);
        pushBelow (midHandle, high - cutoffDistance);
        // The low cutoff may have stood above the mid one, which the pushes above keep.
        pushBelow (lowHandle, valueOf (midHandle) - cutoffDistance);
    }
}

// One complete gesture, so the host records the push; the handle follows through its callback.
void SpectrumDrawer::pushBelow (CutoffHandle& lower, float limit)
{
    // Moves downwards only; a cutoff at or under the limit stays and causes no gesture for the
    // host to record.
    if (valueOf (lower) > limit)
        lower.attachment.setValueAsCompleteGesture (limit);
}

void SpectrumDrawer::constrainHandle (const CutoffHandle& handle, int& x) const
{
    const int left = juce::roundToInt (drawArea.getX());
    const int right = left + juce::roundToInt (drawArea.getWidth());
    const int gap = handleGap;
    const auto pixelOfHandle = [this] (const CutoffHandle& other) { return pixelOf (valueOf (other)); };

    // The fixed floor and the cap leave room towards the edges, and the neighbour limits follow
    // where the adjacent handles stand now. The initial values suit a handle with none above it;
    // the branches below adjust them.
    int fixedFloor = left + 2 * gap, neighbourFloor = 0, cap = right - gap, neighbourCeiling = right - gap;

    if (&handle == &lowHandle)
    {
        fixedFloor = neighbourFloor = left + gap;
        if (numBands >= 3)
        {
            cap = right - 2 * gap;
            neighbourCeiling = pixelOfHandle (midHandle) - gap;
        }
    }
    else if (&handle == &midHandle)
    {
        neighbourFloor = pixelOfHandle (lowHandle) + gap;
        if (numBands == 4)
        {
            cap = right - 2 * gap;
            neighbourCeiling = pixelOfHandle (highHandle) - gap;
        }
    }
    else
    {
        neighbourFloor = pixelOfHandle (midHandle) + gap;
    }

    // With 4 bands, a width of 960 and a gap of 39, a mid handle between low at 200 and high at
    // 600 gets the limits 239 and 561, so a drag to 100 stops at 239. A neighbour limit short of
    // the fixed floor is replaced by that floor.
    const int lower = neighbourFloor >= fixedFloor ? std::min (neighbourFloor, cap) : fixedFloor;
    const int upper = neighbourCeiling >= fixedFloor ? std::min (cap, neighbourCeiling) : fixedFloor;
    x = x < lower ? lower : std::min (x, upper);
}

float SpectrumDrawer::moveHandle (CutoffHandle& handle, int x)
{
    // Changes x by reference, so the drawn position and the returned value come from the same
    // limited pixel.
    constrainHandle (handle, x);
    placeHandle (handle, x);
    return ((float) x - drawArea.getX()) / drawArea.getWidth();
}

void SpectrumDrawer::placeHandle (CutoffHandle& handle, int x)
{
    const int labelHeight = (int) (drawArea.getHeight() / 6.5f);
    const int labelWidth = (int) (drawArea.getWidth() / 20.0f);
    const int lineWidth = (int) (drawArea.getWidth() / 150.0f);
    const int top = (int) drawArea.getY();

    handle.labelBounds = { x - labelWidth / 2, top, labelWidth, labelHeight };
    handle.lineBounds = { x - lineWidth / 2, top + labelHeight, lineWidth, (int) drawHeight - labelHeight };
    handle.label.setBounds (handle.labelBounds);
    // The lines are drawn by this component, so moving the label alone would not redraw them.
    repaint();
}

//==============================================================================
void SpectrumDrawer::resized()
{
    laidOut = true;
    drawArea = getLocalBounds().toFloat();
    drawWidth = drawArea.getWidth();
    drawHeight = drawArea.getHeight();
    // The smallest pixel distance while dragging, one more than the truncated share: a width of
    // 960 gives 1 + 38 = 39.
    handleGap = 1 - (int) (drawWidth * -0.04f);

    for (auto* handle : { &lowHandle, &midHandle, &highHandle })
        placeHandle (*handle, pixelOf (valueOf (*handle)));

    visualizer.thicknessDivisor = 40.0f;
    visualizer.spacingDivisor = 150.0f;
    // Half a line thickness lower, so that a silent spectrum's flat line ends at the bottom edge.
    const int drop = (int) (drawHeight / 40.0f * 0.5f + 0.5f);
    visualizer.setBounds (0, drop, getWidth(), getHeight());
}

void SpectrumDrawer::paint (juce::Graphics&)
{
    // Runs before the child paints, so the curve is drawn in the current theme's colour.
    visualizer.curveColour = currentTheme().accent;
}

void SpectrumDrawer::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so the lines lie on top of the spectrum.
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
            // Where zones overlap, the first match in the order low, mid, high takes the drag. The
            // gesture opened here stays open until mouseUp ends it.
            draggedHandle = handle;
            handle->attachment.beginGesture();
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
    // A press that hit no line opened no gesture, so there is none to end.
    if (draggedHandle != nullptr)
    {
        draggedHandle->attachment.endGesture();
        draggedHandle = nullptr;
    }
}
