#include "StateTestSupport.h"
#include "processor/SafeXml.h"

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
    juce::MemoryOutputStream wide;
    wide.writeShort ((short) 0xFEFF);
    const auto text = file.loadFileAsString();
    for (auto p = text.toUTF16(); ! p.isEmpty(); ++p)
        wide.writeShort ((short) *p);
    ASSERT_TRUE (file.replaceWithData (wide.getData(), wide.getDataSize()));

    EXPECT_TRUE (processor.loadUserPreset (file, error)) << error;
    file.deleteFile();
}
} // namespace
