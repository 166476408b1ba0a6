#include "EditorInternals.h"
#include "TemporaryHome.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class KorvaneAudioProcessorEditorSpectrumTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::File ("/var/Quillam/Korvane.preferences").exists())
                GTEST_SKIP() << "an all-users preferences file exists on this machine";
        }

        TemporaryHome home;
        KorvaneAudioProcessor processor;
    };
}

TEST_F (KorvaneAudioProcessorEditorSpectrumTest, EachTickRunsOneAnalyserFrameAtTheProcessorsRate)
{
    KorvaneAudioProcessorEditor editor (processor);
    const KorvaneAudioProcessorEditorInternals internals (editor);
    auto& analyzer = internals.spectrum();
    const auto& analyser = analyzer.drawer.visualizer.getAnalyser();

    // The spectrum frame holds the drawer, which holds the curve.
    EXPECT_EQ (analyzer.getBounds(), internals.spectrumBounds());
    EXPECT_EQ (analyzer.drawer.getBounds(), analyzer.getDrawerBounds());
    EXPECT_TRUE (analyzer.drawer.visualizer.isVisible());

    // A 1 kHz sine at -20 dBFS pushed by the audio side, at 96 kHz.
    processor.currentSampleRate = 96000.0f;
    for (int n = 0; n < 8192; ++n)
        processor.analyserQueue.tryPush (0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * n / 96000.0));

    editor.timerCallback();

    float sample = 0.0f;
    EXPECT_FALSE (processor.analyserQueue.tryPop (sample));
    EXPECT_FLOAT_EQ (analyser.binWidthHz, 96000.0f / 8192.0f);
    const int bin = (int) std::lround (1000.0f / analyser.binWidthHz);
    EXPECT_GT (analyser.levels[(size_t) bin], 0.7f);
    EXPECT_LT (analyser.levels[(size_t) (4 * bin)], 0.1f);

    // The next frame with nothing new analyses the same window: the level holds. After
    // a window of silence it falls by one frame's decay at the editor's 60 frames per second.
    const float level = analyser.levels[(size_t) bin];
    editor.timerCallback();
    EXPECT_FLOAT_EQ (analyser.levels[(size_t) bin], level);

    for (int n = 0; n < 8192; ++n)
        processor.analyserQueue.tryPush (0.0f);
    editor.timerCallback();
    EXPECT_NEAR (analyser.levels[(size_t) bin], level - 0.01f, 1e-6f);
}
