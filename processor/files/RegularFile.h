#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** True when file is a regular file, after following links: false for a missing file, a directory,
    a FIFO, a device or a socket. Never opens the file. Any thread except audio. */
bool isRegularFile (const juce::File& file);

/** The entry a chain of links ends at (an absolute path), or file itself when it is no link or the
    chain ends nowhere. Any thread except audio. */
juce::File whereLinksLead (const juce::File& file);

/** True for an existing file the user cannot write, or whose owner may not write it (root may
    write any file, so the mode bits say what the user meant). Any thread except audio. */
bool isReadOnlyFile (const juce::File& file);

/** Reads the whole of a regular file (links followed) of at most maximumBytes bytes into contents.
    False, with contents empty, for anything else: such an entry is never read, and is opened only
    without waiting, so a FIFO or device that takes its place in the meantime cannot block or feed the
    read for ever. Message thread (file I/O). */
bool readRegularFile (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& contents);
} // namespace rwgl7304
