/*
 * Starts a file manager on a folder with posix_spawnp and no shell, keeping each child's pid with
 * its failure callback. A 250 ms timer polls the children with non-blocking waitpid until none
 * remain. Callbacks for children that ended without success run only after the list has been
 * updated.
 */
#include "FolderOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace rwgl7304
{
namespace
{
constexpr int reapIntervalMs = 250;
} // namespace

FolderOpener::FolderOpener (juce::StringArray commandToUse) : command (std::move (commandToUse)) {}

FolderOpener::~FolderOpener()
{
    stopTimer();
    // One still running here is left to the process; it cannot be waited for without blocking.
    reapEnded();
}

void FolderOpener::open (const juce::File& folder, std::function<void()> onNotShown)
{
    std::vector<std::string> words;

    for (const auto& word : command)
        words.push_back (word.toStdString());

    words.push_back (folder.getFullPathName().toStdString());

    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);

    pid_t pid = 0;

    // Fewer than two words means the command was empty and only the folder path remains, so
    // nothing is spawned and onNotShown runs at once.
    if (words.size() < 2 || posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        if (onNotShown)
            onNotShown();

        return;
    }

    openers.push_back ({ pid, std::move (onNotShown) });

    // One timer serves every opener; it stops itself once reapEnded finds the list empty.
    if (! isTimerRunning())
        startTimer (reapIntervalMs);
}

void FolderOpener::timerCallback()
{
    if (reapEnded())
        stopTimer();
}

bool FolderOpener::reapEnded()
{
    // Callbacks run after the loop, so one that calls open again cannot grow openers while it is
    // being iterated.
    std::vector<std::function<void()>> failures;

    for (auto it = openers.begin(); it != openers.end();)
    {
        int status = 0;
        const auto result = waitpid (it->pid, &status, WNOHANG);

        // A result of 0 means the child is still running, and EINTR means the wait was
        // interrupted; in either case the opener stays for the next tick.
        if (result == 0 || (result < 0 && errno == EINTR))
        {
            ++it;
            continue;
        }

        // Gone (reaped here, or by a host that reaps every child): only a clear failure is told.
        const bool failed = result == it->pid && ! (WIFEXITED (status) && WEXITSTATUS (status) == 0);

        if (failed && it->onNotShown)
            failures.push_back (std::move (it->onNotShown));

        it = openers.erase (it);
    }

    for (auto& failure : failures)
        failure();

    return openers.empty();
}
} // namespace rwgl7304
