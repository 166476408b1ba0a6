/*
 * Attaches the plug-in's VST3 view to a window without JUCE's hosting in between, imposes sizes
 * the view does not allow, and checks the size it requests in answer and the width it stores on
 * closing. RawView builds the chain of controller, connection and view, and takes it down again;
 * ViewFrame plays the host, recording and granting each resize request. The view's events arrive
 * through JUCE's message loop, so settle() has to run before results are read. The stored width is
 * read only after the RawView is gone.
 */
#include "HostedKorvane.h"
#include "TemporaryHome.h"
#include "WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
using namespace Steinberg;

// The host's side of the plug-in's view, as a host that sets the view's size itself sees
// it: the frame the view asks to resize (granted at once, as JUCE's hosting and Ardour
// do), with the run loop through which a Linux view takes its events.
class ViewFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    ~ViewFrame()
    {
        // The callbacks capture this, so one left registered would call into a destroyed frame.
        for (const auto& entry : handlers)
            juce::LinuxEventLoop::unregisterFdCallback (entry.first);
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // Both bases derive from FUnknown, so each interface needs the pointer to its own base.
        // FUnknown is answered with the IPlugFrame one, which gives the object a single identity.
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *object = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*> (this);
        else
            return (*object = nullptr, kNoInterface);

        return kResultOk;
    }

    // Lives on the test's stack.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        // Recorded before the view is told, so a further request made from inside onSize lands
        // after this one and back() is the latest.
        requests.push_back (*newSize);
        return view->onSize (newSize);
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        // The callback looks the handler up by descriptor when it fires, so the entry has to be
        // there before the callback is registered and stay until it is unregistered. Registering a
        // descriptor again replaces its handler.
        handlers[fd] = handler;
        juce::LinuxEventLoop::registerFdCallback (fd, [this] (int descriptor) { handlers[descriptor]->onFDIsSet (descriptor); });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        // One handler may serve several descriptors, so the whole map is searched. erase() returns
        // the next entry, which is why only the branch without a match advances.
        for (auto entry = handlers.begin(); entry != handlers.end();)
        {
            if (entry->second != handler)
            {
                ++entry;
                continue;
            }

            juce::LinuxEventLoop::unregisterFdCallback (entry->first);
            entry = handlers.erase (entry);
        }
        return kResultTrue;
    }

    // The view's own framework needs no timers from the host here.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultTrue; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultTrue; }

    std::vector<ViewRect> requests;

private:
    // Keyed by file descriptor. The handlers belong to the view; no reference is held here.
    std::map<int, Linux::IEventHandler*> handlers;
};

// Returns null for a null object or an interface it does not offer. Otherwise the result carries a
// reference that the caller must release.
template <typename Interface>
Interface* queried (FUnknown* object)
{
    Interface* result = nullptr;
    if (object == nullptr || object->queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) != kResultOk)
        return nullptr;
    return result;
}

// A second edit controller of the module, connected to the hosted instance's component,
// and its view attached to a window of the host: JUCE's hosting keeps its own view to
// itself and checks every size with the view before setting it.
class RawView
{
public:
    // Any step that fails returns early with attached still false, and the destructor releases
    // whatever was obtained up to then. A test must therefore check attached before it uses the
    // view.
    explicit RawView (juce::AudioPluginInstance& plugin)
    {
        // Borrowed from the hosted instance: only the connection point queried from it below is
        // released here.
        auto* component = static_cast<Vst::IComponent*> (plugin.getPlatformSpecificData());
        const auto binary = HostedKorvane::moduleFile().getChildFile ("Contents/x86_64-linux/Korvane.so");
        // The module is loaded already; its factory is the one the hosting uses.
        module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        auto getFactory = module != nullptr ? reinterpret_cast<IPluginFactory* (*)()> (dlsym (module, "GetPluginFactory")) : nullptr;
        if (component == nullptr || getFactory == nullptr)
            return;

        TUID controllerId {};
        factory = getFactory();
        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk)
            return;

        // Has to come before the connection and the view. The controller gets no host context.
        controller->initialize (nullptr);
        componentConnection = queried<Vst::IConnectionPoint> (component);
        controllerConnection = queried<Vst::IConnectionPoint> (controller);
        if (componentConnection == nullptr || controllerConnection == nullptr
            || controllerConnection->connect (componentConnection) != kResultOk)
            return;

        view = controller->createView (Vst::ViewType::kEditor);
        if (view == nullptr)
            return;

        // Larger than every size the test imposes, the largest being 1800 x 934. The window must
        // be on the desktop before attached(), which needs its native handle.
        window.setSize (1900, 1000);
        window.addToDesktop (0);
        window.setVisible (true);
        // Set before attaching, so that the view can already reach the run loop while it is being
        // attached.
        view->setFrame (&frame);
        attached = view->attached (window.getWindowHandle(), kPlatformTypeX11EmbedWindowID) == kResultTrue;
        settle();
    }

    // Takes things down in the reverse of the order they were built. The view lets go of the frame
    // before its release, and settle() then lets messages still pending run while the module's
    // code is loaded.
    ~RawView()
    {
        if (view != nullptr)
        {
            if (attached)
                view->removed();
            view->setFrame (nullptr);
            view->release();
            settle();
        }

        if (controllerConnection != nullptr)
        {
            controllerConnection->disconnect (componentConnection);
            controllerConnection->release();
        }
        if (componentConnection != nullptr)
            componentConnection->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (factory != nullptr)
            factory->release();
        // RTLD_NOLOAD loads nothing but still counts a reference to the module, which is given
        // back here. It comes last because the releases above run code from the module.
        if (module != nullptr)
            dlclose (module);
    }

    // Runs the message loop for 100 ms; the descriptor callbacks that ViewFrame registers are
    // called from it.
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

    ViewRect size() const
    {
        ViewRect rect {};
        view->getSize (&rect);
        return rect;
    }

    bool attached = false;
    IPlugView* view = nullptr;
    ViewFrame frame;

private:
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    Vst::IConnectionPoint* controllerConnection = nullptr;
    juce::Component window;
};

// Finds the val attribute of the VALUE element whose name is "width". Gives -1 when the file
// cannot be parsed or has no such value.
int storedWidth (const TemporaryHome& home)
{
    const auto xml = juce::parseXML (home.preferencesFile());
    if (xml == nullptr)
        return -1;

    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == "width")
            return value->getIntAttribute ("val", -1);

    return -1;
}

class HostedEditorSizeTest : public HostedKorvaneTest
{
protected:
    void SetUp() override
    {
        ensureWindowManagerAtoms();
        HostedKorvaneTest::SetUp();
    }

    TemporaryHome home;
};

struct ImposedSize
{
    int width, height;
    int allowedWidth, allowedHeight;
};

TEST_F (HostedEditorSizeTest, AnImposedSizeIsAnsweredWithTheLargestAllowedOneAndOnlyThatWidthIsStored)
{
    // Width is twice the height throughout. In 900 x 700 the width decides (900 x 450), in 1000 x
    // 300 the height does (600 x 300). 1800 x 934 is held to the upper limit of 1500 x 750, and
    // 300 x 200 is raised to 502 x 251, larger than what was imposed.
    const ImposedSize cases[] {
        { 900, 700, 900, 450 },  { 1000, 300, 600, 300 }, { 1800, 934, 1500, 750 },
        { 1150, 500, 1000, 500 }, { 300, 200, 502, 251 },  { 1700, 900, 1500, 750 },
    };

    // The cases share one home, so the preferences still hold the previous width when the next
    // view opens. No two neighbouring cases expect the same width, so a value left over from the
    // one before cannot pass.
    for (const auto& imposed : cases)
    {
        const auto what = std::to_string (imposed.width) + " x " + std::to_string (imposed.height);
        {
            // The inner scope closes the view before the stored width is read.
            RawView raw (plugin());
            ASSERT_TRUE (raw.attached) << what;

            // A ViewRect holds left, top, right and bottom; from the origin, the last two equal
            // the width and height.
            ViewRect rect { 0, 0, imposed.width, imposed.height };
            // Straight to the view, as a host does when its window manager resizes the window.
            ASSERT_EQ (raw.view->onSize (&rect), kResultTrue) << what;
            RawView::settle();

            ASSERT_FALSE (raw.frame.requests.empty()) << what << ": no request to take an allowed size";
            EXPECT_EQ (raw.frame.requests.back().getWidth(), imposed.allowedWidth) << what;
            EXPECT_EQ (raw.frame.requests.back().getHeight(), imposed.allowedHeight) << what;
            EXPECT_EQ (raw.size().getWidth(), imposed.allowedWidth) << what;
            EXPECT_EQ (raw.size().getHeight(), imposed.allowedHeight) << what;
        }

        EXPECT_EQ (storedWidth (home), imposed.allowedWidth) << what << ": the width stored at the close";
    }
}
}
