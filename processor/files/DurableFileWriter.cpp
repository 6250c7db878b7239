#include "DurableFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rwgl7304
{
namespace
{
juce::String folderOf (const juce::String& path)
{
    const auto slash = path.lastIndexOfChar ('/');
    return slash > 0 ? path.substring (0, slash) : juce::String (slash == 0 ? "/" : ".");
}

/** Makes a rename or link inside folder last: without this a crash can lose the new name. */
void syncFolder (const juce::String& folder)
{
    const int dir = ::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (dir >= 0)
    {
        // Some file systems refuse to sync a folder; the file itself is on the disk already.
        ::fsync (dir);
        ::close (dir);
    }
}

/** Moves from to to only when nothing is at to. */
FileWriteResult moveWithoutReplacing (const juce::String& from, const juce::String& to)
{
    if (::renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return FileWriteResult::written;

    if (errno == EEXIST)
        return FileWriteResult::targetTaken;

    if (errno != EINVAL && errno != ENOSYS)
        return FileWriteResult::failed;

    // File systems without the flag: a hard link is made only under a free name.
    if (::link (from.toRawUTF8(), to.toRawUTF8()) != 0)
        return errno == EEXIST ? FileWriteResult::targetTaken : FileWriteResult::failed;

    ::unlink (from.toRawUTF8());
    return FileWriteResult::written;
}
} // namespace

DurableFileWriter::DurableFileWriter (const juce::File& target, int permissions)
    : targetPath (target.getFullPathName())
{
    if (targetPath.isEmpty())
        return;

    // A short fixed name: the target's own name may already be as long as a name can be.
    const auto folder = folderOf (targetPath);
    auto& random = juce::Random::getSystemRandom();

    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporaryPath = folder + "/.rwgl-" + juce::String::toHexString (random.nextInt64()) + ".partial";
        fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, (mode_t) permissions);

        if (fd < 0 && errno != EEXIST)
            break;
    }

    if (fd < 0)
        temporaryPath.clear();
}

DurableFileWriter::~DurableFileWriter()
{
    giveUp();
}

void DurableFileWriter::giveUp()
{
    if (fd >= 0)
        ::close (fd);

    fd = -1;

    if (temporaryPath.isNotEmpty())
        ::unlink (temporaryPath.toRawUTF8());

    temporaryPath.clear();
}

bool DurableFileWriter::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);

    while (fd >= 0 && numBytes > 0)
    {
        const auto n = ::write (fd, bytes, numBytes);

        if (n < 0 && errno == EINTR)
            continue;

        // A write that takes nothing would take nothing again.
        if (n <= 0)
        {
            giveUp();
            return false;
        }

        bytes += n;
        numBytes -= static_cast<size_t> (n);
    }

    return fd >= 0;
}

FileWriteResult DurableFileWriter::place (FilePlacement placement)
{
    if (fd < 0)
        return FileWriteResult::failed;

    // A file the user gave other permissions keeps them.
    struct stat existing
    {
    };

    if (placement == FilePlacement::replaceExisting && ::lstat (targetPath.toRawUTF8(), &existing) == 0
        && S_ISREG (existing.st_mode))
        ::fchmod (fd, existing.st_mode & 07777);

    // Errors of delayed writes (a network file system, a full disk) only show here.
    const bool synced = ::fsync (fd) == 0;
    const bool closed = ::close (fd) == 0;
    fd = -1;

    if (! synced || ! closed)
    {
        giveUp();
        return FileWriteResult::failed;
    }

    auto result = FileWriteResult::failed;

    if (placement == FilePlacement::replaceExisting)
        result = ::rename (temporaryPath.toRawUTF8(), targetPath.toRawUTF8()) == 0 ? FileWriteResult::written
                                                                                   : FileWriteResult::failed;
    else
        result = moveWithoutReplacing (temporaryPath, targetPath);

    if (result != FileWriteResult::written)
    {
        giveUp();
        return result;
    }

    temporaryPath.clear();
    syncFolder (folderOf (targetPath));
    return result;
}

FileWriteResult writeFileDurably (const juce::File& target, const void* data, size_t numBytes, FilePlacement placement,
                                  int permissions)
{
    DurableFileWriter writer (target, permissions);
    return writer.write (data, numBytes) ? writer.place (placement) : FileWriteResult::failed;
}

FileWriteResult copyFileDurably (const juce::File& source, const juce::File& target, FilePlacement placement, int permissions)
{
    const int in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info
    {
    };

    if (in < 0)
        return FileWriteResult::failed;

    DurableFileWriter writer (target, permissions);
    bool copied = ::fstat (in, &info) == 0 && S_ISREG (info.st_mode) && writer.isGood();
    char buffer[16384];

    while (copied)
    {
        const auto got = ::read (in, buffer, sizeof buffer);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            copied = got == 0;
            break;
        }

        copied = writer.write (buffer, static_cast<size_t> (got));
    }

    ::close (in);
    return copied ? writer.place (placement) : FileWriteResult::failed;
}
} // namespace rwgl7304
