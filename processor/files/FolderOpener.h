#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <sys/types.h>

#include <functional>
#include <vector>

namespace rwgl7304
{
/** Shows a folder in the desktop's file manager. JUCE's File::revealToUser hands the path to a
    shell command line and never waits for the shell, which stays behind as a zombie of the host
    after every use, and says nothing when no opener exists. Here the opener (xdg-open) is started
    without a shell, the path its one argument, and every opener started is reaped. Message thread. */
class FolderOpener : private juce::Timer
{
public:
    /** command: the program and any arguments before the folder's path. */
    explicit FolderOpener (juce::StringArray command = { "xdg-open" });
    ~FolderOpener() override;

    /** Starts the opener for folder. onNotShown runs on the message thread, at once when it cannot
        be started, or once it has ended without success. */
    void open (const juce::File& folder, std::function<void()> onNotShown);

    /** Openers started and not reaped yet. */
    size_t running() const noexcept { return openers.size(); }

private:
    void timerCallback() override;
    /** Reaps every opener that has ended; false while some still run. */
    bool reapEnded();

    struct Opener
    {
        pid_t pid;
        std::function<void()> onNotShown;
    };

    juce::StringArray command;
    std::vector<Opener> openers;

    JUCE_DECLARE_NON_COPYABLE (FolderOpener)
};
} // namespace rwgl7304
