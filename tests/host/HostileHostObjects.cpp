/*
 * Implements a state stream that misbehaves as a careless host's stream would. Reads hand out the
 * given bytes in pieces no larger than largestRead, stop at the end, go on with filler when
 * endless, and fail from a chosen offset. Writes append to the same bytes in the chosen
 * WriteShape. Reads and writes share one position, and the furthest read is kept for tests to
 * inspect.
 */
#include "HostileHostObjects.h"

#include <algorithm>
#include <cstring>

namespace hostcheck
{
using namespace Steinberg;

HostileStream::HostileStream (std::vector<char> contents, Reads readShape) : bytes (std::move (contents)), reads (readShape) {}

HostileStream::HostileStream (WriteShape writeShape, size_t halfOfTheState) : writes (writeShape), half (halfOfTheState) {}

tresult PLUGIN_API HostileStream::queryInterface (const TUID wanted, void** obj)
{
    if (FUnknownPrivate::iidEqual (wanted, IBStream::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
    {
        *obj = static_cast<IBStream*> (this);
        return kResultOk;
    }

    // The sizeable interface is offered only when a size has been set, so a plug-in that asks for
    // it otherwise finds none.
    if (reads.claimedSize >= 0 && FUnknownPrivate::iidEqual (wanted, ISizeableStream::iid))
    {
        *obj = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }

    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostileStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Cleared first, so every failing read also reports zero bytes.
    if (numBytesRead != nullptr)
        *numBytesRead = 0;

    if (numBytes < 0 || (reads.failFrom >= 0 && position >= reads.failFrom))
        return kResultFalse;

    const auto end = reads.endless ? endlessCap : (int64) bytes.size();
    // The count is the smallest of the request, the largest allowed read and what is left before
    // the end; reading past the end gives zero bytes and success.
    auto count = std::min<int64> ({ (int64) numBytes, (int64) reads.largestRead, std::max<int64> (0, end - position) });

    // A read ending beyond failFrom is cut short there. Example: failFrom 100, position 90, a
    // request for 50 returns 10 bytes, and the next read fails.
    if (reads.failFrom >= 0)
        count = std::min (count, reads.failFrom - position);

    auto* out = static_cast<char*> (buffer);

    for (int64 i = 0; i < count; ++i)
    {
        const auto at = position + i;
        // Past the given bytes an endless stream hands out letters that cycle with the offset.
        out[i] = at < (int64) bytes.size() ? bytes[(size_t) at] : (char) ('a' + at % 26);
    }

    position += count;
    furthest = std::max (furthest, position);

    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;

    return kResultTrue;
}

tresult PLUGIN_API HostileStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    auto taken = (size_t) numBytes;

    switch (writes)
    {
        case WriteShape::everything:
        case WriteShape::countNeverReported:
            break;
        case WriteShape::atMost1000:
            taken = std::min<size_t> (taken, 1000);
            break;
        case WriteShape::halfOfEach:
            taken /= 2;
            break;
        case WriteShape::halfThenNothing:
        case WriteShape::halfThenFailure:
            // half caps the total over all writes. Example: half 300 with 250 bytes stored takes
            // 50 of a 100-byte write; the next write takes 0, which halfThenFailure turns into
            // kResultFalse and halfThenNothing reports as success.
            taken = std::min (taken, half > bytes.size() ? half - bytes.size() : 0);

            if (taken == 0 && writes == WriteShape::halfThenFailure)
                return kResultFalse;

            break;
    }

    const auto* in = static_cast<const char*> (buffer);
    bytes.insert (bytes.end(), in, in + taken);
    // Position follows the end of what was written, so a tell after writing gives the stored size.
    position = (int64) bytes.size();

    if (numBytesWritten != nullptr && writes != WriteShape::countNeverReported)
        *numBytesWritten = (int32) taken;

    return kResultOk;
}

tresult PLUGIN_API HostileStream::seek (int64 pos, int32 mode, int64* result)
{
    return seekWithin (position, reads.endless ? endlessCap : (int64) bytes.size(), pos, mode, result);
}

tresult PLUGIN_API HostileStream::tell (int64* pos)
{
    return tellAt (position, pos);
}

tresult PLUGIN_API HostileStream::getStreamSize (int64& size)
{
    size = reads.claimedSize;
    return kResultOk;
}
} // namespace hostcheck
