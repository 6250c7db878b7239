/*
 * Checks the preset row on its own. RowRig builds a processor, the panel controls, a look and feel
 * and a bare component, and hands the row a pair of hooks. The first hook counts announced state
 * changes and the second is null. The test adds the row to the panel and checks the child order.
 * It then drives the next button, a load the processor makes on its own and the A/B switch,
 * reading the processor and the row's stale flag after each.
 */
#include "ui/panel/PresetRow.h"

#include "processor/PluginProcessor.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

/** The row on a bare panel, without the main panel around it. */
struct RowRig
{
    RWGL7304AudioProcessor processor;
    UiFonts fonts = makeUiFonts();
    std::shared_ptr<UiImageResources> images = getSharedImageResources();
    PanelControls controls { fonts, *images };
    VintageLookAndFeel lookAndFeel { &fonts };
    juce::Component panel;
    int stateChangesAnnounced = 0;
    // Members are built in declaration order, so fonts, images, controls, look and feel and panel
    // all exist before the row that is given references to them.
    PresetRow row { processor, controls, lookAndFeel, { [this] { ++stateChangesAnnounced; }, nullptr } };
};

TEST (PresetRow, StacksItsControlsInOrderAndShowsWhatTheProcessorHolds)
{
    RowRig rig;
    auto& row = rig.row;
    row.addTo (rig.panel);

    // Where boxes meet, a later child takes the click.
    const std::vector<juce::Component*> expected { &rig.controls.toggle (PanelToggle::undo),
                                                   &rig.controls.toggle (PanelToggle::redo),
                                                   &rig.controls.segmentSwitch (PanelSwitch::ab),
                                                   &rig.controls.toggle (PanelToggle::copy),
                                                   &row.getPresetCombo(),
                                                   &row.getPreviousPresetButton(),
                                                   &row.getNextPresetButton(),
                                                   &row.getScaleCombo() };
    const auto& children = rig.panel.getChildren();
    // Comparing the whole child list checks both which controls were added and their stacking
    // order.
    EXPECT_EQ (std::vector<juce::Component*> (children.begin(), children.end()), expected);

    EXPECT_EQ (row.getPresetCombo().getText(), "Default");
    EXPECT_FALSE (row.getPreviousPresetButton().isEnabled()) << "Default comes first";
    EXPECT_TRUE (row.getNextPresetButton().isEnabled());
    EXPECT_FALSE (row.presetRowIsStale());

    // Calling onClick runs the button's handler with no mouse; one step forward from Default lands
    // on factory index 29, the entry the display order puts after it.
    row.getNextPresetButton().onClick();
    EXPECT_EQ (rig.stateChangesAnnounced, 1) << "announced before the load";
    EXPECT_EQ (rig.processor.factoryPresetIndex.load(), 29);
    EXPECT_FALSE (row.presetRowIsStale()) << "a step refreshes the row";
    EXPECT_TRUE (row.getPreviousPresetButton().isEnabled());

    // A load the host makes shows at the next refresh.
    rig.processor.selectFactoryPreset (0);
    // The processor changed without the row, so the row reports stale until refreshPresetRow reads
    // the processor again.
    EXPECT_TRUE (row.presetRowIsStale());
    row.refreshPresetRow();
    EXPECT_FALSE (row.presetRowIsStale());
    EXPECT_EQ (row.getPresetCombo().getText(), "Default");

    // Choosing segment 1 of the A/B switch announces a second state change and leaves snapshot A
    // inactive, and the row stays current.
    rig.controls.segmentSwitch (PanelSwitch::ab).onChange (1);
    EXPECT_EQ (rig.stateChangesAnnounced, 2);
    EXPECT_FALSE (rig.processor.snapshotAActive.load());
    EXPECT_FALSE (row.presetRowIsStale());
}
} // namespace
