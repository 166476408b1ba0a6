#pragma once

#include "editor/LetterButtonsLook.h"
#include "engine/parameters/ParameterHandles.h"
#include "kit/BasicLinearSlider.h"
#include "kit/ControlBindings.h"
#include "kit/SimpleDropdownLook.h"
#include "kit/SimplePathButtonLook.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class KorvaneAudioProcessor;
struct BandShaperState;
struct DistortionCurve;

// The editor's panel for one band: a drive/mix pad over the band's live transfer
// curve, the curve choice, input, output and sensitivity sliders and the band's
// switches. Message thread only; from the audio side it reads only atomics.
class DistortionController : public juce::Component
{
public:
    // The band ID is "Band1" to "Band4". The shaper state is the band's entry of the
    // processor's bandShaperStates; the animation flag belongs to the editor and is
    // read at every paint. Both must outlive the panel.
    DistortionController (KorvaneAudioProcessor& processor, const juce::String& bandId,
                          BandShaperState* shaperState, bool* animate);
    ~DistortionController() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // For a band within the band count; a new panel starts active.
    void activate();
    // For a band beyond the band count: veiled, and deaf to the mouse, children included.
    void deactivate();

    // Whether the next frame must redraw the panel though no parameter of it changed: its
    // level span and curve follow the audio, or a readout follows the mouse.
    bool redrawsEveryFrame() const;

    // Called when a change of the curve or of the dynamics mode wants the whole editor redrawn.
    std::function<void()> onEditorRepaintNeeded;

private:
    // Lets the unit tests read the layout and drive the private steps.
    friend struct DistortionControllerInternals;

    using ReadoutText = std::function<void (juce::String&)>;

    // What the curve display derives from the band's parameters at each paint.
    struct CurveSettings
    {
        float mix;
        float driveFactor;
        float gain;
        const DistortionCurve* curve;
    };

    // A control with a readout while the mouse is over it, in the order they are asked.
    struct HoverReadout
    {
        const juce::Component* control;
        const char* label;
        juce::RangedAudioParameter* parameter;
        ParameterHandles::Value value;
    };

    void setUpSliders();
    void buildShapeMenu();
    void setUpShapeBox();
    void setUpToggles();
    void setUpShapeButtons();
    void layOutStrips();
    void layOutDisplay();
    void placeShapeButtons();
    void placeToggles();
    void setValuesFromPad();
    void updateHoverReadout();
    void nextShape();
    void previousShape();
    void stepShape (int step);
    void dynamicsModeChanged();
    void requestEditorRepaint() const;
    static float getBandParameterValue (ParameterHandles::Value value);
    float evaluateCurve (float x, float mix, float driveFactor, float gain, const DistortionCurve& curve, bool animateCurve) const;
    CurveSettings readCurveSettings() const;
    juce::Path makeCurvePath (const CurveSettings& settings) const;
    void paintPadPoint (juce::Graphics& g) const;
    void paintHoverReadout (juce::Graphics& g);
    void setChildColours();
    std::array<HoverReadout, 8> hoverReadouts() const;
    ReadoutText readoutTextFor (const HoverReadout& readout) const;
    static ReadoutText parameterTextReadout (const juce::String& label, const juce::RangedAudioParameter* parameter);
    static ReadoutText switchReadout (const juce::String& label, ParameterHandles::Value value);
    void placePadPointX (float drive);
    void placePadPointY (float mix);
    juce::Point<float> clampedToPad (juce::Point<int> position) const;
    void setMouseResponse (bool respond);

    ReadoutText hoverReadoutText = [] (juce::String& text) { text = {}; };
    bool hoverReadoutActive = false;
    KorvaneAudioProcessor& processor;
    BandShaperState* shaperState;
    juce::String bandName;
    int bandIndex;
    const ParameterObjects::Band& band;
    const ParameterHandles::Band& bandValues;
    float padPointY = 0.0f, padPointX = 0.0f;
    QM::ParameterBinding mixAttachment;
    QM::ParameterBinding driveAttachment;
    float pointSize = 0.0f, pointCornerSize = 0.0f, pointOutlineThickness = 0.0f, pointShadowOffset = 0.0f;
    bool dragging = false;
    bool dynamicsModeOn = false;
    bool dimmed = false;
    bool* animate;
    QM::SimplePathButtonLook previousButtonLook, nextButtonLook;
    juce::TextButton previousShapeButton, nextShapeButton;
    juce::PathStrokeType curveStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    QM::BasicLinearSlider inputSlider { true, 3.3f }, outputSlider { true, 3.3f };
    QM::BasicLinearSlider sensitivitySlider { false, 3.3f };
    QM::SimpleDropdownLook shapeBoxLook { juce::Justification::left, false };
    juce::ComboBox shapeBox;
    std::unique_ptr<QM::ComboBoxBinding> shapeAttachment;
    LetterButtonsLook letterLook;
    QM::SimplePathButtonLook attackIconLook, releaseIconLook;
    juce::ToggleButton autoGainToggle, soloToggle, bypassToggle, attackOnlyToggle, releaseOnlyToggle;
    std::unique_ptr<QM::ButtonBinding> autoGainAttachment, soloAttachment, bypassAttachment, attackOnlyAttachment,
        releaseOnlyAttachment;
    juce::Rectangle<int> layoutArea;
    juce::Rectangle<int> toggleRow;
    juce::Rectangle<int> inputSliderArea, outputSliderArea;
    juce::Rectangle<int> sensitivityRow;
    juce::Rectangle<int> shapeRow;
    juce::Rectangle<float> displayArea;
    juce::Rectangle<float> padArea;
    float displayCornerSize = 0.0f, displayOutlineThickness = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionController)
};
