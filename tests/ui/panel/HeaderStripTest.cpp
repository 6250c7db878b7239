#include "ui/panel/HeaderStrip.h"

#include "processor/PluginProcessor.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

/** The strip on its own, without the main panel around it, where the panel puts it. */
struct StripRig
{
    StripRig() { strip.setBounds (rectangleOf (PanelGeometry::headerStrip)); }

    RWGL7304AudioProcessor processor;
    UiFonts fonts = makeUiFonts();
    std::shared_ptr<UiImageResources> images = getSharedImageResources();
    VintageLookAndFeel lookAndFeel { &fonts };
    int stateChangesAnnounced = 0;
    juce::StringArray userChanges;
    /** Read as each user change is announced. */
    juce::RangedAudioParameter* watched = nullptr;
    float watchedValue = -1.0f;
    HeaderStrip strip { processor, fonts, *images, lookAndFeel, { [this] { ++stateChangesAnnounced; }, [this] (const juce::String& name) {
                              userChanges.add (name);
                              watchedValue = watched != nullptr ? watched->getValue() : -1.0f; }, nullptr } };
};

TEST (HeaderStrip, StacksItsControlsInOrderAndShowsWhatTheProcessorHolds)
{
    StripRig rig;
    auto& strip = rig.strip;

    // Where boxes meet, a later child takes the click.
    const std::vector<juce::Component*> expected { &strip.toggle (HeaderToggle::bypass),
                                                   &strip.toggle (HeaderToggle::undo),
                                                   &strip.toggle (HeaderToggle::redo),
                                                   &strip.segmentSwitch (HeaderSwitch::ab),
                                                   &strip.toggle (HeaderToggle::copy),
                                                   &strip.getPresetCombo(),
                                                   &strip.getPreviousPresetButton(),
                                                   &strip.getNextPresetButton(),
                                                   &strip.getScaleCombo() };
    const auto& children = strip.getChildren();
    EXPECT_EQ (std::vector<juce::Component*> (children.begin(), children.end()), expected);

    EXPECT_EQ (strip.getPresetCombo().getText(), "Default");
    EXPECT_FALSE (strip.getPreviousPresetButton().isEnabled()) << "Default comes first";
    EXPECT_TRUE (strip.getNextPresetButton().isEnabled());
    EXPECT_FALSE (strip.isStale());

    strip.getNextPresetButton().onClick();
    EXPECT_EQ (rig.stateChangesAnnounced, 1) << "announced before the load";
    EXPECT_EQ (rig.processor.factoryPresetIndex.load(), 29);
    EXPECT_FALSE (strip.isStale()) << "a step refreshes the strip";
    EXPECT_TRUE (strip.getPreviousPresetButton().isEnabled());

    // A load the host makes shows at the next refresh.
    rig.processor.selectFactoryPreset (0);
    EXPECT_TRUE (strip.isStale());
    strip.refresh();
    EXPECT_FALSE (strip.isStale());
    EXPECT_EQ (strip.getPresetCombo().getText(), "Default");

    strip.segmentSwitch (HeaderSwitch::ab).onChange (1);
    EXPECT_EQ (rig.stateChangesAnnounced, 2);
    EXPECT_FALSE (rig.processor.snapshotAActive.load());
    EXPECT_FALSE (strip.isStale());
}

TEST (HeaderStrip, HoldsTheHeaderRowUnzoomedInItsBoxesAndLeavesTheBackgroundToThePanel)
{
    StripRig rig;
    auto& strip = rig.strip;
    strip.setVisible (true); // as the panel shows it
    using L = PanelControlLayout;

    std::vector<std::pair<juce::Component*, LayoutBox>> boxes { { &strip.getPreviousPresetButton(), L::previousPresetButton },
                                                                { &strip.getPresetCombo(), L::presetCombo },
                                                                { &strip.getNextPresetButton(), L::nextPresetButton },
                                                                { &strip.getScaleCombo(), L::scaleCombo } };

    for (const auto& row : headerToggleTable)
        boxes.emplace_back (&strip.toggle (row.id), row.box);

    for (const auto& row : headerSwitchTable)
        boxes.emplace_back (&strip.segmentSwitch (row.id), row.box);

    EXPECT_EQ (boxes.size(), strip.getChildren().size()) << "every child has its box";

    for (const auto& [control, box] : boxes)
    {
        SCOPED_TRACE (control->getName());
        EXPECT_TRUE (control->getTransform().isIdentity());
        EXPECT_EQ (strip.getLocalArea (control, control->getLocalBounds()), rectangleOf (box));
        EXPECT_LE (rectangleOf (box).getBottom(), PanelGeometry::headerHeight);

        // Its middle reaches it (or its text, a child of a combo box's own).
        auto* hit = strip.getComponentAt (rectangleOf (box).getCentre().toFloat());
        EXPECT_TRUE (hit == control || (hit != nullptr && hit->getParentComponent() == control));
    }

    // Between the controls, the strip itself takes nothing: the click goes to what lies under it.
    for (const auto& between : { juce::Point<float> (10.0f, 26.0f), juce::Point<float> (1040.0f, 26.0f), juce::Point<float> (1500.0f, 2.0f) })
        EXPECT_EQ (strip.getComponentAt (between), nullptr) << between.toString();

    // Nor is it a stop of its own for a screen reader (the open panel's tree shows it).
    EXPECT_TRUE (strip.createAccessibilityHandler()->isIgnored());

    // No header row has faces: each is drawn.
    for (const auto& row : headerToggleTable)
        EXPECT_FALSE (strip.toggle (row.id).isImageMode()) << row.label;

    for (const auto& row : headerSwitchTable)
        EXPECT_TRUE (strip.segmentSwitch (row.id).getImages().empty());
}

TEST (HeaderStrip, BypassBeginsItsUndoStepBeforeItWritesAndFollowsItsParameter)
{
    StripRig rig;
    auto& bypass = rig.strip.toggle (HeaderToggle::bypass);
    auto& parameter = *rig.processor.parameterState.getParameter (ParameterIds::globalBypass);
    ASSERT_FALSE (bypass.getToggleState());

    // What a click does: the button flips, then tells its binding.
    rig.watched = &parameter;
    bypass.setToggleState (true, juce::dontSendNotification);
    bypass.onClick();

    EXPECT_EQ (rig.userChanges.joinIntoString (", "), parameter.getName (64));
    EXPECT_EQ (rig.watchedValue, 0.0f) << "the undo step begins before the value changes";
    EXPECT_EQ (parameter.getValue(), 1.0f);
    EXPECT_EQ (rig.stateChangesAnnounced, 0) << "a parameter edit, not a state change";

    // The host's change shows on the toggle (on the message thread at once).
    parameter.setValueNotifyingHost (0.0f);
    EXPECT_FALSE (bypass.getToggleState());
    EXPECT_EQ (rig.userChanges.size(), 1) << "nor is it an edit of the user's";
}
} // namespace
