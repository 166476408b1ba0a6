#pragma once

#include <juce_core/juce_core.h>

// One run of a command line tool: its exit code (-1 when it did not finish) and one of
// its output streams.
struct CommandLineRun
{
    int exitCode = -1;
    juce::String output;
};

// stream: juce::ChildProcess::wantStdOut or wantStdErr.
inline CommandLineRun runCommandLine (const juce::String& executable, const juce::StringArray& arguments, int stream)
{
    juce::StringArray command { executable };
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command, stream))
        return {};

    CommandLineRun run;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (60000))
        run.exitCode = (int) process.getExitCode();
    return run;
}
