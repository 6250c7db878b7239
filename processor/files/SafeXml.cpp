#include "SafeXml.h"
#include "RegularFile.h"

#include <cstring>
#include <string_view>

namespace rwgl7304
{
namespace
{
/** One pass over the text that accepts only plain markup, read the way JUCE's parser reads it, so
    that everything the parser would recurse on or expand is seen here first. Every step moves
    forward, so the work is linear in the length; nothing is built. */
class MarkupScan
{
public:
    explicit MarkupScan (std::string_view textToScan) noexcept : text (textToScan) {}

    /** True when the text is a single root element (after an optional XML declaration, white space
        and comments) that passes every check. What follows the root is never parsed, so not read. */
    bool accepts() noexcept
    {
        skipSpace();

        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        while (skipSpace(), startsWith ("<!--"))
            if (! skipPast ("-->"))
                return false;

        return at ('<') && rootElement();
    }

private:
    std::string_view text;
    size_t pos = 0;
    int attributesInAll = 0;

    bool atEnd() const noexcept { return pos >= text.size(); }
    bool at (char c) const noexcept { return pos < text.size() && text[pos] == c; }
    bool startsWith (std::string_view literal) const noexcept { return text.compare (pos, literal.size(), literal) == 0; }

    /** For a lower-case ASCII literal. */
    bool startsWithIgnoringCase (std::string_view literal) const noexcept
    {
        if (text.size() - pos < literal.size())
            return false;

        for (size_t i = 0; i < literal.size(); ++i)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[pos + i]) != (juce::juce_wchar) literal[i])
                return false;

        return true;
    }

    /** JUCE's white space: space and the controls 9 to 13. */
    static bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

    /** The ASCII characters JUCE's parser takes as part of a name. Names we write are ASCII; anything
        else in a name ends the scan with a refusal. */
    static bool isNameCharacter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }

    void skipSpace() noexcept
    {
        while (! atEnd() && isSpace (text[pos]))
            ++pos;
    }

    bool skipName() noexcept
    {
        const auto start = pos;

        while (! atEnd() && isNameCharacter (text[pos]))
            ++pos;

        return pos > start;
    }

    /** Moves past the next occurrence of terminator; false when there is none. */
    bool skipPast (std::string_view terminator) noexcept
    {
        const auto found = text.find (terminator, pos);

        if (found == std::string_view::npos)
            return false;

        pos = found + terminator.size();
        return true;
    }

    /** A reference at '&': one of the five predefined entities (JUCE ignores their case), or a
        character reference to a character that UTF-8 can hold. Nothing else is defined without a
        DTD, and JUCE would otherwise take text up to the next ';' as markup. */
    bool reference() noexcept
    {
        ++pos;

        for (const std::string_view name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (name))
            {
                pos += name.size();
                return true;
            }
        }

        if (! at ('#'))
            return false;

        ++pos;
        const bool hex = at ('x') || at ('X');
        pos += hex ? 1 : 0;

        // JUCE's own limits: eight hexadecimal or twelve decimal digits.
        const size_t maximumDigits = hex ? 8 : 12;
        size_t digits = 0;
        juce::uint64 code = 0;

        for (; ! atEnd() && text[pos] != ';'; ++pos, ++digits)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[pos]);

            if (value < 0 || (! hex && value > 9) || digits == maximumDigits)
                return false;

            code = code * (hex ? 16 : 10) + (juce::uint64) value;
        }

        if (digits == 0 || ! at (';'))
            return false;

        ++pos;
        return (code >= 1 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0x10ffff);
    }

    /** A quoted attribute value at its opening quote. */
    bool quoted() noexcept
    {
        const auto quote = text[pos++];

        while (! atEnd() && text[pos] != quote)
        {
            if (text[pos] == '&')
            {
                if (! reference())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        if (atEnd())
            return false;

        ++pos;
        return true;
    }

    /** A start tag at '<': the name and attributes up to '>' or "/>". */
    bool startTag (bool& isEmpty) noexcept
    {
        ++pos;

        if (! skipName())
            return false;

        for (int attributes = 0;; ++attributes)
        {
            skipSpace();

            if (startsWith ("/>") || at ('>'))
            {
                isEmpty = at ('/');
                pos += isEmpty ? 2 : 1;
                return true;
            }

            if (attributes == maximumXmlAttributes || ++attributesInAll > maximumXmlAttributesInAll || ! skipName())
                return false;

            skipSpace();

            if (! at ('='))
                return false;

            ++pos;
            skipSpace();

            if (! (at ('"') || at ('\'')) || ! quoted())
                return false;
        }
    }

    /** The root element at its '<', with everything inside it, up to its end tag. */
    bool rootElement() noexcept
    {
        bool isEmpty = false;

        if (! startTag (isEmpty))
            return false;

        int elements = 1;

        for (int depth = isEmpty ? 0 : 1; depth > 0;)
        {
            pos = std::min (text.find_first_of ("<&", pos), text.size());

            if (atEnd())
                return false;

            if (at ('&'))
            {
                if (! reference())
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                // JUCE ends the element at the next '>' whatever the name says.
                if (! skipPast (">"))
                    return false;

                --depth;
            }
            else
            {
                // Declarations ("<!DOCTYPE", "<!ENTITY", ...) and instructions fail here: no name.
                if (depth == maximumXmlDepth || ++elements > maximumXmlElements || ! startTag (isEmpty))
                    return false;

                depth += isEmpty ? 0 : 1;
            }
        }

        return true;
    }
};

/** UTF-16 text with its byte-order mark as UTF-8, up to the first NUL; empty when it holds a broken
    surrogate pair. */
std::string utf16ToUtf8 (const unsigned char* bytes, size_t numBytes)
{
    const bool bigEndian = bytes[0] == 0xfe;
    auto unitAt = [&] (size_t i) {
        return bigEndian ? (juce::uint32) ((bytes[i] << 8) | bytes[i + 1]) : (juce::uint32) (bytes[i] | (bytes[i + 1] << 8));
    };

    std::string utf8;
    utf8.reserve (numBytes + numBytes / 2);

    for (size_t i = 2; i + 1 < numBytes; i += 2)
    {
        auto c = unitAt (i);

        if (c >= 0xdc00 && c <= 0xdfff)
            return {};

        if (c >= 0xd800 && c <= 0xdbff)
        {
            const auto low = i + 3 < numBytes ? unitAt (i + 2) : 0;

            if (low < 0xdc00 || low > 0xdfff)
                return {};

            c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }

        if (c == 0)
            break;

        char encoded[4];
        const auto length = juce::CharPointer_UTF8 (encoded).getBytesRequiredFor ((juce::juce_wchar) c);
        juce::CharPointer_UTF8 (encoded).write ((juce::juce_wchar) c);
        utf8.append (encoded, length);
    }

    return utf8;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUtf8Xml (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    auto text = static_cast<const char*> (data);
    auto length = numBytes;

    if (length >= 3 && std::memcmp (text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    if (const auto* nul = static_cast<const char*> (std::memchr (text, 0, length)))
        length = (size_t) (nul - text);

    if (length == 0 || ! juce::CharPointer_UTF8::isValidString (text, (int) length)
        || ! MarkupScan ({ text, length }).accepts())
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}

std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes != nullptr && numBytes >= 2
        && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
    {
        const auto utf8 = utf16ToUtf8 (bytes, numBytes);
        return parseUtf8Xml (utf8.data(), utf8.size());
    }

    return parseUtf8Xml (data, numBytes);
}

std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes)
{
    // copyXmlToBinary's layout: the magic "VC2!", the text length, then the UTF-8 text.
    constexpr juce::uint32 magic = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    return parseUtf8Xml (bytes + 8, std::min (textLength, (size_t) sizeInBytes - 8));
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, size_t maximumBytes)
{
    juce::MemoryBlock bytes;

    if (! readRegularFile (file, maximumBytes, bytes))
        return {};

    return parseXmlDocument (bytes.getData(), bytes.getSize());
}
} // namespace rwgl7304
