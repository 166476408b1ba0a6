/*
 * Checks the geometry and colours of the analyzer at one size, 780 by 141. The drawer takes the
 * upper 120 pixels with 26 free on either side, and the labels share the 21 pixel strip below it.
 * Frequencies map to x over the drawer's width rather than the component's, and the paint test
 * reuses the same label cells to look for ink.
 */
#include "editor/SpectrumAnalyzer.h"

#include "../kit/GuiTestSupport.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    class SpectrumAnalyzerTest : public testing::Test
    {
    protected:
        // The editor's default spectrum frame.
        void SetUp() override { analyzer.setSize (780, 141); }

        // The analyzer is built from the processor, so the processor has to be declared first.
        KorvaneAudioProcessor processor;
        SpectrumAnalyzer analyzer { processor };
    };
}

TEST_F (SpectrumAnalyzerTest, LaysOutTheDrawerAboveTheLabelStrip)
{
    EXPECT_EQ (analyzer.getLabelStrip(), juce::Rectangle<float> (0, 120, 780, 21));
    EXPECT_EQ (analyzer.getDrawerBounds(), juce::Rectangle<int> (26, 0, 728, 120));
    EXPECT_EQ (analyzer.drawer.getBounds(), analyzer.getDrawerBounds());
}

TEST_F (SpectrumAnalyzerTest, LabelsStandOverTheirFrequencyAndTheEndsArePinned)
{
    // Cells 60 wide; inner labels centred on the drawer's logarithmic axis.
    struct Case { const char* text; float hz; float x; };
    // The axis spans log(20000 / 20), so 1 kHz lies at log 50 / log 1000 = 0.566 of 728, about 438
    // with the inset of 26, and its cell starts 30 earlier, near 408. Centred in the same way, 20
    // Hz would start at -4 and 20 kHz at 724, so they are held at 0 and 780 - 60 = 720.
    const Case cases[] { { "20", 20.0f, 0.0f },
                         { "20k", 20000.0f, 720.0f },
                         { "1k", 1000.0f, 26.0f + 728.0f * (float) (std::log (50.0) / std::log (1000.0)) - 30.0f },
                         { "100", 100.0f, 26.0f + 728.0f * (float) (std::log (5.0) / std::log (1000.0)) - 30.0f } };

    for (const auto& c : cases)
    {
        const auto cell = analyzer.frequencyLabelBounds (c.text, c.hz);
        EXPECT_NEAR (cell.getX(), c.x, 1e-3f) << c.text;
        EXPECT_EQ (cell.withX (0), juce::Rectangle<float> (0, 120, 60, 21)) << c.text;
    }
}

TEST_F (SpectrumAnalyzerTest, PaintsTheLabelsInTheThemesTextColour)
{
    processor.currentThemeIndex = 4;
    const auto& theme = processor.colourThemes[4];
    const auto image = guitest::paint (analyzer);

    // Every label leaves ink in its own cell.
    struct Label { const char* text; float hz; };
    const Label labels[] { { "20", 20.0f },   { "50", 50.0f }, { "100", 100.0f }, { "200", 200.0f }, { "500", 500.0f },
                           { "1k", 1000.0f }, { "2k", 2000.0f }, { "5k", 5000.0f }, { "10k", 10000.0f }, { "20k", 20000.0f } };
    for (const auto& label : labels)
    {
        const auto cell = analyzer.frequencyLabelBounds (label.text, label.hz).toNearestInt();
        EXPECT_GT (guitest::countPixels (image, cell, guitest::near (theme.text, 40)), 5) << label.text;
    }

    const auto strip = analyzer.getLabelStrip().toNearestInt();
    EXPECT_GT (guitest::countPixels (image, strip, guitest::opaque (theme.text)), 100);
    EXPECT_EQ (guitest::countPixels (image, strip, guitest::near (theme.accent, 10)), 0);
}
