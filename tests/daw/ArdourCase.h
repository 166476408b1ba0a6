#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Parameter values as a host sends them: index and normalised value.
using HostValues = std::vector<std::pair<int, double>>;

// The steps of one ardour7-lua run, written as the Lua table that
// tests/daw/lua/run_case.lua carries out in order.
class CaseSteps
{
public:
    CaseSteps& parameters() { return add ("'parameters'"); }
    CaseSteps& set (int index, double value) { return add ("'set', " + juce::String (index) + ", " + number (value)); }
    CaseSteps& read (int index) { return add ("'read', " + juce::String (index)); }
    CaseSteps& set (const HostValues& values);
    CaseSteps& read (const HostValues& values);
    // Ardour's reading of the plug-in's latency, waited for a while when it is not yet the expected one.
    CaseSteps& latency (int expected) { return add ("'latency', " + juce::String (expected)); }
    CaseSteps& deactivate() { return add ("'deactivate'"); }
    CaseSteps& activate() { return add ("'activate'"); }
    CaseSteps& hostBypass (bool bypassed) { return add (juce::String ("'host_bypass', ") + (bypassed ? "true" : "false")); }
    CaseSteps& sine (double frequency, double level) { return add ("'signal', 0, " + number (frequency) + ", " + number (level)); }
    CaseSteps& noiseBursts (double level) { return add ("'signal', 1, 1000, " + number (level)); }
    CaseSteps& exportMaster (const juce::String& name, int samples) { return add ("'export', '" + name + "', " + juce::String (samples)); }
    CaseSteps& save() { return add ("'save'"); }

    juce::String toLua() const { return "{\n" + steps.joinIntoString (",\n") + "\n}"; }

private:
    CaseSteps& add (const juce::String& arguments);
    static juce::String number (double value) { return juce::String (value, 9); }

    juce::StringArray steps;
};

// What one ardour7-lua process did: how it ended, its whole log, and the
// "korvane <key> <value>" lines it printed, in order.
struct ArdourRun
{
    juce::String ending; // empty for a normal exit with status 0
    juce::String log;
    std::vector<std::pair<juce::String, juce::String>> reports;

    juce::StringArray valuesOf (const juce::String& key) const;
    juce::String valueOf (const juce::String& key) const; // the last one
    HostValues readValues() const;                         // the "read" steps' values, in order
    std::vector<int> latencies() const;                    // the "latency" steps' readings, in order
};

// The lines of an Ardour log that show an error, a crash, or a warning about the plug-in.
juce::StringArray problemsIn (const juce::String& log);

// One real-host case: a temporary home (its own HOME and XDG folders) with the
// built module copied into ~/.vst3, scanned once by Ardour's VST3 scanner, and the test
// signal and export preset in Ardour's configuration. Every run is a fresh
// ardour7-lua process on the case's one session.
class ArdourCase
{
public:
    static constexpr double sampleRate = 48000.0;

    ArdourCase();
    ~ArdourCase();

    int scannerStatus() const { return scanStatus; }
    const juce::String& scannerLog() const { return scanLog; }

    ArdourRun createSession (const CaseSteps& steps) { return run ("create", steps); }
    ArdourRun reopenSession (const CaseSteps& steps) { return run ("load", steps); }

    // A master bus export of the session; empty when it cannot be read.
    juce::AudioBuffer<float> exported (const juce::String& name) const;

private:
    ArdourRun run (const juce::String& open, const CaseSteps& steps);
    juce::StringArray environment (const juce::String& extra) const;

    juce::File folder;
    juce::File home;
    int scanStatus = -1;
    juce::String scanLog;
    int runCount = 0;
};

// Fails the test unless the run ended normally, finished its steps and left no
// error or crash in its log.
void expectCleanRun (const ArdourRun& run);

// Fails the test unless the values read are the expected ones, parameter by parameter.
void expectValues (const HostValues& read, const HostValues& expected, const juce::String& context);
