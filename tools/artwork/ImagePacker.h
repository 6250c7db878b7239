#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::artwork
{
/** The image the editor gets from this PNG: decoded by JUCE into a software image, exactly as the
    editor decoded its embedded PNGs. Invalid when the PNG does not decode. */
juce::Image decodeAsTheEditorDid (const juce::MemoryBlock& png);

/** The packed form (ui/look/PackedImage.h) of a software image, in bands of `rowsPerBand` rows
    (one film-strip frame each); empty when the image is invalid or a band fails to compress. */
juce::MemoryBlock packImage (const juce::Image& image, int rowsPerBand);
} // namespace rwgl7304::artwork
