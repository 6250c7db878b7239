#pragma once

// Objects a hostile or careless host hands the plug-in: state streams that never end, take only
// part of what they are given or fail halfway, and messages without attributes.

#include "RawVst3Host.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace hostcheck
{
/** How a HostileStream's write calls answer. */
enum class WriteShape
{
    everything,         ///< takes all of each write
    atMost1000,         ///< takes at most 1000 bytes of each write and says so
    halfOfEach,         ///< takes half of each write (rounded down) and says so
    halfThenNothing,    ///< takes the first half of the state, then nothing, and still reports success
    halfThenFailure,    ///< takes the first half of the state, then every write fails
    countNeverReported, ///< takes everything but never says how much
};

/** A state stream with a host's faults. Reads hand out the given bytes; an endless stream then
    goes on with filler bytes (up to a safety cap far above any state, so a plug-in that never
    stops reading ends the test instead of the machine). */
class HostileStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    struct Reads
    {
        bool endless = false;
        Steinberg::int32 largestRead = std::numeric_limits<Steinberg::int32>::max();
        Steinberg::int64 failFrom = -1;    ///< reads at or after this offset fail; -1: never
        Steinberg::int64 claimedSize = -1; ///< getStreamSize's answer; -1: not a sizeable stream
    };

    HostileStream (std::vector<char> contents, Reads readShape);
    explicit HostileStream (WriteShape writeShape, size_t halfOfTheState = 0);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

    /** What writes stored. */
    const std::vector<char>& written() const { return bytes; }
    /** The furthest position any read reached. */
    Steinberg::int64 furthestRead() const { return furthest; }

    static constexpr Steinberg::int64 endlessCap = 64 * 1024 * 1024;

private:
    std::vector<char> bytes;
    Reads reads;
    WriteShape writes = WriteShape::everything;
    size_t half = 0;
    Steinberg::int64 position = 0, furthest = 0;
};

/** A message whose attribute list is missing. */
class MessageWithoutAttributes final : public HostObject<Vst::IMessage>
{
public:
    explicit MessageWithoutAttributes (Steinberg::FIDString messageId) : id (messageId) {}

    Steinberg::FIDString PLUGIN_API getMessageID() override { return id; }
    void PLUGIN_API setMessageID (Steinberg::FIDString newId) override { id = newId; }
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }

private:
    Steinberg::FIDString id;
};
} // namespace hostcheck
