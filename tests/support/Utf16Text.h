#pragma once

#include <juce_core/juce_core.h>

namespace testtext
{
/** text as UTF-16 behind its byte-order mark, little-endian or big-endian, as a file would hold it. */
inline juce::MemoryBlock utf16WithByteOrderMark (const juce::String& text, bool bigEndian = false)
{
    juce::MemoryOutputStream out;

    auto write = [&out, bigEndian] (juce::uint16 unit) {
        out.writeByte ((char) (bigEndian ? unit >> 8 : unit & 0xff));
        out.writeByte ((char) (bigEndian ? unit & 0xff : unit >> 8));
    };

    write (0xfeff);

    for (const auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        write ((juce::uint16) *unit);

    return out.getMemoryBlock();
}
} // namespace testtext
