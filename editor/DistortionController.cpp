/*
 * Ties one band's parameters to the controls of its panel and draws the band's transfer curve
 * behind a draggable drive and mix point. A drag turns the point into parameter values through two
 * attachments; a change of either parameter comes back through their callbacks, which move the
 * point and repaint. Painting reads the band's values afresh, builds the curve from them and then
 * hands the theme colours to the child controls. The constructor wires things in a set order,
 * because bindings send their stored value as they are made. Geometry comes from resized(), so a
 * point placed before the first layout rests on an empty pad.
 */
#include "editor/DistortionController.h"

#include "editor/DynamicsIcons.h"
#include "editor/EditorColours.h"
#include "editor/LayoutProportions.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/dsp/BandShaping.h"
#include "engine/dsp/DistortionCurve.h"
#include "engine/parameters/ParameterIds.h"
#include "kit/Icons.h"
#include "kit/UIFont.h"

namespace
{
    // About three quarters opaque (191 of 255), so what lies beneath still shows faintly. The
    // hover readout and the veil of an inactive panel share it.
    constexpr juce::uint8 veilAlpha = 0xBF;

    // Position and size are rounded separately, so the right edge can land a pixel away from its
    // own rounded place: x 10.4 with width 20.4 gives 10 and 20, ending at 30 although 30.8 would
    // round to 31.
    juce::Rectangle<int> roundedToInt (juce::Rectangle<float> area)
    {
        return { juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                 juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()) };
    }

    // A pad position as a fraction of its span; a pad squeezed to nothing reads as 0
    // rather than handing the parameter a NaN.
    float fractionAlong (float offset, float span)
    {
        return span > 0.0f ? offset / span : 0.0f;
    }
}

//==============================================================================
DistortionController::DistortionController (KorvaneAudioProcessor& processorToUse, const juce::String& bandId,
                                            BandShaperState* bandShaperState, bool* animateFlag)
    : processor (processorToUse),
      shaperState (bandShaperState),
      bandName (bandId),
      bandIndex (bandIndexFor (bandId)),
      band (processorToUse.parameterObjects.bands[(size_t) bandIndex]),
      bandValues (processorToUse.parameterHandles.bands[(size_t) bandIndex]),
      mixAttachment (*band.mix, [this] (float mix) { placePadPointY (mix); }),
      driveAttachment (*band.drive, [this] (float drive) { placePadPointX (drive); }),
      animate (animateFlag),
      letterLook (processorToUse)
{
    setUpSliders();
    // The menu has to be filled before setUpShapeBox(), whose binding selects the stored curve at
    // once and needs the items to be there.
    buildShapeMenu();
    setUpShapeBox();
    // Has to follow setUpSliders(), which makes the sensitivity slider deaf to the mouse. The
    // bindings made here report a stored attack or release mode immediately, and that turns the
    // slider back on; in the reverse order a stored mode would start with a dead slider.
    setUpToggles();

    // A drag changes a slider's value relative to where it began.
    for (auto* slider : { &inputSlider, &outputSlider, &sensitivitySlider })
        slider->slider.setSliderSnapsToMousePosition (false);

    // Comes after the shape box has been added, so the arrows lie in front of the box they
    // overlap. Behind it they would be covered and the box would take their clicks.
    setUpShapeButtons();
}

void DistortionController::setUpSliders()
{
    inputSlider.attachToParameter (*band.input);
    // With auto gain on, the input moves the curve too.
    inputSlider.slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (inputSlider);
    outputSlider.attachToParameter (*band.output);
    outputSlider.slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (outputSlider);
    sensitivitySlider.attachToParameter (*band.dynamicsSensitivity);
    // Sensitivity takes the mouse while a dynamics mode is on, and dynamicsModeChanged() switches
    // this whenever the attack or release toggle changes.
    sensitivitySlider.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (sensitivitySlider);

    for (auto* slider : { &inputSlider, &outputSlider, &sensitivitySlider })
        slider->look.barThicknessFactor = 1.085f;
}

// Item IDs run through every group in curve order, so curve k carries ID k + 1.
void DistortionController::buildShapeMenu()
{
    // JUCE keeps ID 0 for "nothing selected", so numbering begins at 1.
    int itemId = 1;

    for (const auto& name : distortionCurveNames[0])
    {
        if (name.isNotEmpty())
            shapeBox.addItem (name, itemId);
        // The ID advances for an empty name too. Skipping it would shift the ID of each later
        // curve away from its place in the curve order.
        ++itemId;
    }

    // Group 0 went straight into the top level of the menu and has no category name, which is why
    // group 1 takes category 0 and so on.
    for (size_t group = 1; group < distortionCurveNames.size(); ++group)
    {
        juce::PopupMenu subMenu;
        for (const auto& name : distortionCurveNames[group])
            subMenu.addItem (itemId++, name, true, false);
        shapeBox.getRootMenu()->addSubMenu (distortionCategories[(int) group - 1], subMenu, true);
    }
}

void DistortionController::setUpShapeBox()
{
    shapeBoxLook.arrowWidthDivisor = 3.0f;
    shapeBoxLook.arrowHeightDivisor = 1.0f;
    shapeBoxLook.arrowAreaDivisor = 4.7f;
    shapeBoxLook.outlineDivisor = 5.5f;
    shapeBoxLook.cornerDivisor = 5.0f;
    shapeBoxLook.textInsetDivisor = 25.0f;
    shapeBoxLook.itemInsetDivisor = 20.0f;
    shapeBox.setLookAndFeel (&shapeBoxLook);
    // Set before the binding below exists, so this may run during construction, when the editor
    // has not yet had a chance to assign its callback; requestEditorRepaint() copes with that.
    shapeBox.onChange = [this] { requestEditorRepaint(); };
    addAndMakeVisible (shapeBox);
    // Maps the parameter's 1 ... 48 onto item indices 0 ... 47 and sends the current value at once.
    shapeAttachment = std::make_unique<QM::ComboBoxBinding> (*band.distIndex, shapeBox);
    shapeBox.setScrollWheelEnabled (true);
}

void DistortionController::setUpToggles()
{
    attackIconLook.icon = makeAttackOnlyIcon();
    releaseIconLook.icon = makeReleaseOnlyIcon();
    // JUCE calls onStateChange for hovering and pressing as well as for toggling. The handler
    // works out the mode from both toggles each time, so extra calls do no harm and it doesn't
    // matter which toggle sent the call.
    releaseOnlyToggle.onStateChange = [this] { dynamicsModeChanged(); };
    attackOnlyToggle.onStateChange = releaseOnlyToggle.onStateChange;

    autoGainToggle.setComponentID ("A");
    soloToggle.setComponentID ("S");
    bypassToggle.setComponentID ("B");
    for (auto* toggle : { &autoGainToggle, &soloToggle, &bypassToggle })
        toggle->setLookAndFeel (&letterLook);
    // Auto gain is part of the curve's gain, so the curve has to be drawn again when it flips.
    autoGainToggle.onStateChange = [this] { repaint(); };
    attackOnlyToggle.setLookAndFeel (&attackIconLook);
    releaseOnlyToggle.setLookAndFeel (&releaseIconLook);

    // Each sends its stored value at once, so a stored dynamics mode shows from the start.
    auto attach = [] (juce::RangedAudioParameter* parameter, juce::ToggleButton& toggle)
    {
        return std::make_unique<QM::ButtonBinding> (*parameter, toggle);
    };
    // The handlers above must be in place by now: the value sent while attaching is what brings
    // the sensitivity slider and its colours into line with the stored mode.
    autoGainAttachment = attach (band.inputAutoComp, autoGainToggle);
    soloAttachment = attach (band.solo, soloToggle);
    bypassAttachment = attach (band.bypass, bypassToggle);
    attackOnlyAttachment = attach (band.processAttack, attackOnlyToggle);
    releaseOnlyAttachment = attach (band.processRelease, releaseOnlyToggle);

    for (auto* toggle : { &autoGainToggle, &soloToggle, &bypassToggle, &attackOnlyToggle, &releaseOnlyToggle })
        addAndMakeVisible (*toggle);
}

void DistortionController::setUpShapeButtons()
{
    nextButtonLook.icon = QM::makeRightArrowIcon();
    previousButtonLook.icon = QM::makeRightArrowIcon();
    // Half a turn makes the right arrow point left.
    previousButtonLook.icon.applyTransform (juce::AffineTransform::rotation (3.14159f));
    previousShapeButton.setLookAndFeel (&previousButtonLook);
    previousShapeButton.onClick = [this] { previousShape(); };
    addAndMakeVisible (previousShapeButton);
    nextShapeButton.setLookAndFeel (&nextButtonLook);
    nextShapeButton.onClick = [this] { nextShape(); };
    addAndMakeVisible (nextShapeButton);
}

// Members go in reverse order of declaration, and the header relies on this: bindings are declared
// after the controls they bind, and the buttons, toggles and shape box after the looks they point
// to. Moving a look below its control would leave the control pointing at a destroyed look.
DistortionController::~DistortionController() = default;

//==============================================================================
float DistortionController::getBandParameterValue (ParameterHandles::Value value)
{
    return value->load();
}

// Drive 0 lies on the left edge of the pad and 1 on the right: with a pad starting at 10 and 200
// wide, a drive of 0.25 gives 60. The repaint is needed for the curve as much as for the point,
// since drive shapes both.
void DistortionController::placePadPointX (float drive)
{
    padPointX = ((padArea.getX() + padArea.getWidth()) - padArea.getX()) * drive + padArea.getX();
    repaint();
}

// Screen y grows downwards, so mix is turned over to put full mix at the top: with a pad starting
// at 20 and 100 high, a mix of 0.25 gives 0.75 * 100 + 20 = 95.
void DistortionController::placePadPointY (float mix)
{
    padPointY = ((padArea.getY() + padArea.getHeight()) - padArea.getY()) * (1.0f - mix) + padArea.getY();
    repaint();
}

//==============================================================================
juce::Point<float> DistortionController::clampedToPad (juce::Point<int> position) const
{
    // Holding the point inside the pad keeps the drive and mix derived from it within 0 to 1,
    // however far the mouse strays during a drag.
    return { juce::jlimit (padArea.getX(), padArea.getX() + padArea.getWidth(), (float) position.x),
             juce::jlimit (padArea.getY(), padArea.getY() + padArea.getHeight(), (float) position.y) };
}

void DistortionController::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    // The display is larger than the pad by a margin on each side. A press in that margin still
    // counts, and clamping moves the point to the nearest pad edge.
    if (! displayArea.contains (position.toFloat()))
        return;

    // Both gestures open before the first value is sent, so the host sees the press and the whole
    // drag as one change per parameter. mouseUp() has to close both again.
    mixAttachment.beginGesture();
    driveAttachment.beginGesture();
    dragging = true;
    const auto point = clampedToPad (position);
    padPointX = point.x;
    padPointY = point.y;
    setValuesFromPad();
}

void DistortionController::mouseDrag (const juce::MouseEvent& event)
{
    // A press outside the display leaves the flag unset and opens no gesture, so the rest of that
    // press must not send values or end gestures either.
    if (! dragging)
        return;

    const auto point = clampedToPad (event.getPosition());
    padPointX = point.x;
    padPointY = point.y;
    setValuesFromPad();
}

void DistortionController::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    mixAttachment.endGesture();
    driveAttachment.endGesture();
}

void DistortionController::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! displayArea.contains (event.getPosition().toFloat()))
        return;

    // Zero drive and zero mix put the point in the bottom left corner of the pad. At zero mix the
    // curve becomes the straight line from corner to corner, because evaluateCurve() then returns
    // its input.
    driveAttachment.setValueAsPartOfGesture (0.0f);
    mixAttachment.setValueAsPartOfGesture (0.0f);
}

// The inverse of placePadPointX() and placePadPointY(). On a pad without width drive reads 0; on
// one without height mix reads 1, because the fraction of 0 is turned over.
void DistortionController::setValuesFromPad()
{
    const auto drive = fractionAlong (padPointX - padArea.getX(), padArea.getWidth());
    const auto mix = 1.0f - fractionAlong (padPointY - padArea.getY(), padArea.getHeight());
    driveAttachment.setValueAsPartOfGesture (drive);
    mixAttachment.setValueAsPartOfGesture (mix);
    repaint();
}

//==============================================================================
void DistortionController::nextShape()
{
    stepShape (1);
}

void DistortionController::previousShape()
{
    stepShape (-1);
}

// One curve on or back, wrapping at both ends; a complete change with no gesture.
void DistortionController::stepShape (int step)
{
    // The parameter stores a normalised value, so the step is taken on the real curve number and
    // converted back at the end. Rounding removes the small error of that conversion. With a range
    // of 1 to 48, a step on from 48 gives 49 and wraps to 1, and a step back from 1 gives 0 and
    // wraps to 48.
    auto& parameter = *band.distIndex;
    const auto range = parameter.getNormalisableRange();
    auto value = juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue())) + step;

    if (value > (int) range.end)
        value = (int) range.start;
    else if (value < (int) range.start)
        value = (int) range.end;

    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) value));
}

// Either toggle is enough to make sensitivity usable. The stored flag lets setChildColours() give
// the slider the accent colour while it works and the dimmed one while it doesn't.
void DistortionController::dynamicsModeChanged()
{
    const auto on = attackOnlyToggle.getToggleState() || releaseOnlyToggle.getToggleState();
    sensitivitySlider.setInterceptsMouseClicks (on, on);
    dynamicsModeOn = on;
    requestEditorRepaint();
}

bool DistortionController::redrawsEveryFrame() const
{
    // The readout flag is cleared during a paint, so it stays true after the mouse has left and
    // secures the one further paint that removes the readout. The mouse test includes children
    // because the readouts belong to child controls, and it is what gets a new readout drawn at
    // all.
    return *animate || hoverReadoutActive || isMouseOverOrDragging (true);
}

void DistortionController::requestEditorRepaint() const
{
    // Calling an empty std::function throws, and this one stays empty until the owner assigns it
    // after construction.
    if (onEditorRepaintNeeded != nullptr)
        onEditorRepaintNeeded();
}

//==============================================================================
DistortionController::ReadoutText DistortionController::parameterTextReadout (const juce::String& label,
                                                                               const juce::RangedAudioParameter* parameter)
{
    // The label is copied and the parameter kept by pointer, so the text is made from the value at
    // the moment the readout is drawn. The text is limited to 128 characters.
    return [label, parameter] (juce::String& text) { text = label + parameter->getText (parameter->getValue(), 128); };
}

DistortionController::ReadoutText DistortionController::switchReadout (const juce::String& label,
                                                                        ParameterHandles::Value value)
{
    return [label, value] (juce::String& text) { text = label + (getBandParameterValue (value) != 0.0f ? "On" : "Off"); };
}

std::array<DistortionController::HoverReadout, 8> DistortionController::hoverReadouts() const
{
    // A row fills either the parameter or the value and leaves the other null; readoutTextFor()
    // chooses the kind of text by testing the value.
    return { {
        { &inputSlider.slider, "Input: ", band.input, nullptr },
        { &outputSlider.slider, "Output: ", band.output, nullptr },
        { &sensitivitySlider.slider, "Sensitivity: ", band.dynamicsSensitivity, nullptr },
        { &autoGainToggle, "Auto Gain: ", nullptr, bandValues.inputAutoComp },
        { &soloToggle, "Solo: ", nullptr, bandValues.solo },
        { &bypassToggle, "Bypass: ", nullptr, bandValues.bypass },
        { &attackOnlyToggle, "Attack Only: ", nullptr, bandValues.processAttack },
        { &releaseOnlyToggle, "Release Only: ", nullptr, bandValues.processRelease },
    } };
}

DistortionController::ReadoutText DistortionController::readoutTextFor (const HoverReadout& readout) const
{
    // A switch reads "On" or "Off" from its value; any other parameter shows its own text.
    return readout.value != nullptr ? switchReadout (readout.label, readout.value)
                                    : parameterTextReadout (readout.label, readout.parameter);
}

void DistortionController::updateHoverReadout()
{
    // The first control under the mouse or being dragged wins. When there is none, the old text
    // function stays in place, but the cleared flag keeps it from being drawn.
    for (const auto& readout : hoverReadouts())
    {
        if (readout.control->isMouseOverOrDragging())
        {
            hoverReadoutText = readoutTextFor (readout);
            hoverReadoutActive = true;
            return;
        }
    }

    hoverReadoutActive = false;
}

//==============================================================================
float DistortionController::evaluateCurve (float x, float mix, float driveFactor, float gain,
                                           const DistortionCurve& curve, bool animateCurve) const
{
    // Gain applies to the shaped signal alone; the dry part of the blend below stays at x.
    const auto shaped = evaluateDistortionCurve (curve, x * driveFactor) * gain;
    // While animating, the band's current dynamics amount scales the mix, so the curve moves with
    // the audio. For x = 0.4, a shaped value of 0.8 and a mix of 0.5 the result is 0.6; with a
    // dynamics amount of 0.5 the blend falls to 0.25 and the result to 0.5.
    const auto blend = (animateCurve ? shaperState->dynamicsAmount.load() : 1.0f) * mix;

    // Besides saving the mixing step, this stops a blend above 1 from overshooting the shaped
    // value.
    if (blend >= 1.0f)
        return shaped;

    return (1.0f - blend) * x + blend * shaped;
}

DistortionController::CurveSettings DistortionController::readCurveSettings() const
{
    const auto drive = getBandParameterValue (bandValues.drive);
    const auto mix = getBandParameterValue (bandValues.mix);
    const auto distIndex = getBandParameterValue (bandValues.distIndex);
    const auto autoCompensated = getBandParameterValue (bandValues.inputAutoComp) != 0.0f;
    // The input value enters with its sign flipped so that it counteracts the input setting; with
    // auto gain off the factor is a neutral 1.
    const auto autoCompensation = autoCompensated ? gainFromNormalisedDecibels (-getBandParameterValue (bandValues.input), 24.0f)
                                                  : 1.0f;
    const auto output = getBandParameterValue (bandValues.output);

    const auto& curve = distortionCurveForIndex (distIndex);
    const auto outputGain = gainFromNormalisedDecibels (output, 24.0f);
    // Drive multiplies the curve's input by 1 to 5: a drive of 0.5 gives a factor of 3.
    return { mix, 1.0f + 4.0f * drive, outputGain * autoCompensation * driveCompensation (curve, drive), &curve };
}

juce::Path DistortionController::makeCurvePath (const CurveSettings& settings) const
{
    const auto left = displayArea.getX();
    const auto width = displayArea.getWidth();
    const auto bottom = displayArea.getY() + displayArea.getHeight();
    const auto height = displayArea.getHeight();
    auto pointAt = [&] (float x)
    {
        const auto v = evaluateCurve (x, settings.mix, settings.driveFactor, settings.gain, *settings.curve, *animate);
        return juce::Point<float> (left + width * (x + 1.0f) * 0.5f, bottom - (v + 1.0f) * height * 0.5f);
    };

    juce::Path path;
    path.startNewSubPath (left, pointAt (-1.0f).y);

    // The input range is 2 wide, so this step moves half a pixel: a width of 200 gives steps of
    // 0.005 and about 400 points. With no width the step is infinite and the loop ends before its
    // first pass, leaving just the starting point.
    const auto step = 1.0f / width;
    for (auto x = -1.0f + step; x <= 1.0f; x += step)
        path.lineTo (pointAt (x));

    return path;
}

//==============================================================================
void DistortionController::paint (juce::Graphics& g)
{
    {
        // Curve values beyond -1 or 1 would run out of the display, so drawing is clipped a little
        // inside it. The outline hides the clip's straight edges: on a display 180 high the clip
        // is inset by 3.6, while the outline covers the inner 5. The scope lifts the clip again
        // before that outline is drawn.
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (roundedToInt (displayArea.reduced (displayArea.getHeight() / 50.0f)));

        const auto settings = readCurveSettings();
        // The meters are stored in pairs per band, positive first: band index 1 reads entries 2
        // and 3.
        const auto negativeLevel = processor.bandLevelMeters[(size_t) (2 * bandIndex + 1)].load();
        const auto positiveLevel = processor.bandLevelMeters[(size_t) (2 * bandIndex)].load();
        const auto curvePath = makeCurvePath (settings);

        if (*animate)
        {
            // The same horizontal scale as the curve's input, so the filled span marks the stretch
            // of the curve that the audio is using. Levels of -0.5 and 0.5 on a display 200 wide
            // fill from 50 to 150.
            auto levelX = [this] (float level) { return displayArea.getX() + displayArea.getWidth() * (level + 1.0f) * 0.5f; };
            const auto from = levelX (negativeLevel), to = levelX (positiveLevel);
            g.setColour (currentTheme (processor).text);
            g.fillRect (juce::Rectangle<float> (juce::jmin (from, to), displayArea.getY(),
                                                std::abs (to - from), displayArea.getHeight()));
        }

        g.setColour (currentTheme (processor).dimmed);
        g.strokePath (curvePath, curveStroke);

        paintPadPoint (g);
        paintHoverReadout (g);
    }

    g.setColour (currentTheme (processor).text);
    g.drawRoundedRectangle (displayArea, displayCornerSize, displayOutlineThickness);

    // JUCE paints a component before its children, so colours set here reach the children drawn in
    // the same pass, and a changed theme is picked up without a separate notice.
    setChildColours();
}

void DistortionController::paintPadPoint (juce::Graphics& g) const
{
    const auto size = pointSize, corner = pointCornerSize, outline = pointOutlineThickness;

    juce::Path point;
    point.addRoundedRectangle (padPointX - size / 2.0f, padPointY - size / 2.0f, size, size,
                               corner, corner, true, true, true, true);

    juce::Path shadow;
    // A stroke lies half outside its path, so the shadow grows by half an outline on each side to
    // match the outer edge of the stroked point.
    const auto shadowSize = juce::jmax (0.0f, size + outline);
    shadow.addRoundedRectangle (padPointX - size / 2.0f - outline / 2.0f, padPointY - size / 2.0f - outline / 2.0f,
                                shadowSize, shadowSize, corner, corner, true, true, true, true);

    // An eighth of a turn about the point's centre makes the rounded square a diamond. For the
    // shadow the shift is applied after the rotation, so it falls straight down the screen and not
    // along the turned axis.
    const auto rotation = juce::AffineTransform::rotation (0.7853982f, padPointX, padPointY);
    const auto& theme = currentTheme (processor);

    g.setColour (theme.text.withAlpha ((juce::uint8) 0x33));
    g.fillPath (shadow, rotation.translated (0.0f, pointShadowOffset));
    g.setColour (theme.accent);
    g.fillPath (point, rotation);
    g.setColour (theme.text);
    g.strokePath (point, { outline, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, rotation);
}

void DistortionController::paintHoverReadout (juce::Graphics& g)
{
    // The mouse is checked at paint time, so the readout is as fresh as the latest repaint;
    // redrawsEveryFrame() keeps those coming while the mouse is over the panel.
    updateHoverReadout();

    if (! hoverReadoutActive)
        return;

    g.setColour (currentTheme (processor).background.withAlpha (veilAlpha));
    g.setFont (QM::getUIFont (displayArea.getHeight() / 4.5f));
    g.fillRoundedRectangle (displayArea, displayCornerSize);

    juce::String text;
    hoverReadoutText (text);
    g.setColour (currentTheme (processor).text);
    g.drawText (text, displayArea, juce::Justification::centred, true);
}

void DistortionController::paintOverChildren (juce::Graphics& g)
{
    // Drawn here and not in paint() because the veil has to cover the sliders, toggles and buttons
    // too.
    if (dimmed)
        g.fillAll (currentTheme (processor).background.withAlpha (veilAlpha));
}

void DistortionController::setChildColours()
{
    const auto& theme = currentTheme (processor);

    inputSlider.setTrackColours (theme.text, theme.accent);
    outputSlider.setTrackColours (theme.text, theme.accent);
    sensitivitySlider.setTrackColours (theme.text, dynamicsModeOn ? theme.accent : theme.dimmed);
    shapeBoxLook.backgroundColour = theme.background;
    shapeBoxLook.foregroundColour = theme.text;
    setPathButtonColours (previousButtonLook, theme.text, theme.accent);
    setPathButtonColours (nextButtonLook, theme.text, theme.accent);
    setPathButtonColours (attackIconLook, theme.dimmed, theme.text);
    setPathButtonColours (releaseIconLook, theme.dimmed, theme.text);
}

//==============================================================================
void DistortionController::resized()
{
    // The strips come first: the display gets what they leave over, and the arrows are placed
    // within the shape row.
    layOutStrips();
    layOutDisplay();
    placeShapeButtons();

    inputSlider.setBounds (inputSliderArea);
    outputSlider.setBounds (outputSliderArea);
    sensitivitySlider.setBounds (sensitivityRow);

    // The font and insets are set before the bounds, because a ComboBox asks its look to position
    // the text when it is resized.
    shapeBoxLook.boxFont = QM::getUIFont ((float) shapeRow.getHeight() / 1.35f);
    shapeBoxLook.itemFont = shapeBoxLook.boxFont;
    // From the first layout on, these four replace the values given in setUpShapeBox(); the arrow
    // divisors set there stay in force.
    shapeBoxLook.outlineDivisor = 6.5f;
    shapeBoxLook.cornerDivisor = 5.5f;
    shapeBoxLook.textInsetDivisor = 17.0f;
    shapeBoxLook.itemInsetDivisor = 17.0f;
    shapeBox.setBounds (shapeRow);

    placeToggles();

    // The pad point goes where the current values lie in the new pad area.
    mixAttachment.sendInitialUpdate();
    driveAttachment.sendInitialUpdate();
}

// The slider columns, then the shape, sensitivity and toggle rows; what remains holds the display.
void DistortionController::layOutStrips()
{
    layoutArea = getLocalBounds();

    inputSliderArea = layoutArea.removeFromLeft (proportionOf (getWidth(), 12.9f));
    // Takes the input column's width directly, since the same proportion could come out
    // differently if worked out again from a changed area. The rows below, in contrast, take their
    // shares of what is left, so their order affects their heights.
    outputSliderArea = layoutArea.removeFromRight (inputSliderArea.getWidth());
    layoutArea = layoutArea.reduced (proportionOf (layoutArea.getWidth(), 25.0f), 0);

    shapeRow = layoutArea.removeFromBottom (proportionOf (layoutArea.getHeight(), 6.0f));
    shapeRow = shapeRow.reduced (0, proportionOf (shapeRow.getHeight(), 15.0f));

    sensitivityRow = layoutArea.removeFromBottom (proportionOf (layoutArea.getHeight(), 6.2f));
    sensitivityRow = sensitivityRow.reduced (0, proportionOf (sensitivityRow.getHeight(), 10.0f));

    toggleRow = layoutArea.removeFromTop (proportionOf (layoutArea.getHeight(), 4.7f));
    // The columns drop by the full height of the toggle row, before that row is trimmed, so they
    // start level with the area left for the display.
    inputSliderArea.removeFromTop (toggleRow.getHeight());
    outputSliderArea.removeFromTop (toggleRow.getHeight());
    toggleRow = toggleRow.reduced (0, proportionOf (toggleRow.getHeight(), 12.0f));
}

void DistortionController::layOutDisplay()
{
    // The outline is drawn centred on the display's edge, so the display shrinks by half its
    // thickness to keep the stroke inside. From a height of 200, 10 goes at the bottom, leaving
    // 190; the outline is then 10 and the corner 19, the display becomes 180 high and the pad 160.
    displayArea = layoutArea.toFloat();
    displayArea.removeFromBottom (displayArea.getHeight() / 20.0f);
    displayCornerSize = displayArea.getHeight() / 10.0f;
    displayOutlineThickness = displayArea.getHeight() / 19.0f;
    displayArea = displayArea.reduced (displayOutlineThickness / 2.0f);
    padArea = displayArea.reduced (displayOutlineThickness);

    pointSize = displayArea.getWidth() / 12.0f;
    pointCornerSize = displayArea.getWidth() / 40.0f;
    pointOutlineThickness = displayArea.getWidth() / 45.0f;
    pointShadowOffset = displayArea.getWidth() / 55.0f;
    curveStroke.setStrokeThickness (displayArea.getHeight() / 25.0f);
}

// Over the right end of the shape box, side by side.
void DistortionController::placeShapeButtons()
{
    auto row = shapeRow.toFloat();
    // A shape row 140 wide gives the arrows 40 at its right end; trimming 4 from either side
    // leaves 32, or 16 for each arrow.
    const auto width = juce::jmin (row.getWidth(), row.getWidth() / 3.5f);
    auto arrows = row.removeFromRight (width).reduced (width / 10.0f, row.getHeight() / 3.3f);
    previousShapeButton.setBounds (roundedToInt (arrows.removeFromLeft (juce::jmin (arrows.getWidth(), arrows.getWidth() * 0.5f))));
    nextShapeButton.setBounds (roundedToInt (arrows));
}

// About equal fifths; the two icons sit lower and shorter than the letters.
void DistortionController::placeToggles()
{
    // Each share is taken from what remains, which is why the divisors shrink: a row of 100 gives
    // 100 / 5, 80 / 4, 60 / 3 and 40 / 2, with the last 20 for the release toggle.
    auto row = toggleRow;
    const auto iconInset = proportionOf (toggleRow.getHeight(), 4.4f);
    autoGainToggle.setBounds (row.removeFromLeft (proportionOf (row.getWidth(), 5.0f)));
    soloToggle.setBounds (row.removeFromLeft (fractionOf (row.getWidth(), 0.25f)));
    bypassToggle.setBounds (row.removeFromLeft (proportionOf (row.getWidth(), 3.0f)));
    attackOnlyToggle.setBounds (row.removeFromLeft (fractionOf (row.getWidth(), 0.5f)).reduced (0, iconInset));
    releaseOnlyToggle.setBounds (row.reduced (0, iconInset));
}

//==============================================================================
void DistortionController::setMouseResponse (bool respond)
{
    // This changes the panel's own flags and leaves those of its children alone, so the
    // sensitivity slider keeps the state its dynamics mode gave it when the panel becomes active
    // again.
    setInterceptsMouseClicks (respond, respond);
}

void DistortionController::deactivate()
{
    dimmed = true;
    repaint();
    setMouseResponse (false);
}

void DistortionController::activate()
{
    dimmed = false;
    repaint();
    setMouseResponse (true);
}
