// Writes valid host states and user preset files as the fuzzers' seeds, so the seeds always
// follow the current formats. Usage: make_seed_corpus <state-dir> <preset-dir>

#include "processor/PluginProcessor.h"

#include <cstdio>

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

    processor.selectFactoryPreset (7);
    set (processor, "eq.body.frequency", 1234.0f);
    processor.toggleSnapshot();
    processor.selectFactoryPreset (31);
    processor.setUiScalePercent (150);
    writeState (processor, stateFolder, "preset-and-snapshots.bin");
    writeStateWithWrapperTrailer (processor, stateFolder, "with-wrapper-trailer.bin");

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
        file.copyFileTo (presetFolder.getChildFile (file.getFileName()));

    return 0;
}
