/*
 * Runs the plug-in inside Ardour within a temporary folder of its own and turns what happened into
 * test expectations. The constructor installs a copy of the module and scans it; each run then
 * writes its steps as a Lua file, starts the session tool on it and collects the report lines from
 * the tool's log. Runs of one case share the session and export folders, so a later run can build
 * on an earlier one, until the destructor deletes everything. The free functions check a finished
 * run's log and values.
 */
#include "ArdourCase.h"

#include "AudioFiles.h"
#include "HostedKorvane.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace
{
constexpr const char* exportPresetId = "4f1c2a9e-6b7d-4e38-9a51-0c2d8e7f3b64";
constexpr int processTimeoutSeconds = 180;

juce::File testFiles()
{
    return juce::File (KORVANE_DAW_TEST_FILES);
}

// Backslashes are doubled first; in the other order the ones added before quotes would be doubled
// as well. The text it's becomes 'it\'s'. Line breaks are not escaped, so the text must be a
// single line.
juce::String luaString (const juce::String& text)
{
    return "'" + text.replace ("\\", "\\\\").replace ("'", "\\'") + "'";
}

// Runs a program with exactly this environment, its output and errors into
// one log file; returns how it ended (empty for exit status 0).
juce::String runProcess (const juce::StringArray& command, const juce::StringArray& environment,
                         const juce::File& logFile, int& status)
{
    std::vector<std::string> strings;
    std::vector<char*> argv, envp;
    for (const auto& text : command)
        strings.push_back (text.toStdString());
    const auto argumentCount = strings.size();
    for (const auto& text : environment)
        strings.push_back (text.toStdString());
    // The pointers are taken only once the list is complete, because adding a string can move the
    // others in memory. The list must outlive the spawn call, as argv and envp merely point into
    // it.
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argumentCount ? argv : envp).push_back (strings[i].data());
    // The spawn call finds the end of both arrays by a null pointer.
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in the order they were added: the log must be open as standard output before
    // standard error is made a duplicate of it. Sharing one open file keeps the two streams from
    // overwriting each other.
    posix_spawn_file_actions_addopen (&actions, 1, logFile.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    pid_t pid = 0;
    // The search path is not consulted for the program, so the command's first entry must be a
    // path to it.
    const int spawnError = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    // Stays at -1 unless the program exits by itself, so a failed start, a timeout and a signal
    // can be told from an exit status.
    status = -1;
    if (spawnError != 0)
        return "could not start " + command[0] + ": " + juce::String (std::strerror (spawnError));

    const auto deadline = juce::Time::getMillisecondCounter() + processTimeoutSeconds * 1000u;
    int waitStatus = 0;
    // Zero means that the program is still running; any other result ends the polling.
    while (waitpid (pid, &waitStatus, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            kill (pid, SIGKILL);
            // Even a killed process has to be waited for, or it would remain as a zombie.
            waitpid (pid, &waitStatus, 0);
            return command[0] + " did not end within " + juce::String (processTimeoutSeconds) + " s";
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    // The exit status has a meaning only for a program that was not ended by a signal, so this
    // test comes first.
    if (WIFSIGNALED (waitStatus))
        return command[0] + " was ended by signal " + juce::String (WTERMSIG (waitStatus));
    status = WEXITSTATUS (waitStatus);
    return status == 0 ? juce::String() : command[0] + " exited with status " + juce::String (status);
}

// Ardour trusts the scanner's cache only when the cache is newer than the
// module, and the cache's time is truncated to whole seconds: scanned within
// the second the module was built, the plug-in would not be listed. The case
// gets a copy of the module dated an hour back.
bool installBackdated (const juce::File& module, const juce::File& destination)
{
    if (! module.copyDirectoryTo (destination))
        return false;
    const auto past = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    bool dated = destination.setLastModificationTime (past);
    // The call stands before "&& dated" so that the remaining entries are still dated after one
    // has failed; the failure is kept all the same.
    for (const auto& entry : juce::RangedDirectoryIterator (destination, true, "*", juce::File::findFilesAndDirectories))
        dated = entry.getFile().setLastModificationTime (past) && dated;
    return dated;
}

// Ardour's own complaints that have nothing to do with the plug-in: no MP3
// encoder on this system.
bool isKnownHostNoise (const juce::String& line)
{
    return line.contains ("[ERROR]: Ignored format") && line.contains ("encoder is not available");
}
} // namespace

CaseSteps& CaseSteps::add (const juce::String& arguments)
{
    // The arguments are put in verbatim as the fields of a Lua table, so any text among them must
    // already be quoted for Lua.
    steps.add ("  { " + arguments + " }");
    return *this;
}

CaseSteps& CaseSteps::set (const HostValues& values)
{
    // Adds one step for each pair, in the order given.
    for (const auto& [index, value] : values)
        set (index, value);
    return *this;
}

CaseSteps& CaseSteps::read (const HostValues& values)
{
    // Only the indices are used, so the list passed to set can be passed here again and later
    // serve as the expected values.
    for (const auto& entry : values)
        read (entry.first);
    return *this;
}

juce::StringArray ArdourRun::valuesOf (const juce::String& key) const
{
    juce::StringArray values;
    // Keeps the order of the reports and their repeats, which the readings of values and latencies
    // depend on.
    for (const auto& [reportKey, value] : reports)
        if (reportKey == key)
            values.add (value);
    return values;
}

juce::String ArdourRun::valueOf (const juce::String& key) const
{
    const auto values = valuesOf (key);
    // The latest report wins; a key that was never reported gives an empty string.
    return values.isEmpty() ? juce::String() : values[values.size() - 1];
}

HostValues ArdourRun::readValues() const
{
    HostValues values;
    // A report's text is an index and a value separated by a space: "12 0.5" becomes the pair 12
    // and 0.5.
    for (const auto& text : valuesOf ("value"))
        values.emplace_back (text.upToFirstOccurrenceOf (" ", false, false).getIntValue(),
                             text.fromFirstOccurrenceOf (" ", false, false).getDoubleValue());
    return values;
}

std::vector<int> ArdourRun::latencies() const
{
    std::vector<int> readings;
    for (const auto& text : valuesOf ("latency"))
        readings.push_back (text.getIntValue());
    return readings;
}

juce::StringArray problemsIn (const juce::String& log)
{
    juce::StringArray found;
    for (const auto& line : juce::StringArray::fromLines (log))
    {
        const bool error = line.contains ("[ERROR]") || line.startsWith ("Error:")
                           || line.containsIgnoreCase ("segmentation fault") || line.contains ("Assertion");
        // Other warnings of the host are ignored; one counts only when it mentions VST3 or the
        // plug-in's name.
        const bool pluginWarning = line.contains ("[WARNING]")
                                   && (line.contains ("VST3") || line.containsIgnoreCase (HostedKorvane::description().name));
        if ((error || pluginWarning) && ! isKnownHostNoise (line))
            found.add (line);
    }
    return found;
}

void expectCleanRun (const ArdourRun& run)
{
    EXPECT_EQ (run.ending, "") << run.log;
    // An exit status of 0 does not prove that the steps were carried out, so the run must have
    // reported "done" as well.
    EXPECT_FALSE (run.valuesOf ("done").isEmpty()) << "the case's steps did not all run:\n" << run.log;
    EXPECT_EQ (problemsIn (run.log).joinIntoString ("\n"), "");
}

void expectValues (const HostValues& read, const HostValues& expected, const juce::String& context)
{
    // The loop indexes both lists together, so unequal sizes must end the function here. The pairs
    // are compared by position, which means that parameters have to be read in the order in which
    // they are expected.
    ASSERT_EQ (read.size(), expected.size()) << context;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (read[i].first, expected[i].first) << context;
        EXPECT_NEAR (read[i].second, expected[i].second, 1.0e-6) << context << ", parameter " << expected[i].first;
    }
}

// The random name keeps cases that run at the same time apart. The home folder is derived from the
// case's folder, so that member has to be initialised first.
ArdourCase::ArdourCase()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-daw-" + juce::Uuid().toString())),
      home (folder.getChildFile ("home"))
{
    const auto installed = home.getChildFile (".vst3").getChildFile (HostedKorvane::moduleFile().getFileName());
    const auto configuration = home.getChildFile (".config/ardour7");
    // The conditions run from left to right and stop at the first failure; the parent folder has
    // to exist before the module is copied into it. A failure is recorded in the test and the scan
    // is left out.
    if (! installed.getParentDirectory().createDirectory()
        || ! installBackdated (HostedKorvane::moduleFile(), installed)
        || ! testFiles().getChildFile ("ardour").copyDirectoryTo (configuration)
        || ! folder.getChildFile ("export").createDirectory() || ! folder.getChildFile ("tmp").createDirectory())
    {
        ADD_FAILURE() << "cannot set up the case's folder " << folder.getFullPathName();
        return;
    }

    // The session tool never scans: the scanner writes the cache it reads.
    const auto logFile = folder.getChildFile ("scan.log");
    const auto ending = runProcess ({ ARDOUR_VST3_SCANNER, "-f", installed.getFullPathName() },
                                    environment ("LD_LIBRARY_PATH=" ARDOUR_LIBRARY_DIR), logFile, scanStatus);
    // The first line is empty when the scanner ended with status 0.
    scanLog = ending + "\n" + logFile.loadFileAsString();
}

ArdourCase::~ArdourCase()
{
    folder.deleteRecursively();
}

// Nothing of the user's: every folder a program may write to is inside the case's.
juce::StringArray ArdourCase::environment (const juce::String& extra) const
{
    // The started program inherits nothing from the test's own environment, so whatever else it
    // needs must come in through extra.
    juce::StringArray variables { "HOME=" + home.getFullPathName(),
                                  "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                  "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                                  "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName(),
                                  "TMPDIR=" + folder.getChildFile ("tmp").getFullPathName(),
                                  "PATH=/usr/bin:/bin",
                                  "LANG=C.UTF-8" };
    if (extra.isNotEmpty())
        variables.add (extra);
    return variables;
}

ArdourRun ArdourCase::run (const juce::String& open, const CaseSteps& steps)
{
    // Counting from 1 gives each run files of its own, such as case1.lua and run1.log, so a second
    // run does not overwrite the log of the first.
    ++runCount;
    const auto caseFile = folder.getChildFile ("case" + juce::String (runCount) + ".lua");
    // The file is a Lua chunk that returns one table. Names and paths go through luaString, since
    // a quote or backslash in them would otherwise break the syntax.
    const juce::String description = "return {\n"
                                     "  open = "
                                     + luaString (open) + ",\n  plugin_name = " + luaString (HostedKorvane::description().name)
                                     + ",\n  session_folder = " + luaString (folder.getChildFile ("session").getFullPathName())
                                     + ",\n  session_name = 'korvane',\n  sample_rate = " + juce::String ((int) sampleRate)
                                     + ",\n  export_preset = " + luaString (exportPresetId)
                                     + ",\n  export_folder = " + luaString (folder.getChildFile ("export").getFullPathName())
                                     + ",\n  steps = " + steps.toLua() + "\n}\n";
    ArdourRun result;
    if (! caseFile.replaceWithText (description))
    {
        result.ending = "cannot write " + caseFile.getFullPathName();
        return result;
    }

    const auto logFile = folder.getChildFile ("run" + juce::String (runCount) + ".log");
    int status = 0;
    result.ending = runProcess ({ ARDOUR_LUA, testFiles().getChildFile ("lua/run_case.lua").getFullPathName(),
                                  caseFile.getFullPathName() },
                                environment ({}), logFile, status);
    // The log is read even after a failed run, so that the expectations can print it.
    result.log = logFile.loadFileAsString();

    for (const auto& line : juce::StringArray::fromLines (result.log))
        if (line.startsWith ("korvane "))
        {
            // The prefix with its space is 8 characters long. "korvane value 12 0.5" is stored as
            // the key "value" with the text "12 0.5"; "korvane done" has no second space and is
            // stored with an empty text.
            const auto rest = line.substring (8);
            result.reports.emplace_back (rest.upToFirstOccurrenceOf (" ", false, false),
                                         rest.fromFirstOccurrenceOf (" ", false, false));
        }
    return result;
}

juce::AudioBuffer<float> ArdourCase::exported (const juce::String& name) const
{
    KorvaneRender::AudioFileContents contents;
    const auto file = folder.getChildFile ("export").getChildFile (name + ".wav");
    const auto result = KorvaneRender::readAudioFile (file, contents);
    // A failed read is recorded without ending the test, and the buffer is returned regardless, so
    // callers should check its size before they index into it.
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (contents.sampleRate, sampleRate) << file.getFullPathName();
    return contents.buffer;
}
