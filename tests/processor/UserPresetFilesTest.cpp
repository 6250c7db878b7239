/*
 * Tests user presets on disk: where the folder lies for a given HOME or password database entry,
 * how a name is cleaned, what a saved file holds, and how saves replace files while keeping links,
 * permissions and read-only files as they were. It also covers which folder entries are listed,
 * which files load and with which message, and how deletion uses the trash. The fixture clears the
 * config, data and trash folders under the temporary HOME before each test. PresetFolderEntries
 * fills the folder with awkward entries and checks in TearDown that nothing outside it changed,
 * and Watchdog aborts the program if a load never returns.
 */
#include "StateTestSupport.h"
#include "processor/parameters/ParameterCatalogue.h"
#include "processor/state/PresetName.h"
#include "processor/files/SafeXml.h"
#include "processor/state/UserPresetFiles.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/Utf16Text.h"

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <pwd.h>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace statetest;

/** Each test starts without a preset folder and without a trash folder under the temporary HOME. */
class UserPresetFiles : public ::testing::Test
{
protected:
    // The processor member already exists here, but nothing has touched the disk yet, so each test
    // starts without a preset folder or trash.
    void SetUp() override
    {
        for (const auto* path : { ".config", ".local", ".Trash" })
            home.getChildFile (path).deleteRecursively();
    }

    /** Where a preset of this (already clean) name must land, built without getChildFile. */
    juce::File expectedFile (const juce::String& name) const
    {
        // Built by concatenation, so names such as ".." or "~x" are checked at their literal path
        // inside the folder and not as the path they would resolve to.
        return juce::File (folder.getFullPathName() + "/" + name + ".rwgl7304preset");
    }

    /** Writes a preset file by hand. */
    juce::File writeFile (const juce::String& fileName, const juce::String& text) const
    {
        // SetUp removed the folder, so it is made again before each hand-written file.
        folder.createDirectory();
        const auto file = juce::File (folder.getFullPathName() + "/" + fileName);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::StringArray listedNames() const
    {
        juce::StringArray names;

        // Names are taken without the extension, in the order getUserPresetFiles returns them.
        for (const auto& file : processor.getUserPresetFiles())
            names.add (file.getFileNameWithoutExtension());

        return names;
    }

    const juce::File home = temporaryHome();
    // The folder every test expects the processor to use, under .config in the temporary HOME.
    const juce::File folder = home.getChildFile (".config/Brindlow/RW-Glide/Presets");
    RWGL7304AudioProcessor processor;
};

TEST_F (UserPresetFiles, FolderIsUnderTheUsersConfigFolder)
{
    EXPECT_EQ (processor.getUserPresetFolder(), folder);
}

// An empty or relative HOME would put the folder at the root or under the working folder.
TEST_F (UserPresetFiles, AHomeThatIsNoPathTakesThePasswordDatabasesOrNone)
{
    // Builds the expected folder under a given home path.
    const auto underConfig = [] (const juce::String& base) { return juce::File (base + "/.config/Brindlow/RW-Glide/Presets"); };

    // clang-format off
    const struct
    {
        const char* home;
        const char* database;
        juce::File expected;
    } cases[] = {
        { "",              "/home/user", underConfig ("/home/user") },
        { "relative/home", "/home/user", underConfig ("/home/user") },
        { ".",             "/home/user", underConfig ("/home/user") },
        { nullptr,         "/home/user", underConfig ("/home/user") },
        { "",              "",           juce::File() },
        { "relative",      "also/relative", juce::File() },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.home != nullptr ? c.home : "(unset)") + " / " + c.database);
        // userPresetFolderFor takes HOME and the database's home as arguments. An empty, relative,
        // "." or unset HOME falls back to the database path, and an empty File results when
        // neither is an absolute path.
        EXPECT_EQ (rwgl7304::userPresetFolderFor (c.home, c.database), c.expected);
    }

    // This process's own database entry stands in for an empty HOME, never the root.
    const auto* entry = ::getpwuid (::getuid());
    ASSERT_NE (entry, nullptr);
    const auto saved = juce::String (std::getenv ("HOME"));

    for (const auto* home : { "", "relative" })
    {
        ::setenv ("HOME", home, 1);
        // Each call reads HOME afresh, so the changed environment shows up at once.
        EXPECT_EQ (processor.getUserPresetFolder(), underConfig (entry->pw_dir)) << home;
    }

    ::setenv ("HOME", saved.toRawUTF8(), 1);
    // With HOME restored, the folder is the fixture's folder again.
    EXPECT_EQ (processor.getUserPresetFolder(), folder);
}

// A user without a home anywhere: saving is refused with the folder's message, and nothing lands
// at the root or under the working folder. Run in a child of its own, under a user id no entry
// of the password database names.
TEST_F (UserPresetFiles, WithoutAHomeSavingIsRefused)
{
    // Changing to a user without an entry needs root; other runs skip.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to change to a user without an entry";

    // Counts up from this starting id until getpwuid finds no entry, so the child runs as a user
    // the database does not know.
    uid_t unnamed = 54321;

    while (::getpwuid (unnamed) != nullptr)
        ++unnamed;

    const auto scratch = home.getChildFile ("working-without-home");
    ASSERT_TRUE (scratch.createDirectory().wasOk());
    ::chmod (scratch.getFullPathName().toRawUTF8(), 0777);
    // Flushes stdio before fork, so buffered output is not written twice by parent and child.
    std::fflush (nullptr);
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        // The exit status tells the parent the outcome: 1 if chdir or setuid failed, 3 if the save
        // did not fail as expected, and 0 if it did.
        int status = 1;

        if (::chdir (scratch.getFullPathName().toRawUTF8()) == 0 && ::setuid (unnamed) == 0)
        {
            ::setenv ("HOME", "", 1);
            juce::String error;
            const auto saved = processor.saveUserPreset ("Homeless", error);
            // The save must fail with the folder message, and getUserPresetFolder must be the
            // empty File, not a path under the working folder.
            status = ! saved && error == "Could not create the presets folder." && processor.getUserPresetFolder() == juce::File() ? 0 : 3;
        }

        ::_exit (status);
    }

    int status = 0;
    // The parent checks the exit status, then that nothing appeared in the working folder or at
    // the root.
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
    EXPECT_EQ (scratch.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (juce::File ("/.config/Brindlow").exists());
}

TEST_F (UserPresetFiles, NamesThatCleanToNothingAreRefused)
{
    for (const auto* name : { "", "   ", "/:\\", "\t\r\n", " / " })
    {
        // Each refused name must leave the saved state, modification word, generation and undo
        // ability as they were.
        const auto before = observe (processor);
        juce::String error;
        EXPECT_FALSE (processor.saveUserPreset (name, error)) << name;
        EXPECT_EQ (error, "Enter a preset name.");
        EXPECT_TRUE (observe (processor) == before);
    }

    // No refused save may create the folder.
    EXPECT_FALSE (folder.exists());
}

TEST_F (UserPresetFiles, SavedUnderTheCleanedNameAlwaysInsideTheFolder)
{
    // Seventy characters, which saving cuts to sixty.
    const auto seventy = juce::String::repeatedString ("0123456789", 7);

    // A leading "~" must not reach the home folder or the working folder.
    // clang-format off
    const std::pair<juce::String, juce::String> cases[] = {
        { "Lead Vocal", "Lead Vocal" }, { "  a/b:c  ", "abc" }, { seventy, seventy.substring (0, 60) },
        { "~x", "~x" },                 { "~", "~" },           { "~/.profile", "~.profile" },
        { "..", ".." },                 { "../escape", "..escape" },
    };
    // clang-format on

    const auto scratch = home.getChildFile ("working");
    ASSERT_TRUE (scratch.createDirectory().wasOk());
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    // The working folder is moved to an empty scratch folder, so any path that resolved relative
    // to it would land there and be caught by the search below.
    scratch.setAsCurrentWorkingDirectory();

    for (const auto& [given, clean] : cases)
    {
        SCOPED_TRACE (given.toStdString());
        const auto generation = processor.stateGeneration.load();
        juce::String error;

        ASSERT_TRUE (processor.saveUserPreset (given, error)) << error;
        EXPECT_TRUE (expectedFile (clean).existsAsFile());
        EXPECT_TRUE (processor.getUserPresetFiles().contains (expectedFile (clean)));
        EXPECT_EQ (processor.getUserPresetName(), clean);
        EXPECT_EQ (processor.factoryPresetIndex.load(), -1);
        EXPECT_FALSE (processor.isUserPresetModified());
        // A save moves stateGeneration on by exactly one, clears the factory index to −1 and
        // leaves the user preset unmodified.
        EXPECT_EQ (processor.stateGeneration.load(), generation + 1);
    }

    // The previous working folder is restored before the search, so later tests are not affected.
    previousWorkingFolder.setAsCurrentWorkingDirectory();

    // Every preset file anywhere under HOME must sit directly in the preset folder.
    for (const auto& file : home.findChildFiles (juce::File::findFiles, true, "*.rwgl7304preset"))
        EXPECT_EQ (file.getParentDirectory(), folder) << file.getFullPathName();

    // The eight cleaned names are all different, so eight separate files must exist.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), (int) std::size (cases));
}

TEST_F (UserPresetFiles, FileHoldsNameVersionsAndEveryParameter)
{
    testutil::setParameter (processor, "input.trimDb", 4.5f);
    testutil::setParameter (processor, "comp.mix", 40.0f);
    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Format", error)) << error;

    const auto text = expectedFile ("Format").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "RWGL7304Preset");
    // Exactly three attributes, in this order: name, schemaVersion, pluginVersion.
    ASSERT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (0), "name");
    EXPECT_EQ (xml->getAttributeName (1), "schemaVersion");
    EXPECT_EQ (xml->getAttributeName (2), "pluginVersion");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Format");
    EXPECT_EQ (xml->getStringAttribute ("schemaVersion"), "2");
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0.0");

    const auto* parameters = xml->getChildByName ("PARAMETERS");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getNumChildElements(), 51);

    for (const auto* id : ParameterIds::all)
    {
        const auto* param = parameters->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        // Each parameter's stored value must match the processor's value in its own units within
        // 1e-4.
        EXPECT_NEAR (param->getDoubleAttribute ("value"), valueOf (processor, id), 1.0e-4) << id;
    }
}

TEST_F (UserPresetFiles, SavingChangesNoParameterAndRecordsNoUndoStep)
{
    testutil::setParameter (processor, "comp.mix", 40.0f);
    processor.beginUndoTransaction ("Compressor Mix");
    testutil::setParameter (processor, "comp.mix", 45.0f);
    processor.parameterState.copyState(); // the drag lands in its transaction, as any save would do
    const auto values = allValues (processor);
    // The undo description is taken after the drag has landed, so the save must leave it and every
    // value exactly as they are.
    const auto description = processor.getUndoDescription();
    ASSERT_EQ (description, "Compressor Mix");

    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Quiet", error)) << error;
    expectSameValues (values, allValues (processor));
    EXPECT_EQ (processor.getUndoDescription(), description);
}

TEST_F (UserPresetFiles, SecondSaveUnderOneNameReplacesTheFile)
{
    juce::String error;
    testutil::setParameter (processor, "comp.mix", 40.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Same", error)) << error;
    testutil::setParameter (processor, "comp.mix", 60.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Same", error)) << error;

    // Saving twice under one name leaves one file, and the other instance must load the second
    // value, 60.
    EXPECT_EQ (listedNames(), juce::StringArray { "Same" });

    RWGL7304AudioProcessor other;
    ASSERT_TRUE (other.loadUserPreset (expectedFile ("Same"), error)) << error;
    EXPECT_NEAR (valueOf (other, "comp.mix"), 60.0f, 1.0e-4f);
}

/** A file's permission bits, links followed. */
mode_t modeOf (const juce::File& file)
{
    // Zero-initialised, so the struct is well defined before stat fills it.
    struct stat info
    {
    };

    // stat follows links, so the bits are those of the file that holds the preset; 07777 keeps
    // permission, setuid, setgid and sticky bits and drops the file type, and 0 is returned if
    // stat fails.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The file a user keeps a preset in stays as the user set it: a link stays a link and the file it
// names gets the settings (a synced folder, say), a file keeps its permissions, and one the user
// made read-only is not replaced.
TEST_F (UserPresetFiles, SavingOverAPresetKeepsTheFileAsTheUserSetIt)
{
    const auto elsewhere = home.getChildFile ("synced");
    // Removes what an earlier run left, so symlink creation does not fail on existing names.
    elsewhere.deleteRecursively();
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (folder.createDirectory().wasOk());

    enum class Entry
    {
        file,
        absoluteLink,
        relativeLink,
        linkToALink
    };

    // clang-format off
    const struct
    {
        const char* name;
        Entry entry;
        mode_t mode;  // of the file that holds the preset
        bool saves;
    } cases[] = {
        { "Private",          Entry::file,         0600, true  },
        { "Shared",           Entry::file,         0664, true  },
        { "Read Only",        Entry::file,         0444, false },
        { "Owner Read Only",  Entry::file,         0464, false },
        { "Synced",           Entry::absoluteLink, 0640, true  },
        { "Synced Relative",  Entry::relativeLink, 0600, true  },
        { "Synced Twice",     Entry::linkToALink,  0644, true  },
        { "Synced Read Only", Entry::absoluteLink, 0444, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto preset = expectedFile (c.name);
        // The holder is the file that ends up with the settings: the preset itself for a plain
        // file, otherwise a file in the synced folder.
        const auto holder = c.entry == Entry::file ? preset : elsewhere.getChildFile (juce::String (c.name) + ".rwgl7304preset");
        // Writes "old" at the preset path first; for links this file is then deleted and replaced
        // by a link.
        writeFile (preset.getFileName(), "old");

        if (c.entry != Entry::file)
        {
            preset.deleteFile();
            ASSERT_TRUE (holder.replaceWithText ("old"));
            // For linkToALink the chain is preset → middle link → holder.
            const auto middle = elsewhere.getChildFile (juce::String (c.name) + " link");
            const auto linked = c.entry == Entry::linkToALink ? middle : holder;

            if (c.entry == Entry::linkToALink)
                ASSERT_EQ (::symlink (holder.getFullPathName().toRawUTF8(), middle.getFullPathName().toRawUTF8()), 0);

            // Four levels up from the preset folder is HOME, so the relative text names the holder
            // in the synced folder.
            const auto text = c.entry == Entry::relativeLink ? "../../../../synced/" + holder.getFileName() : linked.getFullPathName();
            ASSERT_EQ (::symlink (text.toRawUTF8(), preset.getFullPathName().toRawUTF8()), 0);
            ASSERT_EQ (preset.loadFileAsString(), "old");
        }

        // 0444 and 0464 both leave the owner without write permission, so those cases must be
        // refused even though 0464 gives the group write.
        ASSERT_EQ (::chmod (holder.getFullPathName().toRawUTF8(), c.mode), 0);
        testutil::setParameter (processor, "comp.mix", 45.0f);
        const auto observed = observe (processor);
        juce::String error;
        const auto saved = processor.saveUserPreset (c.name, error);

        EXPECT_EQ (saved, c.saves) << error;
        EXPECT_EQ (preset.isSymbolicLink(), c.entry != Entry::file);
        // The holder's mode must be unchanged whether the save went through or was refused.
        EXPECT_EQ (modeOf (holder), c.mode);

        if (c.saves)
        {
            RWGL7304AudioProcessor other;
            ASSERT_TRUE (other.loadUserPreset (holder, error)) << error;
            EXPECT_NEAR (valueOf (other, "comp.mix"), 45.0f, 1.0e-4f);
        }
        else
        {
            // A refused save must leave the processor's observation and the holder's "old" text
            // untouched.
            EXPECT_EQ (error, "Could not write the preset file.");
            EXPECT_TRUE (observe (processor) == observed);
            EXPECT_EQ (holder.loadFileAsString(), "old");
        }
    }

    // Nothing of a save is left beside the files it wrote.
    for (const auto& entry : juce::RangedDirectoryIterator (elsewhere, false, ".rwgl-*", juce::File::findFiles))
        ADD_FAILURE() << entry.getFile().getFullPathName();

    // The synced folder sits outside the preset folder, so it is removed here.
    elsewhere.deleteRecursively();
}

/** Every entry of the folder, hidden ones included, as one text: a save leaves nothing of its own behind. */
juce::String entriesOf (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    // A case-sensitive sort gives the text one fixed order to compare against.
    names.sort (false);
    return names.joinIntoString (" | ");
}

TEST_F (UserPresetFiles, ASaveTheDiskTakesOnlyPartOfLeavesTheOldPresetAsItWas)
{
    juce::String error;
    testutil::setParameter (processor, "comp.mix", 40.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Kept", error)) << error;
    const auto file = expectedFile ("Kept");
    const auto old = file.loadFileAsString();
    // A limit on file size in bytes while the save runs, smaller than the preset file.
    constexpr rlim_t limit = 2048;
    // The old file is already larger than the limit, so the new one cannot be written in full
    // either.
    ASSERT_GT (old.getNumBytesAsUTF8(), (size_t) limit) << "the new file must reach past the limit";

    testutil::setParameter (processor, "comp.mix", 60.0f);
    // Observed after the new value is set, so a failed save must leave this observation, not the
    // one from before the first save.
    const auto observed = observe (processor);

    // Over the old preset and under a new name: neither may leave a cut file.
    for (const auto* name : { "Kept", "New" })
    {
        SCOPED_TRACE (name);
        error.clear();
        bool saved = true;

        {
            // The limit lives only for this scope and is lifted before the checks.
            const testfiles::ScopedFileSizeLimit fileSizeLimit (limit);
            ASSERT_TRUE (fileSizeLimit.isApplied());
            saved = processor.saveUserPreset (name, error);
        }

        EXPECT_FALSE (saved);
        EXPECT_EQ (error, "Could not write the preset file.");
        EXPECT_TRUE (observe (processor) == observed);
        // The old preset must keep its text, and the folder must hold nothing but it: no cut file,
        // no "New" and no temporary entry.
        EXPECT_EQ (file.loadFileAsString(), old);
        EXPECT_EQ (entriesOf (folder), "Kept.rwgl7304preset");
    }

    RWGL7304AudioProcessor other;
    ASSERT_TRUE (other.loadUserPreset (file, error)) << error;
    EXPECT_NEAR (valueOf (other, "comp.mix"), 40.0f, 1.0e-4f);

    // Without the limit the same save goes through.
    ASSERT_TRUE (processor.saveUserPreset ("Kept", error)) << error;
    // Once the limit is gone, the same save replaces the file, and only that one entry remains.
    ASSERT_TRUE (other.loadUserPreset (file, error)) << error;
    EXPECT_NEAR (valueOf (other, "comp.mix"), 60.0f, 1.0e-4f);
    EXPECT_EQ (entriesOf (folder), "Kept.rwgl7304preset");
}

TEST_F (UserPresetFiles, ListIsSortedIgnoringCaseAndHoldsOnlyPresetFiles)
{
    // Listing a folder that does not exist gives an empty list.
    EXPECT_TRUE (processor.getUserPresetFiles().isEmpty()); // no folder yet

    for (const auto* name : { "b.rwgl7304preset", "A.rwgl7304preset", "c.rwgl7304preset", ".hidden.rwgl7304preset",
                              "notes.txt", "d.rwgl7304preset.bak", "e" })
        writeFile (name, "<x/>");

    ASSERT_TRUE (folder.getChildFile ("folder.rwgl7304preset").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("sub/f.rwgl7304preset").replaceWithText ("<x/>"));

    // The hidden file is listed, while the text file, the ".bak" file, the file without an
    // extension, the folder named like a preset and the preset in a subfolder are not; case is
    // ignored in the sort, so "A" comes before "b".
    EXPECT_EQ (listedNames(), (juce::StringArray { ".hidden", "A", "b", "c" }));
}

TEST_F (UserPresetFiles, ListingIsTheDirectoryIteratorsInItsOrder)
{
    // What JUCE's iterator and a stat of each entry give, sorted the same way: names that tie but
    // for case, many enough for the sort to go past its short runs, and an entry of every kind.
    for (int i = 0; i < 240; ++i)
    {
        // i % 60 picks one of sixty base names and i / 60 one of four casings, so every base name
        // has four files that differ only in case: i = 61 writes "PRESET 1".
        const auto name = juce::String ("Preset ") + juce::String (i % 60);
        const juce::String cased[] = { name, name.toUpperCase(), name.toLowerCase(), "p" + name.substring (1).toUpperCase() };
        writeFile (cased[i / 60] + ".rwgl7304preset", "<x/>");
    }

    writeFile ("Upper.RWGL7304PRESET", "<x/>");
    writeFile (".rwgl7304preset", "<x/>");
    ASSERT_TRUE (folder.getChildFile ("folder.rwgl7304preset").createDirectory().wasOk());
    // A named pipe with the preset extension, which is not a regular file.
    ASSERT_EQ (::mkfifo (folder.getChildFile ("pipe.rwgl7304preset").getFullPathName().toRawUTF8(), 0600), 0);

    // The relative link names a regular file, the absolute one a device, the broken one nothing,
    // and the last a folder.
    for (const auto& [link, target] : { std::pair { "relative.rwgl7304preset", "Preset 1.rwgl7304preset" },
                                        { "absolute.rwgl7304preset", "/dev/null" },
                                        { "broken.rwgl7304preset", "missing.rwgl7304preset" },
                                        { "to folder.rwgl7304preset", "folder.rwgl7304preset" } })
        ASSERT_EQ (::symlink (target, folder.getChildFile (link).getFullPathName().toRawUTF8()), 0);

    juce::Array<juce::File> expected;

    // Only entries whose stat, following links, shows a regular file are kept, in the iterator's
    // order.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.rwgl7304preset", juce::File::findFiles))
        if (struct stat info {}; ::stat (entry.getFile().getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
            expected.add (entry.getFile());

    // Names that differ only in case compare equal, so their relative order comes from applying
    // this sort to the iterator's order, not from the comparison.
    std::sort (expected.begin(), expected.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0;
    });

    // 243 is the 240 written presets plus the upper-case extension file, the file named only by
    // the extension, and the link to a regular preset.
    ASSERT_EQ (expected.size(), 243);
    EXPECT_TRUE (expected.contains (folder.getChildFile ("relative.rwgl7304preset")));
    EXPECT_EQ (rwgl7304::findUserPresetFiles (folder), expected);
}

TEST_F (UserPresetFiles, BrokenFilesAreRefusedWithTheirMessage)
{
    const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const juce::String parameters ("<PARAMETERS><PARAM id=\"comp.mix\" value=\"10\"/></PARAMETERS>");
    // clang-format off
    auto presetWithSchema = [&] (const juce::String& attribute)
    { return header + "<RWGL7304Preset name=\"Broken\"" + attribute + ">" + parameters + "</RWGL7304Preset>"; };
    // clang-format on

    struct Case
    {
        const char* name;
        std::function<juce::File()> makeFile;
        const char* message;
    };

    const Case cases[] = {
        { "missing", [&] { return folder.getChildFile ("missing.rwgl7304preset"); }, "Preset file not found." },
        { "a folder",
          [&] {
              const auto f = folder.getChildFile ("folder.rwgl7304preset");
              f.createDirectory();
              return f;
          },
          "Preset file not found." },
        { "empty", [&] { return writeFile ("empty.rwgl7304preset", ""); }, "Could not read the preset file." },
        { "not XML", [&] { return writeFile ("text.rwgl7304preset", "just some words"); }, "Could not read the preset file." },
        { "other root", [&] { return writeFile ("other.rwgl7304preset", header + "<RWGL7304State schemaVersion=\"2\">" + parameters + "</RWGL7304State>"); },
          "Not a RW-GLIDE04-compatible preset file." },
        { "no schema", [&] { return writeFile ("s1.rwgl7304preset", presetWithSchema ("")); }, "Preset file has an invalid schema version." },
        { "schema 0.5", [&] { return writeFile ("s2.rwgl7304preset", presetWithSchema (" schemaVersion=\"0.5\"")); },
          "Preset file has an invalid schema version." },
        { "schema text", [&] { return writeFile ("s3.rwgl7304preset", presetWithSchema (" schemaVersion=\"two\"")); },
          "Preset file has an invalid schema version." },
        { "schema with a comma", [&] { return writeFile ("s4.rwgl7304preset", presetWithSchema (" schemaVersion=\"1,5\"")); },
          "Preset file has an invalid schema version." },
        { "no parameters", [&] { return writeFile ("p.rwgl7304preset", header + "<RWGL7304Preset name=\"x\" schemaVersion=\"2\"/>"); },
          "Preset file is missing parameter data." },
    };

    // The starting state is a factory preset with one edit, which every case returns to.
    processor.selectFactoryPreset (3);
    testutil::setParameter (processor, "comp.mix", 40.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.makeFile();
        // Queues a host program change as a message; the failed load must not cancel it.
        processor.setCurrentProgram (12);
        const auto before = observe (processor);

        juce::String error;
        EXPECT_FALSE (processor.loadUserPreset (file, error));
        EXPECT_EQ (error, c.message);
        // A refused file leaves every observable part of the processor unchanged.
        EXPECT_TRUE (observe (processor) == before);

        // Nothing was cancelled either: the waiting host program change still loads.
        runPendingMessages();
        // Once the pending messages run, the queued program change has selected factory preset 12.
        EXPECT_EQ (processor.factoryPresetIndex.load(), 12);
        processor.selectFactoryPreset (3);
        testutil::setParameter (processor, "comp.mix", 40.0f);
    }
}

TEST_F (UserPresetFiles, LoadKeepsTrimsAndBypassAndDefaultsWhatTheFileLacks)
{
    // schemaVersion 9 is accepted, "Hand/Made" is cleaned, and a threshold of −500 must come out
    // as −60.
    const auto file = writeFile ("hand made.rwgl7304preset",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<RWGL7304Preset name=\"Hand/Made\" schemaVersion=\"9\">\n"
                                 "  <PARAMETERS>\n"
                                 "    <PARAM id=\"input.trimDb\" value=\"12\"/>\n"
                                 "    <PARAM id=\"output.trimDb\" value=\"-12\"/>\n"
                                 "    <PARAM id=\"global.bypass\" value=\"1\"/>\n"
                                 "    <PARAM id=\"comp.mix\" value=\"25.5\"/>\n"
                                 "    <PARAM id=\"comp.thresholdDb\" value=\"-500\"/>\n"
                                 "    <PARAM id=\"eq.mode\" value=\"2\"/>\n"
                                 "    <PARAM id=\"eq.body.frequency\" value=\"2\"/>\n"
                                 "  </PARAMETERS>\n"
                                 "</RWGL7304Preset>\n");

    // Every parameter is moved off its default first, so a value the file lacks can be seen to
    // return to its default.
    setEveryParameter (processor, 0.25f);
    const auto before = allValues (processor);
    const auto generation = processor.stateGeneration.load();
    // A program change is queued before the load; afterwards the generation has risen by one and
    // the factory index is −1, so the load dropped it.
    processor.setCurrentProgram (5);

    juce::String error;
    ASSERT_TRUE (processor.loadUserPreset (file, error)) << error;
    runPendingMessages();

    // clang-format off
    const std::map<juce::String, float> fromFile = {
        { "comp.mix", 25.5f }, { "comp.thresholdDb", -60.0f }, { "eq.mode", 2.0f }, { "eq.body.frequency", 700.0f },
        { "comp.preEq", 0.0f }, // files from before the order switch ran the EQ first
    };
    // clang-format on

    for (size_t i = 0; i < std::size (ParameterIds::all); ++i)
    {
        const juce::String id (ParameterIds::all[i]);
        float expected = defaultOf (processor, ParameterIds::all[i]);

        // The trims and bypass keep the values set before the load, whatever the file says.
        if (id == "input.trimDb" || id == "output.trimDb" || id == "global.bypass")
            expected = before[i];
        else if (const auto found = fromFile.find (id); found != fromFile.end())
            expected = found->second;

        EXPECT_NEAR (valueOf (processor, ParameterIds::all[i]), expected, 1.0e-4f * std::max (1.0f, std::abs (expected))) << id;
    }

    EXPECT_EQ (processor.getUserPresetName(), "HandMade"); // cleaned like a name given to save
    EXPECT_EQ (processor.getUndoDescription(), "Load HandMade");
    EXPECT_EQ (processor.factoryPresetIndex.load(), -1);
    EXPECT_FALSE (processor.isUserPresetModified());
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1); // the host's program change was dropped
}

TEST_F (UserPresetFiles, AnEmptyNameFallsBackToTheFileName)
{
    const auto file = writeFile ("From File.rwgl7304preset",
                                 "<RWGL7304Preset name=\"\" schemaVersion=\"2\"><PARAMETERS/></RWGL7304Preset>");
    juce::String error;
    ASSERT_TRUE (processor.loadUserPreset (file, error)) << error;
    // An empty stored name gives way to the file's name without the extension, which also names
    // the undo step.
    EXPECT_EQ (processor.getUserPresetName(), "From File");
    EXPECT_EQ (processor.getUndoDescription(), "Load From File");
}

TEST_F (UserPresetFiles, SavedSettingsLoadOntoAnotherInstance)
{
    setEveryParameter (processor, 0.55f);
    const auto saved = allValues (processor);
    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Carry", error)) << error;

    RWGL7304AudioProcessor other;
    // The other instance has different values of its own, so the kept trims and bypass can be told
    // apart from the loaded ones.
    setEveryParameter (other, 0.05f);
    const auto own = allValues (other);
    ASSERT_TRUE (other.loadUserPreset (expectedFile ("Carry"), error)) << error;

    auto expected = saved;

    for (size_t i = 0; i < expected.size(); ++i)
        if (juce::StringArray { "input.trimDb", "output.trimDb", "global.bypass" }.contains (ParameterIds::all[i]))
            expected[i] = own[i];

    expectSameValues (expected, allValues (other));

    testutil::setParameter (other, "comp.mix", 10.0f);
    // An edit after a user preset load marks the user preset modified but not the factory preset.
    EXPECT_TRUE (other.isUserPresetModified());
    EXPECT_FALSE (other.isFactoryPresetModified());
}

TEST_F (UserPresetFiles, DeleteUsesTheTrashWhenThereIsOne)
{
    // Deleting a file that does not exist returns false.
    EXPECT_FALSE (processor.deleteUserPreset (expectedFile ("Nothing Here")));

    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Gone", error)) << error;
    EXPECT_TRUE (processor.deleteUserPreset (expectedFile ("Gone"))); // no trash yet: it is made
    EXPECT_FALSE (expectedFile ("Gone").exists());
    // Deleting leaves the current user preset name as it was.
    EXPECT_EQ (processor.getUserPresetName(), "Gone");

    const auto trash = home.getChildFile (".local/share/Trash/files");
    ASSERT_TRUE (trash.createDirectory().wasOk());
    ASSERT_TRUE (processor.saveUserPreset ("Trashed", error)) << error;
    EXPECT_TRUE (processor.deleteUserPreset (expectedFile ("Trashed")));
    EXPECT_FALSE (expectedFile ("Trashed").exists());
    // Moved into the trash's files folder under its own file name, and gone from the list.
    EXPECT_TRUE (trash.getChildFile ("Trashed.rwgl7304preset").existsAsFile());
    EXPECT_EQ (processor.getUserPresetName(), "Trashed");
    EXPECT_TRUE (processor.getUserPresetFiles().isEmpty());
}

//==============================================================================
/** Ends the test program when an operation does not return in time: a blocked open or an endless
    read would otherwise hold the run, and its growing memory, until the test times out. */
class Watchdog
{
public:
    // The thread waits up to five seconds for done; if it is not set, it prints which operation
    // hung and aborts the whole program.
    explicit Watchdog (std::string operation)
        : thread ([this, what = std::move (operation)] {
              std::unique_lock<std::mutex> lock (mutex);

              if (! finished.wait_for (lock, std::chrono::seconds (5), [this] { return done; }))
              {
                  std::fprintf (stderr, "%s did not return\n", what.c_str());
                  std::abort();
              }
          })
    {
    }

    // Sets done under the lock, wakes the thread and joins it, so the guarded scope must end
    // within five seconds.
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Declared last, so the mutex, condition variable and flag the thread uses exist before it
    // starts.
    std::thread thread;
};

/** What a folder entry is, links not followed. */
juce::String kindOf (const juce::File& file)
{
    struct stat info
    {
    };

    // lstat does not follow links, so a link reports as a link even when its target is missing.
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "missing";

    if (S_ISLNK (info.st_mode))
        return "link to " + file.getLinkedTarget().getFullPathName();

    return S_ISREG (info.st_mode) ? "file" : S_ISDIR (info.st_mode) ? "directory"
                                         : S_ISFIFO (info.st_mode)  ? "fifo"
                                                                    : "other";
}

// Builds a minimal schema-2 preset with comp.mix at 30; inside is spliced just before the closing
// root tag, after PARAMETERS, and the default format includes the XML header.
juce::String presetText (const juce::String& storedName, const juce::String& inside = {},
                         const juce::XmlElement::TextFormat& format = {})
{
    juce::XmlElement preset ("RWGL7304Preset");
    preset.setAttribute ("name", storedName);
    preset.setAttribute ("schemaVersion", 2);
    auto* parameters = preset.createNewChildElement ("PARAMETERS");
    auto* mix = parameters->createNewChildElement ("PARAM");
    mix->setAttribute ("id", "comp.mix");
    mix->setAttribute ("value", 30);
    return preset.toString (format).replace ("</RWGL7304Preset>", inside + "</RWGL7304Preset>");
}

/** Writes straight into the file: JUCE's replaceWithData goes through a temporary file whose
    longer name a long preset name can push past the file system's limit. */
void writeBytes (const juce::File& file, const juce::String& text)
{
    // FileOutputStream writes at the end of an existing file, so deleting first makes this a fresh
    // file; a link at this path is removed too and a regular file is written.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    // Writes the raw UTF-8 bytes, with no terminator.
    EXPECT_TRUE (out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void linkTo (const juce::File& link, const juce::File& target)
{
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
}

void makeFifo (const juce::File& file)
{
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
}

/** UTF-16 with an instruction inside an element, on which JUCE's reader never returns. */
void makeUtf16WithInstruction (const juce::File& file)
{
    const auto bytes = testtext::utf16WithByteOrderMark (presetText ("Wide", "<x><?pi?>text</x>"));
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

void makeDeep (const juce::File& file)
{
    // Nests twice as deep as rwgl7304::maximumXmlDepth allows, inside the root.
    const auto depth = 2 * rwgl7304::maximumXmlDepth;
    writeBytes (file, presetText ("Deep", juce::String::repeatedString ("<x>", depth) + juce::String::repeatedString ("</x>", depth)));
}

/** A harmless entity: any declaration is refused, whatever it declares. */
void makeEntity (const juce::File& file)
{
    // The name "&a;" is escaped to "&amp;a;"; replacing it back makes a real entity reference, and
    // leaving out the header lets the DOCTYPE come first.
    const auto text = presetText ("&a;", {}, juce::XmlElement::TextFormat().withoutHeader());
    writeBytes (file, "<!DOCTYPE r [<!ENTITY a \"Entity\">]>" + text.replace ("&amp;a;", "&a;"));
}

const char* const cannotRead = "Could not read the preset file.";
const char* const cannotWrite = "Could not write the preset file.";

/** A preset whose file has exactly size bytes: white space fills the root. */
juce::String presetOfSize (size_t size)
{
    // The padding is single-byte spaces in the amount size minus the bare file's bytes, so 1048576
    // gives a file of exactly that size and 1048577 one byte more.
    const auto bare = presetText ("Sized");
    return presetText ("Sized", juce::String::repeatedString (" ", (int) (size - bare.getNumBytesAsUTF8())));
}

/** A preset folder holding one entry of every kind a user, a crash or a hostile download can leave
    there, beside two presets that no operation on the others may touch, and a folder outside with
    the file one entry links to. */
class PresetFolderEntries : public UserPresetFiles
{
protected:
    struct Entry
    {
        juce::String name; // of the entry, without the extension; saved under it too
        std::function<void (const juce::File&)> make;
        // Whether getUserPresetFiles includes this entry.
        bool listed;
        const char* loadMessage; // nullptr: loads
        juce::String loadedName; // when it loads
        const char* saveMessage; // nullptr: saves
        juce::String savedName;  // when it saves
        // Whether deleteUserPreset succeeds on this entry.
        bool deletes;
    };

    void SetUp() override
    {
        // The base SetUp clears the folders first, then the outside folder, the two kept presets
        // and every entry are made.
        UserPresetFiles::SetUp();
        outside.deleteRecursively();
        ASSERT_TRUE (outside.createDirectory().wasOk());
        ASSERT_TRUE (outside.getChildFile ("target.rwgl7304preset").replaceWithText (presetText ("Target")));
        ASSERT_TRUE (outside.getChildFile ("notes.txt").replaceWithText ("kept"));

        for (const auto* keep : { "Keep A", "Keep B" })
            writeFile (juce::String (keep) + ".rwgl7304preset", presetText (keep));

        for (const auto& entry : entries)
            entry.make (entryFile (entry));

        // The snapshots are taken once everything exists, so TearDown sees only what the test's
        // operations changed.
        before = everythingBut (folder);
        keptPresets = contentsOf ({ "Keep A", "Keep B" });
    }

    void TearDown() override
    {
        // Anything outside the preset folder and the data folder that differs from the snapshot,
        // or a kept preset whose text changed, fails the test.
        EXPECT_EQ (everythingBut (folder), before) << "something outside the preset folder changed";
        EXPECT_EQ (contentsOf ({ "Keep A", "Keep B" }), keptPresets) << "a preset was lost";
    }

    juce::File entryFile (const Entry& entry) const { return expectedFile (entry.name); }

    /** Every path under HOME outside skipped and the trash, with the contents of its regular files. */
    std::map<juce::String, juce::String> everythingBut (const juce::File& skipped) const
    {
        std::map<juce::String, juce::String> found;

        // Recursive, without following links, so a link into the outside folder is recorded as a
        // link and its target is recorded once.
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();

            // The preset folder and the data folder that holds the trash are left out, since saves
            // and deletes may change them.
            if (file != skipped && ! file.isAChildOf (skipped) && file != dataHome && ! file.isAChildOf (dataHome))
                found[file.getFullPathName()] = kindOf (file) == "file" ? file.loadFileAsString() : kindOf (file);
        }

        return found;
    }

    std::map<juce::String, juce::String> contentsOf (const juce::StringArray& names) const
    {
        std::map<juce::String, juce::String> found;

        for (const auto& name : names)
            found[name] = expectedFile (name).loadFileAsString();

        return found;
    }

    const juce::File outside = home.getChildFile ("outside");
    // Deleting moves into the desktop's trash, which is made with its parents on first use.
    const juce::File trash = home.getChildFile (".local/share/Trash");
    // Left out of the snapshot because deleting creates the trash under it.
    const juce::File dataHome = home.getChildFile (".local");
    std::map<juce::String, juce::String> before, keptPresets;

    const juce::String emoji = juce::String::charToString ((juce::juce_wchar) 0x1f3b8);
    const juce::String sixtyEmoji = juce::String::repeatedString (emoji, 60); // 240 bytes
    const juce::String fiftyEmoji = juce::String::repeatedString (emoji, 50); // what fits in 200
    // Loading cleans this stored name by dropping the slash and the newline, then cuts it to 60
    // characters: "..xy" plus 56 "z".
    const juce::String storedLong = "../x\ny" + juce::String::repeatedString ("z", 300);

    // clang-format off
    const std::vector<Entry> entries = {
        // name                 made by                                  listed  load: message / name shown                       save: message / file name               deletes
        { "Plain",              [] (auto& f) { writeBytes (f, presetText ("Plain")); },
                                                                         true,   nullptr, "Plain",                                nullptr, "Plain",                       true },
        { "Zero Link",          [] (auto& f) { linkTo (f, juce::File ("/dev/zero")); },
                                                                         false,  cannotRead, {},                                  cannotWrite, {},                        false },
        { "Pipe",               [] (auto& f) { makeFifo (f); },          false,  cannotRead, {},                                  cannotWrite, {},                        false },
        { "Folder",             [] (auto& f) { f.createDirectory(); },   false,  "Preset file not found.", {},                    cannotWrite, {},                        false },
        { "Empty",              [] (auto& f) { f.create(); },            true,   cannotRead, {},                                  nullptr, "Empty",                       true },
        { "At The Cap",         [] (auto& f) { writeBytes (f, presetOfSize (1048576)); },
                                                                         true,   nullptr, "Sized",                                nullptr, "At The Cap",                  true },
        { "Over The Cap",       [] (auto& f) { writeBytes (f, presetOfSize (1048577)); },
                                                                         true,   cannotRead, {},                                  nullptr, "Over The Cap",                true },
        { "Wide",               makeUtf16WithInstruction,                true,   cannotRead, {},                                  nullptr, "Wide",                        true },
        { "Deep",               makeDeep,                                true,   cannotRead, {},                                  nullptr, "Deep",                        true },
        { "Entity",             makeEntity,                              true,   cannotRead, {},                                  nullptr, "Entity",                      true },
        { "Long Stored Name",   [this] (auto& f) { writeBytes (f, presetText (storedLong)); },
                                                                         true,   nullptr, "..xy" + juce::String::repeatedString ("z", 56),
                                                                                                                                  nullptr, "Long Stored Name",            true },
        { sixtyEmoji,           [this] (auto& f) { writeBytes (f, presetText (sixtyEmoji)); },
                                                                         true,   nullptr, fiftyEmoji,                             nullptr, fiftyEmoji,                    true },
        { "Outside Link",       [this] (auto& f) { linkTo (f, outside.getChildFile ("target.rwgl7304preset")); },
                                                                         true,   nullptr, "Target",                               nullptr, "Outside Link",                true },
    };
    // clang-format on
};

TEST_F (PresetFolderEntries, OnlyFilesAreListed)
{
    juce::StringArray expected { "Keep A", "Keep B" };

    for (const auto& entry : entries)
        if (entry.listed)
            expected.add (entry.name);

    // Both lists are sorted the same way, so only which names are listed is compared, not their
    // order.
    expected.sort (true);
    auto listed = listedNames();
    listed.sort (true);
    EXPECT_EQ (listed.joinIntoString (" | "), expected.joinIntoString (" | "));
}

TEST_F (PresetFolderEntries, LoadTakesOnlyPlainPresetFiles)
{
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.name.toStdString());
        // The kind is recorded first, so the load can be shown to leave the entry as it was.
        const auto kind = kindOf (entryFile (entry));
        const auto observed = observe (processor);
        juce::String error;
        bool loaded = false;

        {
            // The link to /dev/zero and the pipe would otherwise read forever or block on open.
            const Watchdog watchdog ("loading " + entry.name.toStdString());
            loaded = processor.loadUserPreset (entryFile (entry), error);
        }

        if (entry.loadMessage == nullptr)
        {
            EXPECT_TRUE (loaded) << error;
            EXPECT_EQ (processor.getUserPresetName(), entry.loadedName);
        }
        else
        {
            EXPECT_FALSE (loaded);
            EXPECT_EQ (error, juce::String (entry.loadMessage));
            // Every refused load must leave the processor's observation unchanged.
            EXPECT_TRUE (observe (processor) == observed);
        }

        EXPECT_EQ (kindOf (entryFile (entry)), kind); // never renamed or replaced
    }
}

TEST_F (PresetFolderEntries, SaveReplacesOnlyFiles)
{
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.name.toStdString());
        const auto kind = kindOf (entryFile (entry));
        // A fresh value before each save, so the reloaded file shows that this save wrote it.
        testutil::setParameter (processor, "comp.mix", 55.0f);
        juce::String error;

        if (entry.saveMessage == nullptr)
        {
            ASSERT_TRUE (processor.saveUserPreset (entry.name, error)) << error;
            EXPECT_EQ (processor.getUserPresetName(), entry.savedName);
            // Sixty four-byte characters save as fifty, since the cleaned name is cut to 200
            // bytes.
            const auto saved = expectedFile (entry.savedName);

            // A link stays, and the file it names takes the settings.
            EXPECT_EQ (kindOf (saved), kind.startsWith ("link to ") ? kind : juce::String ("file"));

            RWGL7304AudioProcessor other;
            EXPECT_TRUE (other.loadUserPreset (saved, error)) << error;
            EXPECT_NEAR (valueOf (other, "comp.mix"), 55.0f, 1.0e-4f);

            // Saving through the outside link changed its target, so the snapshot is updated and
            // TearDown does not count that as a stray change.
            if (saved.isSymbolicLink())
                before[saved.getLinkedTarget().getFullPathName()] = saved.getLinkedTarget().loadFileAsString();
        }
        else
        {
            const auto observed = observe (processor);
            EXPECT_FALSE (processor.saveUserPreset (entry.name, error));
            EXPECT_EQ (error, juce::String (entry.saveMessage));
            // A refused save must leave the processor's observation and the entry's kind
            // unchanged.
            EXPECT_TRUE (observe (processor) == observed);
            EXPECT_EQ (kindOf (entryFile (entry)), kind);
        }
    }
}

TEST_F (PresetFolderEntries, DeleteRemovesOnlyFiles)
{
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.name.toStdString());
        const auto kind = kindOf (entryFile (entry));
        // Set by deleteUserPreset when it erases the entry instead of moving it to the trash.
        bool deletedOutright = false;
        EXPECT_EQ (processor.deleteUserPreset (entryFile (entry), deletedOutright), entry.deletes);
        // A deleted entry is gone from the folder; a refused one keeps its kind.
        EXPECT_EQ (kindOf (entryFile (entry)), entry.deletes ? juce::String ("missing") : kind);

        // Only a name too long for the trash's record may be erased outright.
        if (entryFile (entry).getFileName().getNumBytesAsUTF8() < 200)
        {
            EXPECT_FALSE (deletedOutright);
        }

        if (entry.deletes && ! deletedOutright)
        {
            // A trashed entry lands in the trash's files folder under its own name and keeps its
            // kind, so a link is moved as a link.
            EXPECT_EQ (kindOf (trash.getChildFile ("files").getChildFile (entryFile (entry).getFileName())), kind);
        }
    }
}

TEST (PresetNames, AreCleanedForFilesAndStates)
{
    const juce::String seventy = juce::String::repeatedString ("abcdefghij", 7);
    // 58 "x", two spaces, then "yz": cutting to 60 characters leaves the two spaces at the end,
    // and trimming them leaves 58 "x".
    const juce::String spaceAt60 = juce::String::repeatedString ("x", 58) + "  yz";

    // File names hold 255 bytes: a name is also cut to what fits in 200 bytes of UTF-8, whole
    // characters only.
    const auto guitar = juce::String::charToString ((juce::juce_wchar) 0x1f3b8); // four bytes
    // Sixty three-byte characters are 180 bytes, under 200, so they stay; sixty four-byte ones are
    // cut to fifty, and "xyz" plus 59 of them to 3 + 49 × 4 = 199 bytes.
    const auto kana = juce::String::charToString ((juce::juce_wchar) 0x30a2);    // three bytes
    // Repeats s n times.
    auto times = [] (const juce::String& s, int n) { return juce::String::repeatedString (s, n); };

    const std::pair<juce::String, juce::String> cases[] = {
        { "  Lead Vocal  ", "Lead Vocal" },
        { "a/b:c\\d", "abcd" },
        { "tab\there\r\nnow", "tabherenow" },
        { juce::String ("del") + juce::String::charToString (0x7f) + "ete", "delete" },
        { "   ", "" },
        { "/:\\", "" },
        { seventy, seventy.substring (0, 60) },
        { spaceAt60, juce::String::repeatedString ("x", 58) },
        { juce::String::fromUTF8 (u8"Caf\u00e9 \u2013 \u00fcber"), juce::String::fromUTF8 (u8"Caf\u00e9 \u2013 \u00fcber") },
        { "what?*", "what?*" },
        { "~home", "~home" },
        { times (guitar, 60), times (guitar, 50) },
        { times (kana, 60), times (kana, 60) },
        { "xyz" + times (guitar, 59), "xyz" + times (guitar, 49) },
        { times (guitar, 49) + " " + times (guitar, 10), times (guitar, 49) },
    };

    // In the last case, 49 guitars and a space reach 197 bytes and the next guitar would pass 200,
    // so the cut falls after the space, which trimming then drops.
    for (const auto& [given, expected] : cases)
        EXPECT_EQ (rwgl7304::sanitisePresetName (given), expected) << given;
}
} // namespace
