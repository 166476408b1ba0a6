#include "HostedKorvane.h"
#include "HostNoticeRecorder.h"
#include "ParameterLookup.h"
#include "TemporaryHome.h"
#include "WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

namespace
{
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

    // The deepest mapped X window at a point of a window; the point becomes the window's own.
    ::Window deepestWindowAt (Display* display, ::Window window, juce::Point<int>& point)
    {
        for (;;)
        {
            ::Window child = None;
            int x = 0, y = 0;
            if (! XTranslateCoordinates (display, window, window, point.x, point.y, &x, &y, &child) || child == None)
                return window;

            ::Window ignored = None;
            XTranslateCoordinates (display, window, child, point.x, point.y, &point.x, &point.y, &ignored);
            window = child;
        }
    }

    // A press and release of the primary button at a point of the host's window, sent to
    // the plug-in's own window under it; the view takes it on the host's run loop. Sent to
    // the window itself, so other windows on the same X server cannot take the click.
    void clickAt (juce::Component& hostWindow, juce::Point<int> position)
    {
        auto* display = ensureWindowManagerAtoms();
        ASSERT_NE (display, nullptr);

        const auto root = DefaultRootWindow (display);
        const auto top = (::Window) (juce::pointer_sized_uint) hostWindow.getWindowHandle();
        ASSERT_NE (top, (::Window) None);

        auto local = position;
        const auto target = deepestWindowAt (display, top, local);
        int rootX = 0, rootY = 0;
        ::Window ignored = None;
        XTranslateCoordinates (display, target, root, local.x, local.y, &rootX, &rootY, &ignored);

        XEvent event {};
        event.xbutton.type = ButtonPress;
        event.xbutton.display = display;
        event.xbutton.window = target;
        event.xbutton.root = root;
        event.xbutton.subwindow = None;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = local.x;
        event.xbutton.y = local.y;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        XSendEvent (display, target, True, ButtonPressMask, &event);

        event.xbutton.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        XSendEvent (display, target, True, ButtonReleaseMask, &event);
        XFlush (display);
        HostWindow::settle();
    }

    // What X shows of the host's window, the plug-in's own window inside it included,
    // but for an area left blank.
    std::vector<unsigned long> windowPixels (juce::Component& hostWindow, juce::Rectangle<int> blank)
    {
        auto* display = ensureWindowManagerAtoms();
        const auto window = (::Window) (juce::pointer_sized_uint) hostWindow.getWindowHandle();
        std::vector<unsigned long> pixels;

        if (display == nullptr || window == None)
            return pixels;

        XSync (display, False);
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, window, &attributes);
        auto* image = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                 AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;

        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                pixels.push_back (blank.contains (x, y) ? 0 : XGetPixel (image, x, y));

        XDestroyImage (image);
        return pixels;
    }

    // The window once it stops changing: three pictures alike, a tenth of a second apart,
    // taken while the loop runs (the host hands values on at 60 Hz, the view then repaints).
    std::vector<unsigned long> settledPixels (juce::Component& hostWindow, juce::Rectangle<int> blank)
    {
        HostWindow::settle();
        auto last = windowPixels (hostWindow, blank);

        for (int step = 0, alike = 0; step < 30 && alike < 2; ++step)
        {
            HostWindow::settle();
            auto next = windowPixels (hostWindow, blank);
            alike = next == last ? alike + 1 : 0;
            last = std::move (next);
        }

        return last;
    }

    // Whether a message posted now is delivered within a second and a half of running the loop.
    bool messageLoopAnswers()
    {
        auto answered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([answered] { *answered = true; });

        for (int step = 0; step < 150 && ! *answered; ++step)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return *answered;
    }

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

    TEST_F (HostedEditorTest, AClickOnTheTitleSwitchesBypassAllThroughTheHost)
    {
        auto* bypassAll = KorvaneRender::findParameter (plugin(), "bypassAll");
        ASSERT_NE (bypassAll, nullptr);

        {
            HostWindow window (plugin());
            ASSERT_NE (window.editor, nullptr);
            ASSERT_EQ (window.editor->getWidth(), 800);

            // At 800 x 400 the title lies at (13, 5, 164, 51); the spectrum below it takes no such click.
            const juce::Point<int> title (95, 30);

            clickAt (*window.editor, title);
            EXPECT_EQ (bypassAll->getValue(), 1.0f) << "on";
            clickAt (*window.editor, title);
            EXPECT_EQ (bypassAll->getValue(), 0.0f) << "and off again";
            clickAt (*window.editor, { 400, 130 });
            EXPECT_EQ (bypassAll->getValue(), 0.0f) << "a click outside the title";
        }

        EXPECT_EQ (plugin().getActiveEditor(), nullptr) << "closed";
    }

    TEST_F (HostedEditorTest, TheHardClipTickBoxMarksTheProjectChanged)
    {
        const auto savedHardClip = [this]
        {
            juce::MemoryBlock blob;
            plugin().getStateInformation (blob);
            const auto state = pluginStateIn (blob);
            return state != nullptr ? state->getStringAttribute ("hardClipOut") : juce::String ("(no state)");
        };

        // Prepared, so that the editor's first tick shows the flag in the tick box.
        plugin().prepareToPlay (48000.0, 512);
        HostNoticeRecorder host;
        plugin().addListener (&host);
        {
            HostWindow window (plugin());
            ASSERT_NE (window.editor, nullptr);
            ASSERT_EQ (window.editor->getWidth(), 800);
            EXPECT_EQ (savedHardClip(), "1");

            // At 800 x 400: the settings button at (750, 17, 27, 29), then in the settings
            // panel the hard-clip tick box at (504, 222, 21, 21).
            clickAt (*window.editor, { 763, 31 });
            clickAt (*window.editor, { 514, 232 });

            EXPECT_EQ (savedHardClip(), "0");
            EXPECT_EQ (host.nonParameterStateChanges, 1);
        }
        plugin().removeListener (&host);
        plugin().releaseResources();
    }

    // A host may send NaN or inf; the parameter keeps a readable value, and every control
    // shows that, not what was sent. The value goes both ways a host sends one: to the
    // edit controller (which limits inf to the range) and with the next block (as sent).
    // The drive and mix rows cover the pad point.
    TEST_F (HostedEditorTest, EveryControlShowsTheStoredValueWhateverValueTheHostSends)
    {
        plugin().prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        const auto processBlock = [&]
        {
            buffer.clear();
            plugin().processBlock (buffer, midi);
        };

        HostWindow window (plugin());
        ASSERT_NE (window.editor, nullptr);
        ASSERT_EQ (window.editor->getWidth(), 800);
        // At 800 x 400 the preset name, whose modified mark follows the values on a poll of
        // its own, at (369, 20, 255, 23); it shows no parameter.
        const juce::Rectangle<int> presetName (366, 18, 261, 28);
        const auto& parameters = plugin().getParameters();
        ASSERT_EQ (parameters.size(), 58) << "the plug-in's 57 and the host's bypass";

        constexpr auto infinity = std::numeric_limits<float>::infinity();
        const struct
        {
            float value;
            const char* name;
        } sentValues[] { { std::numeric_limits<float>::quiet_NaN(), "NaN" }, { infinity, "+inf" }, { -infinity, "-inf" } };

        for (auto* parameter : parameters)
        {
            const auto name = parameter->getName (64);
            const auto defaultValue = parameter->getDefaultValue();
            const auto elsewhere = defaultValue < 0.5f ? 1.0f : 0.0f;

            for (const auto& sent : sentValues)
            {
                parameter->setValue (elsewhere);
                HostWindow::settle();
                parameter->setValue (sent.value);
                HostWindow::settle();
                processBlock();
                ASSERT_TRUE (messageLoopAnswers()) << name << " after " << sent.name;
                const auto shown = settledPixels (*window.editor, presetName);

                // A value that cannot be read is stored as the default: the view must look as
                // it does when the host sets that.
                parameter->setValue (elsewhere);
                HostWindow::settle();
                parameter->setValue (defaultValue);
                const auto stored = settledPixels (*window.editor, presetName);

                ASSERT_FALSE (stored.empty());
                EXPECT_TRUE (shown == stored) << name << " after " << sent.name;
            }
        }

        plugin().releaseResources();
    }
}
