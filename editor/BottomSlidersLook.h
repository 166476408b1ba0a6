#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KorvaneAudioProcessor;

// Draws a bottom-bar slider as text only: its caption on the left and the parameter's
// value text centred in the rest, chosen by the slider's component ID ("In", "OSR",
// "Out", "Mix"). Reads the theme and the parameter at every paint.
class BottomSlidersLook : public juce::LookAndFeel_V4
{
public:
    explicit BottomSlidersLook (KorvaneAudioProcessor* processor);
    ~BottomSlidersLook() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosition,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    KorvaneAudioProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomSlidersLook)
};
