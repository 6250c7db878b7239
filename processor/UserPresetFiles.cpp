#include "UserPresetFiles.h"
#include "DesktopTrash.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace rwgl7304
{
juce::String sanitisePresetName (const juce::String& name)
{
    juce::String kept;
    kept.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = static_cast<juce::uint32> (p.getAndAdvance());

        if (c <= 0x1f || c == 0x7f || c == '/' || c == ':' || c == '\\')
            continue;

        kept += static_cast<juce::juce_wchar> (c);
    }

    constexpr int maximumLength = 60;
    kept = kept.trim();

    if (kept.length() > maximumLength)
        kept = kept.substring (0, maximumLength).trimEnd();

    // A file name holds at most 255 bytes, and JUCE saves through a temporary file named after the
    // preset with 28 bytes more ("_temp", eight hex digits, the extension); the trash may add a
    // counter. 200 bytes leave room for both and still hold 60 characters of three bytes each.
    constexpr size_t maximumBytes = 200;

    if (kept.getNumBytesAsUTF8() > maximumBytes)
    {
        size_t bytes = 0;
        int characters = 0;

        for (auto p = kept.getCharPointer(); ! p.isEmpty(); ++characters)
        {
            bytes += juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance());

            if (bytes > maximumBytes)
                break;
        }

        kept = kept.substring (0, characters).trimEnd();
    }

    return kept;
}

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

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, juce::String ("*") + PresetFileFormat::extension,
                                                            juce::File::findFiles,
                                                            juce::File::FollowSymlinks::yes))
        if (isRegularFile (entry.getFile()))
            files.add (entry.getFile());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0; });
    return files;
}

FileRemoval deleteUserPresetFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return FileRemoval::failed;

    return moveToTrashOrDelete (file);
}
} // namespace rwgl7304
