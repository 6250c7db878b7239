/*
 * Drives HoverHelp with a clock the test moves by hand and callbacks that record each show and
 * hide. It checks that a listed control's help shows only once the pointer has rested 700 ms, and
 * that the text is read at that moment. It also checks how leaving, pressing and forget end the
 * bubble. Each step feeds a synthetic mouse event or calls tick with the rig's clock value, and
 * the two callbacks are the only view of what the bubble was told.
 */
#include "ui/panel/HoverHelp.h"

#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using rwgl7304::ui::panel::HoverHelp;

/** Help over bare controls, with a clock the test moves; records what the bubble was told. */
struct HelpRig
{
    // The description and tooltip are set only after the controls are added, so a passing case
    // shows the text is read when the bubble shows, not copied when the control is listed.
    HelpRig()
    {
        help.add (plain, "Plain help");
        help.addDescribed (described);
        help.addTooltipped (selector);
        described.setDescription ("Undo: Load Default");
        selector.setTooltip ("The preset's own words");
    }

    void enter (juce::Component& c) { help.mouseEnter (testmouse::event (c, {})); }
    void exit (juce::Component& c) { help.mouseExit (testmouse::event (c, {})); }
    void press (juce::Component& c) { help.mouseDown (testmouse::event (c, {}, testmouse::leftButton)); }

    // Starts at 5000 so the 699 and 700 ms steps never cross the counter wrap; only the wrap test
    // moves it there on purpose.
    juce::uint32 now = 5000;
    juce::Component* shownFor = nullptr;
    juce::String shownText;
    int shows = 0, hides = 0;
    juce::Component plain, described, unlisted;
    juce::ComboBox selector;
    // The first callback is the clock, the second records the control and text of each show, the
    // third counts hides. unlisted is never added, so entering it tests a component without help.
    HoverHelp help { [this] { return now; },
                     [this] (juce::Component& control, const juce::String& text) {
                         shownFor = &control;
                         shownText = text;
                         ++shows;
                     },
                     [this] { ++hides; } };
};

TEST (HoverHelp, EachKindOfHelpShowsItsTextAtTheTimeOnlyAfterTheRest)
{
    const struct
    {
        const char* what;
        juce::Component& (*hovered) (HelpRig&);
        juce::Component& (*control) (HelpRig&);
        const char* text;
    } cases[] = {
        { "own text", [] (HelpRig& r) -> juce::Component& { return r.plain; }, [] (HelpRig& r) -> juce::Component& { return r.plain; }, "Plain help" },
        { "description, changed after it was listed", [] (HelpRig& r) -> juce::Component& { return r.described; },
          [] (HelpRig& r) -> juce::Component& { return r.described; }, "Undo: Load Default" },
        { "tooltip, hovered over the selector's text", [] (HelpRig& r) -> juce::Component& { return *r.selector.getChildComponent (0); },
          [] (HelpRig& r) -> juce::Component& { return r.selector; }, "The preset's own words" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HelpRig rig;
        // For the selector case the pointer enters the combo box's first child, yet the hovered
        // control must resolve to the combo box itself.
        rig.enter (c.hovered (rig));
        ASSERT_EQ (rig.help.getHoveredControl(), &c.control (rig));

        // 699 ms after the enter is one short of the rest time and 700 reaches it, so the rest
        // time is reached at exactly 700 ms.
        rig.now += 699;
        rig.help.tick (rig.now);
        EXPECT_EQ (rig.shows, 0);
        EXPECT_FALSE (rig.help.isShown());

        rig.now += 1;
        rig.help.tick (rig.now);
        EXPECT_EQ (rig.shows, 1);
        EXPECT_TRUE (rig.help.isShown());
        EXPECT_EQ (rig.shownFor, &c.control (rig)) << "the bubble goes to the control, not the child under the pointer";
        EXPECT_EQ (rig.shownText, c.text);
    }

    // Nothing to say, nothing shown; a component without help is not hovered at all.
    HelpRig rig;
    // described stays listed but now has nothing to say, so even 1000 ms of rest shows no bubble.
    rig.described.setDescription ({});
    rig.enter (rig.described);
    rig.now += 1000;
    rig.help.tick (rig.now);
    EXPECT_EQ (rig.shows, 0);
    EXPECT_FALSE (rig.help.isShown());

    // Entering a component that was never added leaves the earlier hovered control in place
    // instead of clearing it.
    rig.enter (rig.unlisted);
    EXPECT_EQ (rig.help.getHoveredControl(), &rig.described);
}

TEST (HoverHelp, LeavingThePressOrTheKnobBubbleEndsItAndTheRestCountsAcrossTheCounterWrap)
{
    HelpRig rig;
    // With 32-bit unsigned arithmetic, 0xffffff00 plus 0x300 wraps to 0x200, and 0x200 minus
    // 0xffffff00 again gives 768 ms, which is past the 700 ms rest.
    rig.now = 0xffffff00u;
    rig.enter (rig.selector);
    rig.now += 0x300u; // 768 ms later, past the wrap
    rig.help.tick (rig.now);
    ASSERT_TRUE (rig.help.isShown());

    // Leaving another control, or going from the selector into its own text, keeps it.
    rig.exit (rig.plain);
    rig.exit (rig.unlisted);
    EXPECT_TRUE (rig.help.isShown());
    EXPECT_EQ (rig.hides, 0);

    // Exiting the combo box's own child counts as leaving the combo box: the bubble hides once and
    // no control stays hovered.
    rig.exit (*rig.selector.getChildComponent (0));
    EXPECT_FALSE (rig.help.isShown());
    EXPECT_EQ (rig.hides, 1);
    EXPECT_EQ (rig.help.getHoveredControl(), nullptr);

    // A press hides it at once; the pointer still rests there.
    rig.enter (rig.plain);
    rig.now += 700;
    rig.help.tick (rig.now);
    ASSERT_TRUE (rig.help.isShown());
    // The press hides the bubble but keeps plain hovered, so a later tick can show it again.
    rig.press (rig.plain);
    EXPECT_FALSE (rig.help.isShown());
    EXPECT_EQ (rig.hides, 2);
    EXPECT_EQ (rig.help.getHoveredControl(), &rig.plain);
    rig.press (rig.plain);
    EXPECT_EQ (rig.hides, 2) << "only a shown help is hidden";

    // The knob bubble takes the bubble over: nothing is hidden and nothing shows later.
    rig.help.tick (rig.now);
    ASSERT_TRUE (rig.help.isShown());
    const int shows = rig.shows;
    // forget clears the bubble without calling the hide callback, and even 5000 ms later a tick
    // shows nothing more.
    rig.help.forget();
    EXPECT_FALSE (rig.help.isShown());
    EXPECT_EQ (rig.hides, 2);
    rig.now += 5000;
    rig.help.tick (rig.now);
    EXPECT_EQ (rig.shows, shows);
}
} // namespace
