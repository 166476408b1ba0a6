#include "TemporaryHome.h"
#include "WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    // The GUI tests need the framework's message manager, desktop and fonts for the whole run.
    // Preferences and presets are read and written in temporary folders of the run.
    // The framework reads the window-manager atoms when it starts, so they are made first,
    // for the tests that put a window on the desktop.
    class GuiTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            userFolders = std::make_unique<TemporaryHome>();
            ensureWindowManagerAtoms();
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            initialiser.reset();
            userFolders.reset();
        }

    private:
        std::unique_ptr<TemporaryHome> userFolders;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    [[maybe_unused]] testing::Environment* const guiTestEnvironment =
        testing::AddGlobalTestEnvironment (new GuiTestEnvironment);
}
