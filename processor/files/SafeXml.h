#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace rwgl7304
{
/** Documents nested deeper than this many elements are refused: the state nests four levels, a
    preset file three. JUCE's parser and ValueTree::fromXml recurse once per level, so the bound keeps
    their stack use to a few kilobytes; the headroom lets the formats grow. */
inline constexpr int maximumXmlDepth = 32;

/** Elements with more attributes than this are refused (ours have at most seven): ValueTree::fromXml
    looks each one up among those before it, which would cost the square of their number. */
inline constexpr int maximumXmlAttributes = 64;

/** Documents with more attributes than this in all are refused: the state has about 330. Each new
    attribute name costs JUCE a lookup in its global pool of names. */
inline constexpr int maximumXmlAttributesInAll = 8192;

/** Documents with more elements than this are refused: the state has about 160, a preset file about
    55. Building JUCE's trees costs microseconds per element, so the bound keeps the worst accepted
    document to milliseconds where a megabyte of tiny elements took a tenth of a second. */
inline constexpr int maximumXmlElements = 4096;

/** Parses XML from raw bytes that should be UTF-8 (an optional byte-order mark is skipped, the
    text ends at the first NUL). Before JUCE's parser sees the text, a linear scan refuses (nullptr):
    bytes that are not valid UTF-8, on which that parser reads past the end of the string; a
    processing instruction other than a leading XML declaration, on which it can loop for ever; any
    DOCTYPE, ENTITY or other declaration, whose entities it expands without end; references other than
    the five predefined entities and character references; elements nested deeper than maximumXmlDepth
    or with more than maximumXmlAttributes attributes; more than maximumXmlElements elements or maximumXmlAttributesInAll attributes; and any text that is not plain well-formed
    markup. Any thread except audio (allocates). */
std::unique_ptr<juce::XmlElement> parseUtf8Xml (const void* data, size_t numBytes);

/** As parseUtf8Xml, for bytes in UTF-8 or, with their byte-order mark, UTF-16 of either byte order:
    UTF-16 is converted to UTF-8 first and then checked like any other text. */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* data, size_t numBytes);

/** The XML of a host state blob written by juce::AudioProcessor::copyXmlToBinary, or nullptr
    when the blob is not one or its text is refused by parseUtf8Xml. */
std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes);

/** The XML of a regular file of at most maximumBytes bytes (parseXmlDocument), or nullptr for
    anything else (see readRegularFile). Message thread (file I/O). */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, size_t maximumBytes);
} // namespace rwgl7304
