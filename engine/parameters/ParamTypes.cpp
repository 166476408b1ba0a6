/*
 * Turns normalised parameter values into display text and typed text back into normalised values,
 * with rules for each parameter type. Every getText first passes its argument through
 * readableProportion, so NaN and infinity show as the default and anything else is limited to
 * 0..1. In the other direction numeric entries go through readTypedNumber, while option names are
 * matched as words. LinearRange shares GenericRange's formatting and number reading but lays its
 * own display scale over the proportion. None of these conversions changes the stored value.
 */
#include "engine/parameters/ParamTypes.h"

#include "common/FrequencyRange.h"

#include <cmath>

namespace QM::ParamTypes
{
namespace
{
juce::String floatText (float value)
{
    // The stream form: up to six significant digits, no trailing zeros.
    return juce::String (value);
}

juce::String normalisedEntry (const juce::String& text)
{
    return text.toLowerCase().trim();
}

// The framework reads "nan" as a number; like any other text without one, it reads as 0.
float readTypedNumber (const juce::String& text)
{
    const auto value = static_cast<float> (text.getDoubleValue());
    return std::isnan (value) ? 0.0f : value;
}
} // namespace

//==============================================================================
GenericRange::GenericRange (const juce::ParameterID& id,
                            const juce::String& parameterName,
                            juce::NormalisableRange<float> valueRange,
                            float defaultPlainValue,
                            ParameterTextSpec textSpec)
    : MetaParameter (id, parameterName, valueRange, defaultPlainValue), spec (std::move (textSpec))
{
}

juce::String GenericRange::getText (float normalisedValue, int) const
{
    const float proportion = readableProportion (normalisedValue);
    return formatShownValue (convertFrom0to1 (proportion), proportion);
}

float GenericRange::getValueForText (const juce::String& text) const
{
    // A negative result means the text is no end word, as a proportion is never below 0; only then
    // is it read as a number.
    const float endValue = endWordValue (text);
    return endValue >= 0.0f ? endValue : convertTo0to1 (readNumber (text));
}

juce::String GenericRange::formatShownValue (float shownValue, float normalisedValue) const
{
    // The end texts depend on the proportion, not on the shown number, so a value that merely
    // rounds to the end of the range still appears as a number.
    if (spec.minText.isNotEmpty() && juce::approximatelyEqual (normalisedValue, 0.0f))
        return spec.minText;

    if (spec.maxText.isNotEmpty() && juce::approximatelyEqual (normalisedValue, 1.0f))
        return spec.maxText;

    // Rounds by shifting the decimal point: with two decimals the scale is 100, and 3.14159
    // becomes 314 / 100 = 3.14.
    const auto scale = static_cast<float> (static_cast<int> (std::pow (10.0, spec.decimals)));
    auto text = floatText (std::round (scale * shownValue) / scale);

    // Only a whole number is padded: with two decimals 3 becomes "3.00", while 1.5 stays "1.5".
    if (spec.decimals > 0 && ! text.containsChar ('.'))
        text << "." << juce::String::repeatedString ("0", spec.decimals);

    // Anything without a minus sign gets the plus, zero included.
    if (spec.showPlus && ! text.startsWithChar ('-'))
        text = "+" + text;

    if (spec.showSuffix)
        text << spec.suffix;

    return text;
}

float GenericRange::endWordValue (const juce::String& text) const
{
    const auto entry = normalisedEntry (text);

    if (entry == spec.minText)
        return 0.0f;

    if (entry == spec.maxText)
        return 1.0f;

    return -1.0f;
}

// Dropping all other characters removes a unit or suffix: "-6.5 dB" is read as -6.5.
float GenericRange::readNumber (const juce::String& text)
{
    return readTypedNumber (text.retainCharacters ("+-0123456789."));
}

//==============================================================================
LinearRange::LinearRange (const juce::ParameterID& id,
                          const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange,
                          float defaultPlainValue,
                          ParameterTextSpec textSpec,
                          float displayMinimum,
                          float displayMaximum)
    : GenericRange (id, parameterName, valueRange, defaultPlainValue, std::move (textSpec)),
      displayMin (displayMinimum),
      displayMax (displayMaximum)
{
}

// The shown number comes from the display limits alone; the parameter's own value range plays no
// part in it.
juce::String LinearRange::getText (float normalisedValue, int) const
{
    const float proportion = readableProportion (normalisedValue);
    return formatShownValue (displayMin + (displayMax - displayMin) * proportion, proportion);
}

float LinearRange::getValueForText (const juce::String& text) const
{
    const float endValue = endWordValue (text);

    if (endValue >= 0.0f)
        return endValue;

    // Inverts getText's mapping: on a display scale of -100 to 100, "50" gives 150 / 200 = 0.75.
    // The limit keeps the result within 0..1, and displayMin must lie below displayMax, since
    // equal ends would divide by zero.
    const float shownValue = juce::jlimit (displayMin, displayMax, readNumber (text));
    return (shownValue - displayMin) / (displayMax - displayMin);
}

//==============================================================================
juce::String FullFrequencyRange::getText (float normalisedValue, int) const
{
    // Rounding to whole hertz comes before the choice of unit, so 999.6 Hz shows as "1 kHz" and
    // not as "1000 Hz".
    const int hertz = static_cast<int> (std::round (fullFrequencyRange.convertFrom0to1 (readableProportion (normalisedValue))));

    if (hertz < 1000)
        return juce::String (hertz) + " Hz";

    // Rounds to one decimal by adding a half and truncating: 1234 Hz gives 12.34 + 0.5, cut to 12,
    // hence "1.2 kHz".
    const float kilohertz = std::trunc (static_cast<float> (hertz) / 1000.0f * 10.0f + 0.5f) / 10.0f;
    return floatText (kilohertz) + " kHz";
}

float FullFrequencyRange::getValueForText (const juce::String& text) const
{
    const auto entry = normalisedEntry (text);

    auto numberWithout = [&entry] (int unitLength)
    {
        return readTypedNumber (entry.dropLastCharacters (unitLength));
    };

    float hertz = 0.0f;

    // The order matters: "khz" also ends with "hz", so testing that first would read "2 kHz" as 2
    // Hz. A bare number counts as hertz, and "2.5k" as 2500.
    if (entry.endsWith ("khz"))
        hertz = numberWithout (3) * 1000.0f;
    else if (entry.endsWith ("hz"))
        hertz = numberWithout (2);
    else if (entry.endsWith ("k"))
        hertz = numberWithout (1) * 1000.0f;
    else
        hertz = numberWithout (0);

    const auto clamped = juce::jlimit (fullFrequencyRange.start, fullFrequencyRange.end, hertz);
    return fullFrequencyRange.convertTo0to1 (clamped);
}

//==============================================================================
juce::String Precentage::getText (float normalisedValue, int) const
{
    // The proportion is never negative here, so adding a half before the cast rounds to the
    // nearest percent: 0.126 gives 13.1, cut to 13.
    return juce::String (static_cast<juce::int64> (readableProportion (normalisedValue) * 100.0f + 0.5f)) + "%";
}

float Precentage::getValueForText (const juce::String& text) const
{
    const auto percent = readTypedNumber (text.removeCharacters ("%").trim());
    return juce::jlimit (0.0f, 100.0f, percent) / 100.0f;
}

//==============================================================================
juce::String Switch::getText (float normalisedValue, int) const
{
    return readableProportion (normalisedValue) >= 0.5f ? "On" : "Off";
}

juce::String Integer::getText (float normalisedValue, int) const
{
    return juce::String (juce::roundToInt (convertFrom0to1 (readableProportion (normalisedValue))));
}

//==============================================================================
OptionInt::OptionInt (const juce::ParameterID& id,
                      const juce::String& parameterName,
                      int minimum,
                      int maximum,
                      int defaultPlainValue,
                      std::vector<juce::String> optionNames)
    : MetaParameter (id, parameterName, minimum, maximum, defaultPlainValue), options (std::move (optionNames))
{
    // One name is needed for each integer from minimum to maximum, both included: a range of 1 to
    // 4 takes four names.
    jassert (static_cast<int> (options.size()) == maximum - minimum + 1);
}

juce::String OptionInt::getText (float normalisedValue, int) const
{
    const auto& values = getNormalisableRange();
    // Subtracting the start turns the rounded plain value into a list index: in a range of 1 to 4,
    // the value 3 gives index 2, the third name.
    const int index = static_cast<int> (std::floor (values.convertFrom0to1 (readableProportion (normalisedValue)) + 0.5f))
                    - static_cast<int> (values.start);

    return options[static_cast<size_t> (juce::jlimit (0, static_cast<int> (options.size()) - 1, index))];
}

// Matches names without regard to case or spaces and returns the position as a proportion: the
// third of four options gives 2 / 3. The first match wins, and text that matches none selects the
// first option.
float OptionInt::getValueForText (const juce::String& text) const
{
    auto comparable = [] (const juce::String& option) { return option.toLowerCase().removeCharacters (" "); };

    const auto wanted = comparable (text);
    const int last = static_cast<int> (options.size()) - 1;

    // With a single option the loop is skipped, as last would be 0 and the division invalid.
    for (int i = 0; i <= last && last > 0; ++i)
        if (comparable (options[static_cast<size_t> (i)]) == wanted)
            return static_cast<float> (i) / static_cast<float> (last);

    return 0.0f;
}
} // namespace QM::ParamTypes
