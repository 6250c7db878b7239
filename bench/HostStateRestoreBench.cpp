#include "processor/HostState.h"
#include "processor/PluginProcessor.h"
#include "processor/SafeXml.h"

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

    for (int n = 0; out.getDataSize() + tail.getNumBytesAsUTF8() + piece.length() + 24 < size; ++n)
        out << piece.replace ("#", juce::String (n));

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
        list << " a#_" << i << "=\"1\"";

    return list;
}

const juce::String stateHead ("<RWGL7304State schemaVersion=\"2\">");
const juce::String stateTail ("</RWGL7304State>");

struct Shape
{
    const char* name;
    std::function<juce::String (size_t)> text;
};

const Shape shapes[] = {
    { "accepted: parameters at the deepest allowed level",
      [] (size_t size) {
          const auto [open, close] = chain (rwgl7304::maximumXmlDepth);
          return filled (size, open, "<PARAM id=\"comp.mix\" value=\"#\"/>", close);
      } },
    { "accepted: parameter tree of repeated real entries",
      [] (size_t size) {
          return filled (size, stateHead + "<PARAMETERS>", "<PARAM id=\"comp.mix\" value=\"#\"/>", "</PARAMETERS>" + stateTail);
      } },
    { "accepted: most attributes, every name new",
      [] (size_t size) { return filled (size, stateHead, "<e" + attributes (rwgl7304::maximumXmlAttributes) + "/>", stateTail); } },
    { "accepted: every element name new", [] (size_t size) { return filled (size, stateHead, "<n#/>", stateTail); } },
    { "refused: one level too deep, at the end",
      [] (size_t size) {
          const auto [open, close] = chain (rwgl7304::maximumXmlDepth + 1);
          return filled (size, stateHead, "<PARAM id=\"comp.mix\" value=\"#\"/>", open + "<PARAM/>" + close + stateTail);
      } },
    { "refused: character references, an undefined entity at the end",
      [] (size_t size) { return filled (size, stateHead + "<PARAM id=\"", "&#128512;&amp;", "&a;\"/>" + stateTail); } },
    { "refused: declared entity",
      [] (size_t size) { return filled (size, "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]>" + stateHead, "<PARAM id=\"&a;\"/>", stateTail); } },
};

void setStateOfShape (benchmark::State& state)
{
    const auto& shape = shapes[state.range (0)];
    const auto blob = blobOfText (shape.text ((size_t) state.range (1) * 1024));
    state.SetLabel (shape.name);

    RWGL7304AudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

    state.counters["blob_bytes"] = (double) blob.getSize();
}

BENCHMARK (setStateOfShape)
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, (int) std::size (shapes) - 1, 1),
                     { rwgl7304::StateFormat::maximumStateBytes / 4096, rwgl7304::StateFormat::maximumStateBytes / 1024 } })
    ->Unit (benchmark::kMillisecond);
} // namespace
