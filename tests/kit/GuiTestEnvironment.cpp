#include "ScopedPreferencesHome.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    // The GUI tests need the framework's message manager, desktop and fonts for the whole run.
    // Components that save preferences write them into a temporary folder of the run.
    class GuiTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            preferencesHome = std::make_unique<ScopedPreferencesHome>();
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            initialiser.reset();
            preferencesHome.reset();
        }

    private:
        std::unique_ptr<ScopedPreferencesHome> preferencesHome;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    [[maybe_unused]] testing::Environment* const guiTestEnvironment =
        testing::AddGlobalTestEnvironment (new GuiTestEnvironment);
}
