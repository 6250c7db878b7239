// A hostile host and a careless one, on the bare VST3 interfaces over the built binary: damaged
// states, process calls longer than announced and parameter values outside 0..1 or not numbers.
// Every call must return, the audio must stay finite, and what is left must save and load again
// to the same bytes.

#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace hostcheck;
using Steinberg::int32;
using Bytes = std::vector<char>;

constexpr double sampleRate = 48000.0;
constexpr char privateDataMarker[] = "JUCEPrivateData";
constexpr size_t markerSize = sizeof (privateDataMarker) - 1;

std::unique_ptr<RawVst3Plugin> startPlugin (int32 announcedMaximum)
{
    auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
    EXPECT_EQ (plugin->error(), "");
    EXPECT_TRUE (plugin->arrangeBuses (true));
    EXPECT_TRUE (plugin->start (sampleRate, announcedMaximum));
    return plugin;
}

bool outputIsFinite (const HostBlock& block, int32 numSamples)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int32 i = 0; i < numSamples; ++i)
            if (! std::isfinite (block.output (channel)[i]))
                return false;

    return true;
}

/** A few ordinary blocks; false when any output sample is not finite. */
bool playsFinite (RawVst3Plugin& plugin, int32 blockSize = 256, int numBlocks = 8)
{
    HostBlock block (blockSize, sampleRate, true);
    bool finite = true;

    for (int b = 0; b < numBlocks; ++b)
    {
        plugin.processor().process (block.next (blockSize));
        finite = finite && outputIsFinite (block, blockSize);
    }

    return finite;
}

std::string asText (const Bytes& bytes) { return { bytes.begin(), bytes.end() }; }

bool holdsNonFiniteValue (const Bytes& state)
{
    const auto text = asText (state);

    for (const char* shape : { "\"nan\"", "\"-nan\"", "\"inf\"", "\"-inf\"" })
        if (text.find (shape) != std::string::npos)
            return true;

    return false;
}

/** The state the plug-in is left with saves without a non-finite number and loads back to the
    same bytes from the first round. */
void expectStateRoundTrips (RawVst3Plugin& plugin, const std::string& label)
{
    const auto first = plugin.saveState();
    ASSERT_FALSE (first.empty()) << label;
    EXPECT_FALSE (holdsNonFiniteValue (first)) << label;
    EXPECT_TRUE (plugin.restoreState (first)) << label;
    EXPECT_EQ (asText (plugin.saveState()), asText (first)) << label;
}

//==============================================================================
// A saved state is the plug-in's own blob (magic, text length, text, a zero byte) followed by the
// wrapper's trailer: a zero word, the private data, its size as 8 bytes and the marker.
struct SavedState
{
    Bytes own, trailer;

    explicit SavedState (const Bytes& whole)
    {
        uint32_t textLength = 0;
        std::memcpy (&textLength, whole.data() + 4, sizeof textLength);
        const auto ownSize = std::min (whole.size(), (size_t) textLength + 9);
        own.assign (whole.begin(), whole.begin() + (std::ptrdiff_t) ownSize);
        trailer.assign (whole.begin() + (std::ptrdiff_t) ownSize, whole.end());
    }

    std::string text() const { return { own.begin() + 8, own.end() - 1 }; }

    static Bytes withText (const std::string& text, const Bytes& trailer)
    {
        Bytes blob;
        // Room for the whole blob up front: GCC 12 misreads the growth of an 8-byte vector as an overread.
        blob.reserve (8 + text.size() + 1 + trailer.size());
        blob.resize (8);
        const uint32_t magic = 0x21324356, length = (uint32_t) text.size();
        std::memcpy (blob.data(), &magic, 4);
        std::memcpy (blob.data() + 4, &length, 4);
        blob.insert (blob.end(), text.begin(), text.end());
        blob.push_back (0);
        blob.insert (blob.end(), trailer.begin(), trailer.end());
        return blob;
    }
};

Bytes withPrivateData (const Bytes& own, const Bytes& privateData)
{
    Bytes blob (own);
    blob.insert (blob.end(), 8, 0);
    blob.insert (blob.end(), privateData.begin(), privateData.end());
    const auto size = (uint64_t) privateData.size();
    const auto* sizeBytes = reinterpret_cast<const char*> (&size);
    blob.insert (blob.end(), sizeBytes, sizeBytes + 8);
    blob.insert (blob.end(), privateDataMarker, privateDataMarker + markerSize);
    return blob;
}

/** A state with something to restore: a few parameters away from their defaults. */
Bytes distinctiveState()
{
    auto plugin = startPlugin (512);
    const auto declared = plugin->declaredParameters();

    for (size_t i = 0; i < declared.automatable.size(); i += 5)
        plugin->controller().setParamNormalized (declared.automatable[i], 0.3);

    return plugin->saveState();
}

struct StateCase
{
    const char* name;
    Bytes (*make) (const Bytes& original);
    bool ownStateRestored; ///< the plug-in's own part must come back unchanged
};

Bytes withSizeByte (const Bytes& original, size_t byte, char value)
{
    auto blob = original;
    blob[blob.size() - markerSize - 8 + byte] = value;
    return blob;
}

Bytes nestedPrivateData (const Bytes& original)
{
    // 200,000 trees, each the only child of the one before.
    Bytes tree;
    for (int level = 0; level < 200000; ++level)
        tree.insert (tree.end(), { 't', 0, 0, 1, 1 });
    tree.insert (tree.end(), { 't', 0, 0, 0 });
    return withPrivateData (SavedState (original).own, tree);
}

const StateCase stateCases[] = {
    { "private size one too large", [] (const Bytes& s) { return withSizeByte (s, 0, (char) (s[s.size() - markerSize - 8] + 1)); }, true },
    { "private size with its top byte set", [] (const Bytes& s) { return withSizeByte (s, 7, (char) 0x80); }, true },
    { "private size of 16 MB", [] (const Bytes& s) { return withSizeByte (s, 3, 1); }, true },
    { "private size 256 larger", [] (const Bytes& s) { return withSizeByte (s, 1, 1); }, true },
    { "private size of the whole blob",
      [] (const Bytes& s) {
          auto blob = s;
          const auto size = (uint64_t) s.size();
          std::memcpy (blob.data() + s.size() - markerSize - 8, &size, 8);
          return blob;
      },
      true },
    { "only the trailer",
      [] (const Bytes& s) { return Bytes (s.end() - (std::ptrdiff_t) (markerSize + 8), s.end()); }, false },
    { "private data nested 200,000 deep", nestedPrivateData, true },
    { "private data claiming 2^31 children",
      [] (const Bytes& s) {
          return withPrivateData (SavedState (s).own, { 't', 0, 0, 4, (char) 0xff, (char) 0xff, (char) 0xff, 0x7f });
      },
      true },
    { "private data with a 2 GB binary value",
      [] (const Bytes& s) {
          return withPrivateData (SavedState (s).own, { 't', 0, 1, 'B', 0, 4, (char) 0xfe, (char) 0xff, (char) 0xff, 0x7f, 8, 0 });
      },
      true },
    { "parameter values that are not numbers",
      [] (const Bytes& s) {
          const SavedState state (s);
          auto text = state.text();
          for (size_t at = 0; (at = text.find ("value=\"", at)) != std::string::npos; at += 10)
              text.replace (at + 7, text.find ('"', at + 7) - (at + 7), at % 3 == 0 ? "nan" : (at % 3 == 1 ? "inf" : "-inf"));
          return SavedState::withText (text, state.trailer);
      },
      false },
};

TEST (Vst3HostileState, DamagedStatesRestoreWhatTheyCanAndLeaveAUsableState)
{
    const auto original = distinctiveState();
    ASSERT_GT (original.size(), markerSize + 16);
    ASSERT_EQ (std::memcmp (original.data() + original.size() - markerSize, privateDataMarker, markerSize), 0);

    for (const auto& row : stateCases)
    {
        auto plugin = startPlugin (512);
        plugin->restoreState (row.make (original));

        EXPECT_TRUE (playsFinite (*plugin)) << row.name;
        expectStateRoundTrips (*plugin, row.name);

        if (row.ownStateRestored)
            EXPECT_EQ (SavedState (plugin->saveState()).text(), SavedState (original).text()) << row.name;
    }
}

// Shapes that JUCE's XML reader must never see: their guard sits in front of the parser.
TEST (Vst3HostileState, XmlShapesTheParserMustNeverSeeAreRefused)
{
    const auto original = distinctiveState();
    const auto trailer = SavedState (original).trailer;

    std::string deep = "<RWGL7304State schemaVersion=\"2\">";
    for (int level = 0; level < 30000; ++level)
        deep += "<a>";
    for (int level = 0; level < 30000; ++level)
        deep += "</a>";
    deep += "</RWGL7304State>";

    const std::pair<const char*, std::string> rows[] = {
        { "nested 30,000 deep", deep },
        { "a recursive entity",
          "<!DOCTYPE r [<!ENTITY a \"&&a;\">]><RWGL7304State schemaVersion=\"2\" userPresetName=\"&a;\"/>" },
        { "an entity that doubles", "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><RWGL7304State schemaVersion=\"2\" userPresetName=\"&a;\"/>" },
    };

    for (const auto& [name, text] : rows)
    {
        auto plugin = startPlugin (512);
        const auto before = plugin->saveState();
        plugin->restoreState (SavedState::withText (text, trailer));

        EXPECT_TRUE (playsFinite (*plugin)) << name;
        EXPECT_EQ (asText (plugin->saveState()), asText (before)) << name;
        expectStateRoundTrips (*plugin, name);
    }
}

//==============================================================================
/** One automation point of a process call. */
struct Point
{
    int32 offset;
    double value;
};

struct ProcessCase
{
    const char* name;
    int32 announced;    ///< maxSamplesPerBlock given to setupProcessing
    int32 setupBefore;  ///< an earlier setup's maximum, 0 for none
    int32 numSamples;   ///< the call's length
    int32 preparedSize; ///< the size the wrapper is prepared for, which the slices follow
};

const ProcessCase processCases[] = {
    // The short overruns first: only AddressSanitizer sees those write past the end.
    { "513 after 512", 512, 0, 513, 512 },
    { "1024 after 512", 512, 0, 1024, 512 },
    { "32768 after 512", 512, 0, 32768, 512 },
    { "4096 after a maximum of 0", 0, 0, 4096, 1024 },
    { "3000 after a maximum of 0 that followed 256", 0, 256, 3000, 256 },
    { "5000 after a negative maximum", -8, 0, 5000, 1024 },
};

/** Output of both channels for numSamples samples, one after the other, from one call or from calls of at most
    sliceSize samples; the points of the first parameter go to the call they fall in. */
std::vector<float> render (RawVst3Plugin& plugin, Steinberg::Vst::ParamID parameter, const std::vector<Point>& points,
                           int32 numSamples, int32 sliceSize)
{
    HostBlock block (std::max (numSamples, sliceSize), sampleRate, true);
    std::vector<float> out ((size_t) (2 * numSamples));

    for (int32 start = 0; start < numSamples; start += sliceSize)
    {
        const auto length = std::min (sliceSize, numSamples - start);
        auto& data = block.next (length);

        for (const auto& point : points)
            if (point.offset >= start && (point.offset < start + length || start + length == numSamples))
                block.inputChanges().add (parameter, point.offset - start, point.value);

        plugin.processor().process (data);

        for (int channel = 0; channel < 2; ++channel)
            std::copy (block.output (channel), block.output (channel) + length, out.begin() + channel * numSamples + start);
    }

    return out;
}

TEST (Vst3HostileProcess, BlocksLongerThanAnnouncedPlayAsIfTheyCameInSlices)
{
    for (const auto& row : processCases)
    {
        auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
        ASSERT_EQ (plugin->error(), "");
        ASSERT_TRUE (plugin->arrangeBuses (true));

        if (row.setupBefore > 0)
        {
            ASSERT_TRUE (plugin->start (sampleRate, row.setupBefore));
            plugin->stop();
        }

        ASSERT_TRUE (plugin->start (sampleRate, row.announced)) << row.name;
        auto reference = startPlugin (row.preparedSize);

        // One parameter moves three times within the call, the last time in its last part.
        const auto parameter = plugin->declaredParameters().automatable.back();
        const std::vector<Point> points { { 0, 0.55 }, { row.numSamples / 2, 0.7 }, { row.numSamples - 3, 0.4 } };

        const auto whole = render (*plugin, parameter, points, row.numSamples, row.numSamples);
        const auto sliced = render (*reference, parameter, points, row.numSamples, row.preparedSize);

        ASSERT_EQ (whole.size(), sliced.size()) << row.name;
        EXPECT_TRUE (std::all_of (whole.begin(), whole.end(), [] (float s) { return std::isfinite (s); })) << row.name;
        EXPECT_TRUE (std::any_of (whole.begin(), whole.end(), [] (float s) { return s != 0.0f; })) << row.name;
        EXPECT_TRUE (whole == sliced) << row.name << ": the long call differs from the same audio in slices";

        EXPECT_TRUE (playsFinite (*plugin, std::max<int32> (1, std::min<int32> (row.preparedSize, 256)))) << row.name;
        expectStateRoundTrips (*plugin, row.name);
    }
}

TEST (Vst3HostileProcess, ANegativeSampleCountWritesNothing)
{
    auto plugin = startPlugin (512);
    HostBlock block (512, sampleRate, true);
    auto& data = block.next (0);
    data.numSamples = -64;

    plugin->processor().process (data);
    EXPECT_TRUE (playsFinite (*plugin));
    expectStateRoundTrips (*plugin, "negative sample count");
}

//==============================================================================
struct ValueCase
{
    const char* name;
    double value;
    bool changesNothing; ///< not a number at all: every parameter keeps its value
};

const ValueCase valueCases[] = {
    { "NaN", std::numeric_limits<double>::quiet_NaN(), true },
    { "+inf", std::numeric_limits<double>::infinity(), true },
    { "-inf", -std::numeric_limits<double>::infinity(), true },
    { "-1", -1.0, false },
    { "2", 2.0, false },
    { "1e300", 1.0e300, false },
};

enum class Door
{
    processChanges,
    setParamNormalized,
};

void send (RawVst3Plugin& plugin, Door door, const std::vector<Steinberg::Vst::ParamID>& ids, double value)
{
    HostBlock block (256, sampleRate, true);
    auto& data = block.next (256);

    for (const auto id : ids)
    {
        if (door == Door::processChanges)
            block.inputChanges().add (id, 17, value);
        else
            plugin.controller().setParamNormalized (id, value);
    }

    plugin.processor().process (data);
    EXPECT_TRUE (outputIsFinite (block, 256));
}

TEST (Vst3HostileParameters, ValuesOutsideTheRangeClampAndNonNumbersChangeNothing)
{
    for (const auto door : { Door::processChanges, Door::setParamNormalized })
    {
        for (const auto& row : valueCases)
        {
            const std::string label = std::string (row.name) + (door == Door::processChanges ? " in a process call" : " by setParamNormalized");
            auto plugin = startPlugin (512);
            const auto declared = plugin->declaredParameters();
            ASSERT_TRUE (declared.hasProgram);

            auto everyParameter = declared.automatable;
            everyParameter.push_back (declared.bypass);
            const auto before = plugin->saveState();

            send (*plugin, door, everyParameter, row.value);
            EXPECT_TRUE (playsFinite (*plugin)) << label;

            if (row.changesNothing)
                EXPECT_EQ (asText (plugin->saveState()), asText (before)) << label;

            expectStateRoundTrips (*plugin, label);

            // The program change, alone.
            send (*plugin, door, { declared.program }, row.value);
            EXPECT_TRUE (playsFinite (*plugin)) << label << ", program change";
            expectStateRoundTrips (*plugin, label + ", program change");
        }
    }
}
} // namespace
