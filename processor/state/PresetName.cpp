#include "PresetName.h"

namespace rwgl7304
{
juce::String sanitisePresetName (const juce::String& name)
{
    juce::String kept;
    kept.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = static_cast<juce::uint32> (p.getAndAdvance());

        if (c <= 0x1f || c == 0x7f || c == '/' || c == ':' || c == '\\')
            continue;

        kept += static_cast<juce::juce_wchar> (c);
    }

    constexpr int maximumLength = 60;
    kept = kept.trim();

    if (kept.length() > maximumLength)
        kept = kept.substring (0, maximumLength).trimEnd();

    // A file name holds at most 255 bytes, and JUCE saves through a temporary file named after the
    // preset with 28 bytes more ("_temp", eight hex digits, the extension); the trash may add a
    // counter. 200 bytes leave room for both and still hold 60 characters of three bytes each.
    constexpr size_t maximumBytes = 200;

    if (kept.getNumBytesAsUTF8() > maximumBytes)
    {
        size_t bytes = 0;
        int characters = 0;

        for (auto p = kept.getCharPointer(); ! p.isEmpty(); ++characters)
        {
            bytes += juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance());

            if (bytes > maximumBytes)
                break;
        }

        kept = kept.substring (0, characters).trimEnd();
    }

    return kept;
}
} // namespace rwgl7304
