#include "RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rwgl7304
{
namespace
{
/** Closes a descriptor on every way out. */
struct Descriptor
{
    explicit Descriptor (int opened) noexcept : fd (opened) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    const int fd;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};
} // namespace

bool isRegularFile (const juce::File& file)
{
    struct stat info
    {
    };

    return file.getFullPathName().isNotEmpty() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
           && S_ISREG (info.st_mode);
}

juce::File whereLinksLead (const juce::File& file)
{
    if (! file.isSymbolicLink())
        return file;

    char resolved[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::File (juce::CharPointer_UTF8 (resolved))
                                                                                : file;
}

bool isReadOnlyFile (const juce::File& file)
{
    struct stat info
    {
    };
    const auto path = file.getFullPathName();

    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0
           && (::access (path.toRawUTF8(), W_OK) != 0 || (info.st_mode & S_IWUSR) == 0);
}

bool readRegularFile (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& contents)
{
    contents.reset();

    if (! isRegularFile (file))
        return false;

    // The entry may change between the check and the open: O_NONBLOCK keeps a FIFO from waiting for
    // a writer, and the checks repeat on what was actually opened.
    const Descriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info
    {
    };

    if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || (juce::uint64) info.st_size > maximumBytes)
        return false;

    // Reads one byte past the size the file had, to see whether it grew beyond the limit meanwhile.
    contents.setSize ((size_t) info.st_size + 1);
    size_t filled = 0;

    while (filled < contents.getSize())
    {
        const auto got = ::read (in.fd, static_cast<char*> (contents.getData()) + filled, contents.getSize() - filled);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
        {
            contents.reset();
            return false;
        }

        if (got == 0)
            break;

        filled += (size_t) got;

        if (filled > maximumBytes)
        {
            contents.reset();
            return false;
        }

        if (filled == contents.getSize())
            contents.setSize (std::min (contents.getSize() * 2, maximumBytes + 1));
    }

    contents.setSize (filled);
    return true;
}
} // namespace rwgl7304
