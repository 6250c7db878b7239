// JUCE's X11 connection and symbols are declared only with this set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/widgets/DialogPlacement.h"

#include <optional>

namespace rwgl7304::ui
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
// Bundles JUCE's X11 display and symbol table for one placement. Each call that uses one builds it
// anew.
struct X11
{
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::X11Symbols& x = *juce::X11Symbols::getInstance();

    ::Atom atom (const char* name) const { return x.xInternAtom (display, name, False); }

    // Tells whether the window carries property at all, whatever its type.
    bool hasProperty (::Window window, ::Atom property) const
    {
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // Asks for zero items, so only the type is read and no data is copied out.
        const auto status = x.xGetWindowProperty (display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                                  &remaining, &data);

        if (data != nullptr)
            x.xFree (data);

        // A missing property reads back as type None. A failed call also counts as absent.
        return status == Success && type != None;
    }

    /** The host's top-level window above window: the highest ancestor a window manager manages
        (it carries WM_STATE), else the ancestor just below the root. */
    ::Window topLevelOf (::Window window) const
    {
        const auto wmState = atom ("WM_STATE");
        ::Window managed = 0;

        // The walk is bounded to 64 ancestors. After that, it returns whatever managed ancestor it
        // has found, which may be 0.
        for (int depth = 0; depth < 64 && window != 0; ++depth)
        {
            // This is overwritten on each match, so the highest ancestor that carries WM_STATE
            // wins.
            if (hasProperty (window, wmState))
                managed = window;

            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            // If the tree query fails, the walk stops and returns the managed window found so far,
            // possibly 0.
            if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
                break;

            if (children != nullptr)
                x.xFree (children);

            // A child of the root is the top of the chain. Without a managed ancestor, that child
            // is the answer.
            if (parent == 0 || parent == root)
                return managed != 0 ? managed : window;

            window = parent;
        }

        return managed;
    }

    /** Where window's origin is on the screen, in physical pixels. */
    std::optional<juce::Point<int>> originOf (::Window window) const
    {
        // The origin is measured against the root of the default screen.
        const auto root = x.xRootWindow (display, x.xDefaultScreen (display));
        int rootX = 0, rootY = 0;
        ::Window child = 0;

        // The window's own (0, 0) is mapped into root coordinates. A zero return means the two
        // windows cannot be related, so there is no origin.
        if (x.xTranslateCoordinates (display, window, root, 0, 0, &rootX, &rootY, &child) == 0)
            return std::nullopt;

        return juce::Point<int> (rootX, rootY);
    }
};

/** Tells the window manager that dialogWindow is a modal dialog of the host's top-level window. */
void tieToTopLevel (::Window dialogWindow, ::Window anchorWindow)
{
    X11 x11;

    // Without an X display there is nothing to tell the window manager.
    if (x11.display == nullptr)
        return;

    // The lock is held across the whole tree walk and all the property writes.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window owner = x11.topLevelOf (anchorWindow);

    // Owner 0 means no top-level window was found. The dialog as its own owner would make it
    // transient for itself.
    if (owner == 0 || owner == dialogWindow)
        return;

    auto& x = x11.x;
    // Writes one 32-bit window ID: the owner's.
    x.xChangeProperty (x11.display, dialogWindow, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                       reinterpret_cast<unsigned char*> (&owner), 1);

    ::Atom type = x11.atom ("_NET_WM_WINDOW_TYPE_DIALOG");
    x.xChangeProperty (x11.display, dialogWindow, x11.atom ("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                       reinterpret_cast<unsigned char*> (&type), 1);

    // Read by the window manager when the window is first mapped.
    ::Atom states[] = { x11.atom ("_NET_WM_STATE_MODAL"), x11.atom ("_NET_WM_STATE_SKIP_TASKBAR") };
    // Both states are written in one replace, so any earlier _NET_WM_STATE is discarded.
    x.xChangeProperty (x11.display, dialogWindow, x11.atom ("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                       reinterpret_cast<unsigned char*> (states), 2);
    // Flushes so the properties reach the server before the caller shows the dialog.
    x.xFlush (x11.display);
}
#endif
} // namespace

juce::Rectangle<int> centredDialogBounds (juce::Rectangle<int> target, int width, int height, juce::Rectangle<int> monitor)
{
    // Example: a target centred at (500, 400) with a 300 x 200 size gives (350, 300, 300, 200).
    const auto bounds = juce::Rectangle<int> (width, height).withCentre (target.getCentre());
    const auto inside = monitor.reduced (12);
    // The monitor is shrunk by 12 on every side. If that leaves no area, the centred bounds are
    // returned as they are.
    return inside.getWidth() > 0 && inside.getHeight() > 0 ? bounds.constrainedWithin (inside) : bounds;
}

juce::Rectangle<int> screenAreaOfWindow (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    // JUCE's own position is the fallback. It is also the source of the size on every platform.
    auto area = top->getScreenBounds();

#if JUCE_LINUX || JUCE_BSD
    if (auto* peer = top->getPeer())
    {
        X11 x11;

        if (x11.display != nullptr)
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;

            // The peer's native handle is the X window. The physical origin read from the server
            // is converted to logical pixels, and the size from JUCE is kept.
            if (const auto origin = x11.originOf (reinterpret_cast<::Window> (peer->getNativeHandle())))
                area.setPosition (juce::Desktop::getInstance().getDisplays().physicalToLogical (*origin));
        }
    }
#endif

    return area;
}

void placeDialogOver (juce::Component& dialog, juce::Component& anchor)
{
    auto* anchorPeer = anchor.getPeer();

    // An anchor that is not on screen has no window to centre on, so the dialog keeps its bounds.
    if (anchorPeer == nullptr)
        return;

    const auto target = screenAreaOfWindow (anchor);
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (target);
    // If no display contains the target, the target itself serves as the monitor area.
    const auto monitor = display != nullptr ? display->userArea : target;

    // The dialog's own coordinates are screen pixels divided by its scale (the editor's).
    const auto scale = dialog.getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
    // Example: with a scale of 1.5, (300, 150, 600, 450) becomes (200, 100, 400, 300). Fractions
    // are rounded outward.
    const auto inDialogUnits = [scale] (juce::Rectangle<int> r) { return (r.toFloat() / scale).getSmallestIntegerContainer(); };
    dialog.setBounds (centredDialogBounds (inDialogUnits (target), dialog.getWidth(), dialog.getHeight(), inDialogUnits (monitor)));

#if JUCE_LINUX || JUCE_BSD
    // The tie to the host window is made only if the dialog already has a window of its own.
    if (auto* dialogPeer = dialog.getPeer())
        tieToTopLevel (reinterpret_cast<::Window> (dialogPeer->getNativeHandle()), reinterpret_cast<::Window> (anchorPeer->getNativeHandle()));
#endif
}
} // namespace rwgl7304::ui
