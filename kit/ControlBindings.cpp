#include "kit/ControlBindings.h"

namespace QM
{
    namespace
    {
        // The parameter's own mapping, for the slider's current start and end.
        juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
        {
            const auto range = parameter.getNormalisableRange();
            const auto withEnds = [range] (double start, double end)
            {
                auto current = range;
                current.start = (float) start;
                current.end = (float) end;
                return current;
            };

            juce::NormalisableRange<double> sliderRange {
                (double) range.start, (double) range.end,
                [withEnds] (double start, double end, double proportion)
                { return (double) withEnds (start, end).convertFrom0to1 ((float) proportion); },
                [withEnds] (double start, double end, double value)
                { return (double) withEnds (start, end).convertTo0to1 ((float) value); },
                [withEnds] (double start, double end, double value)
                { return (double) withEnds (start, end).snapToLegalValue ((float) value); }
            };
            sliderRange.interval = range.interval;
            sliderRange.skew = range.skew;
            sliderRange.symmetricSkew = range.symmetricSkew;
            return sliderRange;
        }
    }

    //==============================================================================
    SliderBinding::SliderBinding (juce::RangedAudioParameter& parameter, juce::Slider& sliderToBind)
        : slider (sliderToBind),
          binding (parameter, [this] (float plainValue) { show (plainValue); })
    {
        slider.valueFromTextFunction = [&parameter] (const juce::String& text)
        { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
        slider.textFromValueFunction = [&parameter] (double value)
        { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
        slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
        slider.setNormalisableRange (sliderRangeFor (parameter));

        binding.sendInitialUpdate();
        slider.valueChanged();
        slider.addListener (this);
    }

    SliderBinding::~SliderBinding()
    {
        slider.removeListener (this);
    }

    void SliderBinding::show (float plainValue)
    {
        const juce::ScopedValueSetter<bool> echo (showing, true);
        slider.setValue (plainValue, juce::sendNotificationSync);
    }

    void SliderBinding::sliderValueChanged (juce::Slider*)
    {
        if (! showing)
            binding.setValueAsPartOfGesture ((float) slider.getValue());
    }

    void SliderBinding::sliderDragStarted (juce::Slider*)
    {
        binding.beginGesture();
    }

    void SliderBinding::sliderDragEnded (juce::Slider*)
    {
        binding.endGesture();
    }

    //==============================================================================
    ButtonBinding::ButtonBinding (juce::RangedAudioParameter& parameter, juce::Button& buttonToBind)
        : button (buttonToBind),
          binding (parameter, [this] (float plainValue) { show (plainValue); })
    {
        binding.sendInitialUpdate();
        button.addListener (this);
    }

    ButtonBinding::~ButtonBinding()
    {
        button.removeListener (this);
    }

    void ButtonBinding::show (float plainValue)
    {
        const juce::ScopedValueSetter<bool> echo (showing, true);
        button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
    }

    void ButtonBinding::buttonClicked (juce::Button*)
    {
        if (! showing)
            binding.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
    }

    //==============================================================================
    ComboBoxBinding::ComboBoxBinding (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBoxToBind)
        : comboBox (comboBoxToBind),
          binding (parameter, [this] (float plainValue) { show (plainValue); })
    {
        binding.sendInitialUpdate();
        comboBox.addListener (this);
    }

    ComboBoxBinding::~ComboBoxBinding()
    {
        comboBox.removeListener (this);
    }

    void ComboBoxBinding::show (float plainValue)
    {
        const auto proportion = binding.parameter.convertTo0to1 (plainValue);
        const auto index = juce::roundToInt (proportion * (float) (comboBox.getNumItems() - 1));

        if (index == comboBox.getSelectedItemIndex())
            return;

        const juce::ScopedValueSetter<bool> echo (showing, true);
        comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    void ComboBoxBinding::comboBoxChanged (juce::ComboBox*)
    {
        if (showing)
            return;

        const auto itemCount = comboBox.getNumItems();
        const auto proportion = itemCount > 1 ? (float) comboBox.getSelectedItemIndex() / (float) (itemCount - 1) : 0.0f;
        binding.setValueAsCompleteGesture (binding.parameter.convertFrom0to1 (proportion));
    }
}
