#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cstdint>

namespace rwgl7304::ui
{
/** The form the editor's images are embedded in: JUCE's own decoded pixels (premultiplied, rows as
    a software image lays them out), cut into bands of rows each compressed alone with zstd, so that
    showing one frame of a film strip decompresses that frame only.

    Layout, all numbers little-endian uint32: "RWPX", version, pixel format (juce::Image::PixelFormat),
    width, height, rows per band, then one offset per band and one past the last, counted from the
    end of the offset table, then the bands. A band holds rowsPerBand rows (the last one the rest),
    each packedLineStride bytes. */
namespace packedimage
{
constexpr std::uint32_t magic = 'R' | ('W' << 8) | ('P' << 16) | (static_cast<std::uint32_t> ('X') << 24);
constexpr std::uint32_t version = 1;
constexpr size_t headerWords = 6;

/** Bytes from one row to the next, as juce::SoftwareImageType lays them out. */
constexpr size_t packedLineStride (int width, int pixelStride) noexcept
{
    return (static_cast<size_t> (pixelStride) * static_cast<size_t> (width > 0 ? width : 1) + 3) & ~static_cast<size_t> (3);
}

constexpr int pixelStrideOf (juce::Image::PixelFormat format) noexcept
{
    return format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1);
}
} // namespace packedimage

/** An image of packed data whose bands are decompressed the first time a BitmapData covers them
    (on whichever thread reads it: the message thread draws them). Its pixels live in a mapping of
    their own, given back to the system when the last holder lets it go. Invalid when the data is not
    a well-formed packed image. The data must outlive the image (embedded data does). */
juce::Image loadPackedImage (const void* data, size_t numBytes);

/** The bytes of pixels a packed image has decompressed so far; the whole image's for any other. */
size_t getResidentImageBytes (const juce::Image& image);
} // namespace rwgl7304::ui
