/*
 * Builds CutoffLabels on a KorvaneAudioProcessor and checks both ways between parameter and text:
 * what a stored cutoff shows as, and what a typed entry stores. Cutoffs are kept as proportions
 * from 0 to 1 of a logarithmic range of 20 Hz to 20 kHz, so expected frequencies go through
 * proportionOf before they are compared. Entries go through the label's own text editor, while a
 * GestureRecorder notes the gestures that an edit opens and closes. The labels are locals of the
 * test bodies and are gone before the fixture's processor.
 */
#include "editor/CutoffLabel.h"

#include "../kit/GuiTestSupport.h"
#include "SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spectrumtest;

namespace
{
    class CutoffLabelTest : public testing::Test
    {
    protected:
        juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }

        // Types into the label's editor and ends the edit as a press of return would.
        static void type (CutoffLabel& label, const juce::String& text)
        {
            auto& inner = label.getLabel();
            // The editor exists only between showEditor and hideEditor, so it is fetched after
            // this call. A failed ASSERT leaves just this function; the calling test runs on.
            inner.showEditor();
            ASSERT_NE (inner.getCurrentTextEditor(), nullptr);
            inner.getCurrentTextEditor()->setText (text, false);
            // False keeps the typed text, where true would discard it as an escape does. setText
            // above sends no change message, so this call is what hands the text over.
            inner.hideEditor (false);
        }

        // Maps 20 Hz to 0 and 20 kHz to 1: 632.46 Hz gives log (31.623) / log (1000) = 0.5. The
        // frequency has to be above 0.
        static float proportionOf (float hz) { return std::log (hz / 20.0f) / std::log (1000.0f); }

        KorvaneAudioProcessor processor;
    };
}

TEST_F (CutoffLabelTest, FrequenciesShowAsWholeHertzOrTenthsOfKilohertz)
{
    CutoffLabel label (processor, parameter (ParameterIds::midBandCutoff));
    struct Case { float hz; const char* text; };
    // From 1000 Hz on, the text is rounded to a tenth of a kilohertz and loses a trailing .0: 1049
    // gives 1k, 1050 gives 1.1k and 19,999 gives 20k.
    const Case cases[] { { 20.0f, "20" },     { 112.0f, "112" },   { 999.0f, "999" },     { 1000.0f, "1k" },
                         { 1049.0f, "1k" },   { 1050.0f, "1.1k" }, { 3556.0f, "3.6k" },   { 15170.0f, "15.2k" },
                         { 19999.0f, "20k" }, { 20000.0f, "20k" } };

    for (const auto& c : cases)
    {
        label.setFrequencyText (c.hz);
        EXPECT_EQ (label.getText(), c.text) << c.hz;
    }
}

TEST_F (CutoffLabelTest, TextFollowsTheParameter)
{
    // The untouched cutoffs are 0.25, 0.5 and 0.75, so the low one is 20 * 1000^0.25 = 112.5 Hz.
    CutoffLabel low (processor, parameter (ParameterIds::lowBandCutoff));
    CutoffLabel mid (processor, parameter (ParameterIds::midBandCutoff));
    CutoffLabel high (processor, parameter (ParameterIds::highBandCutoff));
    EXPECT_EQ (low.getText(), "112");
    EXPECT_EQ (mid.getText(), "632");
    EXPECT_EQ (high.getText(), "3.6k");

    processor.setParameterPlainValue (ParameterIds::midBandCutoff, proportionOf (1234.9f));
    EXPECT_EQ (mid.getText(), "1.2k");
}

TEST_F (CutoffLabelTest, TypedEntriesWithinTheLimitsSetTheCutoff)
{
    // Four bands at the default cutoffs: the mid one may go from low + 0.04 to high - 0.04.
    struct Case { const char* typed; float hz; const char* shown; };
    // The stored frequency lies half a hertz above the typed one: 800 becomes 800.5 Hz, which
    // still shows as 800. Upper case, blanks and a bare leading or trailing point are accepted.
    const Case cases[] { { "1.5K", 1500.5f, "1.5k" }, { " 1.5 k ", 1500.5f, "1.5k" }, { "800", 800.5f, "800" },
                         { "2k", 2000.5f, "2k" },     { ".9k", 900.5f, "900" },       { "1234.", 1234.5f, "1.2k" } };

    for (const auto& c : cases)
    {
        // Set before the recorder exists, so that this reset is not among the recorded gestures.
        processor.setParameterPlainValue (ParameterIds::midBandCutoff, 0.5f);
        CutoffLabel label (processor, parameter (ParameterIds::midBandCutoff));
        GestureRecorder gestures (processor, ParameterIds::midBandCutoff);
        type (label, c.typed);

        EXPECT_NEAR (rawValue (processor, ParameterIds::midBandCutoff), proportionOf (c.hz), 1e-6f) << c.typed;
        EXPECT_EQ (label.getText(), c.shown) << c.typed;
        EXPECT_EQ (gestures.gestures, (std::vector<bool> { true, false })) << c.typed;
    }
}

TEST_F (CutoffLabelTest, RejectedEntriesLeaveTheCutoffAndBringBackThePreviousText)
{
    struct Case { const char* typed; };
    // No reset is needed between cases, because each one must leave 0.5 behind. 5k is proportion
    // 0.80, over the limit of 0.71, and 120 is 0.26, under 0.29.
    const Case cases[] { { "" }, { "   " }, { "k" }, { "2kk" }, { "1k5" }, { "1.2.3" }, { "-500" }, { "abc" },
                         { "1,5k" }, { "5k" } /* above high - 0.04 */, { "120" } /* below low + 0.04 */ };

    for (const auto& c : cases)
    {
        CutoffLabel label (processor, parameter (ParameterIds::midBandCutoff));
        GestureRecorder gestures (processor, ParameterIds::midBandCutoff);
        type (label, c.typed);

        EXPECT_FLOAT_EQ (rawValue (processor, ParameterIds::midBandCutoff), 0.5f) << c.typed;
        EXPECT_EQ (label.getText(), "632") << c.typed;
        EXPECT_TRUE (gestures.gestures.empty()) << c.typed;
    }
}

TEST_F (CutoffLabelTest, LimitsDependOnTheBandCountAndTheNeighbours)
{
    // Proportion 0.04 is 26.3 Hz, 0.96 is 15,170 Hz; at four bands the default mid
    // cutoff holds the low one below 0.46 (480 Hz) and the high one above 0.54 (834 Hz), and the
    // default high cutoff holds the mid one below 0.71 (2,698 Hz).
    struct Case { const char* id; int bands; const char* typed; bool accepted; };
    // 15k lies at 0.958 and stays under the 0.96 limit, while 15.5k at 0.963 does not.
    const Case cases[] {
        { ParameterIds::lowBandCutoff, 2, "15k", true },   { ParameterIds::lowBandCutoff, 2, "15.5k", false },
        { ParameterIds::lowBandCutoff, 1, "26.4", true },  { ParameterIds::lowBandCutoff, 1, "25", false },
        { ParameterIds::lowBandCutoff, 3, "470", true },   { ParameterIds::lowBandCutoff, 3, "490", false },
        { ParameterIds::lowBandCutoff, 4, "1k", false },   { ParameterIds::midBandCutoff, 3, "15k", true },
        { ParameterIds::midBandCutoff, 4, "2.6k", true },  { ParameterIds::midBandCutoff, 4, "2.8k", false },
        { ParameterIds::midBandCutoff, 4, "140", false },  { ParameterIds::highBandCutoff, 4, "15k", true },
        { ParameterIds::highBandCutoff, 4, "16k", false }, { ParameterIds::highBandCutoff, 4, "800", false },
        { ParameterIds::highBandCutoff, 4, "850", true },
    };

    for (const auto& c : cases)
    {
        // An accepted entry moves a cutoff, so each case starts again from the positions the
        // limits above are worked out for.
        setCutoffs (processor, 0.25f, 0.5f, 0.75f);
        setBandCount (processor, c.bands);
        CutoffLabel label (processor, parameter (c.id));
        const auto before = rawValue (processor, c.id);
        const auto textBefore = label.getText();
        type (label, c.typed);

        const auto where = juce::String (c.id) + " at " + juce::String (c.bands) + " bands: " + c.typed;
        if (c.accepted)
        {
            EXPECT_NE (rawValue (processor, c.id), before) << where;
        }
        else
        {
            EXPECT_EQ (rawValue (processor, c.id), before) << where;
            EXPECT_EQ (label.getText(), textBefore) << where;
        }
    }
}

TEST_F (CutoffLabelTest, EditorTakesTheThemesLookAndFillsTheLabel)
{
    processor.currentThemeIndex = 2;
    const auto& theme = processor.colourThemes[2];
    CutoffLabel label (processor, parameter (ParameterIds::lowBandCutoff));
    label.setSize (36, 18);
    guitest::paint (label);

    auto& inner = label.getLabel();
    EXPECT_EQ (inner.getBounds(), juce::Rectangle<int> (0, 0, 36, 18));
    EXPECT_FLOAT_EQ (inner.getFont().getHeight(), 18.0f / 1.3f);
    EXPECT_EQ (inner.findColour (juce::Label::textColourId), theme.text);
    EXPECT_EQ (inner.findColour (juce::TextEditor::highlightColourId), theme.accent);

    inner.showEditor();
    auto* editor = inner.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // createCaretComponent hands over ownership, so the unique_ptr has to delete the caret.
    const std::unique_ptr<juce::CaretComponent> caret (editor->getLookAndFeel().createCaretComponent (editor));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), theme.text);
    inner.hideEditor (true);
    EXPECT_EQ (label.getText(), "112");
}
