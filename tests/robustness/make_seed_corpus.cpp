// Writes valid host states and user preset files as the fuzzers' seeds, so the seeds always
// follow the current formats. Usage: make_seed_corpus <state-dir> <preset-dir>

#include "processor/state/StateFormat.h"
#include "processor/PluginProcessor.h"
#include "processor/files/SafeXml.h"
#include "processor/state/UserPresetFiles.h"
#include "tests/support/Utf16Text.h"

#include <cstdio>
#include <vector>

namespace
{
void writeState (RWGL7304AudioProcessor& processor, const juce::File& folder, const char* name)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
}

/** A state as JUCE's VST3 wrapper hands it over: the plug-in's blob, then a zero word, the
    wrapper's private tree, that tree's size as 8 bytes and the "JUCEPrivateData" marker. */
void writeStateWithWrapperTrailer (RWGL7304AudioProcessor& processor, const juce::File& folder, const char* name)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    juce::MemoryOutputStream trailer;
    trailer.writeInt64 (0);
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", false, nullptr);
    privateData.writeToStream (trailer);
    trailer.writeInt64 ((juce::int64) trailer.getDataSize() - 8);
    trailer << "JUCEPrivateData";

    blob.append (trailer.getData(), trailer.getDataSize());
    folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
}

void set (RWGL7304AudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameterState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

//==============================================================================
// Shapes the XML checks refuse, or accept only just: a DTD with an entity that expands itself,
// nesting at the limit and one level past it, references, and UTF-16 text. The fuzzers start from
// them so that their mutations explore the edges of those checks.

/** A saved text with extra markup inside its root, at the end. */
juce::String withInsideRoot (const juce::String& text, const juce::String& rootType, const juce::String& inner)
{
    return text.upToLastOccurrenceOf ("</" + rootType + ">", false, false) + inner + "</" + rootType + ">";
}

juce::String nestedBelowRoot (int levels)
{
    return juce::String::repeatedString ("<x>", levels - 1) + "<x/>" + juce::String::repeatedString ("</x>", levels - 1);
}

/** The hostile variants of one saved document: name and text. */
std::vector<std::pair<juce::String, juce::String>> hostileVariants (const juce::String& text, const juce::String& rootType,
                                                                    const juce::String& nameAttribute)
{
    const auto body = text.startsWith ("<?xml") ? text.fromFirstOccurrenceOf ("?>", false, false) : text;
    const auto named = [&] (const juce::String& value) {
        return body.replaceFirstOccurrenceOf (nameAttribute + "=\"", nameAttribute + "=\"" + value);
    };

    return {
        { "doctype-entity", "<!DOCTYPE r [<!ENTITY a \"&&a;\">]>" + named ("&a;") },
        { "doctype", "<!DOCTYPE " + rootType + ">" + body },
        { "nested-at-limit", withInsideRoot (text, rootType, nestedBelowRoot (rwgl7304::maximumXmlDepth - 1)) },
        { "nested-too-deep", withInsideRoot (text, rootType, nestedBelowRoot (rwgl7304::maximumXmlDepth)) },
        { "references", named ("&amp;&lt;&#233;&#x1F3B8;") },
        { "undefined-entity", named ("&a;") },
        { "instruction", withInsideRoot (text, rootType, "<x><?pi?>text</x>") },
        { "cdata-comment", withInsideRoot (text, rootType, "<!-- </x> --><![CDATA[</x>]]>") },
    };
}

void writeHostileStates (const juce::MemoryBlock& state, const juce::File& folder)
{
    const auto xml = rwgl7304::readXmlFromStateBlob (state.getData(), (int) state.getSize());
    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    for (const auto& [name, variant] : hostileVariants (text, rwgl7304::StateFormat::rootType, rwgl7304::StateFormat::userPresetName))
    {
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) variant.getNumBytesAsUTF8() + 1);
        blob << variant;
        blob.writeByte (0);
        folder.getChildFile ("hostile-" + name + ".bin").replaceWithData (blob.getData(), blob.getDataSize());
    }
}

/** A state as far as a stream that failed, or was cut off, handed it on: its first half, and all
    of it but the last byte of the wrapper's marker. */
void writeCutStates (const juce::File& whole, const juce::File& folder)
{
    juce::MemoryBlock blob;
    whole.loadFileAsData (blob);
    folder.getChildFile ("cut-in-half.bin").replaceWithData (blob.getData(), blob.getSize() / 2);
    folder.getChildFile ("cut-before-the-end.bin").replaceWithData (blob.getData(), blob.getSize() - 1);
}

/** A preset as a disk that took only part of the file would have left it. */
void writeCutPresets (const juce::File& preset, const juce::File& folder)
{
    juce::MemoryBlock bytes;
    preset.loadFileAsData (bytes);

    for (const size_t size : { (size_t) 2048, bytes.getSize() / 2, bytes.getSize() - 1 })
        if (size < bytes.getSize())
            folder.getChildFile ("cut-at-" + juce::String ((int) size) + ".rwgl7304preset").replaceWithData (bytes.getData(), size);
}

void writeUtf16 (const juce::File& file, const juce::String& text, bool bigEndian)
{
    const auto bytes = testtext::utf16WithByteOrderMark (text, bigEndian);
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

void writeHostilePresets (const juce::File& preset, const juce::File& folder)
{
    const auto text = preset.loadFileAsString();

    for (const auto& [name, variant] : hostileVariants (text, rwgl7304::PresetFileFormat::rootType, rwgl7304::PresetFileFormat::nameAttribute))
        folder.getChildFile ("hostile-" + name + ".rwgl7304preset").replaceWithText (variant);

    writeUtf16 (folder.getChildFile ("utf16-le.rwgl7304preset"), text, false);
    writeUtf16 (folder.getChildFile ("utf16-be.rwgl7304preset"), text, true);
    writeUtf16 (folder.getChildFile ("utf16-instruction.rwgl7304preset"),
                withInsideRoot (text, rwgl7304::PresetFileFormat::rootType, "<x><?pi?>text</x>"), false);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <state-dir> <preset-dir>\n", argv[0]);
        return 2;
    }

    const juce::File stateFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File presetFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    stateFolder.createDirectory();
    presetFolder.createDirectory();

    RWGL7304AudioProcessor processor;
    writeState (processor, stateFolder, "defaults.bin");

    juce::MemoryBlock defaults;
    processor.getStateInformation (defaults);
    writeHostileStates (defaults, stateFolder);

    processor.selectFactoryPreset (7);
    set (processor, "eq.body.frequency", 1234.0f);
    processor.toggleSnapshot();
    processor.selectFactoryPreset (31);
    processor.setUiScalePercent (150);
    writeState (processor, stateFolder, "preset-and-snapshots.bin");
    writeStateWithWrapperTrailer (processor, stateFolder, "with-wrapper-trailer.bin");
    writeCutStates (stateFolder.getChildFile ("with-wrapper-trailer.bin"), stateFolder);

    // The bare parameter tree older hosts stored.
    juce::MemoryBlock legacy;
    if (auto xml = processor.parameterState.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, legacy);
    stateFolder.getChildFile ("parameters-only.bin").replaceWithData (legacy.getData(), legacy.getSize());

    juce::String error;
    if (! processor.saveUserPreset ("Seed Preset", error))
    {
        std::fprintf (stderr, "saving a preset failed: %s\n", error.toRawUTF8());
        return 1;
    }

    for (const auto& file : processor.getUserPresetFiles())
    {
        file.copyFileTo (presetFolder.getChildFile (file.getFileName()));
        writeHostilePresets (file, presetFolder);
        writeCutPresets (file, presetFolder);
    }

    return 0;
}
