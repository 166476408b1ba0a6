// korvane-curvegrid [output.png]
// Draws every waveshaper curve into one PNG grid (default: curve-grid.png).

#include "CurveGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int exitWriteFailed = 1;
constexpr int exitBadArguments = 2;

constexpr const char* usage = "Usage: korvane-curvegrid [output.png]\n"
                              "Draws every waveshaper curve into one PNG grid.\n"
                              "The output defaults to curve-grid.png in the current folder;\n"
                              "its folder must exist.\n";

// Returns the exit code it was given, so that main can report and leave in one statement.
int fail (const juce::String& message, int exitCode)
{
    std::cerr << "korvane-curvegrid: " << message << std::endl;
    return exitCode;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Looked for first, so that help wins over any other arguments, even too many of them.
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }

    // A leading dash is taken for an unknown option. A file with such a name can still be given
    // with its folder, as in ./-grid.png.
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWithChar ('-')))
        return fail ("takes one output file name at the most (--help shows the usage)", exitBadArguments);

    // getChildFile resolves a relative name against the current folder and takes an absolute path
    // as it is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (arguments.isEmpty() ? "curve-grid.png" : arguments[0]);

    if (file.isDirectory())
        return fail ("'" + file.getFullPathName() + "' is a folder, not a file name", exitBadArguments);

    if (! file.getParentDirectory().isDirectory())
        return fail ("the folder of '" + file.getFullPathName() + "' does not exist", exitBadArguments);

    // Must exist before the painting, which uses fonts, and stays alive until main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto image = CurveGrid().paint();

    // Written beside the target first, so a failed write leaves an existing file alone.
    const juce::TemporaryFile temporary (file);
    {
        // The inner block closes the stream before the temporary file takes the target's place. On
        // an early return the TemporaryFile's destructor removes what was written.
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return fail ("cannot write '" + file.getFullPathName() + "'", exitWriteFailed);
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot write '" + file.getFullPathName() + "'", exitWriteFailed);

    // Printed only once the target has been replaced, so a path on the standard output means that
    // the image is there.
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
