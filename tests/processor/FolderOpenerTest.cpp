#include "processor/files/FolderOpener.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace
{
using rwgl7304::FolderOpener;

/** Runs the message loop until every opener is reaped, within a generous bound. */
bool reapedWithin (FolderOpener& opener)
{
    for (int i = 0; i < 600 && opener.running() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    return opener.running() == 0;
}

TEST (FolderOpener, EveryOpenerIsReapedAndOnlyAFailureIsTold)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto root = juce::File::createTempFile ("rwgl-folder-opener");
    // A name a shell would act on: it must reach the opener as one plain argument.
    const auto folder = root.getChildFile ("a \"$(touch hit)\" `touch hit`; b");
    ASSERT_TRUE (folder.createDirectory());

    struct Case
    {
        juce::StringArray command;
        bool told;
    };

    const Case cases[] = {
        { { "test", "-d" }, false },                  // the folder arrives whole: the opener succeeds
        { { "false" }, true },                        // an opener that fails
        { { "rwgl-no-such-opener-anywhere" }, true }, // no opener at all: told at once
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.command.joinIntoString (" ").toStdString());
        FolderOpener opener (c.command);
        int told = 0;
        opener.open (folder, [&told] { ++told; });
        ASSERT_TRUE (reapedWithin (opener));
        EXPECT_EQ (told, c.told ? 1 : 0);
    }

    // Nothing of this process's is left to reap, and no shell ran the name.
    EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("hit").exists());
    EXPECT_FALSE (folder.getChildFile ("hit").exists());
    root.deleteRecursively();
}
} // namespace
