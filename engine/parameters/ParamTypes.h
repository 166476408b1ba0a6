#pragma once

#include "engine/parameters/MetaParameter.h"

#include <vector>

namespace QM
{
// How a float parameter's shown value becomes text, and which words stand for its ends.
struct ParameterTextSpec
{
    int decimals = 0;
    bool showSuffix = false;
    bool showPlus = false;
    juce::String suffix;
    juce::String minText;
    juce::String maxText;
};

namespace ParamTypes
{
// A float parameter whose text is its range value formatted by a text spec.
class GenericRange : public MetaParameter<juce::AudioParameterFloat>
{
public:
    GenericRange (const juce::ParameterID& id,
                  const juce::String& parameterName,
                  juce::NormalisableRange<float> valueRange,
                  float defaultPlainValue,
                  ParameterTextSpec spec);

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

protected:
    juce::String formatShownValue (float shownValue, float normalisedValue) const;
    // The text's end word as 0 or 1, or a negative value when it names neither end.
    float endWordValue (const juce::String& text) const;
    static float readNumber (const juce::String& text);

private:
    ParameterTextSpec spec;
};

// A float parameter shown on a straight display range, independent of its stored range.
class LinearRange : public GenericRange
{
public:
    LinearRange (const juce::ParameterID& id,
                 const juce::String& parameterName,
                 juce::NormalisableRange<float> valueRange,
                 float defaultPlainValue,
                 ParameterTextSpec spec,
                 float displayMin,
                 float displayMax);

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    float displayMin;
    float displayMax;
};

// A crossover frequency: shown and typed in Hz or kHz over 20 Hz to 20 kHz.
class FullFrequencyRange : public MetaParameter<juce::AudioParameterFloat>
{
public:
    // Takes ID, name, range and default, as the framework's float parameter does.
    using MetaParameter::MetaParameter;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
};

// A 0..1 value shown as a whole percentage.
class Precentage : public MetaParameter<juce::AudioParameterFloat>
{
public:
    // Takes ID, name, range and default, as the framework's float parameter does.
    using MetaParameter::MetaParameter;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
};

// An on/off switch, shown as "On" or "Off".
class Switch : public MetaParameter<juce::AudioParameterBool>
{
public:
    // Takes ID, name and default, as the framework's bool parameter does.
    using MetaParameter::MetaParameter;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
};

// A whole number, shown as its digits.
class Integer : public MetaParameter<juce::AudioParameterInt>
{
public:
    // Takes ID, name, minimum, maximum and default, as the framework's int parameter does.
    using MetaParameter::MetaParameter;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
};

// An integer parameter with one name per value.
class OptionInt : public MetaParameter<juce::AudioParameterInt>
{
public:
    OptionInt (const juce::ParameterID& id,
               const juce::String& parameterName,
               int minimum,
               int maximum,
               int defaultPlainValue,
               std::vector<juce::String> options);

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    std::vector<juce::String> options;
};
} // namespace ParamTypes
} // namespace QM
