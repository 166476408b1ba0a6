/*
 * Runs the command line: arguments become options, options drive one render session, and the
 * outcome becomes the exit code. Errors go to stderr as a single line, while help and the
 * session's output use stdout.
 */
#include "RenderOptions.h"
#include "RenderSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int exitRenderFailed = 1;
constexpr int exitBadOptions = 2;

int fail (const juce::String& message, int exitCode)
{
    // One line, whatever the plug-in or the format code put into the message.
    std::cerr << "korvane-render: " << message.replace ("\r", " ").replace ("\n", " ").trim() << std::endl;
    return exitCode;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Checked before parsing, so help wins even when other arguments are invalid.
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << KorvaneRender::renderUsage();
        return 0;
    }

    const auto parsed = KorvaneRender::parseRenderOptions (arguments);
    if (! parsed.options)
        return fail (parsed.error + " (--help shows the options)", exitBadOptions);

    // Created only once the options are valid, and kept in scope so that JUCE stays initialised
    // for the whole session.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto result = KorvaneRender::runRenderSession (*parsed.options, std::cout);
    return result.wasOk() ? 0 : fail (result.getErrorMessage(), exitRenderFailed);
}
