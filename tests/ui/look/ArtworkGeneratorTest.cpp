#include "RwglResources.h"
#include "ui/look/PackedImage.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>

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

/** The rows of pixels of two images that differ, or -1 when they are the same image byte for byte. */
int firstDifferingRow (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return 0;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), static_cast<size_t> (a.getWidth() * pa.pixelStride)) != 0)
            return y;

    return -1;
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

        // The editor shows the very pixels JUCE decodes the drawn PNG to.
        auto decoded = juce::ImageFileFormat::loadFrom (fresh.getData(), fresh.getSize());
        ASSERT_TRUE (decoded.isValid());
        decoded = juce::SoftwareImageType().convert (decoded);

        int numBytes = 0;
        const char* embedded = rwgl7304::resources::getNamedImageResource (resourceName.toRawUTF8(), numBytes);
        ASSERT_NE (embedded, nullptr);
        const auto unpacked = rwgl7304::ui::loadPackedImage (embedded, static_cast<size_t> (numBytes));
        ASSERT_TRUE (unpacked.isValid());
        EXPECT_EQ (firstDifferingRow (decoded, unpacked), -1);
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
