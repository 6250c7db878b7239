#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>

namespace testhome
{
namespace
{
juce::File home;

class TemporaryHomeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The process ID keeps test programs that run side by side out of each other's HOME.
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("rwgl-test-home-" + juce::String ((int) ::getpid()));
        home.deleteRecursively();
        ASSERT_TRUE (home.createDirectory().wasOk());
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        // The trash follows XDG_DATA_HOME when it is set: keep deleted presets in this HOME too.
        ::unsetenv ("XDG_DATA_HOME");
    }

    void TearDown() override { home.deleteRecursively(); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());
} // namespace

juce::File folder()
{
    return home;
}
} // namespace testhome
