#pragma once

// A file-size limit for the whole test process, as a quota, a full disk or a network file system
// gives one: a write past the limit takes only the bytes below it, and the next fails with EFBIG
// (SIGXFSZ is ignored, or it would end the process). Both are restored at the end of the scope.

#include <csignal>
#include <sys/resource.h>

namespace testfiles
{
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes) : previousHandler (std::signal (SIGXFSZ, SIG_IGN))
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        applied = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isApplied() const { return applied; }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    void (*previousHandler) (int);
    rlimit previous {};
    bool applied = false;
};
} // namespace testfiles
