#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The test thread is the message thread, as a host's is, with a message loop the tests
// can run to see what the processor hands to that thread.
class MessageThreadEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// gtest owns and deletes the environment after the run.
[[maybe_unused]] auto* const registeredEnvironment = ::testing::AddGlobalTestEnvironment (new MessageThreadEnvironment());
} // namespace
