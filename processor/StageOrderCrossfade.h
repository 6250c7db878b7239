#pragma once

#include <cstdint>

namespace rwgl7304
{
/** The switch between EQ-then-compressor and compressor-then-EQ: the pair's output fades out,
    the order changes at silence and the output fades back in, each half one fade length long.
    The chain cuts each chunk into pieces at the fade's turning points. */
class StageOrderCrossfade
{
public:
    /** Setup thread: the length of each half of the fade, samples (at least 1 is used). The first
        piece afterwards takes its order without a fade. */
    void prepare (int fadeLengthSamples, bool compressorFirst) noexcept;

    /** The length of each half of the fade, samples. */
    int getFadeLength() const noexcept { return fadeLength; }

    /** Audio thread: how many of the remaining samples of a chunk the next piece takes, starting
        a fade when the requested order differs from the current one. */
    int nextPieceLength (int remainingSamples, bool compressorFirstRequested) noexcept;

    /** The order the next piece runs in. */
    bool isCompressorFirst() const noexcept { return compressorFirst; }

    /** Audio thread: applies the fade gain to a processed piece and moves the fade on. */
    void fadePiece (float* const* channels, int numChannels, int length) noexcept;

private:
    enum State : int32_t
    {
        idle,
        fadingOut,
        fadingIn
    };

    bool compressorFirst = true;
    bool requested = true;
    bool initialised = false;
    int32_t state = idle;
    float gain = 1.0f;
    int32_t remaining = 0;
    int32_t fadeLength = 240;
};
} // namespace rwgl7304
