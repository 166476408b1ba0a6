/*
 * Runs the curve grid tool as a child process and checks what its caller sees: the exit code, the
 * text on one output stream and the files left behind. Each test works in a folder of its own
 * under the temporary directory, made in SetUp and deleted in TearDown. Without
 * KORVANE_CURVEGRID_EXECUTABLE the tests are not compiled at all.
 */
#include "CommandLineRun.h"

#include <gtest/gtest.h>

#include <cstring>

#ifdef KORVANE_CURVEGRID_EXECUTABLE
namespace
{
class CurveGridCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a missing tool is reported by
        // its path and not as a row of runs with exit code -1.
        ASSERT_TRUE (juce::File (KORVANE_CURVEGRID_EXECUTABLE).existsAsFile()) << KORVANE_CURVEGRID_EXECUTABLE;
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    static CommandLineRun run (const juce::StringArray& arguments, int stream)
    {
        return runCommandLine (KORVANE_CURVEGRID_EXECUTABLE, arguments, stream);
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("korvane-curvegrid-test-" + juce::Uuid().toString());
};

TEST_F (CurveGridCliTest, HelpShowsTheUsageAndWritesNothing)
{
    for (const char* option : { "--help", "-h" })
    {
        const auto result = run ({ option }, juce::ChildProcess::wantStdOut);
        EXPECT_EQ (result.exitCode, 0) << option;
        EXPECT_TRUE (result.output.startsWith ("Usage: korvane-curvegrid")) << result.output;
        // A tool that took the option for a file name would leave a file called --help or -h in
        // the working directory it inherits.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (option).exists()) << option;
    }
}

TEST_F (CurveGridCliTest, BadPathsFailWithAClearMessage)
{
    // The parent folder is deliberately not created; the last check of this test relies on that to
    // show that the tool did not make it either.
    const auto missingFolder = folder.getChildFile ("missing").getChildFile ("grid.png").getFullPathName();
    const std::pair<juce::StringArray, const char*> cases[] {
        { { missingFolder }, "does not exist" },
        { { folder.getFullPathName() }, "is a folder" },
        { { "--size", "3" }, "--help shows the usage" },
        { { "a.png", "b.png" }, "--help shows the usage" },
    };

    for (const auto& [arguments, message] : cases)
    {
        const auto result = run (arguments, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (result.exitCode, 2) << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.startsWith ("korvane-curvegrid: ")) << result.output;
        EXPECT_TRUE (result.output.contains (message)) << result.output;
    }
    EXPECT_FALSE (juce::File (missingFolder).exists());
}

TEST_F (CurveGridCliTest, WritesThePictureWhereItIsAsked)
{
    const auto target = folder.getChildFile ("grid.png");
    const auto result = run ({ target.getFullPathName() }, juce::ChildProcess::wantStdOut);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_EQ (result.output.trim(), target.getFullPathName());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    const unsigned char pngSignature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // Also keeps memcmp from reading past the end of a shorter file.
    ASSERT_GT (bytes.getSize(), sizeof (pngSignature));
    EXPECT_EQ (std::memcmp (bytes.getData(), pngSignature, sizeof (pngSignature)), 0);
}
} // namespace
#endif
