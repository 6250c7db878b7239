#pragma once

#include "ArtworkFonts.h"

#include <functional>
#include <vector>

namespace rwgl7304::artwork
{
/** One image the editor embeds: its resource name, pixel size, frames and how to draw it. */
struct ArtworkItem
{
    juce::String resourceName; ///< "panel_3d_png": the file name with '.' as '_'
    int width;
    int height;
    int frames;     ///< 1 for a still image
    bool drawsText; ///< lettered images are drawn on one thread: the font rasteriser is not shared safely
    std::function<juce::Image()> render;

    /** The PNG file name, such as "panel_3d.png". */
    juce::String fileName() const { return resourceName.dropLastCharacters (4) + ".png"; }
};

/** The 81 images, in the order the editor's resource list gives them. */
std::vector<ArtworkItem> makeArtworkCatalogue (const ArtworkFonts& fonts);
} // namespace rwgl7304::artwork
