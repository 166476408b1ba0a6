#include "HostedKorvane.h"
#include "TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <memory>

namespace
{
    // The framework looks up some window-manager atoms without creating them; on a bare X
    // server with no window manager they are missing, and a test process, unlike an
    // application, has no X error handler to forgive a request that names one. Creating them
    // on a connection that stays open for the whole run (so the server keeps them) avoids that.
    void ensureWindowManagerAtoms()
    {
        static Display* const display = [] {
            auto* opened = XOpenDisplay (nullptr);
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                      "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS" })
                if (opened != nullptr)
                    XInternAtom (opened, name, False);
            return opened;
        }();
        juce::ignoreUnused (display);
    }

    // The plug-in's own view as a host shows it: in a window on the desktop.
    class HostWindow
    {
    public:
        explicit HostWindow (juce::AudioPluginInstance& plugin)
            : editor (plugin.createEditorIfNeeded())
        {
            if (editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
                settle();
            }
        }

        ~HostWindow()
        {
            editor.reset();
            settle();
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    class HostedEditorTest : public HostedKorvaneTest
    {
    protected:
        void SetUp() override
        {
            ensureWindowManagerAtoms();
            HostedKorvaneTest::SetUp();
        }

        TemporaryHome home;
    };

    TEST_F (HostedEditorTest, OpensResizesAndReopensAtTheLastWidth)
    {
        {
            HostWindow window (plugin());
            ASSERT_NE (window.editor, nullptr);
            EXPECT_EQ (window.editor->getWidth(), 800) << "first open, no preferences";
            EXPECT_EQ (window.editor->getHeight(), 400);

            // The host asks for a size; the plug-in keeps it at 2:1.
            window.editor->setSize (1000, 600);
            HostWindow::settle();
            EXPECT_EQ (window.editor->getWidth(), 1000);
            EXPECT_EQ (window.editor->getHeight(), 500);
        }

        EXPECT_TRUE (home.preferencesFile().existsAsFile()) << "the plug-in keeps its width under the host's HOME";

        HostWindow reopened (plugin());
        ASSERT_NE (reopened.editor, nullptr);
        EXPECT_EQ (reopened.editor->getWidth(), 1000) << "reopened at the stored width";
        EXPECT_EQ (reopened.editor->getHeight(), 500);
    }
}
