/*
 * Tests the preset row of the open editor through EditorRig and CanvasTestAccess. It covers the
 * fresh row's state, stepping through factory presets in the menu's order, saving a user preset
 * through the Save As dialog, switching A/B slots, and what happens when the editor is hidden or
 * destroyed while that dialog is open. The fixture skips without a display, starts from an emptied
 * .config folder, opens the editor and stops the canvas timer. After that, the row refreshes only
 * when a test calls timerCallback itself. The second namespace opens the preset popup menu across
 * user-preset counts and UI scales and checks that it fits on screen.
 */
#include "CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using rwgl7304::ui::panel::CanvasTestAccess;

class PanelPresetRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        testhome::folder().getChildFile (".config").deleteRecursively();
        rig.open();
        // With the timer stopped, a change made directly on the processor reaches the row only
        // through an explicit timerCallback, as in the preset-stepping test.
        rig.canvas().stopTimer();
    }

    void TearDown() override
    {
        rig.close();
        // Runs the messages posted while the editor closes, so none is left for the next test.
        testmessages::runPendingMessages();
    }

    CanvasTestAccess access() { return CanvasTestAccess { rig.canvas() }; }
    // Converts a component's centre into the peer coordinates that rig.click and rig.move take.
    juce::Point<float> centreOf (juce::Component& c) { return rig.peerPoint (c, c.getLocalBounds().toFloat().getCentre()); }

    juce::File presetFile (const juce::String& name)
    {
        // The path the save is expected to produce: the user preset folder, the typed name, and
        // the preset extension.
        return juce::File (rig.processor.getUserPresetFolder().getFullPathName() + "/" + name + ".rwgl7304preset");
    }

    /** Opens Save As through the panel and types a name, leaving the dialog open. */
    juce::AlertWindow* openSaveDialogWith (const juce::String& name)
    {
        access().showSaveDialog();
        auto& dialogs = access().openDialogs();
        // The newest dialog is the last entry in openDialogs. The result is null when there is
        // none or it is not an AlertWindow, and callers assert on that.
        auto* window = dialogs.empty() ? nullptr : dynamic_cast<juce::AlertWindow*> (dialogs.back().get());

        if (window != nullptr)
            window->getTextEditor ("name")->setText (name);

        return window;
    }

    EditorRig rig;
};

TEST_F (PanelPresetRow, FreshRowShowsDefaultAndOnlyTheNextStep)
{
    auto& combo = access().presetCombo();
    // Id 1 is the first factory preset. Ids are index + 1, as program 3 showing id 4 in the timer
    // test confirms.
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (combo.getText(), "Default");
    EXPECT_EQ (combo.getTooltip(), "Neutral starting point. Input/output trims and bypass are preserved.");
    EXPECT_FALSE (access().previousPresetButton().isEnabled());
    EXPECT_TRUE (access().nextPresetButton().isEnabled());
    EXPECT_EQ (access().abSwitch().getSelectedIndex(), 0);
    EXPECT_FALSE (access().undoButton().isEnabled());
    EXPECT_EQ (access().undoButton().getDescription(), "Undo");

    // The menu's order is not index order: Next from the default lands on index 29, index 28 is
    // last, and Previous from index 1 lands on 38.
    rig.click (centreOf (access().nextPresetButton()));
    EXPECT_EQ (rig.processor.factoryPresetIndex.load(), 29);
    EXPECT_EQ (combo.getText(), rig.processor.getFactoryPresetList()[29].name);
    EXPECT_TRUE (access().previousPresetButton().isEnabled());

    rig.processor.selectFactoryPreset (28);
    // Refreshes the row by hand after the processor changed preset behind it.
    rig.canvas().timerCallback();
    EXPECT_FALSE (access().nextPresetButton().isEnabled()) << "the last in the menu's order";

    rig.processor.selectFactoryPreset (1);
    rig.canvas().timerCallback();
    rig.click (centreOf (access().previousPresetButton()));
    EXPECT_EQ (rig.processor.factoryPresetIndex.load(), 38);
}

TEST_F (PanelPresetRow, SavedPresetShowsInTheRowAndSwitchingSlotsFollows)
{
    auto* window = openSaveDialogWith ("My Vox");
    ASSERT_NE (window, nullptr);
    // Result 1 accepts the dialog. Running the pending messages lets its asynchronous callback
    // write the file and update the row.
    window->exitModalState (1);
    testmessages::runPendingMessages();

    EXPECT_TRUE (presetFile ("My Vox").existsAsFile());
    // A user preset has no combo item, so it shows as the nothing-selected text with id 0.
    EXPECT_EQ (access().presetCombo().getTextWhenNothingSelected(), "My Vox");
    EXPECT_EQ (access().presetCombo().getSelectedId(), 0);

    // This fixed header point is expected to hit the A/B switch's second position. After the
    // click, slot B is active and its untouched settings read as the default preset.
    rig.click (rig.peerPoint (rig.canvas(), { 1060.0f + 56.0f, 26.0f }));
    EXPECT_FALSE (rig.processor.snapshotAActive.load());
    EXPECT_EQ (access().abSwitch().getSelectedIndex(), 1);
    EXPECT_EQ (access().presetCombo().getText(), "Default") << "slot B holds the fresh settings";
}

TEST_F (PanelPresetRow, HidingTheEditorWithADialogOpenSavesNothing)
{
    ASSERT_NE (openSaveDialogWith ("Never Saved"), nullptr);

    // Hiding the editor is expected to dismiss the open dialog without running its save, leaving
    // no modal component. Every tracked dialog pointer should have gone null.
    rig.editor().setVisible (false);
    testmessages::runPendingMessages();

    EXPECT_FALSE (presetFile ("Never Saved").exists());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    for (const auto& dialog : access().openDialogs())
        EXPECT_EQ (dialog.get(), nullptr);

    // Shown again so TearDown closes the editor from its usual visible state.
    rig.editor().setVisible (true);
}

TEST_F (PanelPresetRow, DestroyingTheEditorWithADialogOpenLeavesNoCallbackBehind)
{
    ASSERT_NE (openSaveDialogWith ("Never Saved"), nullptr);

    // The editor is destroyed with the dialog still up. No file, modal component or top-level
    // window may survive.
    rig.destroyWhileShowing();
    testmessages::runPendingMessages();

    EXPECT_FALSE (presetFile ("Never Saved").exists());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}
} // namespace

namespace
{
/** The window of the open popup menu: the one desktop window that is not the editor's. */
juce::Component* openMenuWindow (juce::Component& editor)
{
    // Scans every desktop component and returns the first showing one, other than the editor, that
    // has children. It returns null while the menu has not opened yet.
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != &editor && window->isShowing() && window->getNumChildComponents() > 0)
            return window;

    return nullptr;
}

/** The first component under `root` whose accessibility title is `title`. */
juce::Component* findTitled (juce::Component& root, const juce::String& title)
{
    // Depth-first with the root tested before its children, so the shallowest match on the
    // leftmost branch wins.
    if (auto* handler = root.getAccessibilityHandler(); handler != nullptr && handler->getTitle() == title)
        return &root;

    for (auto* child : root.getChildren())
        if (auto* found = findTitled (*child, title))
            return found;

    return nullptr;
}

/** The user presets' folder holding `count` files (their content is not read to list them). */
void fillPresetFolder (const juce::File& folder, int count)
{
    // Deleting before creating leaves exactly count files. For example, i = 7 gives "Preset number
    // 00007". The placeholder text is enough because listing reads no content.
    folder.deleteRecursively();
    folder.createDirectory();

    for (int i = 0; i < count; ++i)
        folder.getChildFile ("Preset number " + juce::String (i).paddedLeft ('0', 5) + ".rwgl7304preset").replaceWithText ("<x/>");
}

TEST (PanelPresetMenu, FitsTheScreenWithEveryEntryInReachAtEachScaleAndCount)
{
    SKIP_WITHOUT_DISPLAY();

    // Each user count runs three scales, with a new rig each time. The folder is filled only on
    // the 75 % pass, the first of each count, and stays on disk for the 200 % and 100 % passes.
    for (const int users : { 0, 100, 10000 })
    {
        // 200 % before 100 %: the row height of one opening is not the next one's.
        for (const int percent : { 75, 200, 100 })
        {
            SCOPED_TRACE (juce::String (users) + " user presets at " + juce::String (percent) + " %");
            EditorRig rig;

            if (percent == 75)
                fillPresetFolder (rig.processor.getUserPresetFolder(), users);

            rig.processor.setUiScalePercent (percent);
            rig.open();
            auto& combo = CanvasTestAccess { rig.canvas() }.presetCombo();
            combo.showPopup();

            juce::Component* menu = nullptr;
            // Pumps messages until the popup window exists, because showPopup opens it
            // asynchronously.
            editortest::runUntil ([&] { return (menu = openMenuWindow (rig.editor())) != nullptr; });
            ASSERT_NE (menu, nullptr);

            // The menu window's pixels on the screen it opened on, clear of the selector.
            const auto scale = menu->getDesktopScaleFactor();
            const auto onScreen = menu->getScreenBounds();
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (onScreen);
            ASSERT_NE (display, nullptr);
            EXPECT_TRUE (display->totalArea.contains (onScreen)) << "all of it on the screen";
            EXPECT_FALSE (onScreen.intersects (combo.getScreenBounds())) << "the selector stays in view";

            // The actions in the menu itself; a pixel's slack for the window's size rounded to the scale.
            for (const auto* title : { "Save As...", "Overwrite", "Delete", "Open Presets Folder" })
            {
                auto* entry = findTitled (*menu, title);
                ASSERT_NE (entry, nullptr) << title;
                // The entry's bounds are converted into the menu window's coordinates and compared
                // against the window grown by 1 pixel on each side.
                EXPECT_TRUE (menu->getLocalBounds().expanded (1).contains (menu->getLocalArea (entry, entry->getLocalBounds()))) << title << " is in view";
            }

            editortest::writeScreenshot (menu->createComponentSnapshot (menu->getLocalBounds(), true, scale),
                                         "preset-menu-" + juce::String (users) + "-" + juce::String (percent) + ".png");
            // The menu is dismissed and messages are pumped before the rig closes, so no popup
            // outlives its editor.
            juce::PopupMenu::dismissAllActiveMenus();
            editortest::pump (50);
            rig.close();
        }
    }
}
} // namespace
