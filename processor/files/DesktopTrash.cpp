#include "DesktopTrash.h"
#include "DurableFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rwgl7304
{
namespace
{
/** True when path names anything, a dangling link included. */
bool pathIsTaken (const juce::String& path)
{
    struct stat info;
    return ::lstat (path.toRawUTF8(), &info) == 0 || errno != ENOENT;
}

/** Makes folder (owner only) unless it is a directory already. */
bool makePrivateFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || (errno == EEXIST && folder.isDirectory());
}

/** Places the complete record file only under a free name: the record's name is what reserves
    the file's name in the trash. */
bool writeRecordExclusively (const juce::String& path, const juce::String& record, bool& nameTaken)
{
    const auto result = writeFileDurably (juce::File (path), record.toRawUTF8(), record.getNumBytesAsUTF8(),
                                          FilePlacement::keepExisting, 0600);
    nameTaken = result == FileWriteResult::targetTaken;
    return result == FileWriteResult::written;
}

/** Renames without ever replacing what is at target; a file on another file system is copied
    and then removed. */
bool moveWithoutReplacing (const juce::File& file, const juce::String& target)
{
    const auto* from = file.getFullPathName().toRawUTF8();

    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, target.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;

    // File systems without the flag: the record reserved the name, and it was free just now.
    if ((errno == EINVAL || errno == ENOSYS) && ! pathIsTaken (target) && ::rename (from, target.toRawUTF8()) == 0)
        return true;

    if (errno != EXDEV || file.isSymbolicLink() || ! file.existsAsFile())
        return false;

    // The copy must be whole before the original goes.
    const juce::File copy (target);

    if (copyFileDurably (file, copy, FilePlacement::keepExisting) != FileWriteResult::written)
        return false;

    if (file.deleteFile())
        return true;

    copy.deleteFile();
    return false;
}
} // namespace

juce::File desktopTrashFolder()
{
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    const juce::String dataHome (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME")));

    if (dataHome.startsWithChar ('/'))
        return juce::File (dataHome).getChildFile ("Trash");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

juce::String encodeTrashInfoPath (const juce::String& absolutePath)
{
    juce::String encoded;
    const auto* bytes = absolutePath.toRawUTF8();

    for (auto* p = bytes; *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);

        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
                           || c == '.' || c == '~' || c == '/';

        if (plain)
            encoded << static_cast<char> (c);
        else
            encoded << "%" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 2).toUpperCase();
    }

    return encoded;
}

juce::String makeTrashInfoRecord (const juce::String& absolutePath, juce::Time deletionTime)
{
    return "[Trash Info]\nPath=" + encodeTrashInfoPath (absolutePath) + "\nDeletionDate="
           + deletionTime.formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}

bool moveToDesktopTrash (const juce::File& file, const juce::File& trash)
{
    if (! file.exists() && ! file.isSymbolicLink())
        return false;

    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");

    if (! trash.getParentDirectory().createDirectory().wasOk() || ! makePrivateFolder (trash) || ! makePrivateFolder (files)
        || ! makePrivateFolder (info))
        return false;

    const auto record = makeTrashInfoRecord (file.getFullPathName(), juce::Time::getCurrentTime());
    const auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();

    for (int attempt = 1; attempt <= 1000; ++attempt)
    {
        const auto name = attempt == 1 ? file.getFileName() : stem + " (" + juce::String (attempt) + ")" + extension;
        const auto target = files.getFullPathName() + "/" + name;
        const auto recordPath = info.getFullPathName() + "/" + name + ".trashinfo";

        if (pathIsTaken (target))
            continue;

        bool nameTaken = false;

        if (! writeRecordExclusively (recordPath, record, nameTaken))
        {
            if (nameTaken)
                continue;

            return false;
        }

        if (moveWithoutReplacing (file, target))
            return true;

        ::unlink (recordPath.toRawUTF8());

        if (! pathIsTaken (target))
            return false;
    }

    return false;
}

FileRemoval moveToTrashOrDelete (const juce::File& file)
{
    if (! file.exists() && ! file.isSymbolicLink())
        return FileRemoval::failed;

    if (moveToDesktopTrash (file, desktopTrashFolder()))
        return FileRemoval::movedToTrash;

    return file.deleteFile() ? FileRemoval::deletedOutright : FileRemoval::failed;
}
} // namespace rwgl7304
