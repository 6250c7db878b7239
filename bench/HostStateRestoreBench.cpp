#include "processor/state/StateFormat.h"
#include "processor/PluginProcessor.h"
#include "processor/files/SafeXml.h"

#include <benchmark/benchmark.h>
#include <functional>

// setStateInformation for the costliest blobs a host can hand over under the size cap: shapes the
// checks let through and shapes they refuse only near the end. Each is timed at a quarter of the cap
// and at the cap, to show the cost grows with the size alone.
namespace
{
/** Wraps text in copyXmlToBinary's layout without a parse and a rewrite on the way. */
juce::MemoryBlock blobOfText (const juce::String& text)
{
    juce::MemoryBlock blob;
    const juce::uint32 magic = 0x21324356;
    const auto length = (juce::uint32) text.getNumBytesAsUTF8() + 1;
    blob.append (&magic, 4);
    blob.append (&length, 4);
    blob.append (text.toRawUTF8(), length);
    return blob;
}

/** head, then numbered copies of piece ("#" stands for the number) up to about size bytes, then tail. */
juce::String filled (size_t size, const juce::String& head, const juce::String& piece, const juce::String& tail)
{
    juce::MemoryOutputStream out;
    out << head;

    for (int n = 0; out.getDataSize() + tail.getNumBytesAsUTF8() + (size_t) piece.length() + 24 < size; ++n)
        out << piece.replace ("#", juce::String (n));

    out << tail;
    return out.toUTF8();
}

/** head, count numbered copies of piece, tail, with each piece's "@" padded so that the whole is
    about size bytes (every "@" alike): the most elements the checks allow, as large as the size lets them be. */
juce::String spread (size_t size, int count, const juce::String& head, const juce::String& piece, const juce::String& tail)
{
    const auto fixed = (size_t) (head.length() + tail.length()) + (size_t) count * (size_t) (piece.length() + 4);
    const auto pads = (size_t) count * (size_t) juce::jmax (1, piece.length() - piece.removeCharacters ("@").length());
    const auto pad = juce::String::repeatedString ("x", size > fixed ? (int) ((size - fixed) / pads) : 0);
    juce::MemoryOutputStream out;
    out << head;

    for (int n = 0; n < count; ++n)
        out << piece.replace ("#", juce::String (n)).replace ("@", pad);

    out << tail;
    return out.toUTF8();
}

/** Opens depth - 1 levels of "PARAMETERS" inside a state root: what is put inside sits depth levels deep. */
std::pair<juce::String, juce::String> chain (int depth)
{
    juce::String open ("<RWGL7304State schemaVersion=\"2\">"), close ("</RWGL7304State>");

    for (int level = 2; level < depth; ++level)
    {
        open << "<PARAMETERS>";
        close = "</PARAMETERS>" + close;
    }

    return { open, close };
}

juce::String attributes (int count)
{
    juce::String list;

    for (int i = 0; i < count; ++i)
        list << " a#_" << i << "=\"@\"";

    return list;
}

const juce::String stateHead ("<RWGL7304State schemaVersion=\"2\">");
const juce::String stateTail ("</RWGL7304State>");

struct Shape
{
    const char* name;
    std::function<juce::String (size_t)> text;
};

// Room for the elements that hold the others.
constexpr int mostElements = rwgl7304::maximumXmlElements - rwgl7304::maximumXmlDepth;

const Shape shapes[] = {
    { "accepted: most elements, at the deepest allowed level",
      [] (size_t size) {
          const auto [open, close] = chain (rwgl7304::maximumXmlDepth);
          return spread (size, mostElements, open, "<PARAM id=\"comp.mix\" value=\"#@\"/>", close);
      } },
    { "accepted: most elements, in the parameter tree",
      [] (size_t size) {
          return spread (size, mostElements, stateHead + "<PARAMETERS>", "<PARAM id=\"comp.mix\" value=\"#@\"/>",
                         "</PARAMETERS>" + stateTail);
      } },
    { "accepted: most attributes, every name new",
      [] (size_t size) {
          constexpr int elements = rwgl7304::maximumXmlAttributesInAll / rwgl7304::maximumXmlAttributes - 1;
          return spread (size, elements, stateHead, "<e" + attributes (rwgl7304::maximumXmlAttributes) + "/>", stateTail);
      } },
    { "accepted: most elements, every name new", [] (size_t size) { return spread (size, mostElements, stateHead, "<n#_@/>", stateTail); } },
    { "refused: one level too deep, at the end",
      [] (size_t size) {
          const auto [open, close] = chain (rwgl7304::maximumXmlDepth + 1);
          return spread (size, mostElements, stateHead, "<PARAM id=\"comp.mix\" value=\"#@\"/>", open + "<PARAM/>" + close + stateTail);
      } },
    { "refused: one element too many, at the end",
      [] (size_t size) {
          return spread (size, rwgl7304::maximumXmlElements, stateHead, "<PARAM id=\"comp.mix\" value=\"#@\"/>", stateTail);
      } },
    { "refused: character references, an undefined entity at the end",
      [] (size_t size) { return filled (size, stateHead + "<PARAM id=\"", "&#128512;&amp;", "&a;\"/>" + stateTail); } },
    { "refused: declared entity",
      [] (size_t size) { return filled (size, "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]>" + stateHead, "<PARAM id=\"&a;\"/>", stateTail); } },
};

void setStateOfShape (benchmark::State& state)
{
    const auto& shape = shapes[state.range (0)];
    // A little under the size, so that no shape reaches the cap itself.
    const auto blob = blobOfText (shape.text ((size_t) state.range (1) * 1024 - 4096));
    state.SetLabel (shape.name);

    RWGL7304AudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

    state.counters["blob_bytes"] = (double) blob.getSize();
    // Shows that each shape's name tells the truth about the checks.
    state.counters["accepted"] = rwgl7304::readXmlFromStateBlob (blob.getData(), (int) blob.getSize()) != nullptr ? 1 : 0;
}

BENCHMARK (setStateOfShape)
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, (int) std::size (shapes) - 1, 1),
                     { rwgl7304::StateFormat::maximumStateBytes / 4096, rwgl7304::StateFormat::maximumStateBytes / 1024 } })
    ->Unit (benchmark::kMillisecond);
} // namespace
