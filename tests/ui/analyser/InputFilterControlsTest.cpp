#include "AnalyserViewFixture.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/PngFile.h"
#include "tests/support/XEventWaits.h"
#include "ui/analyser/InputFilterControls.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress // Xlib's event name, not juce::KeyPress
#undef KeyRelease

namespace
{
using namespace analysertest;
using rwgl7304::ui::InputFilterControls;
namespace id = ParameterIds;

/** The strip alone in a window, clicked through the peer; the window is embedded in
    parentWindow (a foreign X window, as a host gives it) when that is set. */
struct StripFixture
{
    explicit StripFixture (void* parentWindow = nullptr)
    {
        processor.prepareToPlay (48000.0, 512);
        fonts = rwgl7304::ui::makeUiFonts();
        strip = std::make_unique<InputFilterControls> (processor, &fonts);
        strip->onChange = [this] { ++changes; };
        strip->setBounds (0, 0, 939, 44);
        window.setSize (939, 44);
        window.addAndMakeVisible (*strip);
        window.addToDesktop (0, parentWindow);

        if (parentWindow == nullptr)
            window.setTopLeftPosition (300, 200);

        window.setVisible (true);
        pump (30);
    }

    ~StripFixture() { strip.reset(); }

    void clickOn (juce::Component& c)
    {
        const auto centre = c.getBounds().getCentre().toFloat();
        auto& peer = *window.getPeer();
        eventTime += 1000;
        juce::ModifierKeys::currentModifiers = {};
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys::leftButtonModifier,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, eventTime);
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, eventTime + 30);
        pump (20);
    }

    /** clicks presses of the left button at c's centre, close enough together to count as one
        double (2) or triple (3) click. */
    void multiClickOn (juce::Component& c, int clicks)
    {
        const auto centre = c.getBounds().getCentre().toFloat();
        auto& peer = *window.getPeer();
        eventTime += 1000;
        juce::ModifierKeys::currentModifiers = {};

        for (int i = 0; i < clicks; ++i)
        {
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys::leftButtonModifier,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, eventTime);
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, {}, juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, eventTime + 30);
            eventTime += 80;
            pump (5);
        }

        pump (20);
    }

    /** Types text key by key into the open edit box, then Return. */
    void typeKeys (int filter, const juce::String& text)
    {
        auto* editor = strip->getFrequencyLabel (filter).getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);

        for (const auto c : text)
            editor->keyPressed (juce::KeyPress (c, {}, c));

        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump (30);
    }

    /** Types into a frequency entry and presses Return. */
    void type (int filter, const juce::String& text, bool pressReturn = true)
    {
        auto& label = strip->getFrequencyLabel (filter);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, true);

        if (pressReturn)
        {
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            pump (30);
        }
    }

    juce::String undoneName()
    {
        processor.undo();
        return processor.getRedoDescription();
    }

    RWGL7304AudioProcessor processor;
    rwgl7304::ui::UiFonts fonts;
    juce::Component window;
    std::unique_ptr<InputFilterControls> strip;
    int changes = 0;
    int64_t eventTime = juce::Time::currentTimeMillis();
};

TEST (InputFilterControls, MirrorTheParameters)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;
    EXPECT_EQ (f.strip->getOnOffButton (0).getButtonText(), "HPF OFF");
    EXPECT_EQ (f.strip->getFrequencyLabel (1).getText(), "OFF");
    EXPECT_TRUE (f.strip->getSlopeButton (0).getToggleState());
    EXPECT_FALSE (f.strip->getSlopeButton (1).getToggleState());

    setParameter (f.processor, id::inputHpfHz, 150.0f);
    setParameter (f.processor, id::inputLpfHz, 12500.0f);
    setParameter (f.processor, id::inputFilterSlope, 1.0f);
    f.strip->refresh();
    EXPECT_EQ (f.strip->getOnOffButton (0).getButtonText(), "HPF ON");
    EXPECT_TRUE (f.strip->getOnOffButton (0).getToggleState());
    EXPECT_EQ (f.strip->getFrequencyLabel (0).getText(), "150 Hz");
    EXPECT_EQ (f.strip->getFrequencyLabel (1).getText(), "12.5 kHz");
    EXPECT_TRUE (f.strip->getSlopeButton (1).getToggleState());
    EXPECT_FALSE (f.strip->getSlopeButton (0).getToggleState());

    // Only refresh sets the buttons: a click alone never toggles one.
    EXPECT_FALSE (f.strip->getOnOffButton (0).getClickingTogglesState());
}

TEST (InputFilterControls, TypedEntriesSwitchClampOrAreRefused)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;

    f.type (1, "2k");
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputLpfHz), 3000.0f);
    EXPECT_EQ (f.strip->getFrequencyLabel (1).getText(), "3.00 kHz");
    EXPECT_EQ (f.undoneName(), "Input LPF");
    f.processor.redo();

    f.type (0, "120 Hz");
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 120.0f);
    f.type (0, "oFf");
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    f.type (1, "0");
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputLpfHz), 0.0f);

    setParameter (f.processor, id::inputHpfHz, 90.0f);
    f.strip->refresh();
    const auto changes = f.changes;
    f.type (0, "1,5k");
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 90.0f);
    EXPECT_EQ (f.strip->getFrequencyLabel (0).getText(), "90 Hz");
    f.type (0, "abc");
    EXPECT_EQ (f.strip->getFrequencyLabel (0).getText(), "90 Hz");
    EXPECT_EQ (f.changes, changes); // nothing was applied, so nothing to tell
}

TEST (InputFilterControls, AnEntryOpenedByADoubleOrTripleClickReplacesItsWholeText)
{
    SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        int filter;
        float before;
        int clicks;
        const char* typed;
        float after;
    };

    const Case cases[] = {
        { 1, 5000.0f, 2, "12000", 12000.0f },
        { 1, 5000.0f, 2, "off", 0.0f },
        { 0, 80.0f, 2, "150 hz", 150.0f },
        { 1, 5000.0f, 3, "12000", 12000.0f },
        { 0, 80.0f, 3, "off", 0.0f },
        { 1, 5000.0f, 1, "12000", 12000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.clicks) + " clicks, " + c.typed);
        StripFixture f;
        const auto parameterId = c.filter == 0 ? id::inputHpfHz : id::inputLpfHz;
        setParameter (f.processor, parameterId, c.before);
        f.strip->refresh();

        auto& label = f.strip->getFrequencyLabel (c.filter);
        f.multiClickOn (label, c.clicks);
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getHighlightedText(), label.getText());
        f.typeKeys (c.filter, c.typed);
        EXPECT_FLOAT_EQ (valueOf (f.processor, parameterId), c.after);
    }

    // A click of its own into the open box places the caret, as in any text box.
    StripFixture f;
    setParameter (f.processor, id::inputLpfHz, 5000.0f);
    f.strip->refresh();
    auto& label = f.strip->getFrequencyLabel (1);
    f.clickOn (label);
    f.clickOn (label);
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (label.getCurrentTextEditor()->getHighlightedText().isEmpty());
}

TEST (InputFilterControls, OnRecallsTheLastFrequencyAndASelectedSlopeWritesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;

    // First time on: 80 Hz.
    f.clickOn (f.strip->getOnOffButton (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 80.0f);

    setParameter (f.processor, id::inputHpfHz, 150.0f);
    f.strip->refresh();
    f.clickOn (f.strip->getOnOffButton (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    EXPECT_EQ (f.strip->getOnOffButton (0).getButtonText(), "HPF OFF");
    f.clickOn (f.strip->getOnOffButton (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 150.0f);
    EXPECT_EQ (f.undoneName(), "Input HPF");
    f.processor.redo();

    f.clickOn (f.strip->getSlopeButton (1));
    EXPECT_EQ (valueOf (f.processor, id::inputFilterSlope), 1.0f);
    EXPECT_EQ (f.undoneName(), "Input filter slope");
    f.processor.redo();

    // Already selected: no transaction, but still a refresh and a call.
    const auto changes = f.changes;
    const auto undoBefore = f.processor.getUndoDescription();
    f.clickOn (f.strip->getSlopeButton (1));
    EXPECT_EQ (f.changes, changes + 1);
    EXPECT_EQ (f.processor.getUndoDescription(), undoBefore);
    EXPECT_TRUE (f.strip->getSlopeButton (1).getToggleState());
    f.processor.undo();
    EXPECT_EQ (valueOf (f.processor, id::inputFilterSlope), 0.0f);
}

TEST (InputFilterControls, AnEntryBeingTypedIsLeftAloneByARefresh)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;
    f.type (0, "12", false);
    setParameter (f.processor, id::inputHpfHz, 200.0f);
    f.strip->refresh();

    auto& label = f.strip->getFrequencyLabel (0);
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "12");
    EXPECT_EQ (label.getText(), "OFF");

    f.strip->hideEditors();
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 200.0f);
    f.strip->refresh();
    EXPECT_EQ (label.getText(), "200 Hz");
}

TEST (InputFilterControls, GlobalBypassDisablesTheStripAndDropsTypedText)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;
    f.type (0, "150", false);
    setParameter (f.processor, id::globalBypass, 1.0f);
    f.strip->refresh();

    EXPECT_FALSE (f.strip->isEnabled());
    EXPECT_FALSE (f.strip->getFrequencyLabel (0).isBeingEdited());
    EXPECT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);

    const auto changes = f.changes;
    f.strip->getOnOffButton (1).onClick();
    f.strip->getSlopeButton (1).onClick();
    EXPECT_EQ (valueOf (f.processor, id::inputLpfHz), 0.0f);
    EXPECT_EQ (valueOf (f.processor, id::inputFilterSlope), 0.0f);
    EXPECT_EQ (f.changes, changes + 2);
    EXPECT_FALSE (f.processor.canUndo());
}

/** A foreign top-level window holding the system focus, as a host's window does before the
    user clicks into the embedded editor; keys are sent to the editor's window as the X server
    delivers them to the focus window, or typed for real through the XTest extension. */
struct HostWindow
{
    HostWindow()
    {
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 300, 200, 939, 44, 0, 0, 0);
        XSelectInput (display, window, KeyPressMask | KeyReleaseMask);
        XMapWindow (display, window);
        viewable = testwait::runUntilViewable (display, window);

        if (viewable)
        {
            XSetInputFocus (display, window, RevertToParent, CurrentTime);
            XSync (display, False);
        }
    }

    ~HostWindow()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    void press (::Window target, KeySym symbol)
    {
        XKeyEvent event {};
        event.display = display;
        event.window = target;
        event.root = DefaultRootWindow (display);
        event.time = CurrentTime;
        event.x = event.y = event.x_root = event.y_root = 1;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode (display, symbol);

        for (const auto type : { 2, 3 }) // Xlib's KeyPress and KeyRelease
        {
            event.type = type;
            XSendEvent (display, target, True, type == 2 ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*> (&event));
        }

        XSync (display, False);
    }

    /** Presses and releases that key on the keyboard, as the X server delivers it to the window
        with the focus: events the server makes, not sent ones. */
    void type (KeySym symbol)
    {
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
    }

    /** How many presses and releases of that key reached this window since the last call. */
    int keysReceived (KeySym symbol)
    {
        XSync (display, False);
        XEvent event {};

        while (XCheckWindowEvent (display, window, KeyPressMask | KeyReleaseMask, &event))
            ++received[event.xkey.keycode];

        return std::exchange (received[XKeysymToKeycode (display, symbol)], 0);
    }

    Display* display = nullptr;
    ::Window window = 0;
    bool viewable = false;
    std::map<unsigned int, int> received; // per key code, until asked for
};

TEST (InputFilterControls, AnEntryEmbeddedInAHostWindowTakesTheKeysTypedAfterTheClick)
{
    SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        int focusedBefore; // the entry that had the focus when the window last lost it
        int clicked;
        const char* typed;
        const char* id;
        float hz;
        const char* shown;
    };

    for (const auto& c : { Case { 0, 0, "120", id::inputHpfHz, 120.0f, "120 Hz" }, Case { 0, 1, "2k", id::inputLpfHz, 3000.0f, "3.00 kHz" } })
    {
        SCOPED_TRACE (juce::String (c.focusedBefore) + " then " + juce::String (c.clicked));
        HostWindow host;
        ASSERT_NE (host.display, nullptr);
        ASSERT_TRUE (host.viewable);
        StripFixture f (reinterpret_cast<void*> (host.window));
        auto& peer = *f.window.getPeer();
        const auto target = reinterpret_cast<::Window> (peer.getNativeHandle());
        ASSERT_TRUE (testwait::runUntilViewable (host.display, target)) << "the focus can only go to a viewable window";
        // Everything the test's connection caused has reached JUCE's window and been handled.
        const auto handled = [&] { return testwait::runUntilJuceHandledXEvents (target); };

        const auto focus = [&] (::Window w) {
            XSetInputFocus (host.display, w, RevertToParent, CurrentTime);
            XSync (host.display, False);
            return handled();
        };
        ASSERT_TRUE (focus (target));
        f.strip->getFrequencyLabel (c.focusedBefore).grabKeyboardFocus();
        ASSERT_TRUE (f.strip->getFrequencyLabel (c.focusedBefore).hasKeyboardFocus (true));
        ASSERT_TRUE (focus (host.window));
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

        // The click asks for the system focus and gets it at once; the window hears of it only
        // after the entry has opened, and the keys that follow arrive at the window.
        auto& label = f.strip->getFrequencyLabel (c.clicked);
        f.clickOn (label);
        ASSERT_TRUE (label.isBeingEdited());
        ASSERT_TRUE (handled());
        ASSERT_TRUE (juce::Process::isForegroundProcess()) << "the window has heard of its focus";

        for (const auto ch : juce::String (c.typed) + "\n")
            host.press (target, ch == '\n' ? XK_Return : static_cast<KeySym> (ch));

        ASSERT_TRUE (handled());

        EXPECT_FLOAT_EQ (valueOf (f.processor, c.id), c.hz);
        EXPECT_FALSE (label.isBeingEdited());
        EXPECT_EQ (label.getText(), c.shown);
        EXPECT_EQ (host.keysReceived (XK_Return) + host.keysReceived (XK_2), 0) << "the entry's keys stay in the entry";

        // Keys no entry takes go on to the host's window, press and release; a sent one does not,
        // or a host that sends every key to its embedded window would bounce it back and forth.
        XSetInputFocus (host.display, target, RevertToParent, CurrentTime);
        host.type (XK_space);
        ASSERT_TRUE (handled());
        EXPECT_EQ (host.keysReceived (XK_space), 2) << "a typed key";
        host.press (target, XK_space);
        ASSERT_TRUE (handled());
        EXPECT_EQ (host.keysReceived (XK_space), 0) << "a sent key";

        // Closed again, the entry leaves keys to the host.
        EXPECT_FALSE (peer.handleKeyPress (juce::KeyPress ('a', {}, 'a')));
        EXPECT_FALSE (peer.handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey)));
    }
}

TEST (InputFilterControls, AnEntryBeingTypedKeepsItsCentredTextAndOutline)
{
    SKIP_WITHOUT_DISPLAY();
    StripFixture f;
    setParameter (f.processor, id::inputLpfHz, 12000.0f);
    f.strip->refresh();

    for (int filter = 0; filter < 2; ++filter)
    {
        auto& label = f.strip->getFrequencyLabel (filter);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setHighlightedRegion ({}); // the selection would hide where the text sits
        pump (20);

        EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (filter) + " at " + juce::String (scale));
            const auto image = f.strip->createComponentSnapshot (label.getBounds(), true, scale);
            testpng::write (image, juce::File (RWGL_SCREEN_DIR)
                                       .getChildFile ("frequency-entry-editing-" + juce::String (filter) + "-" + juce::String (juce::roundToInt (scale * 100)) + ".png"));

            // The outline's colour at the middle of each edge.
            const auto w = image.getWidth();
            const auto h = image.getHeight();
            const juce::Colour outline { 0xff94a397u };

            for (const auto& at : { juce::Point<int> (w / 2, 0), juce::Point<int> (w / 2, h - 1), juce::Point<int> (0, h / 2), juce::Point<int> (w - 1, h / 2) })
                EXPECT_EQ (image.getPixelAt (at.x, at.y).getARGB(), outline.getARGB()) << at.toString();

            // The text's bright pixels, inside the outline, are centred both ways.
            juce::Rectangle<int> ink;

            for (int y = 3; y < h - 3; ++y)
                for (int x = 3; x < w - 3; ++x)
                    if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

            ASSERT_FALSE (ink.isEmpty());
            EXPECT_NEAR (ink.getCentreX(), w / 2, 3.0f * scale) << ink.toString();
            EXPECT_NEAR (ink.getCentreY(), h / 2, 3.0f * scale) << ink.toString();
        }

        label.hideEditor (true);
    }
}
} // namespace
