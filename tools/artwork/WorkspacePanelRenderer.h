#pragma once

#include "Engraving.h"

namespace rwgl7304::artwork
{
/** Draws the expanded EQ panel (3200 x 1700, twice the workspace's design size, offset by (8, 80)):
    a plate with the analyser's window, the four band groups with their knob scales and value boxes,
    and the character column with the description box and the button places. */
class WorkspacePanelRenderer
{
public:
    /** The whole workspace image. */
    static juce::Image render (const ArtworkFonts& fonts, int width, int height);

    /** Image pixels per workspace pixel, and where workspace (0, 0) lies in the image. */
    static juce::AffineTransform workspaceToImage();
};
} // namespace rwgl7304::artwork
