#pragma once

#include "kit/ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // What every control binding shares: the control, its parameter binding, and the guard
    // that keeps the control's echo of a shown value from being written back.
    template <typename Control, typename Listener>
    class ControlBinding : protected Listener
    {
    public:
        ~ControlBinding() override { control.removeListener (this); }

    protected:
        ControlBinding (juce::RangedAudioParameter& parameter, Control& controlToBind)
            : control (controlToBind),
              binding (parameter, [this] (float plainValue) { showWithoutEcho (plainValue); })
        {
        }

        // Shows the stored value, then starts hearing the control; the derived binding
        // calls it once it has set the control up.
        void start()
        {
            binding.sendInitialUpdate();
            control.addListener (this);
        }

        virtual void show (float plainValue) = 0;

        Control& control;
        ParameterBinding binding;
        bool showing = false;

    private:
        void showWithoutEcho (float plainValue)
        {
            const juce::ScopedValueSetter<bool> echo (showing, true);
            show (plainValue);
        }

        JUCE_DECLARE_NON_COPYABLE (ControlBinding)
    };

    // A slider bound to a parameter: its range, its default on double-click and its texts
    // come from the parameter; a drag is one host gesture; it shows the stored value.
    class SliderBinding : public ControlBinding<juce::Slider, juce::Slider::Listener>
    {
    public:
        SliderBinding (juce::RangedAudioParameter& parameter, juce::Slider& slider);

    private:
        void show (float plainValue) override;
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override;
        void sliderDragEnded (juce::Slider*) override;
    };

    // A toggle bound to a switch parameter: a click is one complete gesture; it shows the stored value.
    class ButtonBinding : public ControlBinding<juce::Button, juce::Button::Listener>
    {
    public:
        ButtonBinding (juce::RangedAudioParameter& parameter, juce::Button& button);

    private:
        void show (float plainValue) override;
        void buttonClicked (juce::Button*) override;
    };

    // A drop-down bound to a choice parameter, its items in the order of the parameter's
    // values: a choice is one complete gesture; it shows the stored value.
    class ComboBoxBinding : public ControlBinding<juce::ComboBox, juce::ComboBox::Listener>
    {
    public:
        ComboBoxBinding (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox);

    private:
        void show (float plainValue) override;
        void comboBoxChanged (juce::ComboBox*) override;
    };
}
