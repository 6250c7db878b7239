/*
 * Turns raw bytes from host state blobs and files into XML, and refuses input that the JUCE parser
 * should not see. The blob and file readers only unwrap their containers and then pass the text to
 * parseUtf8Xml. The exception is a file starting with a UTF-16 byte-order mark, which goes to
 * JUCE's own conversion instead.
 */
#include "SafeXml.h"

#include <cstring>
#include <string_view>

namespace rwgl7304
{
namespace
{
/** JUCE's XML reader loops for ever on a processing instruction inside an element followed by
    text. Our files have at most the declaration, at the very start; anything else is refused. */
bool hasStrayProcessingInstruction (const char* text, size_t length)
{
    const std::string_view view (text, length);
    size_t from = 0;

    const auto firstContent = view.find_first_not_of (" \t\r\n");
    // Only a declaration at the first non-whitespace byte is allowed. An unterminated one refuses
    // the text, and the search for other instructions starts after its closing ?>.
    if (firstContent != std::string_view::npos && view.compare (firstContent, 5, "<?xml") == 0)
    {
        const auto declarationEnd = view.find ("?>", firstContent);
        if (declarationEnd == std::string_view::npos)
            return true;
        from = declarationEnd + 2;
    }

    return view.find ("<?", from) != std::string_view::npos;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUtf8Xml (const void* data, size_t numBytes)
{
    // The size must fit in an int, because the JUCE validity check and string conversion take int
    // lengths.
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    auto text = static_cast<const char*> (data);
    auto length = numBytes;

    // A leading byte-order mark is skipped, so the validity check and the parser see only the
    // text.
    if (length >= 3 && std::memcmp (text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    // The text ends at the first NUL, and any bytes after it are ignored.
    if (const auto* nul = static_cast<const char*> (std::memchr (text, 0, length)))
        length = (size_t) (nul - text);

    if (length == 0 || ! juce::CharPointer_UTF8::isValidString (text, (int) length) || hasStrayProcessingInstruction (text, length))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}

std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes)
{
    // copyXmlToBinary's layout: the magic "VC2!", the text length, then the UTF-8 text.
    constexpr juce::uint32 magic = 0x21324356;

    // At least one text byte must follow the 8-byte header.
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The stored length is capped at the bytes present. For example, a 20-byte blob whose header
    // claims 100 parses only its 12 text bytes.
    return parseUtf8Xml (bytes + 8, std::min (textLength, (size_t) sizeInBytes - 8));
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.getSize() < 2)
        return {};

    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    // The mark counts as UTF-16 in either byte order.
    const bool utf16 = (data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF);

    if (utf16)
        return juce::parseXML (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));

    return parseUtf8Xml (bytes.getData(), bytes.getSize());
}
} // namespace rwgl7304
