// A host process for one editor on the bare VST3 interfaces, which does to the editor's windows
// what a DAW and a window manager do, and then exits. Its exit status tells the test what
// happened: 0 all went as it must, 2 a check failed (said on stderr), 3 the host's own fatal X
// error handler was called (as GTK's, which ends the process), 1 Xlib's default handler ended it,
// 77 the scenario cannot run here.
//
//     rwgl_vst3_editor_host SCENARIO [PLUGIN_BINARY]

#include "HostEditorWindow.h"
#include "ParameterLookup.h"
#include "RawVst3Host.h"
#include "XErrorCountingProxy.h"
#include "tests/support/ScopedWindowManagerAtoms.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace hostcheck;

constexpr int checkFailed = 2, fatalHandlerCalled = 3, cannotRun = 77;
constexpr int windowWidth = 420, windowHeight = 840;

std::string pluginBinary = RWGL_BUNDLE_BINARY;
::Display* hostConnection = nullptr;

::Display* xDisplay (const HostDisplay& display)
{
    return static_cast<::Display*> (display.get());
}

// As GTK's handler: any error ends the process.
int fatalHandler (::Display* display, XErrorEvent* event)
{
    std::fprintf (stderr, "the host's X error handler was called: error %d, request %d.%d, resource 0x%lx, on %s\n",
                  (int) event->error_code, (int) event->request_code, (int) event->minor_code, event->resourceid,
                  display == hostConnection ? "the host's connection" : "another connection");
    std::fflush (stderr);
    _exit (fatalHandlerCalled);
}

struct Failure
{
    std::string what;
};

void check (bool condition, const std::string& what)
{
    if (! condition)
        throw Failure { what };
}

bool isMapped (const std::string& path);

/** The display the fatal handler names as the host's. */
void useAsHostConnection (const HostDisplay& display)
{
    check (display.isOpen(), "the host cannot open the display");
    hostConnection = xDisplay (display);
}

/** An id that was a window a moment ago: certainly none now. */
::Window missingWindow (::Display* display)
{
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, window);
    XSync (display, False);
    return window;
}

/** Runs what the host asks of the server with errors on its connection ignored: a focus request
    on a window that is not yet viewable is the host's own business, not the plug-in's. */
void ignoringErrors (::Display* display, const std::function<void()>& requests)
{
    const auto previous = XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
    requests();
    XSync (display, False);
    XSetErrorHandler (previous);
}

/** The window the view made in the host's window. */
::Window viewWindowIn (const HostDisplay& display, ::Window parent)
{
    ::Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;

    if (XQueryTree (xDisplay (display), parent, &root, &parentOfParent, &children, &count) != 0 && count > 0)
        found = children[0];

    if (children != nullptr)
        XFree (children);

    return found;
}

/** What the host does with the editor's window once it has closed it: the user turns a knob of
    the instance and resizes, shows and hides what is left, and the host gives the view up. */
void goOnWithoutTheWindow (RawVst3Plugin& plugin, HostEditorWindow& window, HostRunLoop& loop)
{
    if (const auto trim = findParameter (plugin.controller(), u"Input Trim"))
        plugin.controller().setParamNormalized (*trim, 0.9);

    Steinberg::ViewRect size { 0, 0, 800, 500 };
    window.view()->onSize (&size);
    loop.run (500);
    window.removeView();
    loop.run (100);
    window.releaseView();
    loop.run (200);
}

struct Host
{
    Host() : plugin (pluginBinary)
    {
        useAsHostConnection (display);
        check (plugin.error().empty(), "the plug-in does not load: " + plugin.error());
    }

    /** Opens the editor and waits until its panel is on the screen (its window image shared with
        the server), however long a busy machine takes. */
    void openEditor()
    {
        check (window.createView (plugin.controller()), "no editor view");
        check (window.attachView(), "the view does not attach");
        check (loop.runUntil ([this] { return showsThePanel (window.grab()); }, 50), "the editor never painted its panel");
        loop.run (100);
    }

    ::Window viewWindow() const { return viewWindowIn (display, window.nativeWindow()); }

    void sendToView (::Atom type, long l0, long l1)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = viewWindow();
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        XSendEvent (xDisplay (display), event.xclient.window, False, NoEventMask, &event);
    }

    ::Atom atom (const char* name) { return XInternAtom (xDisplay (display), name, False); }

    HostDisplay display;
    HostRunLoop loop;
    RawVst3Plugin plugin;
    HostEditorWindow window { display, loop, 0, 0, windowWidth, windowHeight };
};

//==============================================================================
enum class HandlerSet
{
    never,
    beforeTheViewOpens,
    afterTheViewOpens
};

int parentDestroyed (HandlerSet handler)
{
    if (handler == HandlerSet::beforeTheViewOpens)
        XSetErrorHandler (fatalHandler);

    Host host;
    host.openEditor();

    if (handler == HandlerSet::afterTheViewOpens)
        XSetErrorHandler (fatalHandler);

    host.window.destroyNativeWindow();
    host.loop.run (500);
    goOnWithoutTheWindow (host.plugin, host.window, host.loop);
    return 0;
}

// What a window manager and the host send a window, still queued when its window goes: the
// view reads them after the window has gone.
int eventsQueuedForADestroyedWindow()
{
    XSetErrorHandler (fatalHandler);
    Host host;
    host.openEditor();

    const auto viewWindow = host.viewWindow();
    check (viewWindow != 0, "the view made no window");
    host.sendToView (host.atom ("WM_PROTOCOLS"), (long) host.atom ("WM_TAKE_FOCUS"), CurrentTime);
    host.sendToView (host.atom ("_XEMBED"), CurrentTime, 5 /* focus out */);
    const auto hidden = host.atom ("_NET_WM_STATE_HIDDEN");
    XChangeProperty (xDisplay (host.display), viewWindow, host.atom ("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&hidden), 1);
    XChangeProperty (xDisplay (host.display), viewWindow, host.atom ("WM_STATE"), host.atom ("WM_STATE"), 32,
                     PropModeReplace, reinterpret_cast<const unsigned char*> (&hidden), 1);
    host.window.destroyNativeWindow();

    host.loop.run (500);
    goOnWithoutTheWindow (host.plugin, host.window, host.loop);
    return 0;
}

int attachedToAMissingWindow()
{
    XSetErrorHandler (fatalHandler);
    Host host;

    const auto missing = missingWindow (xDisplay (host.display));

    check (host.window.createView (host.plugin.controller()), "no editor view");
    host.window.view()->attached (reinterpret_cast<void*> (missing), Steinberg::kPlatformTypeX11EmbedWindowID);
    host.loop.run (800);
    goOnWithoutTheWindow (host.plugin, host.window, host.loop);
    return 0;
}

/** A window manager's connection of its own: the frame it puts around the host's window, with
    a deep stack of decoration windows, destroyed when the window closes while focus moves. */
struct WindowManager
{
    static constexpr int decorationDepth = 300;

    explicit WindowManager (HostDisplay& wm) : display (xDisplay (wm)) {}

    void frame (::Window client)
    {
        const auto root = DefaultRootWindow (display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        frameWindow = XCreateWindow (display, root, 0, 0, windowWidth + 20, windowHeight + 40, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        innermost = frameWindow;

        for (int i = 0; i < decorationDepth; ++i)
            innermost = XCreateSimpleWindow (display, innermost, 0, 0, 20, 20, 0, 0, 0);

        XMapSubwindows (display, frameWindow);

        for (auto w = innermost; w != frameWindow;)
        {
            XMapWindow (display, w);
            ::Window r = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            XQueryTree (display, w, &r, &parent, &children, &n);

            if (children != nullptr)
                XFree (children);

            w = parent;
        }

        XReparentWindow (display, client, frameWindow, 10, 30);
        XMapWindow (display, frameWindow);
        XSync (display, False);
    }

    /** On close: the client back to the root, the frame destroyed. */
    void unframe (::Window client)
    {
        XUnmapWindow (display, frameWindow);
        XReparentWindow (display, client, DefaultRootWindow (display), 0, 0);
        XDestroyWindow (display, frameWindow);
        XSync (display, False);
    }

    ::Display* display;
    ::Window frameWindow = 0, innermost = 0;
};

int windowManagerClosesTheFrame()
{
    XSetErrorHandler (fatalHandler);
    HostDisplay display, wmDisplay;
    useAsHostConnection (display);
    check (wmDisplay.isOpen(), "the window manager cannot open the display");
    HostRunLoop loop;
    RawVst3Plugin plugin (pluginBinary);
    check (plugin.error().empty(), "the plug-in does not load: " + plugin.error());
    WindowManager wm (wmDisplay);
    const auto takeFocus = XInternAtom (xDisplay (display), "WM_TAKE_FOCUS", False);
    const auto protocols = XInternAtom (xDisplay (display), "WM_PROTOCOLS", False);

    for (int cycle = 0; cycle < 12; ++cycle)
    {
        HostEditorWindow window (display, loop, 0, 0, windowWidth, windowHeight);
        wm.frame (window.nativeWindow());
        check (window.createView (plugin.controller()) && window.attachView(), "the editor does not open");
        // The focus can only go to a window the server shows.
        check (loop.runUntil ([&window] { return showsThePanel (window.grab()); }, 50), "the editor never painted its panel");

        const auto viewWindow = viewWindowIn (display, window.nativeWindow());
        check (viewWindow != 0, "the view made no window");
        ignoringErrors (xDisplay (display), [&] { XSetInputFocus (xDisplay (display), viewWindow, RevertToParent, CurrentTime); });
        loop.run (50);

        // The window manager takes the focus into its frame and offers it back, then closes the
        // frame while the view is still looking at where the focus went.
        ignoringErrors (wm.display, [&] { XSetInputFocus (wm.display, wm.innermost, RevertToParent, CurrentTime); });
        XEvent offer {};
        offer.xclient.type = ClientMessage;
        offer.xclient.window = viewWindow;
        offer.xclient.message_type = protocols;
        offer.xclient.format = 32;
        offer.xclient.data.l[0] = (long) takeFocus;
        offer.xclient.data.l[1] = CurrentTime;
        XSendEvent (wm.display, viewWindow, False, NoEventMask, &offer);
        XSync (wm.display, False);

        std::thread closing ([&] {
            std::this_thread::sleep_for (std::chrono::microseconds (1500 * cycle));
            wm.unframe (window.nativeWindow());
        });
        loop.run (150);
        closing.join();

        window.removeView();
        window.releaseView();
        loop.run (50);
    }

    return 0;
}

// The plug-in's requests after its window has gone, seen on the wire: after the first errors
// that tell it the window is gone, none.
int requestsStopOnAGoneWindow()
{
    XSetErrorHandler (fatalHandler);
    HostDisplay display;
    useAsHostConnection (display);
    XErrorCountingProxy proxy;

    if (proxy.displayName().empty())
        return cannotRun;

    // The plug-in opens its own connection from DISPLAY when it loads.
    setenv ("DISPLAY", proxy.displayName().c_str(), 1);
    HostRunLoop loop;
    RawVst3Plugin plugin (pluginBinary);
    check (plugin.error().empty(), "the plug-in does not load: " + plugin.error());
    HostEditorWindow window (display, loop, 0, 0, windowWidth, windowHeight);
    check (window.createView (plugin.controller()), "no editor view");

    if (! window.attachView() || proxy.numAcceptedClients() == 0)
    {
        std::fprintf (stderr, "the X server did not take the proxied connection (%d refused)\n", proxy.numRefusedClients());
        return proxy.numRefusedClients() > 0 ? cannotRun : checkFailed;
    }

    // Painted first, so the window goes under an editor that has made all it draws with.
    check (loop.runUntil ([&window] { return showsThePanel (window.grab()); }, 50), "the editor never painted its panel");
    check (proxy.errors().empty(), "errors on the plug-in's connection before anything was destroyed");

    window.destroyNativeWindow();
    loop.run (500);
    const auto known = proxy.errors().size();

    if (const auto trim = findParameter (plugin.controller(), u"Input Trim"))
        plugin.controller().setParamNormalized (*trim, 0.9);

    Steinberg::ViewRect size { 0, 0, 800, 500 };
    window.view()->onSize (&size);
    loop.run (600);
    window.removeView();
    window.releaseView();
    loop.run (200);

    const auto all = proxy.errors();
    std::string later;

    for (auto i = known; i < all.size(); ++i)
    {
        char resource[16];
        std::snprintf (resource, sizeof (resource), "0x%x", all[i].resource);
        later += " (error " + std::to_string (all[i].code) + ", request " + std::to_string (all[i].majorOpcode) + ", on " + resource + ")";
    }

    check (later.empty(), "the plug-in kept making requests on its window after it had gone:" + later);
    return 0;
}

// Two instances' editors: the first closes, then the second's window is destroyed under it. The
// plug-in keeps its errors to itself as long as any of its windows is open.
int secondEditorAfterTheFirstClosed()
{
    XSetErrorHandler (fatalHandler);
    HostDisplay display;
    useAsHostConnection (display);
    HostRunLoop loop;
    RawVst3Plugin first (pluginBinary), second (pluginBinary);
    check (first.error().empty() && second.error().empty(), "the plug-in does not load");
    HostEditorWindow firstWindow (display, loop, 0, 0, windowWidth, windowHeight);
    HostEditorWindow secondWindow (display, loop, windowWidth + 10, 0, windowWidth, windowHeight);
    check (firstWindow.createView (first.controller()) && firstWindow.attachView(), "the first editor does not open");
    check (secondWindow.createView (second.controller()) && secondWindow.attachView(), "the second editor does not open");
    check (loop.runUntil ([&] { return showsThePanel (firstWindow.grab()) && showsThePanel (secondWindow.grab()); }, 50),
           "the editors never painted their panels");

    firstWindow.removeView();
    firstWindow.releaseView();
    loop.run (300);
    secondWindow.destroyNativeWindow();
    loop.run (500);
    goOnWithoutTheWindow (second, secondWindow, loop);
    return 0;
}

// A host handler, set after the view opens, that hands what it does not know to the handler it
// replaced (by then the plug-in's): each error of the host's reaches exactly one of its handlers,
// and none of the plug-in's does.
int chainingHostHandler()
{
    static int firstHeard = 0, chainingHeard = 0;
    static XErrorHandler replaced = nullptr;

    XSetErrorHandler ([] (::Display*, XErrorEvent*) {
        ++firstHeard;
        return 0;
    });

    Host host;
    HostDisplay other;
    check (other.isOpen(), "no second connection");
    host.openEditor();

    replaced = XSetErrorHandler ([] (::Display* display, XErrorEvent* event) {
        if (display != hostConnection)
            return replaced (display, event);

        ++chainingHeard;
        return 0;
    });
    host.loop.run (200);

    for (auto* connection : { xDisplay (host.display), xDisplay (other) })
    {
        XMapWindow (connection, missingWindow (connection));
        XSync (connection, False);
    }

    host.window.destroyNativeWindow();
    host.loop.run (500);
    goOnWithoutTheWindow (host.plugin, host.window, host.loop);
    check (chainingHeard == 1, "the chaining handler heard of " + std::to_string (chainingHeard) + " errors, not 1");
    check (firstHeard == 1, "the first handler heard of " + std::to_string (firstHeard) + " errors, not 1");
    return 0;
}

// A host handler set while the editor is open hands every error on to the one it replaced, the
// plug-in's. The host then closes the editor, releases everything and unloads the plug-in: its
// next error must still reach its handler, through the plug-in's, and end nowhere worse.
int chainingHostHandlerOutlivesThePlugIn()
{
    static ::Display* ownConnection = nullptr;
    static int heard = 0;
    static XErrorHandler replaced = nullptr;

    XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
    HostDisplay hostSide;
    check (hostSide.isOpen(), "no connection of the host's own");
    ownConnection = xDisplay (hostSide);

    {
        Host host;
        host.openEditor();

        replaced = XSetErrorHandler ([] (::Display* display, XErrorEvent* event) {
            if (display == ownConnection)
                ++heard;

            return replaced (display, event);
        });
        host.loop.run (200);
        host.window.removeView();
        host.window.releaseView();
        host.loop.run (200);
    }

    // The bare host leaves its module loaded; here it is unloaded as hosts do once it has gone.
    if (auto* module = dlopen (pluginBinary.c_str(), RTLD_NOW | RTLD_NOLOAD))
    {
        dlclose (module);
        dlclose (module);
    }

    check (isMapped (pluginBinary), "the module was unloaded while a host handler may still call its handler");
    XMapWindow (ownConnection, missingWindow (ownConnection));
    XSync (ownConnection, False);
    check (heard > 0, "the host's handler did not hear of the error on its connection");
    return 0;
}

//==============================================================================
/** True while any part of the file is mapped into the process. */
bool isMapped (const std::string& path)
{
    std::ifstream maps ("/proc/self/maps");
    std::string line;

    while (std::getline (maps, line))
        if (line.find (path) != std::string::npos)
            return true;

    return false;
}

std::vector<char> readBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeBytes (const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());
    out.close();
    check (out.good(), "cannot write " + path);
}

/** A folder of the host's own for plug-in files, removed with what it holds. */
struct ScratchFolder
{
    ScratchFolder()
    {
        const char* tmp = std::getenv ("TMPDIR");
        std::string pattern = std::string (tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/rwgl-editor-host-XXXXXX";
        check (mkdtemp (pattern.data()) != nullptr, "no scratch folder");
        path = pattern;
    }

    ~ScratchFolder()
    {
        for (const auto& file : files)
            unlink (file.c_str());

        rmdir (path.c_str());
    }

    std::string file (const std::string& name)
    {
        files.push_back (path + "/" + name);
        return files.back();
    }

    std::string path;
    std::vector<std::string> files;
};

constexpr const char* vendor = "Brindlow";

/** The built module with every vendor name changed in one letter: to the loader another build of
    the same size, whose factory names another vendor. */
std::vector<char> anotherBuild (std::vector<char> bytes)
{
    const std::string from (vendor, std::strlen (vendor) + 1);
    std::string to = from;
    to[to.size() - 2] = 'x';
    int changed = 0;

    for (auto at = std::search (bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search (at, bytes.end(), from.begin(), from.end()))
    {
        std::copy (to.begin(), to.end(), at);
        ++changed;
    }

    check (changed > 0, "the module holds no vendor name to change");
    return bytes;
}

/** The process's threads and open file descriptors, which a module that has gone must have given back. */
struct ProcessResources
{
    static ProcessResources now()
    {
        ProcessResources taken;
        std::ifstream status ("/proc/self/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind ("Threads:", 0) == 0)
                taken.threads = std::stoi (line.substr (8));

        if (auto* fds = opendir ("/proc/self/fd"))
        {
            while (auto* entry = readdir (fds))
                if (entry->d_name[0] != '.')
                    ++taken.descriptors;

            closedir (fds);
        }

        // Window images are System V segments: one kept for the next window must go with the module.
        std::ifstream maps ("/proc/self/maps");

        while (std::getline (maps, line))
            if (line.find (" /SYSV") != std::string::npos)
                ++taken.sharedMappings;

        return taken;
    }

    std::string differenceFrom (const ProcessResources& before) const
    {
        if (threads == before.threads && descriptors == before.descriptors && sharedMappings == before.sharedMappings)
            return {};

        return std::to_string (threads) + " threads, " + std::to_string (descriptors) + " descriptors and "
               + std::to_string (sharedMappings) + " shared-memory mappings, not " + std::to_string (before.threads) + ", "
               + std::to_string (before.descriptors) + " and " + std::to_string (before.sharedMappings);
    }

    int threads = 0, descriptors = 0, sharedMappings = 0;
};

enum class Update
{
    inPlace, ///< the new build written over the old file (cp)
    replaced ///< the old file removed, the new one copied in its place (rm, then cp)
};

/** One session of the plug-in from the host's side: load, the editor opened and closed or not, a
    few blocks played, everything released and the module unloaded. */
void session (const std::string& binary, bool withEditor, const std::string& expectedVendor)
{
    HostDisplay display;
    HostRunLoop loop;
    const auto before = ProcessResources::now();

    {
        RawVst3Plugin plugin (binary, RawVst3Plugin::Module::unloaded);
        check (plugin.error().empty(), "the plug-in does not load: " + plugin.error());
        check (plugin.vendor() == expectedVendor, "the factory names '" + plugin.vendor() + "', not '" + expectedVendor + "'");

        if (withEditor)
        {
            HostEditorWindow window (display, loop, 0, 0, windowWidth, windowHeight);
            check (window.createView (plugin.controller()) && window.attachView(), "the editor does not open");
            loop.run (600);
            window.removeView();
            window.releaseView();
            loop.run (100);
        }

        check (plugin.arrangeBuses (false) && plugin.start (48000.0, 512), "the plug-in does not start");
        HostBlock block (512, 48000.0, false);
        float peak = 0.0f;

        for (int i = 0; i < 20; ++i)
        {
            plugin.processor().process (block.next (512));
            peak = std::max (peak, std::abs (block.output (0)[100]));
        }

        check (peak > 0.01f, "the plug-in plays nothing");
    }

    check (! isMapped (binary), "the module stays loaded after the host has let it go");
    const auto left = ProcessResources::now().differenceFrom (before);
    check (left.empty(), "the unloaded module left " + left);
}

// A host that lets the plug-in go while the user installs a new build, then loads it again: the
// new build is the one loaded, and nothing of the old one is left to run.
int updatedWhileTheHostRuns (Update update, bool withEditor)
{
    static int hostErrors = 0;
    static int (*recording) (::Display*, XErrorEvent*) = [] (::Display*, XErrorEvent*) {
        ++hostErrors;
        return 0;
    };
    XSetErrorHandler (recording);

    ScratchFolder folder;
    const auto installed = folder.file ("RW-GLIDE04.so");
    const auto original = readBytes (pluginBinary);
    writeBytes (installed, original);

    session (installed, withEditor, vendor);

    if (update == Update::replaced)
        unlink (installed.c_str());

    const auto next = anotherBuild (original);
    writeBytes (installed, next);
    session (installed, withEditor, std::string (vendor, std::strlen (vendor) - 1) + "x");

    const auto current = XSetErrorHandler (recording);
    check (current == recording, "the host's X error handler is not in place after the plug-in has gone");
    return 0;
}

// The plug-in installed twice, as two files: each copy's editor opens, then both close in either
// order; the host's handler is the one in place afterwards, it hears of its errors once, and
// both copies unload.
int twoCopiesOfTheModule (bool firstClosesFirst)
{
    static int hostErrors = 0;
    static int (*recording) (::Display*, XErrorEvent*) = [] (::Display* d, XErrorEvent*) {
        if (d == hostConnection)
            ++hostErrors;

        return 0;
    };
    XSetErrorHandler (recording);

    ScratchFolder folder;
    const auto bytes = readBytes (pluginBinary);
    const std::string paths[] = { folder.file ("first.so"), folder.file ("second.so") };

    for (const auto& path : paths)
        writeBytes (path, bytes);

    HostDisplay display;
    useAsHostConnection (display);
    HostRunLoop loop;
    const auto before = ProcessResources::now();

    {
        RawVst3Plugin first (paths[0], RawVst3Plugin::Module::unloaded), second (paths[1], RawVst3Plugin::Module::unloaded);
        check (first.error().empty() && second.error().empty(), "the copies do not load");
        HostEditorWindow firstWindow (display, loop, 0, 0, windowWidth, windowHeight);
        HostEditorWindow secondWindow (display, loop, windowWidth + 10, 0, windowWidth, windowHeight);
        check (firstWindow.createView (first.controller()) && firstWindow.attachView(), "the first editor does not open");
        check (secondWindow.createView (second.controller()) && secondWindow.attachView(), "the second editor does not open");
        loop.run (800);

        for (auto* window : firstClosesFirst ? std::vector<HostEditorWindow*> { &firstWindow, &secondWindow }
                                             : std::vector<HostEditorWindow*> { &secondWindow, &firstWindow })
        {
            window->removeView();
            window->releaseView();
            loop.run (300);
        }

        const auto current = XSetErrorHandler (recording);
        check (current == recording, "a copy's X error handler is in place after both editors have closed");

        const auto missing = missingWindow (xDisplay (display));
        XMapWindow (xDisplay (display), missing);
        XSync (xDisplay (display), False);
        check (hostErrors == 1, "the host's handler heard of " + std::to_string (hostErrors) + " errors, not 1");
    }

    for (const auto& path : paths)
        check (! isMapped (path), "a copy stays loaded after the host has let it go: " + path);

    const auto left = ProcessResources::now().differenceFrom (before);
    check (left.empty(), "the unloaded copies left " + left);
    return 0;
}

// Errors on the host's own connection reach the host's handler while the editor is open, and the
// host's handler is in place again when the editor has gone.
int hostErrorsReachItsHandler (HandlerSet handler)
{
    static int hostErrors = 0;
    static int (*recording) (::Display*, XErrorEvent*) = [] (::Display* d, XErrorEvent* e) {
        if (d != hostConnection)
            return fatalHandler (d, e);

        ++hostErrors;
        return 0;
    };

    if (handler == HandlerSet::beforeTheViewOpens)
        XSetErrorHandler (recording);

    Host host;
    auto* dpy = xDisplay (host.display);
    const auto missing = missingWindow (dpy);
    const auto makeAnError = [&] {
        XMapWindow (dpy, missing);
        XSync (dpy, False);
    };

    host.openEditor();

    if (handler == HandlerSet::afterTheViewOpens)
        XSetErrorHandler (recording);

    makeAnError();
    // The plug-in's requests on its window fail from now on; the host hears only of its own.
    host.window.destroyNativeWindow();
    host.loop.run (300);
    makeAnError();
    check (hostErrors == 2, "the host's handler heard of " + std::to_string (hostErrors) + " of 2 errors on its connection with the editor open");

    host.window.removeView();
    host.window.releaseView();
    host.loop.run (200);

    const auto current = XSetErrorHandler (recording);
    check (current == recording, "the host's handler is not in place after the editor has gone");
    makeAnError();
    check (hostErrors == 3, "the host's handler did not hear of an error after the editor had gone");
    return 0;
}

// The host dies with the editor open and painted: nothing of the editor may stay in the system.
[[noreturn]] void exitsWithTheEditorOpen (bool killed)
{
    Host host;
    host.openEditor();
    std::fflush (stderr);

    if (killed)
        std::raise (SIGKILL);

    _exit (0);
}

int run (const std::string& scenario)
{
    const std::map<std::string, std::function<int()>> scenarios {
        { "parent-destroyed-fatal-handler-before", [] { return parentDestroyed (HandlerSet::beforeTheViewOpens); } },
        { "parent-destroyed-fatal-handler-after", [] { return parentDestroyed (HandlerSet::afterTheViewOpens); } },
        { "parent-destroyed-default-handler", [] { return parentDestroyed (HandlerSet::never); } },
        { "events-queued-for-a-destroyed-window", eventsQueuedForADestroyedWindow },
        { "attached-to-a-missing-window", attachedToAMissingWindow },
        { "window-manager-closes-the-frame", windowManagerClosesTheFrame },
        { "requests-stop-on-a-gone-window", requestsStopOnAGoneWindow },
        { "second-editor-after-the-first-closed", secondEditorAfterTheFirstClosed },
        { "chaining-host-handler", chainingHostHandler },
        { "chaining-host-handler-outlives-the-plug-in", chainingHostHandlerOutlivesThePlugIn },
        { "host-errors-reach-its-handler-set-before", [] { return hostErrorsReachItsHandler (HandlerSet::beforeTheViewOpens); } },
        { "host-errors-reach-its-handler-set-after", [] { return hostErrorsReachItsHandler (HandlerSet::afterTheViewOpens); } },
        { "updated-in-place-without-the-editor", [] { return updatedWhileTheHostRuns (Update::inPlace, false); } },
        { "updated-in-place-after-the-editor", [] { return updatedWhileTheHostRuns (Update::inPlace, true); } },
        { "replaced-without-the-editor", [] { return updatedWhileTheHostRuns (Update::replaced, false); } },
        { "replaced-after-the-editor", [] { return updatedWhileTheHostRuns (Update::replaced, true); } },
        { "two-copies-first-closes-first", [] { return twoCopiesOfTheModule (true); } },
        { "two-copies-second-closes-first", [] { return twoCopiesOfTheModule (false); } },
        { "exits-with-the-editor-open", []() -> int { exitsWithTheEditorOpen (false); } },
        { "killed-with-the-editor-open", []() -> int { exitsWithTheEditorOpen (true); } },
    };

    const auto found = scenarios.find (scenario);

    if (found == scenarios.end())
    {
        std::fprintf (stderr, "no scenario '%s'\n", scenario.c_str());
        return checkFailed;
    }

    return found->second();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s SCENARIO [PLUGIN_BINARY]\n", argv[0]);
        return checkFailed;
    }

    if (argc > 2)
        pluginBinary = argv[2];

    // Before the plug-in opens the display, as in the test programs.
    testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;

    try
    {
        return run (argv[1]);
    }
    catch (const Failure& failure)
    {
        std::fprintf (stderr, "%s\n", failure.what.c_str());
        return checkFailed;
    }
}
