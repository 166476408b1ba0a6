/*
 * Pins down how parameters turn normalised values into text and typed text back into normalised
 * values, along with the logarithmic frequency mapping below them. Small factories build one
 * parameter of each kind, and tables of cases run through getText or getValueForText. Between them
 * the tables fix rounding, units, clamping at the ends and the answer for text that holds no
 * usable number. The last test checks that the kinds all report themselves as meta parameters.
 */
#include "common/FrequencyRange.h"
#include "engine/parameters/ParamTypes.h"
#include "engine/parameters/ParameterScales.h"

#include <gtest/gtest.h>

namespace
{
using namespace QM::ParamTypes;
using namespace ParameterScales;

// Returning a braced list builds the parameter directly in the caller's variable, so no copy or
// move is needed.
LinearRange decibelField() { return { { "gain", 0 }, "Gain", bipolarRange, 0.0f, decibelSpec, -24.0f, 24.0f }; }
LinearRange sensitivityField() { return { { "sens", 0 }, "Sens", bipolarRange, 0.0f, percentSpec, 0.5f, 100.0f }; }
FullFrequencyRange frequencyField() { return { { "cutoff", 0 }, "Cutoff", unitRange, 0.5f }; }
Precentage percentField() { return { { "mix", 0 }, "Mix", unitRange, 0.0f }; }

// The text expected for a normalised value.
struct TextCase
{
    float normalised;
    const char* text;
};

// The opposite direction: the normalised value expected from typed text.
struct EntryCase
{
    const char* text;
    float normalised;
};

TEST (FrequencyRange, MapsLogarithmicallyBothWays)
{
    // The value is 20 * 1000^n, so 0.25 gives 20 * 5.623 = 112.47. Backwards, 1000 Hz gives
    // log(50) / log(1000) = 0.56632.
    const auto range = QM::makeFrequencyRange (20.0f, 20000.0f);
    EXPECT_NEAR (range.convertFrom0to1 (0.25f), 112.47f, 0.01f);
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.46f, 0.01f);
    EXPECT_NEAR (range.convertFrom0to1 (0.75f), 3556.6f, 0.1f);
    EXPECT_NEAR (range.convertTo0to1 (1000.0f), 0.56632f, 1.0e-5f);
    EXPECT_NEAR (range.convertTo0to1 (1500.0f), 0.62502f, 1.0e-5f);
}

TEST (FrequencyRange, ClampsOutsideItsBounds)
{
    // Out-of-range input lands on the nearer end in both directions, before any logarithm could
    // leave the 0..1 range.
    const auto range = QM::makeFrequencyRange (20.0f, 20000.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (-1.0f), 20.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (2.0f), 20000.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (1.0f), 0.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (1.0e6f), 1.0f);
    EXPECT_FLOAT_EQ (range.snapToLegalValue (5.0f), 20.0f);
}

TEST (LinearRange, DecibelTexts)
{
    // The gain is -24 + 48 * n, so 0.51 gives 0.48 and shows as +0.5. The sign is that of the
    // value before rounding: 0.4999 is -0.0048 dB and shows as -0.0, while exactly zero gets a
    // plus.
    const auto field = decibelField();
    for (const auto& c : { TextCase { 0.0f, "-24.0 dB" }, TextCase { 0.25f, "-12.0 dB" }, TextCase { 0.5f, "+0.0 dB" },
                           TextCase { 0.51f, "+0.5 dB" }, TextCase { 0.123f, "-18.1 dB" }, TextCase { 1.0f, "+24.0 dB" },
                           TextCase { 0.4999f, "-0.0 dB" } })
        EXPECT_EQ (field.getText (c.normalised, 100), juce::String (c.text)) << c.normalised;
}

TEST (LinearRange, SensitivityTexts)
{
    // The range starts at 0.5, so the lowest text is 1% after rounding, and the middle, 50.25,
    // shows as 50%.
    const auto field = sensitivityField();
    for (const auto& c : { TextCase { 0.0f, "1%" }, TextCase { 0.5f, "50%" }, TextCase { 1.0f, "100%" } })
        EXPECT_EQ (field.getText (c.normalised, 100), juce::String (c.text)) << c.normalised;
}

TEST (LinearRange, DecibelEntry)
{
    // A number maps to (dB + 24) / 48, so 6 gives 0.625, and values outside the range stop at its
    // ends. Empty or blank text gives the bottom, but a word without a number gives 0.5, the
    // position of 0 dB.
    const auto field = decibelField();
    for (const auto& c : { EntryCase { "6", 0.625f }, EntryCase { "+6 dB", 0.625f }, EntryCase { "100", 1.0f },
                           EntryCase { "-30", 0.0f }, EntryCase { "", 0.0f }, EntryCase { "   ", 0.0f },
                           EntryCase { "loud", 0.5f }, EntryCase { "-12.0 dB", 0.25f } })
        EXPECT_FLOAT_EQ (field.getValueForText (c.text), c.normalised) << c.text;
}

TEST (LinearRange, TextRoundTripsThroughEntry)
{
    const auto field = decibelField();
    // These positions fall on whole decibels, -24, -18, 0, 12 and 24, so the one-decimal text
    // loses nothing.
    for (float n : { 0.0f, 0.125f, 0.5f, 0.75f, 1.0f })
        EXPECT_NEAR (field.getValueForText (field.getText (n, 100)), n, 1.0e-3f) << n;
}

TEST (GenericRange, EndWordsShowAndReadAsTheEnds)
{
    // Two decimals, with words in place of the number at both ends. Typed end words match in any
    // case and with spaces around them, and a plain number is divided by the 200 ms range, so 50
    // gives 0.25.
    const QM::ParameterTextSpec spec { 2, true, false, " ms", "off", "max" };
    const GenericRange field ({ "time", 0 }, "Time", { 0.0f, 200.0f }, 10.0f, spec);

    EXPECT_EQ (field.getText (0.0f, 100), "off");
    EXPECT_EQ (field.getText (1.0f, 100), "max");
    EXPECT_EQ (field.getText (0.5f, 100), "100.00 ms");
    EXPECT_EQ (field.getText (0.123f, 100), "24.6 ms") << "a text that already has a point is not padded";
    EXPECT_FLOAT_EQ (field.getValueForText ("  OFF "), 0.0f);
    EXPECT_FLOAT_EQ (field.getValueForText ("Max"), 1.0f);
    EXPECT_FLOAT_EQ (field.getValueForText ("50 ms"), 0.25f);
    EXPECT_FLOAT_EQ (field.getValueForText ("900"), 1.0f);
}

TEST (FullFrequencyRange, Texts)
{
    // Below 1 kHz the text is in whole hertz. Above it, 3556.6 Hz keeps one decimal, while 0.9,
    // about 10024 Hz, shows none.
    const auto field = frequencyField();
    for (const auto& c : { TextCase { 0.0f, "20 Hz" }, TextCase { 0.25f, "112 Hz" }, TextCase { 0.5f, "632 Hz" },
                           TextCase { 0.75f, "3.6 kHz" }, TextCase { 0.9f, "10 kHz" }, TextCase { 1.0f, "20 kHz" } })
        EXPECT_EQ (field.getText (c.normalised, 100), juce::String (c.text)) << c.normalised;
}

TEST (FullFrequencyRange, Entry)
{
    // A k multiplies by 1000 in either case, with or without Hz or a space. The result is clamped
    // to 20 Hz..20 kHz, so 5 gives 0 and 50k gives 1. Text without a number and NaN go to the
    // bottom, and infinity to the top.
    const auto field = frequencyField();
    for (const auto& c : { EntryCase { "1k", 0.56632f }, EntryCase { "1 kHz", 0.56632f }, EntryCase { "1000 Hz", 0.56632f },
                           EntryCase { "1000", 0.56632f }, EntryCase { " 1KHZ ", 0.56632f }, EntryCase { "5", 0.0f },
                           EntryCase { "50k", 1.0f }, EntryCase { "no number", 0.0f }, EntryCase { "nan", 0.0f },
                           EntryCase { "NaN Hz", 0.0f }, EntryCase { "inf", 1.0f } })
        EXPECT_NEAR (field.getValueForText (c.text), c.normalised, 1.0e-5f) << c.text;
}

TEST (Precentage, TextsAndEntry)
{
    // Percentages round to the nearest whole number, with the half going up: 12.5 shows as 13%.
    const auto field = percentField();
    for (const auto& c : { TextCase { 0.004f, "0%" }, TextCase { 0.006f, "1%" }, TextCase { 0.125f, "13%" }, TextCase { 1.0f, "100%" } })
        EXPECT_EQ (field.getText (c.normalised, 100), juce::String (c.text)) << c.normalised;

    // The number is divided by 100 and held within 0..1; empty text, NaN and negative infinity all
    // end at 0.
    for (const auto& c : { EntryCase { "50 %", 0.5f }, EntryCase { "150", 1.0f }, EntryCase { "-5", 0.0f }, EntryCase { "", 0.0f },
                           EntryCase { "nan%", 0.0f }, EntryCase { "-inf", 0.0f } })
        EXPECT_FLOAT_EQ (field.getValueForText (c.text), c.normalised) << c.text;
}

TEST (OptionInt, TextsAndEntry)
{
    const OptionInt rate ({ "rate", 0 }, "Rate", 0, 3, 0, { "1x", "2x", "4x", "8x" });
    EXPECT_EQ (rate.getText (0.0f, 100), "1x");
    // Four options sit a third apart, so 2/3 is value 2, the third name.
    EXPECT_EQ (rate.getText (2.0f / 3.0f, 100), "4x");
    EXPECT_EQ (rate.getText (1.0f, 100), "8x");
    EXPECT_FLOAT_EQ (rate.getValueForText ("4X"), 2.0f / 3.0f);
    // A name that is not in the list gives 0.
    EXPECT_FLOAT_EQ (rate.getValueForText ("16x"), 0.0f);

    // This range starts at 1, so the first name belongs to value 1, not 0. Typed names match with
    // case and spaces ignored, even inside a word, and the second of three options sits at 0.5.
    const OptionInt shape ({ "shape", 0 }, "Shape", 1, 3, 1, { "Linear", "Zig Zag", "Soft Clip" });
    EXPECT_EQ (shape.getText (0.0f, 100), "Linear") << "the range start shows the first name";
    EXPECT_FLOAT_EQ (shape.getValueForText (" zIgZ ag"), 0.5f);
}

TEST (ParamTypes, EveryKindIsAMetaParameter)
{
    const QM::MetaParameter<juce::AudioParameterBool> toggle ({ "toggle", 0 }, "Toggle", false);
    const QM::MetaParameter<juce::AudioParameterInt> count ({ "count", 0 }, "Count", 1, 4, 4);
    const OptionInt rate ({ "rate", 0 }, "Rate", 0, 1, 0, { "1x", "2x" });

    // The list type is spelled out because the three pointers have different types, and a bare
    // braced list could not settle on one.
    for (const juce::AudioProcessorParameter* parameter :
         std::initializer_list<const juce::AudioProcessorParameter*> { &toggle, &count, &rate })
        EXPECT_TRUE (parameter->isMetaParameter());

    EXPECT_TRUE (decibelField().isMetaParameter());
    EXPECT_TRUE (frequencyField().isMetaParameter());
    EXPECT_TRUE (percentField().isMetaParameter());
}
} // namespace
