/*
 * A window test that sets a panel holding one of each widget on a real desktop peer and sends
 * press and release pairs through the peer. It checks that the interactive widgets respond without
 * taking keyboard focus, and that meters and the bubble let clicks fall through to the panel. It
 * also checks that the combo box's onBeforePopup runs before its menu is shown, so items added
 * there appear. WidgetWindow owns the widgets and counts the clicks that reach it, and the test is
 * skipped when no display is available.
 */
#include "tests/support/DisplaySkip.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PendingMessages.h"
#include "ui/widgets/ClipLamp.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/FilmstripMeter.h"
#include "ui/widgets/GateKeyMeter.h"
#include "ui/widgets/GrStepLamps.h"
#include "ui/widgets/KnobBubble.h"
#include "ui/widgets/LevelBars.h"
#include "ui/widgets/PresetStepButton.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"
#include "ui/widgets/TransportSafeComboBox.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

/** Searches every window on the desktop for a component that speaks `title` to assistive technology. */
bool desktopShowsItem (const juce::String& title)
{
    // The search is held in a std::function so the lambda can call itself, walking each component
    // depth-first.
    std::function<bool (juce::Component&)> search = [&] (juce::Component& c) {
        if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && handler->getTitle() == title)
            return true;

        for (auto* child : c.getChildren())
            if (search (*child))
                return true;

        return false;
    };

    // Popup menus are separate desktop windows, so every desktop component is searched, not only
    // the test window.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (search (*desktop.getComponent (i)))
            return true;

    return false;
}

struct WidgetWindow : juce::Component
{
    WidgetWindow()
    {
        for (auto* c : std::initializer_list<juce::Component*> { &keyToggle, &imageToggle, &segments, &lamp, &knob, &combo, &step,
                                                                 &stepLamps, &gateMeter, &levelBars, &needle, &bubble })
            addAndMakeVisible (c);

        // The panel makes its bubble ignore the mouse; the meters do so themselves.
        bubble.setInterceptsMouseClicks (false, false);

        juce::Image face (juce::Image::ARGB, 8, 8, false);
        face.clear (face.getBounds(), juce::Colours::grey);
        // The toggle is given the same 8 by 8 grey face for two of its images.
        imageToggle.setImages (face, face.createCopy(), {});
        knob.setRange (0.0, 1.0);
        knob.setValue (0.3);
        // The destructor detaches this look and feel from the combo box before the widgets are
        // destroyed, so the box never refers to a destroyed look and feel.
        combo.setLookAndFeel (&lookAndFeel);
        combo.addItem ("First", 1);
        combo.setSelectedId (1, juce::dontSendNotification);

        keyToggle.setBounds (10, 10, 90, 30);
        imageToggle.setBounds (110, 10, 45, 44);
        segments.setBounds (170, 10, 150, 30);
        lamp.setBounds (330, 10, 44, 44);
        knob.setBounds (10, 60, 50, 50);
        combo.setBounds (70, 60, 200, 44);
        step.setBounds (280, 60, 44, 44);
        stepLamps.setBounds (10, 130, 66, 24);
        gateMeter.setBounds (90, 130, 64, 145);
        levelBars.setBounds (160, 130, 80, 248);
        needle.setBounds (250, 130, 160, 116);
        bubble.setBounds (250, 260, 110, 30);
        setSize (420, 390);
    }

    void mouseDown (const juce::MouseEvent&) override { ++clicksReachingThePanel; }

    ~WidgetWindow() override { combo.setLookAndFeel (nullptr); }

    VintageLookAndFeel lookAndFeel { nullptr };
    StencilToggle keyToggle { "Bypass", true, nullptr };
    StencilToggle imageToggle { "In", true, nullptr };
    SegmentSwitch segments { { "FET", "Tube", "VCA" }, nullptr };
    ClipLamp lamp;
    // A blank filmstrip of 73 frames, each 4 by 4 pixels.
    FilmstripKnob knob { juce::Image (juce::Image::ARGB, 4, 73 * 4, true), 73, knobFrameMap() };
    TransportSafeComboBox combo;
    PresetStepButton step { "Next preset" };
    GrStepLamps stepLamps;
    GateKeyMeter gateMeter;
    LevelBars levelBars;
    FilmstripMeter needle;
    KnobBubble bubble { nullptr };
    int clicksReachingThePanel = 0;
};

TEST (WidgetWindow, ClicksThroughThePeerTakeNoFocusAndThePopupShowsLateItems)
{
    SKIP_WITHOUT_DISPLAY();

    WidgetWindow window;
    window.addToDesktop (0);
    window.setVisible (true);
    // A host's window is the focused one; without it the popup closes itself as a background app's.
    window.toFront (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    // The popup needs a foreground process, so the test waits until the window's focus has been
    // registered.
    ASSERT_TRUE (testwait::runUntil ([] { return juce::Process::isForegroundProcess(); })) << "the window has heard of its focus";

    auto lampClicks = 0, stepClicks = 0, popups = 0;
    window.lamp.onClick = [&lampClicks] { ++lampClicks; };
    window.step.onClick = [&stepClicks] { ++stepClicks; };
    window.combo.onBeforePopup = [&window, &popups] {
        ++popups;
        window.combo.addItem ("Added before popup", 2);
    };

    // Turns a point in the target into peer coordinates and sends a press, then a release 20 ms
    // later. With settle, pending messages run so that async handlers finish before the checks.
    const auto click = [peer] (juce::Component& target, juce::Point<float> where, bool settle = true) {
        const auto position = target.localPointToGlobal (where) - peer->getBounds().getPosition().toFloat();
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {}, juce::MouseInputSource::defaultPressure,
                                0.0f, time + 20);
        if (settle)
            testmessages::runPendingMessages();
    };

    click (window.keyToggle, { 45.0f, 15.0f });
    click (window.imageToggle, { 22.0f, 22.0f });
    // x 120 of a 150-wide three-segment switch lies in segment 2.
    click (window.segments, { 120.0f, 15.0f });
    click (window.lamp, { 22.0f, 22.0f });
    click (window.knob, { 25.0f, 25.0f });
    click (window.step, { 22.0f, 22.0f });

    EXPECT_TRUE (window.keyToggle.getToggleState());
    EXPECT_TRUE (window.imageToggle.getToggleState());
    EXPECT_EQ (window.segments.getSelectedIndex(), 2);
    EXPECT_EQ (lampClicks, 1);
    EXPECT_EQ (stepClicks, 1);
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 0.3) << "a click does not move the knob";
    EXPECT_FALSE (window.knob.hasPendingMouseDown());
    // Every interactive widget consumed its click, so none reached the panel.
    EXPECT_EQ (window.clicksReachingThePanel, 0);

    // Clicks on each of the five passive components must reach the panel.
    for (auto* passive : std::initializer_list<juce::Component*> { &window.stepLamps, &window.gateMeter, &window.levelBars, &window.needle,
                                                                   &window.bubble })
        click (*passive, { 20.0f, 20.0f });
    EXPECT_EQ (window.clicksReachingThePanel, 5) << "meters and the bubble let clicks through to the panel";

    // The box opens its menu from an async call. Look as soon as it is open: the test display is
    // shared with other tests, and a menu closes by itself once another window takes the focus.
    click (window.combo, { 100.0f, 22.0f }, false);
    // popups counts calls to onBeforePopup; it must run exactly once for one click.
    EXPECT_TRUE (testwait::runUntil ([&popups] { return popups > 0; }));
    EXPECT_EQ (popups, 1);
    EXPECT_TRUE (window.combo.isPopupActive());
    EXPECT_TRUE (desktopShowsItem ("Added before popup"));
    EXPECT_TRUE (desktopShowsItem ("First"));

    // Neither the clicks nor the open menu may give keyboard focus to any child.
    for (auto* c : window.getChildren())
        EXPECT_FALSE (c->hasKeyboardFocus (true)) << c->getName();

    // The menu is closed and the test waits for it before the window leaves the desktop.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (testwait::runUntil ([&window] { return ! window.combo.isPopupActive(); }));
    window.removeFromDesktop();
}
} // namespace
