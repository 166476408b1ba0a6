/*
 * Connects sliders, buttons and combo boxes to parameters in both directions. A stored value sets
 * showing and reaches show(), which moves the control with a synchronous notification, so the
 * listener callback runs while showing is still set and writes nothing back. A user's change finds
 * showing clear and goes to the parameter. Each constructor sets up its control before start(),
 * which shows the stored value first and listens afterwards.
 */
#include "kit/ControlBindings.h"

namespace QM
{
    namespace
    {
        // The parameter's own mapping, for the slider's current start and end.
        juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
        {
            const auto range = parameter.getNormalisableRange();
            // The slider keeps these functions after this call returns, so range is captured by
            // value; replacing only its ends keeps the parameter's own skew, steps and conversion
            // functions.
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
            // The constructor that takes functions leaves interval at 0, and the slider works out
            // its decimal places from it.
            sliderRange.interval = range.interval;
            sliderRange.skew = range.skew;
            sliderRange.symmetricSkew = range.symmetricSkew;
            return sliderRange;
        }
    }

    //==============================================================================
    SliderBinding::SliderBinding (juce::RangedAudioParameter& parameter, juce::Slider& sliderToBind)
        : ControlBinding (parameter, sliderToBind)
    {
        control.valueFromTextFunction = [&parameter] (const juce::String& text)
        { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
        control.textFromValueFunction = [&parameter] (double value)
        { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
        control.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
        control.setNormalisableRange (sliderRangeFor (parameter));

        // The range must be in place by now: a stored 50 shown under a slider's initial range of 0
        // to 10 would be clipped to 10.
        start();
        // setValue stays silent when the value is unchanged, so this gives a subclass's override
        // its first call either way.
        control.valueChanged();
    }

    void SliderBinding::show (float plainValue)
    {
        control.setValue (plainValue, juce::sendNotificationSync);
    }

    void SliderBinding::sliderValueChanged (juce::Slider*)
    {
        if (! showing)
            binding.setValueAsPartOfGesture ((float) control.getValue());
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
        : ControlBinding (parameter, buttonToBind)
    {
        start();
    }

    void ButtonBinding::show (float plainValue)
    {
        control.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
    }

    void ButtonBinding::buttonClicked (juce::Button*)
    {
        if (! showing)
            binding.setValueAsCompleteGesture (control.getToggleState() ? 1.0f : 0.0f);
    }

    //==============================================================================
    ComboBoxBinding::ComboBoxBinding (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBoxToBind)
        : ControlBinding (parameter, comboBoxToBind)
    {
        start();
    }

    void ComboBoxBinding::show (float plainValue)
    {
        // Items are spread evenly over the range: with four items and values 0 to 3, value 2 is
        // 0.667, and times 3 that gives index 2.
        const auto proportion = binding.parameter.convertTo0to1 (plainValue);
        const auto index = juce::roundToInt (proportion * (float) (control.getNumItems() - 1));

        if (index != control.getSelectedItemIndex())
            control.setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    void ComboBoxBinding::comboBoxChanged (juce::ComboBox*)
    {
        if (showing)
            return;

        // The inverse of show(): index 2 of four items gives 2 / 3. A single item would mean
        // dividing by zero, so it stands for proportion 0.
        const auto itemCount = control.getNumItems();
        const auto proportion = itemCount > 1 ? (float) control.getSelectedItemIndex() / (float) (itemCount - 1) : 0.0f;
        binding.setValueAsCompleteGesture (binding.parameter.convertFrom0to1 (proportion));
    }
}
