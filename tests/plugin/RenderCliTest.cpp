/*
 * Runs the render executable as a child process and judges it by exit code, printed text and the
 * files it leaves. Each test gets a folder of its own, made in SetUp and deleted in TearDown. Bad
 * command lines must fail without an output file, a good one must leave audio and a state that an
 * instance in the test process can load, and listing parameters needs no output file.
 */
#include "AudioFiles.h"
#include "CommandLineRun.h"
#include "HostedKorvane.h"
#include "ParameterLookup.h"

namespace
{
CommandLineRun runRenderCli (const juce::StringArray& arguments, int stream)
{
    return runCommandLine (KORVANE_RENDER_EXECUTABLE, arguments, stream);
}

class RenderCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (KORVANE_RENDER_EXECUTABLE).existsAsFile()) << KORVANE_RENDER_EXECUTABLE;
        // A leftover folder could hold an old out.wav and distort the checks for a file's presence
        // or absence.
        ASSERT_FALSE (folder.exists());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String pathOf (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    // A name of its own: CTest runs the test processes side by side, and a name that only
    // does not exist yet can be picked by two of them at once.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("korvane-render-test-" + juce::Uuid().toString());
    const juce::String module = HostedKorvane::moduleFile().getFullPathName();
};
} // namespace

TEST_F (RenderCliTest, BadInputFailsWithOneLineAndNoOutput)
{
    // Serves two cases: an input that is no audio and a state that is no state.
    ASSERT_TRUE (folder.getChildFile ("garbage.wav").replaceWithText ("this is not audio"));

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        const char* message;
    };

    const Case cases[] {
        { "missing module", { "--plugin", pathOf ("missing.vst3") }, "cannot load plug-in" },
        { "missing input", { "--plugin", module, "--input", pathOf ("missing.wav") }, "cannot read input" },
        { "unreadable input", { "--plugin", module, "--input", pathOf ("garbage.wav") }, "cannot read input" },
        { "unknown parameter", { "--plugin", module, "--set-text", "noSuchParameter=1" }, "unknown parameter 'noSuchParameter'" },
        { "value out of range", { "--plugin", module, "--set", "driveBand1=1.5" }, "--set takes" },
        { "bad block size", { "--plugin", module, "--block", "zero" }, "--block must be" },
        { "unknown option", { "--plugin", module, "--frobnicate" }, "unknown option '--frobnicate'" },
        { "state that is no state", { "--plugin", module, "--state", pathOf ("garbage.wav") }, "cannot use state" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto arguments = c.arguments;
        // Each case names an output, so a missing --output cannot be the cause of the failure.
        arguments.addArray ({ "--output", pathOf ("out.wav") });

        // Captures the error stream alone, so the message has to arrive there and not on standard
        // output.
        const auto run = runRenderCli (arguments, juce::ChildProcess::wantStdErr);

        EXPECT_GT (run.exitCode, 0);
        EXPECT_TRUE (run.output.startsWith ("korvane-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        // trimEnd drops the closing line break; one found after that would mean a second line.
        EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << run.output;
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    }
}

TEST_F (RenderCliTest, RendersWithTextSettingsAndSavesState)
{
    // The two text settings address a parameter once by id and once by its shown name. Half a
    // second at 44100 Hz is 22050 samples, which is 73 blocks of 300 and 150 over, so the length
    // check below also covers a short last block.
    const auto run = runRenderCli ({ "--plugin", module, "--signal", "sine", "--frequency", "110", "--seconds", "0.5",
                                     "--rate", "44100", "--channels", "1", "--block", "300",
                                     "--set-text", "numBands=2", "--set-text", "Distortion Function Band 1=Amp",
                                     "--set", "driveBand1=0.7", "--output", pathOf ("out.wav"),
                                     "--save-state", pathOf ("state.bin") },
                                   juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("latency: ")) << run.output;
    EXPECT_TRUE (run.output.contains ("realtime factor: ")) << run.output;

    KorvaneRender::AudioFileContents rendered;
    ASSERT_TRUE (KorvaneRender::readAudioFile (folder.getChildFile ("out.wav"), rendered).wasOk());
    EXPECT_EQ (rendered.sampleRate, 44100.0);
    EXPECT_EQ (rendered.buffer.getNumChannels(), 1);
    EXPECT_EQ (rendered.buffer.getNumSamples(), 22050);

    // Loading the file into a new instance proves that it carries the settings, not just that the
    // tool accepted them.
    juce::String error;
    auto host = HostedKorvane::createInstance ({}, error);
    ASSERT_NE (host, nullptr) << error;
    ASSERT_TRUE (host->loadState (folder.getChildFile ("state.bin")).wasOk());

    const auto textOf = [&host] (const char* id) { return KorvaneRender::findParameter (host->getPlugin(), id)->getCurrentValueAsText(); };
    EXPECT_EQ (textOf ("numBands"), "2");
    EXPECT_EQ (textOf ("distIndexBand1"), "Amp");
    EXPECT_EQ (textOf ("driveBand1"), "70%");
}

TEST_F (RenderCliTest, ListsEveryParameterWithoutAnOutput)
{
    const auto run = runRenderCli ({ "--plugin", module, "--list-params" }, juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    ASSERT_EQ (lines.size(), 1 + 57 + 1); // header, the plug-in's parameters, the host bypass
    EXPECT_EQ (lines[1 + 3], "3\t" + KorvaneRender::vst3IdForJuceParameterId ("numBands") + "\tNum Bands\t4");
    // bypassAll is the plug-in's last parameter, index 56; the host bypass follows it.
    EXPECT_EQ (lines[1 + 56], "56\t" + KorvaneRender::vst3IdForJuceParameterId ("bypassAll") + "\tBypass All\tOff");
}
