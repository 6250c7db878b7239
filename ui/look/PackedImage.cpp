#include "PackedImage.h"

#include <sys/mman.h>
#include <zstd.h>

#include <mutex>
#include <vector>

namespace rwgl7304::ui
{
namespace
{
std::uint32_t readWord (const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

constexpr int largestSide = 32768;

/** Pixels laid out as a software image's, in a mapping of their own that goes back to the system
    with the image. An image whose every page is written at once (a backdrop, a picture decoded
    whole) asks for huge pages: a fresh page's first touch is most of the cost of such an image,
    and a huge page is touched once for 512 small ones. */
class MappedPixelData : public juce::ImagePixelData
{
public:
    /** Null when the size is out of range or no memory can be mapped. */
    static MappedPixelData* create (juce::Image::PixelFormat format, int width, int height, bool touchedWhole)
    {
        if (width < 1 || width > largestSide || height < 1 || height > largestSide)
            return nullptr;

        const auto bytes = packedimage::packedLineStride (width, packedimage::pixelStrideOf (format)) * static_cast<size_t> (height);
        auto* pixels = map (bytes, touchedWhole);
        return pixels != nullptr ? new MappedPixelData (format, width, height, pixels, bytes) : nullptr;
    }

    ~MappedPixelData() override { munmap (pixels, mappedBytes); }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        prepareRows (0, height);
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // The BitmapData has its size by now: only the rows it covers need their pixels.
        prepareRows (y, bitmap.height > 0 ? y + bitmap.height : height);

        const auto offset = static_cast<size_t> (x) * static_cast<size_t> (pixelStride) + static_cast<size_t> (y) * lineStride;
        bitmap.data = pixels + offset;
        bitmap.size = mappedBytes - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = static_cast<int> (lineStride);
        bitmap.pixelStride = pixelStride;

        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override
    {
        prepareRows (0, height);
        juce::Image copy (juce::SoftwareImageType().create (pixelFormat, width, height, false));
        const juce::Image::BitmapData target (copy, juce::Image::BitmapData::writeOnly);

        for (int row = 0; row < height; ++row)
            std::memcpy (target.getLinePointer (row), pixels + static_cast<size_t> (row) * lineStride,
                         static_cast<size_t> (width * pixelStride));

        return copy.getPixelData();
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

protected:
    MappedPixelData (juce::Image::PixelFormat format, int w, int h, std::uint8_t* mapped, size_t mappedSize)
        : juce::ImagePixelData (format, w, h), pixelStride (packedimage::pixelStrideOf (format)),
          lineStride (packedimage::packedLineStride (w, pixelStride)), pixels (mapped), mappedBytes (mappedSize)
    {
    }

    static std::uint8_t* map (size_t bytes, bool touchedWhole)
    {
        void* mapped = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        if (mapped == MAP_FAILED)
            return nullptr;

#if defined(MADV_HUGEPAGE)
        // Only where every page is written anyway: a huge page is resident as a whole.
        if (touchedWhole)
            madvise (mapped, bytes, MADV_HUGEPAGE);
#else
        juce::ignoreUnused (touchedWhole);
#endif
        return static_cast<std::uint8_t*> (mapped);
    }

    /** Makes the rows [firstRow, endRow) hold their pixels before they are read or drawn. */
    virtual void prepareRows (int, int) {}

    const int pixelStride;
    const size_t lineStride;
    std::uint8_t* const pixels;
    const size_t mappedBytes;
};

class PackedPixelData final : public MappedPixelData
{
public:
    /** Null when the data's header or band table is malformed or no memory can be mapped for it. */
    static juce::ImagePixelData::Ptr create (const std::uint8_t* data, size_t numBytes)
    {
        using namespace packedimage;

        if (data == nullptr || numBytes < headerWords * 4 || readWord (data) != magic || readWord (data + 4) != version)
            return nullptr;

        const auto format = static_cast<juce::Image::PixelFormat> (readWord (data + 8));
        const auto width = readWord (data + 12), height = readWord (data + 16), rowsPerBand = readWord (data + 20);

        if ((format != juce::Image::RGB && format != juce::Image::ARGB && format != juce::Image::SingleChannel) || width < 1
            || width > largestSide || height < 1 || height > largestSide || rowsPerBand < 1)
            return nullptr;

        const size_t bandCount = (height + rowsPerBand - 1) / rowsPerBand;
        const size_t tableBytes = (bandCount + 1) * 4;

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

        for (size_t b = 0; b < bandCount; ++b)
        {
            const auto start = readWord (table + 4 * b), end = readWord (table + 4 * (b + 1));

            if (start > end)
                return nullptr;

            index[b] = { bands + start, end - start };
        }

        // A film strip shows a frame or two of many: small pages, so only those become resident.
        const auto mappedBytes = lineStride * height;
        auto* pixels = map (mappedBytes, bandCount == 1);

        if (pixels == nullptr)
            return nullptr;

        return *new PackedPixelData (format, static_cast<int> (width), static_cast<int> (height), static_cast<int> (rowsPerBand),
                                     std::move (index), pixels, mappedBytes);
    }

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
        : MappedPixelData (format, w, h, mapped, mappedSize), rowsPerBand (rows), bands (std::move (index)), decoded (bands.size(), false)
    {
    }

    void prepareRows (int firstRow, int endRow) override
    {
        firstRow = juce::jlimit (0, height - 1, firstRow);
        endRow = juce::jlimit (firstRow + 1, height, endRow);
        const std::scoped_lock lock (mutex);
        ZSTD_DCtx* context = nullptr;

        for (auto b = static_cast<size_t> (firstRow / rowsPerBand); b <= static_cast<size_t> ((endRow - 1) / rowsPerBand); ++b)
        {
            if (decoded[b])
                continue;

            if (context == nullptr && (context = ZSTD_createDCtx()) == nullptr)
                break;

            const auto firstBandRow = static_cast<int> (b) * rowsPerBand;
            const auto bandSize = static_cast<size_t> (juce::jmin (rowsPerBand, height - firstBandRow)) * lineStride;
            auto* target = pixels + static_cast<size_t> (firstBandRow) * lineStride;

            // A band that does not decompress to exactly its rows stays transparent black.
            const auto& band = bands[b];

            if (ZSTD_getFrameContentSize (band.data, band.numBytes) != bandSize
                || ZSTD_decompressDCtx (context, target, bandSize, band.data, band.numBytes) != bandSize)
                std::memset (target, 0, bandSize);

            decoded[b] = true;
            residentBytes += bandSize;
        }

        ZSTD_freeDCtx (context);
    }

    const int rowsPerBand;
    const std::vector<Band> bands;
    std::mutex mutex;
    std::vector<bool> decoded;
    size_t residentBytes = 0;

    JUCE_LEAK_DETECTOR (PackedPixelData)
};
} // namespace

juce::Image loadPackedImage (const void* data, size_t numBytes)
{
    return juce::Image (PackedPixelData::create (static_cast<const std::uint8_t*> (data), numBytes));
}

juce::Image makeMappedImage (juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image (MappedPixelData::create (format, width, height, true));
}

size_t getResidentImageBytes (const juce::Image& image)
{
    if (! image.isValid())
        return 0;

    if (auto* packed = dynamic_cast<PackedPixelData*> (image.getPixelData()))
        return packed->getResidentBytes();

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    return static_cast<size_t> (image.getWidth()) * static_cast<size_t> (image.getHeight()) * static_cast<size_t> (pixels.pixelStride);
}
} // namespace rwgl7304::ui
