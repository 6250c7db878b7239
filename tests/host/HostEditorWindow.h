#pragma once

// A host's window for one plug-in editor view, as a Linux DAW makes it: an X11 window of the host's
// own that the view is attached to, and the view's IPlugFrame, which hands out the shared run loop
// and answers the view's resize requests.

#include "HostRunLoop.h"

#include <pluginterfaces/gui/iplugview.h>

#include <cstdint>
#include <vector>

namespace hostcheck
{
/** The host's own connection to the X server, for its windows and screenshots. */
class HostDisplay
{
public:
    HostDisplay();
    ~HostDisplay();
    HostDisplay (const HostDisplay&) = delete;
    HostDisplay& operator= (const HostDisplay&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    void* get() const noexcept { return display; }
    /** Sends what is queued and waits until the server has handled it. */
    void sync() const;

private:
    void* display = nullptr;
};

struct PixelArea
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; ///< 0xffRRGGBB, row by row; empty when the grab failed

    uint32_t at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }
};

class HostEditorWindow;

/** How many of the area's pixels show the host window's own background. */
size_t countHostBackground (const PixelArea& area);
/** Whether the area was grabbed and the view covers it all. */
bool showsThePanel (const PixelArea& area);

class HostEditorWindow
{
public:
    /** A window at (x, y) of the given size, with a background the plug-in never paints, so that an
        unpainted view shows. The window keeps its size whatever the view asks for. */
    HostEditorWindow (HostDisplay&, HostRunLoop&, int x, int y, int width, int height);
    ~HostEditorWindow();
    HostEditorWindow (const HostEditorWindow&) = delete;
    HostEditorWindow& operator= (const HostEditorWindow&) = delete;

    static constexpr uint32_t backgroundColour = 0xffff00ffu;

    /** Creates the controller's editor view with this window's frame; false when it has none. */
    bool createView (Steinberg::Vst::IEditController&);
    /** Attaches the created view to the window. */
    bool attachView();
    /** IPlugView::removed, the view kept. */
    void removeView();
    /** Clears the view's frame (before or after removing it, as hosts differ). */
    void clearFrame();
    /** Releases the host's reference; the plug-in destroys the view. */
    void releaseView();

    Steinberg::IPlugView* view() const noexcept { return plugView; }
    /** The host's X11 window the view is attached to; 0 once destroyed. */
    unsigned long nativeWindow() const noexcept { return window; }
    /** Destroys the host's window (and so every window the view made in it) with the view left
        attached, as a host closing its window before telling the view does. */
    void destroyNativeWindow();
    bool isAttached() const noexcept { return attached; }

    void hide();
    void show();

    /** What the window shows (the view and its children included); empty when not viewable. */
    PixelArea grab() const;

    /** The last size the view asked for with resizeView. */
    Steinberg::ViewRect lastRequestedSize() const noexcept { return frame.lastRequest; }
    /** The last size the frame passed to onSize in answer to a resizeView. */
    Steinberg::ViewRect lastConfirmedSize() const noexcept { return frame.lastConfirmed; }

    /** How the frame answers the view's resizeView. */
    enum class ResizeAnswer
    {
        grantEvery,         ///< onSize with the size asked for, every time
        unlessSizeIsSame,   ///< nothing when getSize already reports that size, as Steinberg's editorhost does
        grantWithoutOnSize, ///< true without calling onSize, as hosts do that JUCE sizes the editor for itself
        refuse              ///< false, and the view keeps the size the host gave it
    };

    void setResizeAnswer (ResizeAnswer answer) noexcept { frame.answer = answer; }

private:
    struct Frame final : Steinberg::IPlugFrame
    {
        explicit Frame (HostRunLoop& loop) : runLoop (loop) {}

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

        HostRunLoop& runLoop;
        ResizeAnswer answer = ResizeAnswer::grantEvery;
        Steinberg::ViewRect lastRequest {}, lastConfirmed {};
    };

    HostDisplay& display;
    Frame frame;
    unsigned long window = 0;
    int width, height;
    Steinberg::IPlugView* plugView = nullptr;
    bool attached = false;
};
} // namespace hostcheck
