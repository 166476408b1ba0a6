/*
 * Tests the command line parser by itself, without loading a plug-in. The parser returns either
 * options or an error text, so the tests of good lines assert the options before reading them, and
 * the table of bad lines checks that options are absent and that the error gives the expected
 * reason. Together they fix the order of assignments, the default block size and the limits on
 * values.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

using KorvaneRender::parseRenderOptions;

TEST (RenderOptions, ReadsEveryOptionAndKeepsAssignmentsInOrder)
{
    const auto parsed = parseRenderOptions ({ "--plugin", "/p/K.vst3", "--signal", "sweep", "--seconds", "2.5",
                                              "--frequency", "440", "--amplitude", "0.25", "--rate", "44100",
                                              "--channels", "1", "--block", "128", "--set", "drive=0.5",
                                              "--set-text", "Mix Band 1=50 %", "--set", "numBands=1",
                                              "--state", "/s/in.bin", "--save-state", "/s/out.bin",
                                              "--list-params", "--output", "/o/out.wav" });
    // Must stop here on failure, since the next line dereferences the optional.
    ASSERT_TRUE (parsed.options) << parsed.error;
    const auto& options = *parsed.options;

    EXPECT_EQ (options.plugin, juce::File ("/p/K.vst3"));
    // Stays empty because a signal was asked for; the two exclude each other.
    EXPECT_FALSE (options.input);
    EXPECT_EQ (options.signal.kind, KorvaneRender::TestSignalKind::sweep);
    EXPECT_EQ (options.signal.seconds, 2.5);
    EXPECT_EQ (options.signal.frequency, 440.0);
    EXPECT_EQ (options.signal.amplitude, 0.25);
    EXPECT_EQ (options.sampleRate, 44100.0);
    EXPECT_EQ (options.channels, 1);
    EXPECT_EQ (options.blockSize, 128);
    EXPECT_EQ (options.state, juce::File ("/s/in.bin"));
    EXPECT_EQ (options.saveState, juce::File ("/s/out.bin"));
    EXPECT_EQ (options.output, juce::File ("/o/out.wav"));
    EXPECT_TRUE (options.listParameters);

    // Asserted before the list is indexed below.
    ASSERT_EQ (options.assignments.size(), 3u);
    // --set and --set-text share one list in command line order. isText tells them apart, and the
    // value stays text even for --set.
    EXPECT_EQ (options.assignments[0].parameter, "drive");
    EXPECT_EQ (options.assignments[0].value, "0.5");
    EXPECT_FALSE (options.assignments[0].isText);
    EXPECT_EQ (options.assignments[1].parameter, "Mix Band 1");
    // The blank before the percent sign is kept.
    EXPECT_EQ (options.assignments[1].value, "50 %");
    EXPECT_TRUE (options.assignments[1].isText);
    EXPECT_EQ (options.assignments[2].parameter, "numBands");
}

TEST (RenderOptions, LeavesRateAndChannelsOpenWhenNotGiven)
{
    const auto parsed = parseRenderOptions ({ "--plugin", "K.vst3", "--input", "in.flac", "--output", "out.wav" });
    ASSERT_TRUE (parsed.options) << parsed.error;

    // A relative path is resolved against the working directory.
    EXPECT_EQ (parsed.options->input, juce::File::getCurrentWorkingDirectory().getChildFile ("in.flac"));
    // Rate and channels stay empty rather than take a default, so the caller can tell that they
    // were not given; the block size does have one.
    EXPECT_FALSE (parsed.options->sampleRate);
    EXPECT_FALSE (parsed.options->channels);
    EXPECT_EQ (parsed.options->blockSize, 512);
}

TEST (RenderOptions, RejectsBadCommandLinesWithAReason)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* reason;
    };

    // Numbers must be read in full, so 1s is refused, and channels must be whole, so 1.5 is. An
    // assignment needs a name and an equals sign, and --set refuses a negative value such as -0.1.
    // The last case gives no rate: 24000 Hz is exactly half of 48 kHz, and the frequency must stay
    // below half.
    const Case cases[] {
        { { "--output", "o.wav" }, "missing --plugin" },
        { { "--plugin", "K.vst3" }, "missing --output" },
        { { "--plugin", "K.vst3", "--output" }, "--output needs a value" },
        { { "--plugin", "", "--output", "o.wav" }, "--plugin takes a path" },
        { { "--plugin", "K.vst3", "-o", "o.wav" }, "unknown option '-o'" },
        { { "--plugin", "K.vst3", "--input", "a.wav", "--signal", "sine", "--output", "o.wav" }, "exclude each other" },
        { { "--plugin", "K.vst3", "--signal", "square", "--output", "o.wav" }, "--signal must be" },
        { { "--plugin", "K.vst3", "--seconds", "0", "--output", "o.wav" }, "--seconds must be" },
        { { "--plugin", "K.vst3", "--seconds", "1s", "--output", "o.wav" }, "--seconds must be" },
        { { "--plugin", "K.vst3", "--rate", "100", "--output", "o.wav" }, "--rate must be" },
        { { "--plugin", "K.vst3", "--channels", "1.5", "--output", "o.wav" }, "--channels must be" },
        { { "--plugin", "K.vst3", "--block", "-4", "--output", "o.wav" }, "--block must be" },
        { { "--plugin", "K.vst3", "--amplitude", "nan", "--output", "o.wav" }, "--amplitude must be" },
        { { "--plugin", "K.vst3", "--set", "drive", "--output", "o.wav" }, "--set takes" },
        { { "--plugin", "K.vst3", "--set", "=0.5", "--output", "o.wav" }, "--set takes" },
        { { "--plugin", "K.vst3", "--set", "drive=-0.1", "--output", "o.wav" }, "--set takes" },
        { { "--plugin", "K.vst3", "--set-text", "drive", "--output", "o.wav" }, "--set-text takes" },
        { { "--plugin", "K.vst3", "--signal", "sine", "--frequency", "24000", "--output", "o.wav" }, "below half the sample rate" },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseRenderOptions (c.arguments);
        EXPECT_FALSE (parsed.options) << c.arguments.joinIntoString (" ");
        // The reason is matched as a part of the text, so the wording around it may change.
        EXPECT_TRUE (parsed.error.contains (c.reason)) << c.arguments.joinIntoString (" ") << ": " << parsed.error;
    }
}
