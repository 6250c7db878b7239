/*
 * Opens the real editor under an X display, either as its own desktop window or embedded in a
 * plain X window created as the host's, and opens the preset browser's dialogs. Dialog windows
 * must come up centred on the editor as the X server places it, and be marked as modal dialogs
 * transient for the owning window. The save dialog's name field must take the focus with its text
 * selected, also when a window manager maps the dialog late. Small Xlib helpers read geometry and
 * properties straight from the server, and LateWindowManager takes the root's substructure
 * redirect to hold back mapping.
 */
#include "tests/ui/panel/CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/XEventWaits.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef KeyPress // Xlib's event name, not juce::KeyPress

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
using editortest::pump;
using editortest::runUntil;
using rwgl7304::ui::PresetBrowser;
using rwgl7304::ui::panel::Canvas;
using rwgl7304::ui::panel::CanvasTestAccess;

/** Where a window is on the screen, as the X server has it. */
juce::Rectangle<int> screenAreaOf (::Display* display, ::Window window)
{
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    // XGetGeometry gives the size, but its position is relative to the parent, so
    // XTranslateCoordinates converts the window's origin to root coordinates; if either call
    // fails, an empty rectangle is returned.
    if (XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0
        || XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, static_cast<int> (width), static_cast<int> (height) };
}

/** The 32-bit items of a window property (windows or atoms). */
std::vector<unsigned long> propertyOf (::Display* display, ::Window window, const char* name)
{
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;

    // Reads at most 64 32-bit items of any type from offset 0. Xlib hands back format-32 data as
    // an array of long, hence the unsigned long items; a missing property or another format gives
    // an empty vector.
    if (XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, 64, False, AnyPropertyType, &type, &format,
                            &count, &remaining, &data)
            == Success
        && data != nullptr && format == 32)
    {
        const auto* values = reinterpret_cast<const unsigned long*> (data);
        items.assign (values, values + count);
    }

    // Whatever Xlib allocated is freed, even when the format did not match.
    if (data != nullptr)
        XFree (data);

    return items;
}

// Set by noteError, which the constructor installs only around its one request.
bool lastRequestFailed = false;

int noteError (::Display*, XErrorEvent*)
{
    lastRequestFailed = true;
    // The error is only recorded and the program carries on.
    return 0;
}

/** A window manager as slow as a real one: it holds the display's substructure redirect, so a new
    window asking to be shown stays unmapped (and its moves wait) until mapWaitingWindows, which
    maps them and then gives the newest the keyboard focus, as a window manager does with a new
    dialog. */
class LateWindowManager
{
public:
    // Uses a display connection of its own, so its event selection and requests are separate from
    // JUCE's.
    LateWindowManager() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        lastRequestFailed = false;
        const auto previous = XSetErrorHandler (noteError);
        // Only one client at a time may select SubstructureRedirect on the root; if another client
        // holds it, the server replies with an error.
        XSelectInput (display, DefaultRootWindow (display), SubstructureRedirectMask);
        // XSync waits for the server, so any error reaches noteError before the previous handler
        // is put back.
        XSync (display, False);
        XSetErrorHandler (previous);
        active = ! lastRequestFailed;
    }

    ~LateWindowManager()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** False when another window manager holds the display. */
    bool isActive() const noexcept { return active; }

    /** Takes the requests that reached the server so far, the moves at once; true once a window
        has asked to be shown. */
    bool hasWaitingWindow()
    {
        // XSync makes sure the events the server has generated for this connection so far are
        // queued before the loop drains them.
        XSync (display, False);

        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            // Moves and resizes are passed on at once with the values requested, so only mapping
            // is held back.
            if (event.type == ConfigureRequest)
            {
                const auto& request = event.xconfigurerequest;
                XWindowChanges changes {};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                XConfigureWindow (display, request.window, static_cast<unsigned int> (request.value_mask), &changes);
            }
            else if (event.type == MapRequest)
            {
                // Map requests are only recorded; the window stays unmapped until
                // mapWaitingWindows.
                waiting.push_back (event.xmaprequest.window);
            }
        }

        return ! waiting.empty();
    }

    void mapWaitingWindows()
    {
        // Drains requests that arrived since the last check, so none is left unmapped.
        hasWaitingWindow();

        for (const auto window : waiting)
            XMapWindow (display, window);

        XSync (display, False);

        // Focus goes only to the newest window, and only once the server reports it viewable.
        if (! waiting.empty() && testwait::isViewable (display, waiting.back()))
            XSetInputFocus (display, waiting.back(), RevertToParent, CurrentTime);

        XSync (display, False);
        waiting.clear();
    }

private:
    ::Display* display = nullptr;
    bool active = false;
    std::vector<::Window> waiting;
};

/** An editor in a window of its own on the desktop, or embedded in a host's window as a DAW does;
    dialogs are opened through its preset browser. */
class DialogWindows : public ::testing::Test
{
protected:
    struct Placement
    {
        const char* what;
        bool embedded;
        int percent;
        juce::Point<int> at;
        // at is where the editor's own window or the host window is placed.
        juce::Point<int> movedBy; // how far the host moves its window before each dialog opens
    };

    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: the test command runs this under xvfb-run";

        // Clears the .config folder in the test home before each test.
        testhome::folder().getChildFile (".config").deleteRecursively();
        // A second connection, used to read and move windows as the server sees them.
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
    }

    void TearDown() override
    {
        // The editor and the host window go before the display connection that created the host.
        closeEditor();

        if (display != nullptr)
            XCloseDisplay (display);

        // Runs the messages left by the editor's teardown before the next test starts.
        testmessages::runPendingMessages();
    }

    void openEditor (const Placement& placement)
    {
        // The scale is set before the editor is created, so the editor opens at that size.
        processor.setUiScalePercent (placement.percent);
        editor.reset (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        if (placement.embedded)
        {
            // The host's window, where the host puts it; JUCE notes its position once.
            host = XCreateSimpleWindow (display, DefaultRootWindow (display), placement.at.x, placement.at.y,
                                        static_cast<unsigned int> (editor->getWidth()), static_cast<unsigned int> (editor->getHeight()), 0, 0, 0);
            XMapWindow (display, host);
            // The host window is mapped and synced before JUCE uses it as the editor's parent.
            XSync (display, False);
            // Passing the host's X window as the native parent embeds the editor in it.
            editor->addToDesktop (0, reinterpret_cast<void*> (host));
        }
        else
        {
            editor->addToDesktop (0);
            editor->setTopLeftPosition (placement.at);
        }

        editor->setVisible (true);
        // Waits until the editor's window is viewable and JUCE has handled its X events, so its
        // place is settled before any dialog is measured.
        ASSERT_TRUE (testwait::runUntilViewable (display, windowOf (*editor)));
        ASSERT_TRUE (testwait::runUntilJuceHandledXEvents (windowOf (*editor)));
    }

    /** Moves the host's window as a user drags it, and gives JUCE no chance to notice before the
        dialog opens: nothing tells an embedded window that its parent moved. */
    void moveHostWindowBy (juce::Point<int> offset)
    {
        // The position is read back from the server, so repeated moves add up.
        const auto area = screenAreaOf (display, host);
        XMoveWindow (display, host, area.getX() + offset.x, area.getY() + offset.y);
        XSync (display, False);
    }

    void closeEditor()
    {
        if (editor != nullptr)
        {
            editor->setVisible (false);
            // The processor is told before the editor is destroyed, and drops its pointer to it.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            pump (20);
        }

        // The host window is destroyed only after the editor has left it.
        if (host != 0)
        {
            XDestroyWindow (display, host);
            XSync (display, False);
            host = 0;
        }
    }

    // The editor's first child is taken as the Canvas.
    Canvas& canvas() { return *dynamic_cast<Canvas*> (editor->getChildComponent (0)); }
    CanvasTestAccess access() { return CanvasTestAccess { canvas() }; }
    PresetBrowser& browser() { return access().presetBrowser(); }

    juce::AlertWindow* topDialog()
    {
        auto& dialogs = access().openDialogs();

        // Walks the open dialogs from the end and returns the first AlertWindow; returns null when
        // there is none.
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (it->get()))
                return window;

        return nullptr;
    }

    static ::Window windowOf (juce::Component& component)
    {
        auto* peer = component.getPeer();
        // The peer's native handle is the X window ID; a component with no peer gives 0.
        return peer != nullptr ? reinterpret_cast<::Window> (peer->getNativeHandle()) : 0;
    }

    void answer (int result)
    {
        // exitModalState closes the dialog with the given result, and the pending messages then
        // run whatever that result sets off.
        if (auto* window = topDialog())
            window->exitModalState (result);

        testmessages::runPendingMessages();
    }

    ::Atom atom (const char* name) const { return XInternAtom (display, name, False); }

    RWGL7304AudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ::Display* display = nullptr;
    ::Window host = 0;
};

TEST_F (DialogWindows, EveryDialogOpensCentredOverTheEditorAsATransientOfItsWindow)
{
    // The screen is 1280 x 1024: the editors' centres lie on it, so the dialogs need not be moved to fit.
    const Placement placements[] = {
        { "own window at 75 %", false, 75, { 60, 80 }, {} },
        { "embedded at 75 %, host window moving", true, 75, { 30, 40 }, { 25, 60 } },
        { "embedded at 125 %, partly off the screen", true, 125, { -500, -150 }, { 20, 30 } },
    };

    using Open = std::function<void (PresetBrowser&)>;
    // "Replace Preset" comes from saving under a name already taken, since "Vox" is saved before;
    // "Could Not Save Preset" is a plain message box.
    const std::pair<const char*, Open> kinds[] = {
        { "Save Preset", [] (PresetBrowser& b) { b.showSaveDialog(); } },
        { "Replace Preset", [] (PresetBrowser& b) { b.savePresetAs ("Vox"); } },
        { "Delete Preset", [] (PresetBrowser& b) { b.showDeleteDialog(); } },
        { "Could Not Save Preset", [] (PresetBrowser& b) { b.showMessageBox ("Could Not Save Preset", "Enter a preset name."); } },
    };

    for (const auto& placement : placements)
    {
        SCOPED_TRACE (placement.what);
        openEditor (placement);
        juce::String error;
        // Saving Vox gives the replace and delete dialogs a user preset to act on, and rebuildMenu
        // lists it.
        ASSERT_TRUE (processor.saveUserPreset ("Vox", error)) << error;
        browser().rebuildMenu();
        // An embedded editor's dialogs must be transient for the host's window, which is the
        // top-level one; otherwise they must be transient for the editor's own window.
        const auto owner = placement.embedded ? host : windowOf (*editor);

        for (const auto& [title, open] : kinds)
        {
            SCOPED_TRACE (title);

            // The host moves before each dialog, so a dialog placed from a stale editor position
            // would miss the centre.
            if (placement.embedded)
                moveHostWindowBy (placement.movedBy);

            // Read from the server after the move, so the expected centre is where the editor
            // really is.
            const auto editorArea = screenAreaOf (display, windowOf (*editor));
            open (browser());
            auto* dialog = topDialog();
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->getName(), title);
            const auto dialogWindow = windowOf (*dialog);
            ASSERT_NE (dialogWindow, 0u);
            // JUCE's requests for the dialog's place have reached the server.
            ASSERT_TRUE (testwait::runUntilJuceHandledXEvents (dialogWindow));
            const auto area = screenAreaOf (display, dialogWindow);
            EXPECT_NEAR (area.getCentreX(), editorArea.getCentreX(), 2) << area.toString() << " over " << editorArea.toString();
            EXPECT_NEAR (area.getCentreY(), editorArea.getCentreY(), 2) << area.toString() << " over " << editorArea.toString();

            // A window manager keeps a modal transient above its owner and gives it the owner's clicks.
            EXPECT_EQ (propertyOf (display, dialogWindow, "WM_TRANSIENT_FOR"), std::vector<unsigned long> { owner });
            EXPECT_EQ (propertyOf (display, dialogWindow, "_NET_WM_WINDOW_TYPE"), std::vector<unsigned long> { atom ("_NET_WM_WINDOW_TYPE_DIALOG") });
            const auto states = propertyOf (display, dialogWindow, "_NET_WM_STATE");
            EXPECT_NE (std::find (states.begin(), states.end(), atom ("_NET_WM_STATE_MODAL")), states.end());

            // Each dialog is closed before the next kind opens, so topDialog sees only the new
            // one.
            answer (0);
            EXPECT_EQ (topDialog(), nullptr);
        }

        closeEditor();
    }
}

TEST_F (DialogWindows, TheSaveDialogsNameFieldTakesTheFocusWithTheNameSelectedForTypingOver)
{
    // Runs once with no window manager and once with LateWindowManager, which is made after the
    // editor is shown, so only the dialog's mapping is delayed.
    for (const bool lateWindowManager : { false, true })
    {
        SCOPED_TRACE (lateWindowManager ? "mapped and focused late by a window manager" : "no window manager");
        openEditor ({ "", false, 75, { 40, 40 }, {} });
        juce::String error;
        ASSERT_TRUE (processor.saveUserPreset ("My Vox", error)) << error;

        std::unique_ptr<LateWindowManager> windowManager;

        if (lateWindowManager)
        {
            windowManager = std::make_unique<LateWindowManager>();

            // GTEST_SKIP leaves the test; TearDown still closes the editor.
            if (! windowManager->isActive())
                GTEST_SKIP() << "another window manager holds the display";
        }

        browser().showSaveDialog();
        auto* dialog = topDialog();
        ASSERT_NE (dialog, nullptr);
        auto* field = dialog->getTextEditor ("name");
        ASSERT_NE (field, nullptr);
        pump (50);

        if (windowManager != nullptr)
        {
            ASSERT_TRUE (runUntil ([&] { return windowManager->hasWaitingWindow(); })) << "the dialog asks to be shown";
            // Until the window is mapped, the field must not report keyboard focus.
            EXPECT_FALSE (field->hasKeyboardFocus (false)) << "the window is not even mapped yet";
            windowManager->mapWaitingWindows();
        }

        // On failure, the message names the component that holds the focus instead, or "nothing".
        EXPECT_TRUE (runUntil ([field] { return field->hasKeyboardFocus (false); })) << "focus is on "
                                                                                     << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getName() : juce::String ("nothing"));
        // The whole name is selected, so typed text replaces it.
        EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, field->getTotalNumChars()));

        // Typing replaces the selected name; Return saves.
        auto* peer = dialog->getPeer();
        ASSERT_NE (peer, nullptr);

        // Keys are given straight to the dialog's peer, one KeyPress per character.
        for (const auto c : juce::String ("Lead"))
            peer->handleKeyPress (juce::KeyPress (static_cast<int> (c), {}, c));

        EXPECT_EQ (field->getText(), "Lead");
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        // Return closes the dialog; the pending messages then let the save finish before the
        // current name is read.
        EXPECT_TRUE (runUntil ([this] { return topDialog() == nullptr; }));
        testmessages::runPendingMessages();
        EXPECT_EQ (processor.getUserPresetName(), "Lead");

        // Closing the manager's connection gives up the substructure redirect before the editor's
        // windows are destroyed.
        windowManager.reset();
        closeEditor();
        // Deleting the user preset folder means the second round does not start with the presets
        // the first round saved.
        processor.getUserPresetFolder().deleteRecursively();
    }
}
} // namespace
