/*
 * Tests how user presets are moved to a desktop trash inside a temporary HOME. It covers where the
 * trash folder is found or made, how a name already taken is resolved, symlinks, an unusable
 * trash, a copy to another file system cut short by a size limit, and the text of the .trashinfo
 * record. The fixture writes one preset in SetUp, and expectTrashed checks both the moved file and
 * its three-line record. ScopedEnvironment sets XDG_DATA_HOME for one case and puts back what was
 * there before.
 */
#include "StateTestSupport.h"
#include "processor/files/DesktopTrash.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace rwgl7304;

/** Sets or clears an environment variable for one scope. */
class ScopedEnvironment
{
public:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    ScopedEnvironment (const char* nameToSet, const std::optional<juce::String>& value) : name (nameToSet)
    {
        // The earlier value is taken before any change, so the destructor restores it exactly, or
        // unsets the variable if it had none.
        if (const auto* old = std::getenv (name))
            previous = juce::String (old);

        if (value.has_value())
            ::setenv (name, value->toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        if (previous.has_value())
            ::setenv (name, previous->toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<juce::String> previous;
};

int modeOf (const juce::File& file)
{
    struct stat info;
    // lstat gives a link's own mode rather than its target's; only the permission bits are kept,
    // so a folder at 040700 reads 0700, and a missing path gives -1.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int> (info.st_mode & 0777) : -1;
}

/** Each test starts with an empty temporary HOME holding one preset file to delete. */
class DesktopTrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs again for each case in one test body, so it first removes the trash and data
        // folders the previous pass made.
        for (const auto* path : { ".config", ".local", "data", "relative" })
            home.getChildFile (path).deleteRecursively();

        folder.createDirectory();
        // The preset must exist, or every check below would test nothing.
        ASSERT_TRUE (preset.replaceWithText ("<preset one/>"));
    }

    /** Checks that preset lies in trash under name with a record that a file manager can restore it from. */
    void expectTrashed (const juce::File& trash, const juce::String& name, const juce::String& text) const
    {
        const auto trashed = trash.getChildFile ("files").getChildFile (name);
        EXPECT_FALSE (preset.exists());
        EXPECT_EQ (trashed.loadFileAsString(), text) << trashed.getFullPathName();

        const auto record = juce::StringArray::fromLines (trash.getChildFile ("info").getChildFile (name + ".trashinfo").loadFileAsString());
        ASSERT_GE (record.size(), 3) << name;
        EXPECT_EQ (record[0], "[Trash Info]");
        // The record must name the preset's original full path, encoded as encodeTrashInfoPath
        // writes it.
        EXPECT_EQ (record[1], "Path=" + encodeTrashInfoPath (preset.getFullPathName()));
        ASSERT_TRUE (record[2].startsWith ("DeletionDate="));

        // Local time, to the second, as YYYY-MM-DDThh:mm:ss.
        const auto date = record[2].fromFirstOccurrenceOf ("=", false, false);
        ASSERT_EQ (date.length(), 19) << date;
        EXPECT_TRUE (date.containsOnly ("0123456789-T:")) << date;
        // juce::Time counts months from zero, hence the -1, and the final true reads the fields as
        // local time.
        const juce::Time deleted (date.substring (0, 4).getIntValue(), date.substring (5, 7).getIntValue() - 1,
                                  date.substring (8, 10).getIntValue(), date.substring (11, 13).getIntValue(),
                                  date.substring (14, 16).getIntValue(), date.substring (17, 19).getIntValue(), 0, true);
        // Allows two minutes either way between the recorded time and now.
        EXPECT_LT (std::abs ((juce::Time::getCurrentTime() - deleted).inSeconds()), 120.0) << date;
    }

    const juce::File home = statetest::temporaryHome();
    const juce::File folder = home.getChildFile (".config/Brindlow/RW-Glide/Presets");
    const juce::File preset = folder.getChildFile ("Vox.rwgl7304preset");
    RWGL7304AudioProcessor processor;
};

TEST_F (DesktopTrash, MissingTrashFoldersAreMadeWhereTheDesktopLooks)
{
    struct Case
    {
        const char* what;
        std::optional<juce::String> dataHome;
        const char* existing; // made before the delete, relative to HOME
        const char* trash;    // where the file must land, relative to HOME
    };

    // Absolute and inside the temporary home, so that case's trash lands where the test can see
    // it.
    const auto absoluteData = home.getChildFile ("data/xdg").getFullPathName();
    // The empty and relative XDG_DATA_HOME cases must fall back to ~/.local/share, and the check
    // at the end of the loop makes sure nothing is made at HOME/relative.
    const Case cases[] = {
        { "nothing under ~/.local", std::nullopt, nullptr, ".local/share/Trash" },
        { "~/.local/share only", std::nullopt, ".local/share", ".local/share/Trash" },
        { "files/ without info/", std::nullopt, ".local/share/Trash/files", ".local/share/Trash" },
        { "XDG_DATA_HOME set", absoluteData, nullptr, "data/xdg/Trash" },
        { "XDG_DATA_HOME empty", juce::String(), nullptr, ".local/share/Trash" },
        { "XDG_DATA_HOME relative", juce::String ("relative/data"), nullptr, ".local/share/Trash" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One body runs every case, so SetUp is called by hand to reset the home and rewrite the
        // preset.
        SetUp();
        // Declared after SetUp, so the variable is restored at the end of each pass.
        const ScopedEnvironment environment ("XDG_DATA_HOME", c.dataHome);

        if (c.existing != nullptr)
        {
            ASSERT_TRUE (home.getChildFile (c.existing).createDirectory().wasOk());
        }

        // Starts true, so the expectation below sees deleteUserPreset clear it.
        bool deletedOutright = true;
        EXPECT_TRUE (processor.deleteUserPreset (preset, deletedOutright));
        EXPECT_FALSE (deletedOutright);

        const auto trash = home.getChildFile (c.trash);
        expectTrashed (trash, "Vox.rwgl7304preset", "<preset one/>");
        // info/ must be 0700 in every case; the Trash folder itself is checked only when the
        // delete made it, because a folder made beforehand keeps whatever mode it was given.
        EXPECT_EQ (modeOf (trash.getChildFile ("info")), 0700) << "the trash is the user's alone";

        if (c.existing == nullptr)
        {
            EXPECT_EQ (modeOf (trash), 0700);
        }

        EXPECT_FALSE (home.getChildFile ("relative").exists());
    }
}

TEST_F (DesktopTrash, ANameTakenInTheTrashGetsTheNextFreeOneAndNothingThereIsReplaced)
{
    const auto trash = home.getChildFile (".local/share/Trash");
    ASSERT_TRUE (trash.getChildFile ("files").createDirectory().wasOk());
    ASSERT_TRUE (trash.getChildFile ("info").createDirectory().wasOk());

    // An older Vox with its record, and a record whose file is gone: both names are taken.
    ASSERT_TRUE (trash.getChildFile ("files/Vox.rwgl7304preset").replaceWithText ("<older/>"));
    ASSERT_TRUE (trash.getChildFile ("info/Vox.rwgl7304preset.trashinfo").replaceWithText ("[Trash Info]\nPath=/old\n", false, false, "\n"));
    ASSERT_TRUE (trash.getChildFile ("info/Vox (2).rwgl7304preset.trashinfo").replaceWithText ("[Trash Info]\nPath=/other\n", false, false, "\n"));
    // A dangling link in files/ takes its name too.
    ASSERT_EQ (::symlink ("/nowhere", trash.getChildFile ("files/Vox (3).rwgl7304preset").getFullPathName().toRawUTF8()), 0);

    // A name counts as taken when files/ or info/ holds an entry under it, a dangling link
    // included, so Vox, Vox (2) and Vox (3) are all passed over.
    EXPECT_EQ (moveToTrashOrDelete (preset), FileRemoval::movedToTrash);
    expectTrashed (trash, "Vox (4).rwgl7304preset", "<preset one/>");
    // The entries that were already in the trash are left exactly as they were.
    EXPECT_EQ (trash.getChildFile ("files/Vox.rwgl7304preset").loadFileAsString(), "<older/>");
    EXPECT_EQ (trash.getChildFile ("info/Vox.rwgl7304preset.trashinfo").loadFileAsString(), "[Trash Info]\nPath=/old\n");
    EXPECT_EQ (trash.getChildFile ("info/Vox (2).rwgl7304preset.trashinfo").loadFileAsString(), "[Trash Info]\nPath=/other\n");
}

TEST_F (DesktopTrash, ALinkIsTrashedItselfAndItsTargetStays)
{
    const auto target = home.getChildFile ("elsewhere.xml");
    ASSERT_TRUE (target.replaceWithText ("<kept/>"));
    const auto link = folder.getChildFile ("Linked.rwgl7304preset");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    // The link is moved as a link; its target is neither followed nor copied.
    EXPECT_EQ (moveToTrashOrDelete (link), FileRemoval::movedToTrash);
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "<kept/>");
    EXPECT_TRUE (home.getChildFile (".local/share/Trash/files/Linked.rwgl7304preset").isSymbolicLink());
}

TEST_F (DesktopTrash, AnUnusableTrashDeletesOutrightAndSaysSo)
{
    // A plain file where the trash folder should be: nothing can be made there.
    ASSERT_TRUE (home.getChildFile (".local/share").createDirectory().wasOk());
    const auto blocker = home.getChildFile (".local/share/Trash");
    // A plain file sits where the Trash folder would go, so no files/ or info/ can be made there.
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    bool deletedOutright = false;
    // The preset is still removed, and deletedOutright tells the caller that no trash was used.
    EXPECT_TRUE (processor.deleteUserPreset (preset, deletedOutright));
    EXPECT_TRUE (deletedOutright);
    EXPECT_FALSE (preset.exists());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");

    // Nothing to delete: nothing done, nothing said.
    deletedOutright = true;
    // The preset is already gone, so the call returns false and clears the flag, and
    // moveToTrashOrDelete reports failed.
    EXPECT_FALSE (processor.deleteUserPreset (preset, deletedOutright));
    EXPECT_FALSE (deletedOutright);
    EXPECT_EQ (moveToTrashOrDelete (preset), FileRemoval::failed);
}

/** The device a path lies on, -1 when it does not exist. */
long long deviceOf (const juce::File& file)
{
    struct stat info;
    // st_dev tells two paths apart by file system, which is how the test below finds a second one.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (long long) info.st_dev : -1;
}

/** Every entry under folder, hidden ones included, as one text. */
juce::String everythingUnder (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder));

    // A case-sensitive sort of paths relative to folder, so empty files/ and info/ folders give
    // "files | info".
    names.sort (false);
    return names.joinIntoString (" | ");
}

// A trash on another file system takes a copy, and the original goes only once the copy is whole.
TEST_F (DesktopTrash, ACopyToATrashElsewhereThatTheDiskCutsShortKeepsTheFile)
{
    // A name per process, so parallel runs do not share a trash.
    const juce::File trash ("/dev/shm/rwgl-trash-" + juce::String ((int) ::getpid()));
    trash.deleteRecursively();

    // Only a trash on a different device forces a copy, so the test is skipped when /dev/shm is
    // missing or on the same device as HOME.
    if (deviceOf (trash.getParentDirectory()) < 0 || deviceOf (trash.getParentDirectory()) == deviceOf (home))
        GTEST_SKIP() << "no second file system at /dev/shm";

    // About 4 KB, well over the 1024-byte limit below, while a record stays under it.
    const auto text = "<preset " + juce::String::repeatedString ("long ", 800) + "/>";
    ASSERT_TRUE (preset.replaceWithText (text));
    bool moved = true;

    {
        // Room for the record, not for the copy.
        const testfiles::ScopedFileSizeLimit fileSizeLimit (1024);
        ASSERT_TRUE (fileSizeLimit.isApplied());
        // Runs inside the block, so the limit is lifted again before the checks below.
        moved = moveToDesktopTrash (preset, trash);
    }

    EXPECT_FALSE (moved);
    EXPECT_EQ (preset.loadFileAsString(), text);
    // The files/ and info/ folders may stay, but nothing may remain inside them.
    EXPECT_EQ (everythingUnder (trash), "files | info") << "a cut copy or record was left";

    // With room the move goes through as a copy.
    EXPECT_TRUE (moveToDesktopTrash (preset, trash));
    expectTrashed (trash, "Vox.rwgl7304preset", text);
    // /dev/shm lies outside the temporary home, so the test removes its own trash.
    trash.deleteRecursively();
}

TEST (TrashInfoPath, KeepsSafeCharactersAndEncodesEveryOtherByte)
{
    // Letters, digits, '/', '.', '~', '_' and '-' stay as they are, and every other byte of the
    // UTF-8 becomes % plus two upper-case hex digits: a space is %20 and ü, bytes C3 BC, is
    // %C3%BC.
    const std::pair<const char*, const char*> cases[] = {
        { "/home/me/.config/Vox.rwgl7304preset", "/home/me/.config/Vox.rwgl7304preset" },
        { "/home/me/My Vox (2).x", "/home/me/My%20Vox%20%282%29.x" },
        { "/a/100%~_-", "/a/100%25~_-" },
        { "/a/b#c?d&e+f=g", "/a/b%23c%3Fd%26e%2Bf%3Dg" },
        { "/a/\xc3\xbc\xe2\x82\xac", "/a/%C3%BC%E2%82%AC" },
        { "/a/line\nbreak", "/a/line%0Abreak" },
    };

    for (const auto& [path, encoded] : cases)
        EXPECT_EQ (encodeTrashInfoPath (juce::String::fromUTF8 (path)), encoded) << path;

    // juce::Time counts months from zero, so month 11 is written as -12- in the expected record,
    // and the time is local.
    const juce::Time noon (2026, 11, 16, 12, 5, 9, 0, true);
    EXPECT_EQ (makeTrashInfoRecord ("/a b", noon), "[Trash Info]\nPath=/a%20b\nDeletionDate=2026-12-16T12:05:09\n");
}
} // namespace
