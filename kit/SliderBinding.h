#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace QM
{
    // A slider bound to a parameter through the framework's slider attachment, which
    // begins and ends each drag's gesture itself but leaves it open when the slider goes
    // away mid-drag (its editor closed during the drag); the binding ends it then.
    class SliderBinding : private juce::Slider::Listener
    {
    public:
        SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider);
        ~SliderBinding() override;

    private:
        void sliderValueChanged (juce::Slider*) override {}
        void sliderDragStarted (juce::Slider*) override { dragging = true; }
        void sliderDragEnded (juce::Slider*) override { dragging = false; }

        juce::Slider& slider;
        juce::RangedAudioParameter& parameter;
        juce::AudioProcessorValueTreeState::SliderAttachment attachment;
        bool dragging = false;

        JUCE_DECLARE_NON_COPYABLE (SliderBinding)
    };
}
