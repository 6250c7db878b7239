#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** What a finished file does with an entry already at its target. */
enum class FilePlacement
{
    replaceExisting, ///< the entry is replaced (a link itself, not what it names); a file keeps its mode
    keepExisting     ///< the file is placed only when the name is free
};

enum class FileWriteResult
{
    written,
    targetTaken, ///< keepExisting found the name in use; nothing changed
    failed
};

/** Writes a file beside its target and puts it in place only once every byte has gone out and
    reached the disk, so the target is either the complete new file or what it was before. A
    disk that takes only part of a write (a quota, a full disk, FUSE and network file systems,
    a file-size limit) fails the write instead of leaving a truncated file. The temporary file's
    name never ends in the target's extension, and it is removed on every way out but place.
    Message thread (file I/O). */
class DurableFileWriter
{
public:
    /** Creates the temporary file in target's folder with the given permissions (less the umask). */
    explicit DurableFileWriter (const juce::File& target, int permissions = 0644);
    ~DurableFileWriter();

    /** False when the temporary file could not be made or a write fell short. */
    bool isGood() const noexcept { return fd >= 0; }

    /** Appends bytes; false, and the file is given up, when any of them did not go out. */
    bool write (const void* data, size_t numBytes);

    /** Flushes the file to the disk, closes it and moves it to the target. */
    FileWriteResult place (FilePlacement placement);

private:
    void giveUp();

    const juce::String targetPath;
    juce::String temporaryPath;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (DurableFileWriter)
};

/** The whole of a block as target, by a DurableFileWriter. */
FileWriteResult writeFileDurably (const juce::File& target, const void* data, size_t numBytes, FilePlacement placement,
                                  int permissions = 0644);

/** A copy of a regular file as target, by a DurableFileWriter. */
FileWriteResult copyFileDurably (const juce::File& source, const juce::File& target, FilePlacement placement,
                                 int permissions = 0600);
} // namespace rwgl7304
