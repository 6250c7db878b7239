/*
 * Drives PresetBrowser as the panel does, against a real processor and a user preset folder under
 * the test home. The Browser fixture owns the combo box, the list of user preset files and the
 * list of open dialogs that the browser fills. Its hooks count row refreshes and announced loads.
 * Menu picks go through choose, which rebuilds the menu before selecting an id. Dialogs are
 * answered by ending their modal state and then pumping the message queue so their callbacks run.
 * The tests cover saving, replacing, overwriting, deleting, failures, stepping, a folder of ten
 * thousand files and destruction with a dialog open.
 */
#include "processor/PluginProcessor.h"
#include "processor/state/UserPresetFiles.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryHome.h"
#include "ui/presets/PresetBrowser.h"
#include "ui/presets/PresetFileMemory.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace rwgl7304::ui;
using rwgl7304::ui::PresetBrowser;

using testmessages::runPendingMessages;

// Builds the smallest preset file the tests load: an XML root carrying the preset's name, which
// need not match the file's name, and one threshold parameter.
juce::String presetText (const juce::String& name)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RWGL7304Preset name=\"" + name
           + "\" schemaVersion=\"2\" pluginVersion=\"1.0.0\">\n  <PARAMETERS>\n"
             "    <PARAM id=\"comp.thresholdDb\" value=\"-20\"/>\n  </PARAMETERS>\n</RWGL7304Preset>\n";
}

/** A browser as the panel holds it, with a row refresh that does what the panel's does for the
    selector, and a count of the loads it announced. */
class Browser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The browser opens real alert windows, which need a display; without one the test is
        // skipped rather than failed.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: the test command runs this under xvfb-run";

        // Clears the test home's settings, data and trash folders, so files left by an earlier
        // test do not carry over.
        for (const auto* path : { ".config", ".local", ".Trash" })
            testhome::folder().getChildFile (path).deleteRecursively();

        // The first hook lets the browser ask for a row refresh and the second counts each load it
        // announces. Both capture this; browser is the last member declared, so it is destroyed
        // before the members it uses.
        browser = std::make_unique<PresetBrowser> (processor, combo, lookAndFeel, userPresetFiles, openDialogs,
                                                   PresetBrowser::Hooks { [this] { refreshRow(); }, [this] { ++loadsAnnounced; } });
        // Builds the menu once and refreshes the row, so each test starts with Default shown.
        browser->rebuildMenu();
        refreshRow();
    }

    void TearDown() override
    {
        // Destroying the browser first closes any dialog it holds; pumping messages then lets
        // those deletions finish before the next test.
        browser.reset();
        runPendingMessages();
    }

    void refreshRow()
    {
        ++rowRefreshes;
        // Rebuilds the row state from the browser's inputs and the factory list and shows it,
        // counting the call so tests can tell a refresh happened.
        browser->showRow (buildPresetRowState (browser->readRowInputs(), processor.getFactoryPresetList()));
    }

    /** What the selector shows: the selected item's text, or the text for nothing selected. */
    juce::String label() const { return combo.getSelectedId() != 0 ? combo.getText() : combo.getTextWhenNothingSelected(); }

    juce::File folder() const { return processor.getUserPresetFolder(); }
    juce::File presetFile (const juce::String& fileName) const { return juce::File (folder().getFullPathName() + "/" + fileName + ".rwgl7304preset"); }

    juce::File writePreset (const juce::String& fileName, const juce::String& name)
    {
        // The folder may not exist yet, so it is made before the write.
        folder().createDirectory();
        const auto file = presetFile (fileName);
        EXPECT_TRUE (file.replaceWithText (presetText (name)));
        return file;
    }

    /** Picks a menu item as the user does: the menu is rebuilt as it opens. */
    void choose (int itemId)
    {
        // Rebuilding first matches what the user sees as the menu opens; selecting without
        // notification leaves handleMenuChoice to run once, from the explicit call below.
        browser->rebuildMenu();
        combo.setSelectedId (itemId, juce::dontSendNotification);
        browser->handleMenuChoice();
    }

    int itemIdOf (const juce::String& text) const
    {
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText (i) == text)
                return combo.getItemId (i);

        // 0 means no item has this text; it is also the id the box reports when nothing is
        // selected.
        return 0;
    }

    int liveDialogs() const
    {
        int count = 0;

        for (const auto& d : openDialogs)
            count += d.get() != nullptr ? 1 : 0;

        return count;
    }

    juce::AlertWindow* topDialog() const
    {
        // Searches from the back, newest first, skipping entries whose dialog is gone or is not an
        // alert window.
        for (auto it = openDialogs.rbegin(); it != openDialogs.rend(); ++it)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (it->get()))
                return window;

        return nullptr;
    }

    /** Answers the newest dialog as its button would. */
    void answer (int result)
    {
        auto* window = topDialog();
        // These ASSERTs end only this helper, not the test that called it.
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (window->isCurrentlyModal());
        // Ending the modal state with the result acts as the button press; the pump that follows
        // delivers the result to the dialog's callback.
        window->exitModalState (result);
        runPendingMessages();
    }

    void saveThroughDialog (const juce::String& name)
    {
        choose (PresetMenuIds::saveAs);
        auto* window = topDialog();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Save Preset");
        // Types into the dialog's "name" editor and confirms with result 1.
        window->getTextEditor ("name")->setText (name);
        answer (1);
    }

    RWGL7304AudioProcessor processor;
    VintageLookAndFeel lookAndFeel { nullptr };
    TransportSafeComboBox combo;
    // Filled by the browser's menu rebuild with the preset files found in the folder.
    juce::Array<juce::File> userPresetFiles;
    // The browser records here each dialog it opens; weak references let the fixture see which are
    // still alive.
    std::vector<juce::WeakReference<juce::Component>> openDialogs;
    std::unique_ptr<PresetBrowser> browser;
    int rowRefreshes = 0;
    int loadsAnnounced = 0;
};

TEST_F (Browser, FreshRowShowsDefault)
{
    // Id 1 is Default's item, and no USER heading appears while the folder holds no presets.
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (label(), "Default");
    EXPECT_EQ (combo.getTooltip(), "Neutral starting point. Input/output trims and bypass are preserved.");
    EXPECT_EQ (itemIdOf ("USER"), 0);
    // Overwrite and Delete stay disabled while a factory preset is current.
    EXPECT_FALSE (combo.isItemEnabled (PresetMenuIds::overwrite));
    EXPECT_FALSE (combo.isItemEnabled (PresetMenuIds::deletePreset));
}

TEST_F (Browser, SavedPresetIsListedCurrentAndMarkedWhenEdited)
{
    saveThroughDialog ("My Vox");

    EXPECT_TRUE (presetFile ("My Vox").existsAsFile());
    // The save left no dialog open, and the saved preset is current with no item selected: its
    // name shows through the nothing-selected text.
    EXPECT_EQ (liveDialogs(), 0);
    EXPECT_EQ (label(), "My Vox");
    EXPECT_EQ (combo.getSelectedId(), 0);

    browser->rebuildMenu();
    // After a rebuild the single user file takes the first user item id, and the Overwrite and
    // Delete items name the preset.
    EXPECT_EQ (itemIdOf ("My Vox"), userPresetItemId (0));
    EXPECT_EQ (itemIdOf ("Overwrite My Vox"), PresetMenuIds::overwrite);
    EXPECT_EQ (itemIdOf ("Delete My Vox"), PresetMenuIds::deletePreset);
    EXPECT_TRUE (combo.isItemEnabled (PresetMenuIds::overwrite));

    // A parameter change after the save makes the row mark the preset as edited with a trailing
    // asterisk.
    processor.parameterState.getParameter ("comp.thresholdDb")->setValueNotifyingHost (0.2f);
    refreshRow();
    EXPECT_EQ (label(), "My Vox *");

    // The dialog opens with the current name, selected for typing over.
    choose (PresetMenuIds::saveAs);
    ASSERT_NE (topDialog(), nullptr);
    EXPECT_EQ (topDialog()->getTextEditorContents ("name"), "My Vox");
    // Result 0 is the dialog's cancel.
    answer (0);
    EXPECT_EQ (label(), "My Vox *") << "Cancel saves nothing";
}

TEST_F (Browser, SaveAsAsksBeforeReplacingAFile)
{
    const auto file = writePreset ("Vox", "Vox");
    const auto original = file.loadFileAsString();

    // Both ways of dismissing the Replace question must leave the file and the current preset as
    // they were: Cancel, and the panel closing its dialogs.
    for (const bool closedByPanel : { false, true })
    {
        // The sanitised name decides the target, so this padded name lands on the existing Vox
        // file and the browser asks first.
        saveThroughDialog ("  Vox ");
        auto* question = topDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Replace Preset");
        // The name dialog has already closed, leaving only the question.
        EXPECT_EQ (liveDialogs(), 1);

        if (closedByPanel)
        {
            browser->closeDialogs();
            runPendingMessages();
        }
        else
        {
            answer (0);
        }

        EXPECT_EQ (file.loadFileAsString(), original) << (closedByPanel ? "closed by the panel" : "cancelled");
        EXPECT_EQ (processor.getUserPresetName(), "");
        EXPECT_EQ (liveDialogs(), 0);
    }

    // This time the helper confirms the name dialog and the answer below accepts the Replace
    // question.
    saveThroughDialog ("Vox");
    answer (1);
    EXPECT_NE (file.loadFileAsString(), original);
    EXPECT_EQ (processor.getUserPresetName(), "Vox");
    EXPECT_EQ (label(), "Vox");

    // A new name asks nothing.
    saveThroughDialog ("Fresh");
    EXPECT_EQ (liveDialogs(), 0);
    EXPECT_TRUE (presetFile ("Fresh").existsAsFile());
}

TEST_F (Browser, OverwriteAndDeleteActOnTheLoadedFileNotOnTheOneItsNameNames)
{
    // "Renamed" was saved as "Vox" and renamed by hand; the real "Vox" lies beside it.
    const auto vox = writePreset ("Vox", "Vox");
    // Same preset name in a different file: the menu lists this file as Renamed, while loading it
    // makes the processor's preset name Vox.
    const auto renamed = writePreset ("Renamed", "Vox");
    const auto voxText = vox.loadFileAsString();

    browser->rebuildMenu();
    choose (itemIdOf ("Renamed"));
    ASSERT_EQ (processor.getUserPresetName(), "Vox");
    EXPECT_EQ (loadsAnnounced, 1);
    // The browser remembers which file it loaded, so later actions target that file and not
    // Vox.rwgl7304preset.
    EXPECT_EQ (browser->currentPresetFile(), renamed);

    processor.parameterState.getParameter ("comp.thresholdDb")->setValueNotifyingHost (0.9f);
    choose (PresetMenuIds::overwrite);
    // Overwrite replaces the loaded file itself without asking and renames the preset after that
    // file; the real Vox file is untouched.
    EXPECT_EQ (liveDialogs(), 0) << "its own file is replaced without asking";
    EXPECT_EQ (vox.loadFileAsString(), voxText);
    EXPECT_TRUE (renamed.loadFileAsString().contains ("name=\"Renamed\""));
    EXPECT_EQ (processor.getUserPresetName(), "Renamed");

    // Load it again under its old name and delete it: the other file stays.
    renamed.replaceWithText (presetText ("Vox"));
    choose (itemIdOf ("Renamed"));
    choose (PresetMenuIds::deletePreset);
    ASSERT_NE (topDialog(), nullptr);
    EXPECT_EQ (topDialog()->getName(), "Delete Preset");
    answer (1);

    EXPECT_FALSE (renamed.exists());
    EXPECT_EQ (vox.loadFileAsString(), voxText);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 0) << "deleting the current preset loads Default";
    EXPECT_EQ (processor.getUserPresetName(), "");
    EXPECT_EQ (label(), "Default");
}

TEST_F (Browser, OverwriteAsksBeforeReplacingAnotherPresetsFile)
{
    // The file's own name does not survive sanitising, so Overwrite saves under the preset name,
    // which is another preset's file.
    const auto other = writePreset ("Other", "Other");
    // The colon does not survive sanitising, so the file's own name can't be reused; Overwrite
    // falls back to the preset name, Other, whose file exists.
    const auto odd = writePreset ("Odd:Name", "Other");
    const auto otherText = other.loadFileAsString();

    browser->rebuildMenu();
    choose (itemIdOf ("Odd:Name"));
    ASSERT_EQ (processor.getUserPresetName(), "Other");

    choose (PresetMenuIds::overwrite);
    ASSERT_NE (topDialog(), nullptr);
    EXPECT_EQ (topDialog()->getName(), "Replace Preset");
    // Declining leaves the other preset's file alone. The second Overwrite accepts and replaces
    // it, while the odd file itself stays.
    answer (0);
    EXPECT_EQ (other.loadFileAsString(), otherText);

    choose (PresetMenuIds::overwrite);
    answer (1);
    EXPECT_NE (other.loadFileAsString(), otherText);
    EXPECT_TRUE (odd.existsAsFile());
}

TEST_F (Browser, SavingOverAFolderNamedLikeAPresetIsRefusedAndTheFolderStays)
{
    struct Case
    {
        const char* what;
        bool folderHoldsAFile;
        bool throughOverwrite; // the current preset's own file was replaced by a folder
    };

    const Case cases[] = {
        { "empty folder, Save As", false, false },
        { "folder with a file, Save As", true, false },
        { "empty folder, Overwrite", false, true },
    };

    // Each case starts from an empty folder with Default loaded, so one case's folder and current
    // preset do not leak into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder().deleteRecursively();
        processor.selectFactoryPreset (0);

        if (c.throughOverwrite)
        {
            // Saves Vox to make it current, then removes its file so a folder can take that path
            // while the browser still refers to it.
            saveThroughDialog ("Vox");
            ASSERT_EQ (processor.getUserPresetName(), "Vox");
            ASSERT_TRUE (presetFile ("Vox").deleteFile());
        }

        const auto inTheWay = presetFile ("Vox");
        ASSERT_TRUE (inTheWay.createDirectory().wasOk());

        if (c.folderHoldsAFile)
        {
            ASSERT_TRUE (inTheWay.getChildFile ("keep.txt").replaceWithText ("kept"));
        }

        const auto nameBefore = processor.getUserPresetName();

        if (c.throughOverwrite)
            choose (PresetMenuIds::overwrite);
        else
            saveThroughDialog ("Vox");

        auto* box = topDialog();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Could Not Save Preset") << "no question, no save";
        EXPECT_EQ (box->getNumButtons(), 1);
        // No Replace question is asked; a one-button box appears whose description joins the title
        // and the folder message for the target file name.
        EXPECT_EQ (box->getDescription(), "Could Not Save Preset. " + FolderInTheWayMessage::messageFor ("Vox.rwgl7304preset"));
        answer (0);

        // The refusal leaves the folder and anything in it in place, and the current preset name
        // unchanged.
        EXPECT_TRUE (inTheWay.isDirectory());
        EXPECT_EQ (inTheWay.getChildFile ("keep.txt").existsAsFile(), c.folderHoldsAFile);
        EXPECT_EQ (processor.getUserPresetName(), nameBefore);
        EXPECT_EQ (liveDialogs(), 0);
    }
}

TEST_F (Browser, ADeleteThatCouldNotUseTheTrashSaysSo)
{
    for (const bool trashUsable : { true, false })
    {
        SCOPED_TRACE (trashUsable ? "trash made on demand" : "a file where the trash folder belongs");
        // Removing .local removes any trash folder. The first pass lets the trash be made on
        // demand; the second puts a plain file where the trash folder belongs.
        testhome::folder().getChildFile (".local").deleteRecursively();

        if (! trashUsable)
        {
            ASSERT_TRUE (testhome::folder().getChildFile (".local/share").createDirectory().wasOk());
            ASSERT_TRUE (testhome::folder().getChildFile (".local/share/Trash").replaceWithText ("not a folder"));
        }

        saveThroughDialog ("Vox");
        choose (PresetMenuIds::deletePreset);
        ASSERT_NE (topDialog(), nullptr);
        ASSERT_EQ (topDialog()->getName(), "Delete Preset");
        answer (1);

        // Either way the preset file is gone and Default is loaded.
        EXPECT_FALSE (presetFile ("Vox").exists());
        EXPECT_EQ (processor.factoryPresetIndex.load(), 0);

        if (trashUsable)
        {
            EXPECT_EQ (liveDialogs(), 0);
            // With a usable trash the file is moved into its files folder and no notice follows.
            EXPECT_TRUE (testhome::folder().getChildFile (".local/share/Trash/files/Vox.rwgl7304preset").existsAsFile());
            continue;
        }

        auto* notice = topDialog();
        ASSERT_NE (notice, nullptr);
        // Without a usable trash the file is deleted outright and a notice built from
        // DeletedOutrightNotice says so.
        EXPECT_EQ (notice->getDescription(), juce::String (PresetBrowser::DeletedOutrightNotice::title) + ". "
                                                 + PresetBrowser::DeletedOutrightNotice::message);
        answer (0);
        EXPECT_EQ (liveDialogs(), 0);
    }
}

TEST_F (Browser, TenThousandFilesAtMostAndSaveAsStaysSaveAs)
{
    folder().createDirectory();

    // Five more files than the menu lists; the zero padding makes name order match number order.
    for (int i = 0; i < 10005; ++i)
        ASSERT_TRUE (presetFile ("P" + juce::String (i).paddedLeft ('0', 5)).replaceWithText (presetText ("P")));

    // The longest the message thread is kept from other work, for the performance notes: the
    // menu's rebuild as it opens (listing, sorting, laying out), a load from it and a step.
    const auto timed = [] (auto&& work) {
        // Wall-clock milliseconds around one call, for reporting only; no timing is asserted.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };
    const auto rebuildMs = timed ([&] { browser->rebuildMenu(); });
    // The shared list holds every file, even though the menu stops at ten thousand items.
    EXPECT_EQ (userPresetFiles.size(), 10005);
    int listed = 0;
    const auto listingMs = timed ([&] { listed = rwgl7304::findUserPresetFiles (folder()).size(); });
    EXPECT_EQ (listed, 10005);
    // Items run up to user index 9999; P10000 and later get no item, and Save As is still in the
    // menu.
    EXPECT_EQ (itemIdOf ("P00999"), userPresetItemId (999));
    EXPECT_EQ (itemIdOf ("P01000"), userPresetItemId (1000));
    EXPECT_EQ (itemIdOf ("P09999"), userPresetItemId (9999));
    EXPECT_EQ (itemIdOf ("P10000"), 0);
    EXPECT_EQ (itemIdOf ("P10004"), 0);
    EXPECT_EQ (itemIdOf ("Save As..."), PresetMenuIds::saveAs);

    // With the menu full, the Save As id still opens the name dialog and loads nothing.
    choose (PresetMenuIds::saveAs);
    ASSERT_NE (topDialog(), nullptr);
    EXPECT_EQ (topDialog()->getName(), "Save Preset");
    EXPECT_EQ (processor.getUserPresetName(), "") << "nothing was loaded";
    answer (0);

    // The load is timed through choose, so the figure includes the menu rebuild.
    const auto loadMs = timed ([&] { choose (userPresetItemId (9999)); });
    EXPECT_EQ (processor.getUserPresetName(), "P");
    processor.selectFactoryPreset (0);
    // Steps from Default to the next entry in display order, index 29.
    const auto stepMs = timed ([&] { browser->stepFactoryPreset (+1); });
    EXPECT_EQ (processor.factoryPresetIndex.load(), 29);
    // RecordProperty stores the rebuild time in the test report; printf writes all four figures to
    // the log.
    RecordProperty ("rebuildMs", juce::String (rebuildMs, 1).toStdString());
    std::printf ("10005 user presets: menu rebuilt in %.1f ms (the folder listed in %.1f ms), a load from it %.1f ms, a step %.1f ms\n",
                 rebuildMs, listingMs, loadMs, stepMs);
}

TEST_F (Browser, FailuresShowTheProcessorsMessage)
{
    const auto broken = presetFile ("Broken");
    folder().createDirectory();
    // The root element is not a preset root, so loading this file fails with a one-button box.
    broken.replaceWithText ("<NotAPreset/>");
    browser->rebuildMenu();

    choose (itemIdOf ("Broken"));
    auto* box = topDialog();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Could Not Load Preset");
    EXPECT_EQ (box->getNumButtons(), 1);
    answer (0);

    // Saving under this name fails, again with a one-button box.
    saveThroughDialog (" / ");
    box = topDialog();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Could Not Save Preset");
    answer (0);
    EXPECT_EQ (liveDialogs(), 0);

    // A stale user item does nothing but refresh the row.
    const int before = rowRefreshes;
    // Id 1500 is added by hand and has no file behind it. Handling it only refreshes the row,
    // which still shows Default.
    combo.setSelectedId (0, juce::dontSendNotification);
    combo.addItem ("stale", 1500);
    combo.setSelectedId (1500, juce::dontSendNotification);
    browser->handleMenuChoice();
    EXPECT_EQ (rowRefreshes, before + 1);
    EXPECT_EQ (label(), "Default");
}

TEST_F (Browser, StepButtonsFollowTheDisplayOrderAndAnnounceTheLoad)
{
    // Stepping back from Default does not wrap: the index stays at 0 and no load is announced.
    browser->stepFactoryPreset (-1);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 0) << "Default is first";
    EXPECT_EQ (loadsAnnounced, 0);

    browser->stepFactoryPreset (+1);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 29);
    EXPECT_EQ (loadsAnnounced, 1);
    EXPECT_EQ (label(), processor.getFactoryPresetList()[29].name);

    // From index 1, one step back lands on 38, so display order differs from index order.
    processor.selectFactoryPreset (1);
    browser->stepFactoryPreset (-1);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 38);
}

TEST_F (Browser, DestroyedWithADialogOpenLeavesNothingBehind)
{
    // Leaves a Save dialog open with a name typed in, then destroys the browser under it.
    choose (PresetMenuIds::saveAs);
    ASSERT_EQ (liveDialogs(), 1);
    topDialog()->getTextEditor ("name")->setText ("Never");

    browser.reset();
    runPendingMessages();

    // No dialog, no preset file and no modal component outlive the browser.
    EXPECT_EQ (liveDialogs(), 0);
    EXPECT_FALSE (presetFile ("Never").exists());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
} // namespace
