/*
 * Turns a decoded image into a compressed, banded blob, and provides the decode step that the
 * blob's input is produced with. packImage copies each band's rows into a zero-filled buffer laid
 * out at packedLineStride and compresses every band on its own with zstd. It then writes a header
 * of 32-bit words, a table of band end offsets and the concatenated bands, in that order.
 */
#include "ImagePacker.h"

#include "ui/look/PackedImage.h"

#include <zstd.h>

#include <vector>

namespace rwgl7304::artwork
{
namespace
{
// Decompression costs the same at every level; the highest that builds in seconds keeps the
// plug-in small.
constexpr int compressionLevel = 19;

void appendWord (juce::MemoryOutputStream& out, size_t value)
{
    // Truncates each value to 32 bits and writes it with JUCE's little-endian writeInt, for header
    // words and offsets alike.
    out.writeInt (static_cast<int> (static_cast<juce::uint32> (value)));
}
} // namespace

juce::Image decodeAsTheEditorDid (const juce::MemoryBlock& png)
{
    auto decoded = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());

    // Converting only valid images leaves an undecodable PNG as the invalid image that callers
    // test for.
    if (decoded.isValid())
        decoded = juce::SoftwareImageType().convert (decoded);

    return decoded;
}

juce::MemoryBlock packImage (const juce::Image& image, int rowsPerBand)
{
    using namespace ui::packedimage;

    if (! image.isValid() || rowsPerBand < 1)
        return {};

    const auto width = image.getWidth(), height = image.getHeight();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto lineStride = packedLineStride (width, pixels.pixelStride);
    const auto rowBytes = static_cast<size_t> (width * pixels.pixelStride);

    juce::MemoryOutputStream bands;
    // Starts at 0 and gains each band's end, so band k spans offsets[k] to offsets[k+1]; height
    // 100 with 32 rows per band gives bands of 32, 32, 32 and 4 rows and five offsets.
    std::vector<size_t> offsets { 0 };
    std::vector<char> raw, packed;

    for (int first = 0; first < height; first += rowsPerBand)
    {
        const auto rows = juce::jmin (rowsPerBand, height - first);
        // Zero-filled so that any bytes of lineStride past rowBytes are zero in every band.
        raw.assign (static_cast<size_t> (rows) * lineStride, 0);

        for (int row = 0; row < rows; ++row)
            std::memcpy (raw.data() + static_cast<size_t> (row) * lineStride, pixels.getLinePointer (first + row), rowBytes);

        packed.resize (ZSTD_compressBound (raw.size()));
        const auto size = ZSTD_compress (packed.data(), packed.size(), raw.data(), raw.size(), compressionLevel);

        // One band failing to compress abandons the whole blob and returns empty.
        if (ZSTD_isError (size))
            return {};

        bands.write (packed.data(), size);
        offsets.push_back (bands.getDataSize());
    }

    juce::MemoryOutputStream out;

    for (size_t word : { static_cast<size_t> (magic), static_cast<size_t> (version), static_cast<size_t> (image.getFormat()),
                         static_cast<size_t> (width), static_cast<size_t> (height), static_cast<size_t> (rowsPerBand) })
        appendWord (out, word);

    for (auto offset : offsets)
        appendWord (out, offset);

    out << bands.getMemoryBlock();
    return out.getMemoryBlock();
}
} // namespace rwgl7304::artwork
