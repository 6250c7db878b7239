#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace rwgl7304
{
/** Parses XML from raw bytes that should be UTF-8 (an optional byte-order mark is skipped, the
    text ends at the first NUL). Gives nullptr for bytes that are not valid UTF-8, on which JUCE's
    parser reads past the end of the string, and for processing instructions other than a leading
    XML declaration, on which it can loop for ever. Any thread. */
std::unique_ptr<juce::XmlElement> parseUtf8Xml (const void* data, size_t numBytes);

/** The XML of a host state blob written by juce::AudioProcessor::copyXmlToBinary, or nullptr
    when the blob is not one or its text is not valid UTF-8. */
std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes);

/** The XML of a file, or nullptr. UTF-16 files (with their byte-order mark) are converted by
    JUCE; everything else must be valid UTF-8. Message thread (file I/O). */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);
} // namespace rwgl7304
