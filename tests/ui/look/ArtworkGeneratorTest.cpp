#include "RwglResources.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
/** Runs the artwork generator into a fresh folder and returns that folder (empty on failure). */
juce::File runGenerator (const juce::TemporaryFile& folder)
{
    const auto out = folder.getFile();
    juce::ChildProcess generator;
    const juce::StringArray command { RWGL_ARTWORK_TOOL, "generate", out.getChildFile ("src").getFullPathName(),
                                      RWGL_CABIN_REGULAR, RWGL_CABIN_BOLD, RWGL_CABIN_LICENCE,
                                      out.getChildFile ("png").getFullPathName() };

    if (! generator.start (command) || ! generator.waitForProcessToFinish (600000) || generator.getExitCode() != 0)
        return {};

    return out;
}

TEST (ArtworkGenerator, AnotherRunGivesTheEmbeddedBytesExactly)
{
    const juce::TemporaryFile folder;
    const auto out = runGenerator (folder);
    ASSERT_TRUE (out.isDirectory()) << "the generator failed";

    const auto pngs = out.getChildFile ("png").findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (pngs.size(), 81);

    for (const auto& png : pngs)
    {
        const auto resourceName = png.getFileName().replaceCharacter ('.', '_');
        SCOPED_TRACE (resourceName);

        juce::MemoryBlock fresh;
        ASSERT_TRUE (png.loadFileAsData (fresh));

        int numBytes = 0;
        const char* embedded = rwgl7304::resources::getNamedImageResource (resourceName.toRawUTF8(), numBytes);
        ASSERT_NE (embedded, nullptr);
        EXPECT_TRUE (fresh.matches (embedded, static_cast<size_t> (numBytes)));
    }

    // The generated sources match the build's too, so a rerun never forces a recompile.
    const juce::File built (RWGL_RESOURCE_DIR);

    for (const auto& source : out.getChildFile ("src").findChildFiles (juce::File::findFiles, false, "*.cpp;*.h"))
    {
        SCOPED_TRACE (source.getFileName());
        EXPECT_TRUE (source.hasIdenticalContentTo (built.getChildFile (source.getFileName())));
    }

    out.deleteRecursively();
}
} // namespace
