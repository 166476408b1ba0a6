#pragma once

// The framework looks up some window-manager atoms without creating them; on a bare X
// server with no window manager they are missing, and a test process, unlike an
// application, has no X error handler to forgive a request that names one. Call this
// before a test puts a window on the desktop: it creates them on a connection that
// stays open for the whole run, so the server keeps them. Returns that connection
// (null without a display), which tests may use to send X events.
typedef struct _XDisplay Display;
Display* ensureWindowManagerAtoms();
