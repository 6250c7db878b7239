// Hosts that destroy the editor's windows under it, install an X error handler that ends the
// process (as GTK's does), die with the editor open, unload the plug-in while a new build is
// installed and load it again, or load two files of it. Each case runs in a host process of its
// own (rwgl_vst3_editor_host), which must end as it meant to, and leave no shared memory behind.

#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct Case
{
    const char* scenario;
    bool killed; ///< the host process ends by SIGKILL
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.scenario;
}

const Case cases[] = {
    { "parent-destroyed-fatal-handler-before", false },
    { "parent-destroyed-fatal-handler-after", false },
    { "parent-destroyed-default-handler", false },
    { "events-queued-for-a-destroyed-window", false },
    { "attached-to-a-missing-window", false },
    { "window-manager-closes-the-frame", false },
    { "requests-stop-on-a-gone-window", false },
    { "second-editor-after-the-first-closed", false },
    { "chaining-host-handler", false },
    { "chaining-host-handler-outlives-the-plug-in", false },
    { "host-errors-reach-its-handler-set-before", false },
    { "host-errors-reach-its-handler-set-after", false },
    { "updated-in-place-without-the-editor", false },
    { "updated-in-place-after-the-editor", false },
    { "replaced-without-the-editor", false },
    { "replaced-after-the-editor", false },
    { "two-copies-first-closes-first", false },
    { "two-copies-second-closes-first", false },
    { "exits-with-the-editor-open", false },
    { "killed-with-the-editor-open", true },
};

struct Outcome
{
    pid_t pid = -1;
    int status = 0;
    std::string output;
};

Outcome runHost (const std::string& scenario)
{
    Outcome outcome;
    const auto log = testing::TempDir() + "editor-host-" + scenario + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    std::vector<char*> argv { const_cast<char*> (RWGL_EDITOR_HOST_PROGRAM), const_cast<char*> (scenario.c_str()), nullptr };

    if (posix_spawn (&outcome.pid, RWGL_EDITOR_HOST_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        outcome.pid = -1;

    posix_spawn_file_actions_destroy (&actions);

    if (outcome.pid > 0)
    {
        // A host that hangs is a failure too.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);

        while (waitpid (outcome.pid, &outcome.status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                kill (outcome.pid, SIGKILL);
                waitpid (outcome.pid, &outcome.status, 0);
                break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    std::ifstream in (log);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    return outcome;
}

/** The System V shared-memory segments a process created that are still in the system: their
    sizes, from the kernel's list. */
std::vector<long> segmentsCreatedBy (pid_t pid)
{
    std::ifstream list ("/proc/sysvipc/shm");
    std::string line;
    std::getline (list, line); // the column names
    std::vector<long> sizes;

    while (std::getline (list, line))
    {
        std::istringstream fields (line);
        long key = 0, id = 0, size = 0;
        std::string permissions;
        pid_t creator = 0;

        if (fields >> key >> id >> permissions >> size >> creator && creator == pid)
            sizes.push_back (size);
    }

    return sizes;
}

class HostProcess : public ::testing::TestWithParam<Case>
{
};

TEST_P (HostProcess, EndsAsItMeantToAndLeavesNoSharedMemory)
{
    SKIP_WITHOUT_DISPLAY();
    const auto& c = GetParam();
    const auto outcome = runHost (c.scenario);
    ASSERT_GT (outcome.pid, 0) << "the host program does not start";

    if (WIFEXITED (outcome.status) && WEXITSTATUS (outcome.status) == 77)
        GTEST_SKIP() << outcome.output;

    if (c.killed)
        EXPECT_TRUE (WIFSIGNALED (outcome.status) && WTERMSIG (outcome.status) == SIGKILL) << outcome.output;
    else
        EXPECT_TRUE (WIFEXITED (outcome.status) && WEXITSTATUS (outcome.status) == 0)
            << "status " << outcome.status << " (3: the host's fatal X error handler was called, 1: Xlib's "
            << "default handler ended the host, 2: a check failed)\n"
            << outcome.output;

    // The X server lets go of the host's segments once it has seen the connection close.
    auto left = segmentsCreatedBy (outcome.pid);

    // The server may be slow on a busy machine: a generous bound.
    const auto lettingGo = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (! left.empty() && std::chrono::steady_clock::now() < lettingGo)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        left = segmentsCreatedBy (outcome.pid);
    }

    long bytes = 0;

    for (auto size : left)
        bytes += size;

    EXPECT_TRUE (left.empty()) << left.size() << " shared-memory segments (" << bytes << " bytes) of the host stay in the system";
}

INSTANTIATE_TEST_SUITE_P (Host, HostProcess, ::testing::ValuesIn (cases), [] (const ::testing::TestParamInfo<Case>& info) {
    std::string name;

    for (const char* p = info.param.scenario; *p != 0; ++p)
        if (*p != '-')
            name += (p == info.param.scenario || p[-1] == '-') ? (char) std::toupper (*p) : *p;

    return name;
});
} // namespace
