/*
 * Hosts a VST3 plug-in view in a bare X11 window so tests can look at what it draws. HostDisplay
 * owns the Xlib connection. HostEditorWindow creates a top-level window filled with the host
 * background colour, embeds the view through its X11 window ID, and answers the view's resize
 * requests through Frame according to the chosen ResizeAnswer. grab reads the window's pixels
 * back, and countHostBackground and showsThePanel judge from them whether the view covers the
 * window. The expected order is createView, then attachView, then removeView, releaseView and
 * destroyNativeWindow, which the destructor also follows.
 */
#include "HostEditorWindow.h"

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

namespace hostcheck
{
using namespace Steinberg;

namespace
{
::Display* xDisplay (const HostDisplay& display)
{
    return static_cast<::Display*> (display.get());
}

// Xlib reports an error asynchronously through a global handler; a grab of a window that is not
// viewable must not end the test process.
int ignoreXErrors (::Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

// XOpenDisplay(nullptr) takes the display named by the DISPLAY environment variable and may return
// null, which sync and the destructor check for.
HostDisplay::HostDisplay() : display (XOpenDisplay (nullptr)) {}

HostDisplay::~HostDisplay()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<::Display*> (display));
}

void HostDisplay::sync() const
{
    if (display != nullptr)
        XSync (static_cast<::Display*> (display), False);
}

size_t countHostBackground (const PixelArea& area)
{
    size_t count = 0;

    // grab sets every pixel's alpha to 0xff, so a match requires backgroundColour's top byte to be
    // 0xff as well.
    for (auto pixel : area.pixels)
        count += pixel == HostEditorWindow::backgroundColour ? 1 : 0;

    return count;
}

bool showsThePanel (const PixelArea& area)
{
    // An empty grab, such as from a window that could not be read, never counts as showing the
    // panel.
    return ! area.pixels.empty() && countHostBackground (area) == 0;
}

//==============================================================================
tresult PLUGIN_API HostEditorWindow::Frame::queryInterface (const TUID iid, void** obj)
{
    // The view reaches the host's run loop through this frame: asking for IRunLoop returns the
    // runLoop member, not the frame itself.
    if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        *obj = static_cast<Linux::IRunLoop*> (&runLoop);
        return kResultOk;
    }

    *obj = nullptr;
    return kNoInterface;
}

// The request is recorded whatever the answer. refuse returns false without onSize;
// grantWithoutOnSize accepts but never calls onSize; unlessSizeIsSame skips onSize when the view
// already has exactly that rectangle. Every other case records lastConfirmed and returns the
// view's own onSize result.
tresult PLUGIN_API HostEditorWindow::Frame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // The view takes the size it is granted, and the window shows what fits.
    lastRequest = *newSize;

    if (answer == ResizeAnswer::refuse)
        return kResultFalse;

    if (answer == ResizeAnswer::grantWithoutOnSize)
        return kResultTrue;

    if (answer == ResizeAnswer::unlessSizeIsSame)
    {
        ViewRect current {};

        if (view->getSize (&current) == kResultTrue && current.left == newSize->left && current.top == newSize->top
            && current.right == newSize->right && current.bottom == newSize->bottom)
            return kResultTrue;
    }

    lastConfirmed = *newSize;
    return view->onSize (newSize);
}

//==============================================================================
HostEditorWindow::HostEditorWindow (HostDisplay& d, HostRunLoop& loop, int x, int y, int w, int h)
    : display (d), frame (loop), width (w), height (h)
{
    auto* dpy = xDisplay (display);
    const auto screen = DefaultScreen (dpy);

    XSetWindowAttributes attributes {};
    // The X pixel value takes only the low 24 bits; the alpha byte is dropped.
    attributes.background_pixel = backgroundColour & 0xffffffu;
    // Placed where asked, as a window manager would leave it.
    attributes.override_redirect = True;
    window = XCreateWindow (dpy, RootWindow (dpy, screen), x, y, (unsigned) w, (unsigned) h, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    // Mapping and syncing here puts the window on the server before any view is attached to it.
    XMapWindow (dpy, window);
    display.sync();
}

HostEditorWindow::~HostEditorWindow()
{
    // The view is detached and released while its parent X window still exists; the X window is
    // destroyed last.
    if (attached)
        removeView();

    releaseView();
    destroyNativeWindow();
}

void HostEditorWindow::destroyNativeWindow()
{
    if (window == 0)
        return;

    XDestroyWindow (xDisplay (display), window);
    window = 0;
    display.sync();
}

bool HostEditorWindow::createView (Vst::IEditController& controller)
{
    // The reference returned here is given up in releaseView.
    plugView = controller.createView (Vst::ViewType::kEditor);

    if (plugView == nullptr)
        return false;

    // Setting the frame routes the view's resize requests to Frame::resizeView.
    plugView->setFrame (&frame);
    return true;
}

bool HostEditorWindow::attachView()
{
    // attached is true only if a view exists and accepts the X11 window ID, which is passed as a
    // pointer-sized value.
    attached = plugView != nullptr
               && plugView->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) == kResultTrue;
    display.sync();
    return attached;
}

void HostEditorWindow::removeView()
{
    if (plugView != nullptr)
        plugView->removed();

    attached = false;
}

// Detaches the frame from the view without releasing it.
void HostEditorWindow::clearFrame()
{
    if (plugView != nullptr)
        plugView->setFrame (nullptr);
}

void HostEditorWindow::releaseView()
{
    if (plugView != nullptr)
        plugView->release();

    plugView = nullptr;
    attached = false;
}

void HostEditorWindow::hide()
{
    XUnmapWindow (xDisplay (display), window);
    display.sync();
}

void HostEditorWindow::show()
{
    XMapWindow (xDisplay (display), window);
    display.sync();
}

PixelArea HostEditorWindow::grab() const
{
    auto* dpy = xDisplay (display);
    PixelArea area;

    if (window == 0)
        return area;

    // XSync makes Xlib deliver any error from XGetImage while the ignoring handler is still
    // installed; the previous handler is restored afterwards. If the window cannot be read, image
    // is null and an empty area is returned.
    const auto previous = XSetErrorHandler (ignoreXErrors);
    auto* image = XGetImage (dpy, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    XSync (dpy, False);
    XSetErrorHandler (previous);

    if (image == nullptr)
        return area;

    area.width = width;
    area.height = height;
    area.pixels.resize ((size_t) (width * height));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            area.pixels[(size_t) (y * width + x)] = 0xff000000u | (uint32_t) (XGetPixel (image, x, y) & 0xffffffu);

    XDestroyImage (image);
    return area;
}
} // namespace hostcheck

// The SDK leaves the definitions of the view interfaces' IDs to each host.
namespace Steinberg
{
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (IPlugViewContentScaleSupport)

namespace Linux
{
DEF_CLASS_IID (IRunLoop)
DEF_CLASS_IID (IEventHandler)
DEF_CLASS_IID (ITimerHandler)
} // namespace Linux
} // namespace Steinberg
