#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <vector>

namespace rwgl7304::artwork
{
/** One embedded resource: its lookup name and its bytes. */
struct EmbeddedResource
{
    juce::String name;
    juce::MemoryBlock data;
};

/** Writes the C++ sources that embed the resources and look them up by name: the header
    RwglResources.h, the lookup RwglResourceLookup.cpp, the data files RwglResourceDataNN.cpp (each
    distinct content once) and RwglResources.stamp, the list of names and sizes. Files whose content
    is unchanged are left alone; the stamp is rewritten every time. */
class ResourceSourceWriter
{
public:
    /** How many data files the resources are spread over (the build lists them by number). */
    static constexpr int dataFileCount = 12;

    /** The lookup hash of a name: h = h * 31 + byte, modulo 2^32, from 0. */
    static juce::uint32 hashName (const juce::String& name);

    /** Writes all sources into `folder`; false with a message when a file cannot be written or two
        names of one table share a hash. */
    static bool write (const juce::File& folder,
                       const std::vector<EmbeddedResource>& images,
                       const std::vector<EmbeddedResource>& fonts,
                       juce::String& errorMessage);

private:
    static juce::String symbolFor (const juce::String& name);
    static juce::String lookupSource (const std::vector<EmbeddedResource>& images,
                                      const std::vector<EmbeddedResource>& fonts,
                                      const std::map<juce::String, juce::String>& storedAs);
    static void appendLiteral (juce::MemoryOutputStream& out, const juce::MemoryBlock& data);
};
} // namespace rwgl7304::artwork
