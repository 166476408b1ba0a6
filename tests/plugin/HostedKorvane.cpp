/*
 * Scans the module once per test process and hands tests the result, the description and new
 * instances. A global environment, registered during static initialisation, holds that shared
 * state: gtest calls its SetUp before the first test and its TearDown after the last. The fixture
 * builds on createInstance and that on the scan, so a failed scan surfaces in a fixture test as
 * its error text.
 */
#include "HostedKorvane.h"
#include "TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class HostedKorvaneEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A host may build the editor just to ask whether there is one; its
        // preferences and presets must not land in the user's folders.
        home = std::make_unique<TemporaryHome>();
        juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        scanResult = KorvaneRender::RenderHost::describeModule (HostedKorvane::moduleFile(), description);
    }

    void TearDown() override
    {
        // Reverse order of SetUp: JUCE shuts down while the temporary home is still in place.
        juceInitialiser.reset();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    // Starts as a failure, so a read before SetUp has run is not mistaken for a successful scan.
    juce::Result scanResult = juce::Result::fail ("the test environment was not set up");
    juce::PluginDescription description;
};

HostedKorvaneEnvironment& environment()
{
    // gtest owns and deletes the environment after the run.
    static auto* const instance = static_cast<HostedKorvaneEnvironment*> (
        ::testing::AddGlobalTestEnvironment (new HostedKorvaneEnvironment()));
    return *instance;
}

// Registers the environment before gtest_main runs the tests.
[[maybe_unused]] const auto& registeredEnvironment = environment();
} // namespace

juce::File HostedKorvane::moduleFile()
{
    return juce::File (KORVANE_VST3_MODULE);
}

const juce::Result& HostedKorvane::scanResult()
{
    return environment().scanResult;
}

const juce::PluginDescription& HostedKorvane::description()
{
    return environment().description;
}

std::unique_ptr<KorvaneRender::RenderHost> HostedKorvane::createInstance (const KorvaneRender::RenderSettings& settings,
                                                                          juce::String& error)
{
    // The description is empty after a failed scan, so the scan's own error is passed on instead
    // of trying to load from it.
    if (scanResult().failed())
    {
        error = scanResult().getErrorMessage();
        return nullptr;
    }

    std::unique_ptr<KorvaneRender::RenderHost> host;
    const auto result = KorvaneRender::RenderHost::create (description(), settings, host);
    error = result.getErrorMessage();
    return host;
}

void HostedKorvaneTest::SetUp()
{
    juce::String error;
    host = HostedKorvane::createInstance ({}, error);
    ASSERT_NE (host, nullptr) << error;
}

std::unique_ptr<juce::XmlElement> pluginStateIn (const juce::MemoryBlock& hostBlob)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), static_cast<int> (hostBlob.getSize()));
    const auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock inner;

    // Covers a blob that is not JUCE's XML, one without the element, and element text that does
    // not decode.
    if (component == nullptr || ! inner.fromBase64Encoding (component->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (inner.getData(), static_cast<int> (inner.getSize()));
}
