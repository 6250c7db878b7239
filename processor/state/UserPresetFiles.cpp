#include "UserPresetFiles.h"
#include "processor/files/DesktopTrash.h"
#include "processor/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rwgl7304
{
namespace
{
bool isAbsolutePath (const char* path)
{
    return path != nullptr && path[0] == '/';
}

/** The user's home in the password database, or empty. */
juce::String passwordDatabaseHome()
{
    const auto suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer ((size_t) (suggested > 0 ? suggested : 4096));

    for (;;)
    {
        struct passwd entry
        {
        };
        struct passwd* found = nullptr;
        const auto error = ::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found);

        if (error == ERANGE && buffer.size() < ((size_t) 1 << 20))
        {
            buffer.resize (buffer.size() * 2);
            continue;
        }

        return error == 0 && found != nullptr ? juce::String (juce::CharPointer_UTF8 (found->pw_dir)) : juce::String();
    }
}
} // namespace

juce::File userPresetFolderFor (const char* home, const juce::String& databaseHome)
{
    if (isAbsolutePath (home))
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (PresetFileFormat::folderPath);

    if (! isAbsolutePath (databaseHome.toRawUTF8()))
        return {};

    return juce::File (databaseHome).getChildFile (".config").getChildFile (PresetFileFormat::folderPath);
}

juce::File userPresetFolder()
{
    const char* home = std::getenv ("HOME");
    return userPresetFolderFor (home, isAbsolutePath (home) ? juce::String() : passwordDatabaseHome());
}

juce::File userPresetFileFor (const juce::File& folder, const juce::String& sanitisedName)
{
    // getChildFile would read a leading "~" as the home folder and a leading "../" as the parent.
    // The sanitised name holds no separator, so appending it keeps the file inside the folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + sanitisedName
                       + PresetFileFormat::extension);
}

juce::Array<juce::File> findUserPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;

    if (! folder.isDirectory())
        return files;

    const std::unique_ptr<DIR, int (*) (DIR*)> directory (::opendir (folder.getFullPathName().toRawUTF8()), ::closedir);

    if (directory == nullptr)
        return files;

    // The names JUCE's directory iterator would give (its pattern match, in reading order) that are
    // regular files, links followed. The folder's own entry types spare a stat but for links and
    // file systems that give none, where the iterator would stat each entry and test it for writing
    // and the regular-file test stat it again. Each name is taken once for the sort, not at each
    // comparison.
    struct Found
    {
        juce::String name;
        juce::File file;
    };

    std::vector<Found> found;
    const auto parent = juce::File::addTrailingSeparator (folder.getFullPathName());
    const auto pattern = juce::String ("*") + PresetFileFormat::extension;

    while (const auto* entry = ::readdir (directory.get()))
    {
        if (::fnmatch (pattern.toRawUTF8(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;

        if (entry->d_type != DT_REG)
        {
            struct stat info
            {
            };

            if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                || ::fstatat (::dirfd (directory.get()), entry->d_name, &info, 0) != 0 || ! S_ISREG (info.st_mode))
                continue;
        }

        juce::File file (parent + juce::String (juce::CharPointer_UTF8 (entry->d_name)));
        auto name = file.getFileNameWithoutExtension();
        found.push_back ({ std::move (name), std::move (file) });
    }

    std::sort (found.begin(), found.end(), [] (const Found& a, const Found& b) { return a.name.compareIgnoreCase (b.name) < 0; });
    files.ensureStorageAllocated ((int) found.size());

    for (auto& f : found)
        files.add (std::move (f.file));

    return files;
}

FileRemoval deleteUserPresetFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return FileRemoval::failed;

    return moveToTrashOrDelete (file);
}
} // namespace rwgl7304
