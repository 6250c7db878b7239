/*
 * Tests the file rules behind the browser's choices. PresetFileMemory maps the current preset name
 * to a listed file. overwriteSaveName picks the name an Overwrite saves under.
 * saveReplacesAnotherFile and presetFileForSave decide where a save lands. The fixture uses a
 * temporary file's path as an empty folder and writes placeholder preset files into it.
 */
#include "ui/presets/PresetFileMemory.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

struct PresetFolder : ::testing::Test
{
    juce::TemporaryFile temporary;
    // The temporary file supplies a unique path; SetUp makes a folder there and TearDown removes
    // it with its contents.
    juce::File folder = temporary.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& fileName)
    {
        auto file = juce::File (folder.getFullPathName() + "/" + fileName + ".rwgl7304preset");
        EXPECT_TRUE (file.replaceWithText ("<RWGL7304Preset/>"));
        return file;
    }
};

TEST_F (PresetFolder, RememberedFileWinsWhileItsNameIsCurrentAndItIsListed)
{
    // "Renamed" was saved as "Vox" and renamed by hand; a real "Vox" lies beside it.
    const auto renamed = write ("Renamed");
    const auto vox = write ("Vox");
    const juce::Array<juce::File> listed { renamed, vox };

    PresetFileMemory memory;
    EXPECT_EQ (memory.fileOf ("Vox", listed), vox) << "without memory the exact-name rule picks the other file";

    // Remembering ties a file to the name it was loaded under. The file is used only while that
    // name is current and the file is still in the list.
    memory.remember (renamed, "Vox");
    EXPECT_EQ (memory.fileOf ("Vox", listed), renamed);
    EXPECT_EQ (memory.fileOf ("Other", listed), juce::File()) << "another current name falls back to the name rule";
    // An empty current name finds no file.
    EXPECT_EQ (memory.fileOf ("", listed), juce::File());
    EXPECT_EQ (memory.fileOf ("Vox", { vox }), vox) << "a file no longer listed is not used";

    // After forget, lookups fall back to the exact-name rule.
    memory.forget();
    EXPECT_EQ (memory.fileOf ("Vox", listed), vox);

    // The name rule is exact and case-sensitive.
    EXPECT_EQ (memory.fileOf ("vox", listed), juce::File());
}

TEST_F (PresetFolder, OverwriteUsesTheOwnFileNameOnlyWhenItSurvivesSanitising)
{
    const juce::String longName = juce::String::repeatedString ("a", 70);

    EXPECT_EQ (overwriteSaveName ("Vox", write ("Renamed")), "Renamed");
    // The file's own name is used whenever sanitising leaves it unchanged, whatever the preset is
    // called: both Renamed and ab qualify.
    EXPECT_EQ (overwriteSaveName ("a/b", write ("ab")), "ab");
    EXPECT_EQ (overwriteSaveName ("x:y", write ("x:y")), "x:y") << "a file name the sanitiser changes is not used";
    // A seventy-character file name does not survive sanitising, so the preset name Long is used.
    EXPECT_EQ (overwriteSaveName ("Long", write (longName)), "Long");
    EXPECT_EQ (overwriteSaveName (" Padded ", write (" Padded ")), " Padded ");
    // With no file at all, the preset name is used.
    EXPECT_EQ (overwriteSaveName ("Vox", juce::File()), "Vox");
}

TEST_F (PresetFolder, ASaveReplacesAnotherFileOnlyWhenItsTargetExistsAndIsNotTheOwnFile)
{
    const auto vox = write ("Vox");
    const auto renamed = write ("Renamed");

    // A save replaces another file when the sanitised target exists and is not the preset's own
    // file. Vox counts with no own file or with Renamed as its own file, but not when Vox itself
    // is the own file.
    EXPECT_TRUE (saveReplacesAnotherFile (folder, "Vox", juce::File()));
    EXPECT_TRUE (saveReplacesAnotherFile (folder, "  Vox  ", juce::File())) << "the sanitised name decides";
    // V/ox lands on the existing Vox file as well.
    EXPECT_TRUE (saveReplacesAnotherFile (folder, "V/ox", juce::File()));
    EXPECT_TRUE (saveReplacesAnotherFile (folder, "Vox", renamed));
    EXPECT_FALSE (saveReplacesAnotherFile (folder, "Vox", vox));
    EXPECT_FALSE (saveReplacesAnotherFile (folder, "New", juce::File()));
    EXPECT_FALSE (saveReplacesAnotherFile (folder, "   ", juce::File())) << "an empty name fails with its own message";

    // presetFileForSave keeps the target inside the folder, and returns an empty File when the
    // name leaves nothing usable.
    EXPECT_EQ (presetFileForSave (folder, "~Vox").getParentDirectory(), folder);
    EXPECT_EQ (presetFileForSave (folder, "/:"), juce::File());
    EXPECT_EQ (ReplacePresetQuestion::messageFor ("Vox"), "A user preset named \"Vox\" already exists. Replace it?");
}
} // namespace
