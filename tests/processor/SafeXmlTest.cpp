#include "StateTestSupport.h"
#include "processor/files/SafeXml.h"
#include "tests/support/Utf16Text.h"

namespace
{
// A quoted attribute that ends in the lead byte of a three-byte sequence: JUCE's XML reader
// steps over the terminator and reads past the end of the text unless the bytes are checked.
const char brokenTail[] = "<RWGL7304State schemaVersion=\"2\" userPresetName=\"a\xE2";

TEST (SafeXml, InvalidUtf8IsRefusedBeforeParsing)
{
    using rwgl7304::parseUtf8Xml;
    EXPECT_EQ (parseUtf8Xml (brokenTail, sizeof (brokenTail) - 1), nullptr);
    EXPECT_EQ (parseUtf8Xml ("<a x=\"\xFF\"/>", 9), nullptr);
    EXPECT_EQ (parseUtf8Xml ("", 0), nullptr);

    const char withBom[] = "\xEF\xBB\xBF<a x=\"\xC3\xA9\"/>";
    auto xml = parseUtf8Xml (withBom, sizeof (withBom) - 1);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("x"), juce::String (juce::CharPointer_UTF8 ("\xC3\xA9")));

    // The text ends at its first NUL, as the blob format's text does.
    const char withNul[] = "<a/>\0\xFF\xFF";
    EXPECT_NE (parseUtf8Xml (withNul, sizeof (withNul) - 1), nullptr);
}

TEST (SafeXml, ProcessingInstructionsOtherThanTheDeclarationAreRefused)
{
    // Inside an element and followed by text, JUCE's reader would never return from this.
    const char stray[] = "<?xml version=\"1.0\"?>\n<a><b><?x y?>text</b></a>";
    EXPECT_EQ (rwgl7304::parseUtf8Xml (stray, sizeof (stray) - 1), nullptr);

    const char unterminated[] = "<?xml version=\"1.0\" <a/>";
    EXPECT_EQ (rwgl7304::parseUtf8Xml (unterminated, sizeof (unterminated) - 1), nullptr);

    const char declared[] = "\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a x=\"1\"/>";
    EXPECT_NE (rwgl7304::parseUtf8Xml (declared, sizeof (declared) - 1), nullptr);

    // Escaped text is no instruction: a preset name may hold "<?".
    juce::XmlElement named ("a");
    named.setAttribute ("name", "<?odd?>");
    const auto written = named.toString();
    auto parsed = rwgl7304::parseUtf8Xml (written.toRawUTF8(), written.getNumBytesAsUTF8());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("name"), "<?odd?>");
}

TEST (SafeXml, StateBlobsMustBeWellFormed)
{
    juce::MemoryBlock good;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("a"), good);
    EXPECT_NE (rwgl7304::readXmlFromStateBlob (good.getData(), (int) good.getSize()), nullptr);

    // A stated text length beyond the blob is cut to the blob.
    juce::MemoryBlock overlong (good);
    overlong[4] = (char) 0xFF;
    EXPECT_NE (rwgl7304::readXmlFromStateBlob (overlong.getData(), (int) overlong.getSize()), nullptr);

    juce::MemoryBlock wrongMagic (good);
    wrongMagic[0] = 'X';
    EXPECT_EQ (rwgl7304::readXmlFromStateBlob (wrongMagic.getData(), (int) wrongMagic.getSize()), nullptr);
    EXPECT_EQ (rwgl7304::readXmlFromStateBlob (good.getData(), 8), nullptr);
}

TEST (SafeXml, BrokenTextInAStateOrPresetFileChangesNothing)
{
    RWGL7304AudioProcessor processor;
    testutil::setParameter (processor, "comp.thresholdDb", -33.0f);
    const auto before = statetest::allValues (processor);

    juce::MemoryBlock blob;
    blob.append ("VC2!", 4);
    const juce::uint32 length = sizeof (brokenTail) - 1;
    blob.append (&length, 4);
    blob.append (brokenTail, length);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    statetest::expectSameValues (before, statetest::allValues (processor));

    const auto file = statetest::temporaryHome().getChildFile ("broken.rwgl7304preset");
    ASSERT_TRUE (file.replaceWithData (brokenTail, sizeof (brokenTail) - 1));
    juce::String error;
    EXPECT_FALSE (processor.loadUserPreset (file, error));
    EXPECT_EQ (error, "Could not read the preset file.");
    statetest::expectSameValues (before, statetest::allValues (processor));
}

TEST (SafeXml, Utf16PresetFilesStillLoad)
{
    RWGL7304AudioProcessor processor;
    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Wide", error)) << error;
    const auto file = processor.getUserPresetFiles().getFirst();

    // Rewrite the saved file as UTF-16 with its byte-order mark.
    const auto wide = testtext::utf16WithByteOrderMark (file.loadFileAsString());
    ASSERT_TRUE (file.replaceWithData (wide.getData(), wide.getSize()));

    EXPECT_TRUE (processor.loadUserPreset (file, error)) << error;
    file.deleteFile();
}

//==============================================================================
/** depth elements, each inside the one before, the innermost one empty. */
juce::String nestedElements (int depth, const juce::String& open = "<a>", const juce::String& close = "</a>")
{
    return juce::String::repeatedString (open, depth - 1) + "<b/>" + juce::String::repeatedString (close, depth - 1);
}

juce::String elementWithAttributes (int count)
{
    juce::String text ("<a");

    for (int i = 0; i < count; ++i)
        text << " x" << i << "=\"" << i << "\"";

    return text + "/>";
}

TEST (SafeXml, OnlyPlainShallowMarkupReachesTheParser)
{
    const int limit = rwgl7304::maximumXmlDepth;

    // Markup that ends an element for a reader that does not know where it is: the closing tags
    // here are text, so none of them makes the nesting look shallower than it is.
    const juce::String decoyOpen ("<a x=\"</a>\" y='</a>'><!-- </a> --><![CDATA[</a>]]>&lt;/a&gt;");

    // clang-format off
    const std::pair<juce::String, bool> cases[] = {
        { nestedElements (limit), true },
        { nestedElements (limit + 1), false },
        { nestedElements (30000), false },
        { nestedElements (limit, decoyOpen), true },
        { nestedElements (limit + 1, decoyOpen), false },
        { "<a>" + nestedElements (limit) + "</a>", false },
        { "<!-- <a><a><a> -->" + nestedElements (limit), true },

        // Declarations: JUCE expands declared entities without a bound on the recursion.
        { "<!DOCTYPE r [<!ENTITY a \"&&a;\">]><r n=\"&a;\"/>", false },
        { "<!DOCTYPE r [<!ENTITY a \"x\">]><r n=\"&a;\"/>", false },
        { "<!DOCTYPE r><r/>", false },
        { "<?xml version=\"1.0\"?>\n<!doctype r><r/>", false },
        { "<r><!ENTITY a \"x\"></r>", false },
        { "<r><!ELEMENT r ANY></r>", false },

        // References: only the predefined entities and characters UTF-8 can hold. JUCE takes an
        // unknown one's text up to the next ';' as markup.
        { "<r n=\"&amp;&lt;&gt;&quot;&apos;&AMP;&#233;&#xE9;&#x1F600;&#0065;\">&amp;&#10;</r>", true },
        { "<r n=\"&a;\"/>", false },
        { "<r>&<a><a><a>;</r>", false },
        { "<r n=\"&amp\"/>", false },
        { "<r n=\"&#x110000;\"/>", false },
        { "<r n=\"&#xD800;\"/>", false },
        { "<r n=\"&#0;\"/>", false },
        { "<r n=\"&#12a;\"/>", false },
        { "<r n=\"&#x123456789;\"/>", false },
        { "<r n=\"&#;\"/>", false },

        // Attributes: each is looked up among those before it on the way into a ValueTree.
        { elementWithAttributes (rwgl7304::maximumXmlAttributes), true },
        { elementWithAttributes (rwgl7304::maximumXmlAttributes + 1), false },

        // Elements: each costs JUCE a tree node, so their number is bounded as well.
        { "<r>" + juce::String::repeatedString ("<a/>", rwgl7304::maximumXmlElements - 1) + "</r>", true },
        { "<r>" + juce::String::repeatedString ("<a/>", rwgl7304::maximumXmlElements) + "</r>", false },
        { "<r>" + juce::String::repeatedString ("<a><!-- --></a>", rwgl7304::maximumXmlElements) + "</r>", false },
        // And so is the number of attributes in all.
        { "<r>" + juce::String::repeatedString (elementWithAttributes (64), rwgl7304::maximumXmlAttributesInAll / 64) + "</r>", true },
        { "<r z=\"1\">" + juce::String::repeatedString (elementWithAttributes (64), rwgl7304::maximumXmlAttributesInAll / 64) + "</r>", false },

        // Anything but plain markup.
        { "<r>text<![CDATA[<not><markup>]]></r>", true },
        { "<r a = \"1\"\tb='2' />", true },
        { "<r/>  trailing text is never parsed", true },
        { "< r/>", false },
        { "<r a=1/>", false },
        { "<r a/>", false },
        { "<r><!-- unterminated </r>", false },
        { "<r><![CDATA[ unterminated </r>", false },
        { "<r>", false },
        { "<r></", false },
        { "text before <r/>", false },
        { "<r \xC3\xA9=\"1\"/>", false },
    };
    // clang-format on

    for (const auto& [text, accepted] : cases)
        EXPECT_EQ (rwgl7304::parseUtf8Xml (text.toRawUTF8(), text.getNumBytesAsUTF8()) != nullptr, accepted)
            << text.substring (0, 200);
}

TEST (SafeXml, Utf16TextIsCheckedLikeUtf8)
{
    const auto emoji = juce::String::charToString ((juce::juce_wchar) 0x1f600);

    // clang-format off
    const std::pair<juce::String, bool> cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r n=\"" + emoji + "\"/>", true },
        { "<r><b><?x y?>text</b></r>", false }, // JUCE's reader never returns from this
        { nestedElements (rwgl7304::maximumXmlDepth + 1), false },
        { "<!DOCTYPE r [<!ENTITY a \"&&a;\">]><r n=\"&a;\"/>", false },
    };
    // clang-format on

    for (const auto& [text, accepted] : cases)
    {
        for (const bool bigEndian : { false, true })
        {
            const auto bytes = testtext::utf16WithByteOrderMark (text, bigEndian);
            auto xml = rwgl7304::parseXmlDocument (bytes.getData(), bytes.getSize());
            EXPECT_EQ (xml != nullptr, accepted) << text.substring (0, 100) << (bigEndian ? " big-endian" : " little-endian");

            if (xml != nullptr && xml->hasAttribute ("n"))
            {
                EXPECT_EQ (xml->getStringAttribute ("n"), emoji);
            }
        }
    }

    // Broken surrogates are refused, the text ends at its first NUL, and UTF-8 passes unchanged.
    const unsigned char loneSurrogate[] = { 0xff, 0xfe, '<', 0, 'r', 0, 0x00, 0xd8, '/', 0, '>', 0 };
    const unsigned char swappedPair[] = { 0xff, 0xfe, '<', 0, 0x00, 0xde, 0x3d, 0xd8, '/', 0, '>', 0 };
    const unsigned char innerNul[] = { 0xfe, 0xff, 0, '<', 0, 'r', 0, 0, 0, '/', 0, '>' };
    EXPECT_EQ (rwgl7304::parseXmlDocument (loneSurrogate, sizeof (loneSurrogate)), nullptr);
    EXPECT_EQ (rwgl7304::parseXmlDocument (swappedPair, sizeof (swappedPair)), nullptr);
    EXPECT_EQ (rwgl7304::parseXmlDocument (innerNul, sizeof (innerNul)), nullptr);
    EXPECT_NE (rwgl7304::parseXmlDocument ("<r/>", 4), nullptr);
}
} // namespace
