/*
 * Turns a packed byte block into a juce::Image whose pixels live in an anonymous private mapping
 * and are filled band by band on demand. create checks the header and the offset table, builds a
 * pointer and length for each band and maps memory for the whole image. Every path that hands out
 * pixels (bitmap access, a graphics context, a clone) first calls decodeRows, which decompresses
 * under a mutex only the bands not yet marked decoded and adds their bytes to residentBytes.
 * getResidentImageBytes reads that count for packed images and estimates the full size for any
 * other.
 */
#include "PackedImage.h"

#include <sys/mman.h>
#include <zstd.h>

#include <mutex>
#include <vector>

namespace rwgl7304::ui
{
namespace
{
// Assembles the word byte by byte, so it needs no alignment and gives the same value whatever the
// host's byte order.
std::uint32_t readWord (const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

constexpr int largestSide = 32768;

class PackedPixelData final : public juce::ImagePixelData
{
public:
    /** Null when the data's header or band table is malformed or no memory can be mapped for it. */
    static juce::ImagePixelData::Ptr create (const std::uint8_t* data, size_t numBytes)
    {
        using namespace packedimage;

        // The magic and version are checked before any other header field is trusted.
        if (data == nullptr || numBytes < headerWords * 4 || readWord (data) != magic || readWord (data + 4) != version)
            return nullptr;

        const auto format = static_cast<juce::Image::PixelFormat> (readWord (data + 8));
        const auto width = readWord (data + 12), height = readWord (data + 16), rowsPerBand = readWord (data + 20);

        // Only the three formats pixelStrideOf knows pass, as it maps anything else to a stride of
        // 1.
        if ((format != juce::Image::RGB && format != juce::Image::ARGB && format != juce::Image::SingleChannel) || width < 1
            || width > largestSide || height < 1 || height > largestSide || rowsPerBand < 1)
            return nullptr;

        // Ceiling division: a height of 100 with 32 rows per band gives 4 bands, the last holding
        // 4 rows.
        const size_t bandCount = (height + rowsPerBand - 1) / rowsPerBand;
        // One offset per band plus the end offset: 4 bands need 5 words, 20 bytes.
        const size_t tableBytes = (bandCount + 1) * 4;

        // numBytes is at least the header by now, so the subtraction cannot wrap.
        if (numBytes - headerWords * 4 < tableBytes)
            return nullptr;

        const auto* table = data + headerWords * 4;
        const auto* bands = table + tableBytes;
        const auto bandBytes = numBytes - headerWords * 4 - tableBytes;
        const auto lineStride = packedLineStride (static_cast<int> (width), pixelStrideOf (format));
        std::vector<Band> index (bandCount);

        // Only the table is read here: a band's own bytes are first touched when it is decompressed
        // (reading every band's header would fault in pages all over the embedded data).
        if (readWord (table) != 0 || readWord (table + 4 * bandCount) != bandBytes)
            return nullptr;

        // With the first offset 0 and the last equal to bandBytes, offsets that never decrease
        // keep every band inside the data.
        for (size_t b = 0; b < bandCount; ++b)
        {
            const auto start = readWord (table + 4 * b), end = readWord (table + 4 * (b + 1));

            if (start > end)
                return nullptr;

            index[b] = { bands + start, end - start };
        }

        // For example, RGB at width 3 has a stride of 9 bytes padded to 12, so 10 rows map 120
        // bytes.
        const auto mappedBytes = lineStride * height;
        // An anonymous mapping starts zero-filled, so bands not yet decoded read as zero pixels.
        void* pixels = mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        if (pixels == MAP_FAILED)
            return nullptr;

        // Dereferencing the new object lets the reference-counted Ptr take ownership of it.
        return *new PackedPixelData (format, static_cast<int> (width), static_cast<int> (height), static_cast<int> (rowsPerBand),
                                     std::move (index), static_cast<std::uint8_t*> (pixels), mappedBytes);
    }

    // Runs when the last Image holding this data lets it go, returning the mapping taken in
    // create.
    ~PackedPixelData() override { munmap (pixels, mappedBytes); }

    // A context may draw anywhere, so every band is decoded before it gets the pixels.
    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        decodeRows (0, height);
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // The BitmapData has its size by now: only the rows it covers need their pixels.
        decodeRows (y, bitmap.height > 0 ? y + bitmap.height : height);

        // ARGB at width 10 has a 40-byte stride, so x = 2, y = 3 starts 8 + 120 = 128 bytes in.
        const auto offset = static_cast<size_t> (x) * static_cast<size_t> (pixelStride) + static_cast<size_t> (y) * lineStride;
        bitmap.data = pixels + offset;
        // The size runs from the offset to the end of the mapping.
        bitmap.size = mappedBytes - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = static_cast<int> (lineStride);
        bitmap.pixelStride = pixelStride;

        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    // Copies row by row because the target's stride may differ; only width * pixelStride bytes of
    // each row carry pixels.
    juce::ImagePixelData::Ptr clone() override
    {
        decodeRows (0, height);
        juce::Image copy (juce::SoftwareImageType().create (pixelFormat, width, height, false));
        const juce::Image::BitmapData target (copy, juce::Image::BitmapData::writeOnly);

        for (int row = 0; row < height; ++row)
            std::memcpy (target.getLinePointer (row), pixels + static_cast<size_t> (row) * lineStride,
                         static_cast<size_t> (width * pixelStride));

        return copy.getPixelData();
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    // Locked because decodeRows updates the count on whichever thread reads the image.
    size_t getResidentBytes()
    {
        const std::scoped_lock lock (mutex);
        return residentBytes;
    }

private:
    struct Band
    {
        const std::uint8_t* data = nullptr;
        size_t numBytes = 0;
    };

    PackedPixelData (juce::Image::PixelFormat format, int w, int h, int rows, std::vector<Band> index, std::uint8_t* mapped, size_t mappedSize)
        : juce::ImagePixelData (format, w, h), pixelStride (packedimage::pixelStrideOf (format)),
          lineStride (packedimage::packedLineStride (w, pixelStride)), rowsPerBand (rows), bands (std::move (index)),
          decoded (bands.size(), false), pixels (mapped), mappedBytes (mappedSize)
    {
    }

    // endRow is exclusive and both ends are clamped to at least one valid row; rows 40..70 with 32
    // rows per band touch bands 1 and 2.
    void decodeRows (int firstRow, int endRow)
    {
        firstRow = juce::jlimit (0, height - 1, firstRow);
        endRow = juce::jlimit (firstRow + 1, height, endRow);
        const std::scoped_lock lock (mutex);
        // The zstd context is created only once a band actually needs decoding; ZSTD_freeDCtx
        // accepts null when none was.
        ZSTD_DCtx* context = nullptr;

        for (auto b = static_cast<size_t> (firstRow / rowsPerBand); b <= static_cast<size_t> ((endRow - 1) / rowsPerBand); ++b)
        {
            if (decoded[b])
                continue;

            // If no context can be made, the remaining bands stay zero and unmarked, so a later
            // read tries again.
            if (context == nullptr && (context = ZSTD_createDCtx()) == nullptr)
                break;

            const auto firstBandRow = static_cast<int> (b) * rowsPerBand;
            // The last band holds only the rows left: height 100 and 32 rows per band give band 3
            // four rows.
            const auto bandSize = static_cast<size_t> (juce::jmin (rowsPerBand, height - firstBandRow)) * lineStride;
            auto* target = pixels + static_cast<size_t> (firstBandRow) * lineStride;

            // A band that does not decompress to exactly its rows stays transparent black.
            const auto& band = bands[b];

            // An unknown or erroneous content size fails the comparison too, so such a band is
            // zeroed rather than decompressed.
            if (ZSTD_getFrameContentSize (band.data, band.numBytes) != bandSize
                || ZSTD_decompressDCtx (context, target, bandSize, band.data, band.numBytes) != bandSize)
                std::memset (target, 0, bandSize);

            // A band is marked decoded and counted even when it was zeroed, so it is never
            // decompressed twice.
            decoded[b] = true;
            residentBytes += bandSize;
        }

        ZSTD_freeDCtx (context);
    }

    const int pixelStride;
    const size_t lineStride;
    const int rowsPerBand;
    const std::vector<Band> bands;
    // Guards decoded and residentBytes, and serialises decoding across threads.
    std::mutex mutex;
    std::vector<bool> decoded;
    size_t residentBytes = 0;
    std::uint8_t* const pixels;
    const size_t mappedBytes;

    JUCE_LEAK_DETECTOR (PackedPixelData)
};
} // namespace

// Each band keeps a pointer into data, so the bytes must stay valid for the image's lifetime.
juce::Image loadPackedImage (const void* data, size_t numBytes)
{
    return juce::Image (PackedPixelData::create (static_cast<const std::uint8_t*> (data), numBytes));
}

size_t getResidentImageBytes (const juce::Image& image)
{
    if (! image.isValid())
        return 0;

    if (auto* packed = dynamic_cast<PackedPixelData*> (image.getPixelData()))
        return packed->getResidentBytes();

    // Any other image is estimated as width * height * pixelStride, without row padding.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    return static_cast<size_t> (image.getWidth()) * static_cast<size_t> (image.getHeight()) * static_cast<size_t> (pixels.pixelStride);
}
} // namespace rwgl7304::ui
