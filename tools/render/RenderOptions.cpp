/*
 * Turns the command line into a RenderOptions, or into one message about the first thing wrong
 * with it. parseRenderOptions() looks each option up in a table whose handlers parse the value,
 * check its range and store it. Rules that involve several options wait until the whole line is
 * read, because options may come in any order. An empty string means success throughout, and no
 * partly filled options are returned after an error.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace KorvaneRender
{

namespace
{
// Bounds the memory and the sample count of a test signal: 600 s at 384000 Hz is 230,400,000
// samples per channel, which still fits an int.
constexpr double maxSeconds = 600.0;
constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 384000.0;
constexpr int maxBlockSize = 65536;

// The whole text must be a finite number; "12abc" and "" are rejected.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    // start points into trimmed, which therefore has to outlive the parsing.
    const auto* start = trimmed.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);

    // strtod() stops at the first character it cannot use, so end must reach the terminator. It
    // also reads "inf" and "nan", which the last test turns away.
    if (end == start || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<double> parseNumberInRange (const juce::String& text, double minimum, double maximum)
{
    const auto value = parseNumber (text);
    if (! value || *value < minimum || *value > maximum)
        return std::nullopt;
    return value;
}

// Accepts any spelling of a whole number, so "512.0" and "1e3" pass while "512.5" does not. The
// range is checked before the cast, so the value fits an int.
std::optional<int> parseInteger (const juce::String& text, int minimum, int maximum)
{
    const auto value = parseNumberInRange (text, minimum, maximum);
    if (! value || *value != std::floor (*value))
        return std::nullopt;
    return (int) *value;
}

juce::File fileFromArgument (const juce::String& path)
{
    // getChildFile() returns an absolute path as it is, so both kinds of path work.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

std::optional<ParameterAssignment> parseAssignment (const juce::String& text, bool isText)
{
    const auto separator = text.indexOfChar ('=');
    // Rejects text without a '=' (-1) and text with nothing before it (0). The first '=' splits,
    // so "Tone=a=b" gives the parameter "Tone" and the value "a=b".
    if (separator <= 0)
        return std::nullopt;

    ParameterAssignment assignment { text.substring (0, separator), text.substring (separator + 1), isText };

    // The number is only checked here and stays stored as text; applyAssignments() converts it
    // later. Free text, even when empty, is left for the parameter to interpret.
    if (! isText && ! parseNumberInRange (assignment.value, 0.0, 1.0))
        return std::nullopt;

    return assignment;
}

// The range check includes its lower end, so zero has to be excluded separately.
std::optional<double> parsePositive (const juce::String& text, double maximum)
{
    const auto value = parseNumberInRange (text, 0.0, maximum);
    if (! value || *value <= 0.0)
        return std::nullopt;
    return value;
}

// Chosen for single values: a repeated option overwrites the earlier one.
template <typename Target, typename Value>
void put (Target& target, const Value& value)
{
    target = value;
}

// More specialised than the overload above, so it wins for vectors: each --set or --set-text is
// appended and their order is kept.
template <typename Value>
void put (std::vector<Value>& target, const Value& value)
{
    target.push_back (value);
}

// Stores a parsed value, or returns the complaint when the text did not parse.
template <typename Target, typename Value>
juce::String store (Target& target, const std::optional<Value>& value, const juce::String& text, const juce::String& complaint)
{
    // The target keeps its old value on failure. For "--channels 3" the message reads "--channels
    // must be 1 or 2, not '3'".
    if (! value)
        return complaint + ", not '" + text + "'";
    put (target, *value);
    return {};
}

std::optional<juce::File> parseFile (const juce::String& text)
{
    // A blank path would otherwise resolve to the working directory itself.
    if (text.trim().isEmpty())
        return std::nullopt;
    return fileFromArgument (text);
}

using ValueHandler = std::function<juce::String (RenderOptions&, const juce::String&)>;

// The single table of options that take a value; a new one needs an entry here and a line in
// renderUsage(). Both statics are built on the first call and then reused. The lambdas can use
// rateRange without a capture because it is static.
const std::map<juce::String, ValueHandler>& valueHandlers()
{
    using O = RenderOptions;
    using S = const juce::String;
    static const auto rateRange = juce::String (minSampleRate) + " to " + juce::String (maxSampleRate);
    static const std::map<juce::String, ValueHandler> handlers {
        { "--plugin", [] (O& o, S& v) { return store (o.plugin, parseFile (v), v, "--plugin takes a path"); } },
        { "--input", [] (O& o, S& v) { return store (o.input, parseFile (v), v, "--input takes a path"); } },
        { "--output", [] (O& o, S& v) { return store (o.output, parseFile (v), v, "--output takes a path"); } },
        { "--state", [] (O& o, S& v) { return store (o.state, parseFile (v), v, "--state takes a path"); } },
        { "--save-state", [] (O& o, S& v) { return store (o.saveState, parseFile (v), v, "--save-state takes a path"); } },
        { "--signal", [] (O& o, S& v) { return store (o.signal.kind, testSignalKindFromName (v), v, "--signal must be impulse, sine, sweep or noise"); } },
        { "--seconds", [] (O& o, S& v) { return store (o.signal.seconds, parsePositive (v, maxSeconds), v, "--seconds must be a number above 0 and at most " + juce::String (maxSeconds)); } },
        { "--frequency", [] (O& o, S& v) { return store (o.signal.frequency, parsePositive (v, maxSampleRate / 2.0), v, "--frequency must be a number of Hz above 0"); } },
        { "--amplitude", [] (O& o, S& v) { return store (o.signal.amplitude, parseNumberInRange (v, 0.0, 16.0), v, "--amplitude must be a number from 0 to 16"); } },
        { "--rate", [] (O& o, S& v) { return store (o.sampleRate, parseNumberInRange (v, minSampleRate, maxSampleRate), v, "--rate must be a number of Hz from " + rateRange); } },
        { "--channels", [] (O& o, S& v) { return store (o.channels, parseInteger (v, 1, 2), v, "--channels must be 1 or 2"); } },
        { "--block", [] (O& o, S& v) { return store (o.blockSize, parseInteger (v, 1, maxBlockSize), v, "--block must be a whole number from 1 to " + juce::String (maxBlockSize)); } },
        { "--set", [] (O& o, S& v) { return store (o.assignments, parseAssignment (v, false), v, "--set takes <id-or-name>=<normalised value from 0 to 1>"); } },
        { "--set-text", [] (O& o, S& v) { return store (o.assignments, parseAssignment (v, true), v, "--set-text takes <id-or-name>=<text>"); } },
    };
    return handlers;
}

// Runs after all arguments are stored. signalGiven is passed separately because the signal kind
// has a default, so the options alone cannot show whether --signal was present.
juce::String checkCombination (const RenderOptions& options, bool signalGiven)
{
    if (options.plugin == juce::File())
        return "missing --plugin <module.vst3>";
    if (options.input && signalGiven)
        return "--input and --signal exclude each other";
    if (! options.output && ! options.listParameters)
        return "missing --output <out.wav>";
    // The --frequency handler can only apply the limit for the highest rate, as --rate may still
    // follow. Here the rate is known: with --rate 8000, a sine of 4000 Hz or more is refused.
    // Other signals ignore the frequency.
    if (! options.input && options.signal.kind == TestSignalKind::sine
        && options.signal.frequency >= options.sampleRate.value_or (options.signal.sampleRate) / 2.0)
        return "--frequency must be below half the sample rate";
    return {};
}
} // namespace

ParsedOptions parseRenderOptions (const juce::StringArray& arguments)
{
    RenderOptions options;
    auto signalGiven = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];

        if (name == "--list-params")
        {
            options.listParameters = true;
            continue;
        }

        const auto handler = valueHandlers().find (name);
        if (handler == valueHandlers().end())
            return { std::nullopt, "unknown option '" + name + "'" };
        if (i + 1 >= arguments.size())
            return { std::nullopt, name + " needs a value" };

        // ++i consumes the value, so the loop goes on with the next option. The value is taken
        // even if it begins with "--".
        if (const auto error = handler->second (options, arguments[++i]); error.isNotEmpty())
            return { std::nullopt, error };

        signalGiven = signalGiven || name == "--signal";
    }

    if (const auto error = checkCombination (options, signalGiven); error.isNotEmpty())
        return { std::nullopt, error };

    return { options, {} };
}

juce::String renderUsage()
{
    // The defaults and the sweep range repeat values from TestSignalSpec and TestSignal.cpp, so
    // change them together.
    return "usage: korvane-render --plugin <module.vst3> [--input <file> | --signal impulse|sine|sweep|noise]\n"
           "         [--seconds S] [--frequency Hz] [--amplitude A] [--rate Hz] [--channels 1|2] [--block N]\n"
           "         [--set <id-or-name>=<normalised>]... [--set-text <id-or-name>=<text>]...\n"
           "         [--state <blob file>] [--save-state <blob file>] [--list-params] --output <out.wav>\n"
           "Renders a file or a test signal (default: impulse, 1 s, 48000 Hz, 2 channels, amplitude 0.5;\n"
           "--frequency sets the sine, the sweep runs from 20 Hz to 20 kHz) through a VST3 plug-in and\n"
           "writes a 32-bit float WAV. An input file keeps its rate and channels unless --rate or\n"
           "--channels say otherwise. --list-params prints index, ID, name and default text of every\n"
           "parameter; --output is then optional.\n";
}

} // namespace KorvaneRender
