// rwgl_artwork: draws every image the editor embeds and writes the sources that embed them.
//
//   rwgl_artwork generate <sourceDir> <regular.otf> <bold.otf> <licence.txt> [<pngDir>]
//
// Output depends on nothing but this program and the font files: two runs give identical bytes.

#include "ArtworkCatalogue.h"
#include "ImagePacker.h"
#include "ResourceSourceWriter.h"

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
using namespace rwgl7304::artwork;

/** Runs `job (i)` for i in 0 .. count - 1 on a few threads. */
template <typename Job>
void runInParallel (size_t count, Job job)
{
    std::atomic<size_t> next { 0 };
    const auto threadCount = juce::jlimit (1u, 8u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;

    for (unsigned int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&] {
            for (auto i = next++; i < count; i = next++)
                job (i);
        });

    for (auto& thread : threads)
        thread.join();
}

/** Draws all images: the lettered ones here, the rest on worker threads. */
std::vector<juce::Image> renderAll (const std::vector<ArtworkItem>& catalogue)
{
    std::vector<juce::Image> rendered (catalogue.size());
    std::vector<size_t> unlettered;

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        if (catalogue[i].drawsText)
            rendered[i] = catalogue[i].render();
        else
            unlettered.push_back (i);
    }

    runInParallel (unlettered.size(), [&] (size_t k) { rendered[unlettered[k]] = catalogue[unlettered[k]].render(); });
    return rendered;
}

bool checkSizes (const std::vector<ArtworkItem>& catalogue, const std::vector<juce::Image>& rendered)
{
    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        if (rendered[i].getWidth() != catalogue[i].width || rendered[i].getHeight() != catalogue[i].height)
        {
            std::cerr << "rwgl_artwork: " << catalogue[i].resourceName << " came out " << rendered[i].getWidth() << " x "
                      << rendered[i].getHeight() << "\n";
            return false;
        }
    }

    return true;
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock loadFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

int generate (const juce::StringArray& args)
{
    if (args.size() < 6)
    {
        std::cerr << "usage: rwgl_artwork generate <sourceDir> <regular.otf> <bold.otf> <licence.txt> [<pngDir>]\n";
        return 2;
    }

    const juce::File sourceDir (args[2]);
    const juce::File regular (args[3]), bold (args[4]), licence (args[5]);
    const ArtworkFonts fonts (regular, bold);

    if (! fonts.isValid() || ! licence.existsAsFile())
    {
        std::cerr << "rwgl_artwork: cannot read the Cabin fonts or their licence\n";
        return 1;
    }

    const auto catalogue = makeArtworkCatalogue (fonts);
    const auto rendered = renderAll (catalogue);

    if (! checkSizes (catalogue, rendered))
        return 1;

    // Each image is embedded as the pixels its PNG decodes to, packed a frame to a band: the editor
    // sees the very pixels it saw when it decoded the PNGs, and decompresses only the frames it shows.
    std::vector<juce::MemoryBlock> pngs (catalogue.size());
    std::vector<EmbeddedResource> images (catalogue.size());
    std::atomic<bool> packed { true };

    runInParallel (catalogue.size(), [&] (size_t i) {
        pngs[i] = encodePng (rendered[i]);
        images[i] = { catalogue[i].resourceName,
                      packImage (decodeAsTheEditorDid (pngs[i]), catalogue[i].height / juce::jmax (1, catalogue[i].frames)) };

        if (images[i].data.isEmpty())
            packed = false;
    });

    if (! packed)
    {
        std::cerr << "rwgl_artwork: an image could not be packed\n";
        return 1;
    }

    const std::vector<EmbeddedResource> fontResources {
        { "CabinRegular_ttf", loadFile (regular) },
        { "CabinBold_ttf", loadFile (bold) },
        { "OFLCabin_txt", loadFile (licence) },
        { "LegendArrow_typeface", serialiseLegendArrowTypeface() },
    };

    if (fontResources.back().data.isEmpty())
    {
        std::cerr << "rwgl_artwork: the system's bold sans-serif face has no legend arrow\n";
        return 1;
    }

    juce::String error;

    if (! ResourceSourceWriter::write (sourceDir, images, fontResources, error))
    {
        std::cerr << "rwgl_artwork: " << error << "\n";
        return 1;
    }

    if (args.size() > 6)
    {
        const juce::File pngDir (args[6]);
        pngDir.createDirectory();

        for (size_t i = 0; i < catalogue.size(); ++i)
            pngDir.getChildFile (catalogue[i].fileName()).replaceWithData (pngs[i].getData(), pngs[i].getSize());
    }

    size_t total = 0;

    for (const auto& image : images)
        total += image.data.getSize();

    std::cout << "rwgl_artwork: " << images.size() << " images, " << total << " bytes packed\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 0; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    if (args[1] == "generate")
        return generate (args);

    std::cerr << "usage: rwgl_artwork generate <sourceDir> <regular.otf> <bold.otf> <licence.txt> [<pngDir>]\n";
    return 2;
}
