/*
 * Checks that Ardour's scanner and a new Ardour session show the plug-in with the same name, maker
 * and parameter list as JUCE's own hosting of the module.
 */
#include "ArdourCase.h"
#include "ReferenceKorvane.h"

namespace
{
TEST (IdentityInArdour, TheModuleIsFoundUnderItsNameAndVendorWithAllItsParameters)
{
    ArdourCase ardour;
    const auto& description = HostedKorvane::description();
    EXPECT_EQ (ardour.scannerStatus(), 0) << ardour.scannerLog();
    EXPECT_TRUE (ardour.scannerLog().contains ("Found Plugin: " + description.name)) << ardour.scannerLog();
    EXPECT_EQ (problemsIn (ardour.scannerLog()).joinIntoString ("\n"), "");

    const auto run = ardour.createSession (CaseSteps().parameters());
    expectCleanRun (run);
    EXPECT_EQ (run.valueOf ("plugin-name"), description.name);
    EXPECT_EQ (run.valueOf ("plugin-maker"), description.manufacturerName);

    // Every parameter of the plug-in, and the host bypass the VST3 wrapper adds last.
    ReferenceKorvane reference;
    // Each entry has the form of a parameter-name report: index, space, name. Joining both lists
    // into one text makes order and count matter as well.
    juce::StringArray expected;
    for (auto* parameter : reference.parameters())
        expected.add (juce::String (parameter->getParameterIndex()) + " " + parameter->getName (1024));
    // With no parameters the index is -1, for which StringArray returns an empty string, so the
    // check fails without reading out of range.
    EXPECT_TRUE (expected[expected.size() - 1].endsWith (" Bypass")) << expected.joinIntoString ("\n");
    EXPECT_EQ (run.valueOf ("parameter-count"), juce::String (expected.size()));
    EXPECT_EQ (run.valuesOf ("parameter-name").joinIntoString ("\n"), expected.joinIntoString ("\n"));
}
} // namespace
