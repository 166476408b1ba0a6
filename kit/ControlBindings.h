#pragma once

#include "kit/ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // A slider bound to a parameter: its range, its default on double-click and its texts
    // come from the parameter; a drag is one host gesture; it shows the stored value.
    class SliderBinding : private juce::Slider::Listener
    {
    public:
        SliderBinding (juce::RangedAudioParameter& parameter, juce::Slider& slider);
        ~SliderBinding() override;

    private:
        void show (float plainValue);
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override;
        void sliderDragEnded (juce::Slider*) override;

        juce::Slider& slider;
        ParameterBinding binding;
        bool showing = false;
    };

    // A toggle bound to a switch parameter: a click is one complete gesture; it shows the stored value.
    class ButtonBinding : private juce::Button::Listener
    {
    public:
        ButtonBinding (juce::RangedAudioParameter& parameter, juce::Button& button);
        ~ButtonBinding() override;

    private:
        void show (float plainValue);
        void buttonClicked (juce::Button*) override;

        juce::Button& button;
        ParameterBinding binding;
        bool showing = false;
    };

    // A drop-down bound to a choice parameter, its items in the order of the parameter's
    // values: a choice is one complete gesture; it shows the stored value.
    class ComboBoxBinding : private juce::ComboBox::Listener
    {
    public:
        ComboBoxBinding (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox);
        ~ComboBoxBinding() override;

    private:
        void show (float plainValue);
        void comboBoxChanged (juce::ComboBox*) override;

        juce::ComboBox& comboBox;
        ParameterBinding binding;
        bool showing = false;
    };
}
