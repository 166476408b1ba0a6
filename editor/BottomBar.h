#pragma once

#include "editor/BottomSlidersLook.h"
#include "editor/LetterButtonsLook.h"
#include "kit/ControlBindings.h"
#include "kit/SimplePathButtonLook.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KorvaneAudioProcessor;

// The strip of master controls along the bottom of the editor: master input
// auto-compensation "A-", input level, oversampling, the band lock, output level and
// mix, with a separator line running between them. The four value controls are
// text-only sliders changed by dragging. Message thread only.
class BottomBar : public juce::Component
{
public:
    explicit BottomBar (KorvaneAudioProcessor& processor);
    ~BottomBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Lets the unit tests read the layout and reach the controls.
    friend struct BottomBarInternals;

    using ButtonAttachment = QM::ButtonBinding;
    using SliderAttachment = QM::SliderBinding;

    void addSlider (juce::Slider& slider, std::unique_ptr<SliderAttachment>& attachment,
                    juce::RangedAudioParameter& parameter, const char* componentId);

    KorvaneAudioProcessor& processor;

    juce::Rectangle<int> layoutArea, bandLockArea, masterAutoGainArea, masterInputArea, oversamplingArea,
        masterOutputArea, masterMixArea;

    // The looks outlive the controls that use them.
    LetterButtonsLook autoGainLook;
    QM::SimplePathButtonLook bandLockLook;
    BottomSlidersLook slidersLook;

    juce::ToggleButton bandLockToggle;
    juce::ToggleButton masterAutoGainToggle;
    juce::Slider masterInputSlider, oversamplingSlider, masterOutputSlider, masterMixSlider;

    std::unique_ptr<ButtonAttachment> bandLockToggleAttachment, masterAutoGainAttachment;
    std::unique_ptr<SliderAttachment> masterInputAttachment, oversamplingAttachment, masterOutputAttachment,
        masterMixAttachment;

    juce::Path separatorPath;
    juce::PathStrokeType separatorStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBar)
};
