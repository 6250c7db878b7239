#include "ScopedWindowManagerAtoms.h"

#include <X11/Xlib.h>
#include <initializer_list>

namespace testdisplay
{
ScopedWindowManagerAtoms::ScopedWindowManagerAtoms()
{
    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return;

    for (const auto* name : { "KWM_WIN_DECORATION", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE",
                              "WM_TAKE_FOCUS", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
                              "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WORKAREA", "_WIN_HINTS" })
        XInternAtom (connection, name, False);

    // The server's pointer starts in the middle of the screen, where test windows open; a window
    // mapped under it gets crossing events with the real pointer position, which would move the
    // hover of tests that drive the mouse themselves. The far corner is outside them.
    const auto screen = DefaultScreen (connection);
    XWarpPointer (connection, None, RootWindow (connection, screen), 0, 0, 0, 0, DisplayWidth (connection, screen) - 1,
                  DisplayHeight (connection, screen) - 1);

    XSync (connection, False);
    display = connection;
}

ScopedWindowManagerAtoms::~ScopedWindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<::Display*> (display));
}
} // namespace testdisplay
