/*
 * Interns a fixed list of window-manager atoms on an X connection of its own.
 */
#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

Display* ensureWindowManagerAtoms()
{
    // Opened by the first call only; later calls return the same result, even a null one.
    static Display* const display = [] {
        auto* opened = XOpenDisplay (nullptr);
        // XInternAtom's last argument, False, makes the server create an atom it lacks.
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS" })
            if (opened != nullptr)
                XInternAtom (opened, name, False);
        return opened;
    }();
    return display;
}
