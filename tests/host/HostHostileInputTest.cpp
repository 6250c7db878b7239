// A hostile host and a careless one, on the bare VST3 interfaces over the built binary: damaged
// states, state streams that never end or take half, process calls longer than announced or
// wider than the bus, indices and ids that name nothing, null messages and arrangements, and
// parameter values outside 0..1 or not numbers. Every call must return, the audio must stay
// finite, and what is left must save and load again to the same bytes.

#include "HostileHostObjects.h"
#include "RawVst3Host.h"

#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace hostcheck;
using Steinberg::int32;
using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::tresult;
using Bytes = std::vector<char>;

// Every setup, reference run and ordinary block in this file uses this one rate, so a sliced
// reference render and a whole call can be compared sample for sample.
constexpr double sampleRate = 48000.0;
constexpr char privateDataMarker[] = "JUCEPrivateData";
// sizeof counts the terminating zero, so the 15 visible characters give a markerSize of 15; only
// those bytes are written into or compared against a state.
constexpr size_t markerSize = sizeof (privateDataMarker) - 1;

// EXPECT rather than ASSERT, so a plug-in that fails to load or start is reported and still handed
// back; the caller's later checks then fail on it in turn.
std::unique_ptr<RawVst3Plugin> startPlugin (int32 announcedMaximum)
{
    auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
    EXPECT_EQ (plugin->error(), "");
    EXPECT_TRUE (plugin->arrangeBuses (true));
    EXPECT_TRUE (plugin->start (sampleRate, announcedMaximum));
    return plugin;
}

// Checks only output channels 0 and 1, over the first numSamples samples, and stops at the first
// sample that is NaN or infinite.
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
    // One block is reused for every call; next(blockSize) prepares it for the following call at
    // the same length.
    HostBlock block (blockSize, sampleRate, true);
    bool finite = true;

    for (int b = 0; b < numBlocks; ++b)
    {
        plugin.processor().process (block.next (blockSize));
        // Every block is still processed after a non-finite one; the && only stops later blocks
        // from being checked, so the plug-in always runs all numBlocks calls.
        finite = finite && outputIsFinite (block, blockSize);
    }

    return finite;
}

// Comparing states as strings lets gtest print both sides when they differ, where a byte vector
// would print poorly.
std::string asText (const Bytes& bytes) { return { bytes.begin(), bytes.end() }; }

bool holdsNonFiniteValue (const Bytes& state)
{
    const auto text = asText (state);

    // The quotes make only a whole attribute value match, so a name or text that merely contains
    // these letters is not mistaken for a non-finite number.
    for (const char* shape : { "\"nan\"", "\"-nan\"", "\"inf\"", "\"-inf\"" })
        if (text.find (shape) != std::string::npos)
            return true;

    return false;
}

/** The state the plug-in is left with saves without a non-finite number and loads back to the
    same bytes from the first round. */
void expectStateRoundTrips (RawVst3Plugin& plugin, const std::string& label)
{
    // An ASSERT here returns from this helper only; the calling test goes on with its next row.
    const auto first = plugin.saveState();
    ASSERT_FALSE (first.empty()) << label;
    EXPECT_FALSE (holdsNonFiniteValue (first)) << label;
    // Restoring the state just saved and saving once more must give the same bytes, so anything
    // that drifts on a load shows up as a difference.
    EXPECT_TRUE (plugin.restoreState (first)) << label;
    EXPECT_EQ (asText (plugin.saveState()), asText (first)) << label;
}

//==============================================================================
// A saved state is the plug-in's own blob (magic, text length, text, a zero byte) followed by the
// wrapper's trailer: a zero word, the private data, its size as 8 bytes and the marker.
struct SavedState
{
    Bytes own, trailer;

    // Expects at least 8 bytes, since the 32-bit text length is copied from bytes 4 to 7 in host
    // byte order before any size is checked.
    explicit SavedState (const Bytes& whole)
    {
        uint32_t textLength = 0;
        std::memcpy (&textLength, whole.data() + 4, sizeof textLength);
        // The own part is 4 bytes of magic, 4 of length, the text and its zero byte: a 100-byte
        // text gives 109 bytes. A length larger than the blob takes all of it and leaves the
        // trailer empty.
        const auto ownSize = std::min (whole.size(), (size_t) textLength + 9);
        own.assign (whole.begin(), whole.begin() + (std::ptrdiff_t) ownSize);
        trailer.assign (whole.begin() + (std::ptrdiff_t) ownSize, whole.end());
    }

    // Skips the 8 header bytes and drops the closing zero byte, so own must hold at least 9 bytes.
    std::string text() const { return { own.begin() + 8, own.end() - 1 }; }

    // Builds a blob in the same layout the constructor reads, then appends the trailer unchanged,
    // so only the text differs from the state the trailer came from.
    static Bytes withText (const std::string& text, const Bytes& trailer)
    {
        Bytes blob;
        // Room for the whole blob up front: GCC 12 misreads the growth of an 8-byte vector as an overread.
        blob.reserve (8 + text.size() + 1 + trailer.size());
        // The 8 header bytes must exist before the two memcpy calls write into them.
        blob.resize (8);
        // The length is written as a 32-bit value in host byte order, the same way the constructor
        // reads it back.
        const uint32_t magic = 0x21324356, length = (uint32_t) text.size();
        std::memcpy (blob.data(), &magic, 4);
        std::memcpy (blob.data() + 4, &length, 4);
        blob.insert (blob.end(), text.begin(), text.end());
        blob.push_back (0);
        blob.insert (blob.end(), trailer.begin(), trailer.end());
        return blob;
    }
};

// The trailer written is 8 zero bytes, the private data, its size as a 64-bit value in host byte
// order and the marker without its zero; 10 bytes of private data give a 41-byte trailer.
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
    // Every fifth automatable parameter (indices 0, 5, 10 and on) is set to 0.3 through the
    // controller, so a restored state can be told apart from a fresh plug-in's.
    auto plugin = startPlugin (512);
    const auto declared = plugin->declaredParameters();

    for (size_t i = 0; i < declared.automatable.size(); i += 5)
        plugin->controller().setParamNormalized (declared.automatable[i], 0.3);

    return plugin->saveState();
}

// One damaged state: make turns the good saved state into a broken one, and the flag tells whether
// the plug-in's own text must still come back.
struct StateCase
{
    const char* name;
    Bytes (*make) (const Bytes& original);
    bool ownStateRestored; ///< the plug-in's own part must come back unchanged
};

// The 8-byte size field sits just before the marker; byte 0 is its lowest byte on a little-endian
// host. Writing 1 into byte 3 while it holds 0 adds 16,777,216 to the size.
Bytes withSizeByte (const Bytes& original, size_t byte, char value)
{
    auto blob = original;
    blob[blob.size() - markerSize - 8 + byte] = value;
    return blob;
}

// The private data comes to 200,000 × 5 + 4 = 1,000,004 bytes and follows the original's own part
// untouched.
Bytes nestedPrivateData (const Bytes& original)
{
    // 200,000 trees, each the only child of the one before.
    Bytes tree;
    for (int level = 0; level < 200000; ++level)
        tree.insert (tree.end(), { 't', 0, 0, 1, 1 });
    tree.insert (tree.end(), { 't', 0, 0, 0 });
    return withPrivateData (SavedState (original).own, tree);
}

// Every row but two keeps the original's own part, so only the private data or its size field is
// damaged and the own text must come back.
const StateCase stateCases[] = {
    { "private size one too large", [] (const Bytes& s) { return withSizeByte (s, 0, (char) (s[s.size() - markerSize - 8] + 1)); }, true },
    { "private size with its top byte set", [] (const Bytes& s) { return withSizeByte (s, 7, (char) 0x80); }, true },
    { "private size of 16 MB", [] (const Bytes& s) { return withSizeByte (s, 3, 1); }, true },
    { "private size 256 larger", [] (const Bytes& s) { return withSizeByte (s, 1, 1); }, true },
    { "private size of the whole blob",
      [] (const Bytes& s) {
          // Overwrites the size field with the length of the whole blob, more than all the bytes
          // that precede the field.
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
          // Short private data whose bytes claim far more than the 8 given; the own part is kept
          // as it was.
          return withPrivateData (SavedState (s).own, { 't', 0, 0, 4, (char) 0xff, (char) 0xff, (char) 0xff, 0x7f });
      },
      true },
    { "private data with a 2 GB binary value",
      [] (const Bytes& s) {
          // Like the row above, a short body whose bytes claim a value far larger than the blob.
          return withPrivateData (SavedState (s).own, { 't', 0, 1, 'B', 0, 4, (char) 0xfe, (char) 0xff, (char) 0xff, 0x7f, 8, 0 });
      },
      true },
    { "parameter values that are not numbers",
      [] (const Bytes& s) {
          const SavedState state (s);
          auto text = state.text();
          // Each value="…" attribute gets nan, inf or -inf, chosen by where it starts modulo 3: an
          // attribute at position 30 gets nan. Stepping at on by 10 moves past the value just
          // written, so the next search cannot find the same attribute again.
          for (size_t at = 0; (at = text.find ("value=\"", at)) != std::string::npos; at += 10)
              text.replace (at + 7, text.find ('"', at + 7) - (at + 7), at % 3 == 0 ? "nan" : (at % 3 == 1 ? "inf" : "-inf"));
          // The own part changes here, so this row and the trailer-only row are the two that do
          // not expect the original text back.
          return SavedState::withText (text, state.trailer);
      },
      false },
};

TEST (Vst3HostileState, DamagedStatesRestoreWhatTheyCanAndLeaveAUsableState)
{
    const auto original = distinctiveState();
    // The original must be long enough to hold at least the 8-byte size field and the marker,
    // since withSizeByte and the trailer-only row index back from its end.
    ASSERT_GT (original.size(), markerSize + 16);
    // A state that does not end in the marker would make every size-byte row damage the wrong
    // bytes.
    ASSERT_EQ (std::memcmp (original.data() + original.size() - markerSize, privateDataMarker, markerSize), 0);

    for (const auto& row : stateCases)
    {
        // A fresh plug-in for each row, so damage left by one row cannot carry into the next.
        auto plugin = startPlugin (512);
        // The result is ignored: refusing the state and restoring part of it both pass, as long as
        // the checks that follow hold.
        plugin->restoreState (row.make (original));

        EXPECT_TRUE (playsFinite (*plugin)) << row.name;
        expectStateRoundTrips (*plugin, row.name);

        // Only the own text is compared; a damaged trailer may be dropped or replaced, so the
        // trailer bytes can differ.
        if (row.ownStateRestored)
            EXPECT_EQ (SavedState (plugin->saveState()).text(), SavedState (original).text()) << row.name;
    }
}

// Shapes that JUCE's XML reader must never see: their guard sits in front of the parser.
TEST (Vst3HostileState, XmlShapesTheParserMustNeverSeeAreRefused)
{
    const auto original = distinctiveState();
    // A good trailer, so the text built below is the only hostile part of each state.
    const auto trailer = SavedState (original).trailer;

    // 30,000 nested elements inside the root element, each opened and then closed in order.
    std::string deep = "<RWGL7304State schemaVersion=\"2\">";
    for (int level = 0; level < 30000; ++level)
        deep += "<a>";
    for (int level = 0; level < 30000; ++level)
        deep += "</a>";
    deep += "</RWGL7304State>";

    // The two entity rows differ in how their entity refers to itself: one does it once, the other
    // twice in a row.
    const std::pair<const char*, std::string> rows[] = {
        { "nested 30,000 deep", deep },
        { "a recursive entity",
          "<!DOCTYPE r [<!ENTITY a \"&&a;\">]><RWGL7304State schemaVersion=\"2\" userPresetName=\"&a;\"/>" },
        { "an entity that doubles", "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><RWGL7304State schemaVersion=\"2\" userPresetName=\"&a;\"/>" },
    };

    for (const auto& [name, text] : rows)
    {
        auto plugin = startPlugin (512);
        // Saved before the hostile restore, so a refused text must leave the state byte for byte
        // as it was.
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
    // offset counts samples from the start of the whole render, not from the start of a slice.
    int32 offset;
    double value;
};

// One block longer than the plug-in was told to expect, set against a reference that gets the same
// audio in slices.
struct ProcessCase
{
    const char* name;
    int32 announced;    ///< maxSamplesPerBlock given to setupProcessing
    int32 setupBefore;  ///< an earlier setup's maximum, 0 for none
    int32 numSamples;   ///< the call's length
    int32 preparedSize; ///< the size the wrapper is prepared for, which the slices follow
};

// When the announced maximum is 0 or negative, the rows expect a prepared size of 1024, or the
// earlier setup's 256 when there was one.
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
    // The block is made for whichever is larger, the whole call or one slice, so every call fits
    // in it.
    HostBlock block (std::max (numSamples, sliceSize), sampleRate, true);
    // Channel 0's numSamples samples come first, then channel 1's, whatever the slicing.
    std::vector<float> out ((size_t) (2 * numSamples));

    // 1024 samples in slices of 512 give calls at 0 and 512, each 512 long; 513 gives one call of
    // 512 and one of 1.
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

        // The plug-in under test is started with the announced maximum; the reference is started
        // at the prepared size and fed in slices of that size.
        ASSERT_TRUE (plugin->start (sampleRate, row.announced)) << row.name;
        auto reference = startPlugin (row.preparedSize);

        // One parameter moves three times within the call, the last time in its last part.
        const auto parameter = plugin->declaredParameters().automatable.back();
        // For 1024 samples the points fall at 0, 512 and 1021: the first goes to the reference's
        // first slice, the other two to its second at offsets 0 and 509.
        const std::vector<Point> points { { 0, 0.55 }, { row.numSamples / 2, 0.7 }, { row.numSamples - 3, 0.4 } };

        const auto whole = render (*plugin, parameter, points, row.numSamples, row.numSamples);
        const auto sliced = render (*reference, parameter, points, row.numSamples, row.preparedSize);

        ASSERT_EQ (whole.size(), sliced.size()) << row.name;
        EXPECT_TRUE (std::all_of (whole.begin(), whole.end(), [] (float s) { return std::isfinite (s); })) << row.name;
        // Silence would compare equal too, so at least one sample must be nonzero for the match to
        // mean anything.
        EXPECT_TRUE (std::any_of (whole.begin(), whole.end(), [] (float s) { return s != 0.0f; })) << row.name;
        // Exact float equality: the long call must give the same bits as the sliced reference, not
        // just close values.
        EXPECT_TRUE (whole == sliced) << row.name << ": the long call differs from the same audio in slices";

        // Later ordinary calls stay within the prepared size and below 256: a prepared size of 512
        // plays 256-sample blocks.
        EXPECT_TRUE (playsFinite (*plugin, std::max<int32> (1, std::min<int32> (row.preparedSize, 256)))) << row.name;
        expectStateRoundTrips (*plugin, row.name);
    }
}

TEST (Vst3HostileProcess, ANegativeSampleCountWritesNothing)
{
    auto plugin = startPlugin (512);
    HostBlock block (512, sampleRate, true);
    // The block is prepared for an empty call, and then its sample count is made negative.
    auto& data = block.next (0);
    data.numSamples = -64;

    // The return value is not checked; the call only has to return and leave later blocks finite
    // and the state intact.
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

// The three out-of-range numbers may move parameters to an end of the range, so for them only the
// round trip and finite audio are checked.
const ValueCase valueCases[] = {
    { "NaN", std::numeric_limits<double>::quiet_NaN(), true },
    { "+inf", std::numeric_limits<double>::infinity(), true },
    { "-inf", -std::numeric_limits<double>::infinity(), true },
    { "-1", -1.0, false },
    { "2", 2.0, false },
    { "1e300", 1.0e300, false },
};

// The two ways a host hands the plug-in a value: as a change inside a process call, or straight to
// the controller.
enum class Door
{
    processChanges,
    setParamNormalized,
};

// Every id gets the same value, either as a change at sample 17 of one 256-sample call or through
// setParamNormalized just before that call; one process call follows either way.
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
    // This check carries no label; a failure is placed by the label of the check in the caller
    // that comes after it.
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
            // The program parameter is needed for the second send, which hands the value to it
            // alone.
            ASSERT_TRUE (declared.hasProgram);

            // Every automatable parameter plus bypass; the program parameter is kept out, as
            // changing it could change the others.
            auto everyParameter = declared.automatable;
            everyParameter.push_back (declared.bypass);
            const auto before = plugin->saveState();

            send (*plugin, door, everyParameter, row.value);
            EXPECT_TRUE (playsFinite (*plugin)) << label;

            // NaN and the infinities must leave the whole saved state unchanged, byte for byte.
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

//==============================================================================
Vst::IUnitInfo* unitsOf (Steinberg::FUnknown* object)
{
    // The plug-in keeps the object alive; the query's reference goes at once.
    return Steinberg::FUnknownPtr<Vst::IUnitInfo> (object).get();
}

// The templates below dereference these results without checking, so the index test asserts both
// are non-null before any of them runs.
Vst::IUnitInfo* controllerUnits (RawVst3Plugin& p) { return unitsOf (&p.controller()); }
Vst::IUnitInfo* componentUnits (RawVst3Plugin& p) { return unitsOf (&p.component()); }

// info starts zeroed and the result is ignored, so a call that writes nothing gives list id 0 and
// a program count of 0.
Vst::ProgramListInfo firstProgramList (Vst::IUnitInfo& units)
{
    Vst::ProgramListInfo info {};
    units.getProgramListInfo (0, info);
    return info;
}

/** A call that takes an index, with the count of what it indexes. */
struct IndexCall
{
    const char* name;
    int32 (*count) (RawVst3Plugin&);
    tresult (*call) (RawVst3Plugin&, int32 index);
    bool anyRefusal; ///< not implemented, or nothing to list: any answer but kResultOk will do
};

template <Vst::MediaType type, Vst::BusDirection direction>
int32 busCount (RawVst3Plugin& p)
{
    return p.component().getBusCount (type, direction);
}

template <Vst::MediaType type, Vst::BusDirection direction>
tresult busInfo (RawVst3Plugin& p, int32 index)
{
    Vst::BusInfo info {};
    return p.component().getBusInfo (type, direction, index, info);
}

template <Vst::MediaType type, Vst::BusDirection direction>
tresult activateBus (RawVst3Plugin& p, int32 index)
{
    return p.component().activateBus (type, direction, index, true);
}

// Counted with the audio bus counts of the same direction, since arrangements exist for audio
// buses only.
template <Vst::BusDirection direction>
tresult busArrangement (RawVst3Plugin& p, int32 index)
{
    Vst::SpeakerArrangement arrangement = 0;
    return p.processor().getBusArrangement (direction, index, arrangement);
}

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
int32 unitCount (RawVst3Plugin& p)
{
    return units (p)->getUnitCount();
}

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
tresult unitInfo (RawVst3Plugin& p, int32 index)
{
    Vst::UnitInfo info {};
    return units (p)->getUnitInfo (index, info);
}

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
int32 programListCount (RawVst3Plugin& p)
{
    return units (p)->getProgramListCount();
}

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
tresult programListInfo (RawVst3Plugin& p, int32 index)
{
    Vst::ProgramListInfo info {};
    return units (p)->getProgramListInfo (index, info);
}

// Counts the programs of the first list only, the list that programName reads from.
template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
int32 programCount (RawVst3Plugin& p)
{
    return firstProgramList (*units (p)).programCount;
}

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
tresult programName (RawVst3Plugin& p, int32 index)
{
    Vst::String128 name {};
    return units (p)->getProgramName (firstProgramList (*units (p)).id, index, name);
}

/** The program list ids around the one there is, as indices into nothing. */
template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
tresult programNameOfAnotherList (RawVst3Plugin& p, int32 index)
{
    Vst::String128 name {};
    // Unsigned, so that the ids wrap around instead of overflowing.
    const auto listId = (Steinberg::uint32) firstProgramList (*units (p)).id + (Steinberg::uint32) (index == 0 ? 1 : index);
    return units (p)->getProgramName ((Vst::ProgramListID) listId, 0, name);
}

// A fixed count of one gives the list probes above their five indices.
int32 one (RawVst3Plugin&) { return 1; }

template <Vst::IUnitInfo* (*units) (RawVst3Plugin&)>
tresult unitByBus (RawVst3Plugin& p, int32 index)
{
    Vst::UnitID unit = 0;
    // Asks for the unit of audio input bus index at channel 0.
    return units (p)->getUnitByBus (Vst::kAudio, Vst::kInput, index, 0, unit);
}

tresult routingInfo (RawVst3Plugin& p, int32 index)
{
    // The routing of audio input bus index, channel 0; out only receives the answer.
    Vst::RoutingInfo in { Vst::kAudio, index, 0 }, out {};
    return p.component().getRoutingInfo (in, out);
}

tresult midiControllerAssignment (RawVst3Plugin& p, int32 index)
{
    Steinberg::FUnknownPtr<Vst::IMidiMapping> mapping (&p.controller());
    Vst::ParamID id = 0;
    // A controller without this interface answers kNoInterface, which the row accepts because any
    // refusal will do.
    return mapping == nullptr ? Steinberg::kNoInterface : mapping->getMidiControllerAssignment (index, 0, 7, id);
}

// clang-format off
const IndexCall indexCalls[] = {
    { "getParameterInfo",                [] (RawVst3Plugin& p) { return p.controller().getParameterCount(); },
                                         [] (RawVst3Plugin& p, int32 i) { Vst::ParameterInfo info {}; return p.controller().getParameterInfo (i, info); },
                                                                                                                   false },
    { "getBusInfo, audio inputs",        busCount<Vst::kAudio, Vst::kInput>,   busInfo<Vst::kAudio, Vst::kInput>,     false },
    { "getBusInfo, audio outputs",       busCount<Vst::kAudio, Vst::kOutput>,  busInfo<Vst::kAudio, Vst::kOutput>,    false },
    { "getBusInfo, event inputs",        busCount<Vst::kEvent, Vst::kInput>,   busInfo<Vst::kEvent, Vst::kInput>,     false },
    { "activateBus, audio inputs",       busCount<Vst::kAudio, Vst::kInput>,   activateBus<Vst::kAudio, Vst::kInput>, false },
    { "activateBus, audio outputs",      busCount<Vst::kAudio, Vst::kOutput>,  activateBus<Vst::kAudio, Vst::kOutput>, false },
    { "activateBus, event inputs",       busCount<Vst::kEvent, Vst::kInput>,   activateBus<Vst::kEvent, Vst::kInput>, false },
    { "getBusArrangement, inputs",       busCount<Vst::kAudio, Vst::kInput>,   busArrangement<Vst::kInput>,           false },
    { "getBusArrangement, outputs",      busCount<Vst::kAudio, Vst::kOutput>,  busArrangement<Vst::kOutput>,          false },
    { "controller getUnitInfo",          unitCount<controllerUnits>,           unitInfo<controllerUnits>,             false },
    { "component getUnitInfo",           unitCount<componentUnits>,            unitInfo<componentUnits>,              false },
    { "controller getProgramListInfo",   programListCount<controllerUnits>,    programListInfo<controllerUnits>,      false },
    { "component getProgramListInfo",    programListCount<componentUnits>,     programListInfo<componentUnits>,       false },
    { "controller getProgramName",       programCount<controllerUnits>,        programName<controllerUnits>,          false },
    { "component getProgramName",        programCount<componentUnits>,         programName<componentUnits>,           false },
    { "controller getProgramName, list", one,                                  programNameOfAnotherList<controllerUnits>, false },
    { "component getProgramName, list",  one,                                  programNameOfAnotherList<componentUnits>, false },
    { "controller getUnitByBus",         busCount<Vst::kAudio, Vst::kInput>,   unitByBus<controllerUnits>,            false },
    { "component getUnitByBus",          busCount<Vst::kAudio, Vst::kInput>,   unitByBus<componentUnits>,             false },
    { "getRoutingInfo",                  busCount<Vst::kAudio, Vst::kInput>,   routingInfo,                           true },
    { "getMidiControllerAssignment",     busCount<Vst::kEvent, Vst::kInput>,   midiControllerAssignment,              true },
};
// clang-format on

TEST (Vst3HostileCalls, IndicesThatNameNothingAreRefused)
{
    // Buses are arranged but the plug-in is not started, so every probe runs while it is not
    // processing.
    auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
    ASSERT_EQ (plugin->error(), "");
    ASSERT_TRUE (plugin->arrangeBuses (true));
    ASSERT_NE (controllerUnits (*plugin), nullptr);
    ASSERT_NE (componentUnits (*plugin), nullptr);

    for (const auto& row : indexCalls)
    {
        const auto count = row.count (*plugin);
        // A negative count would make the probes count and count + 1 name nothing useful.
        ASSERT_GE (count, 0) << row.name;

        // A host loop with "<=" asks for the count itself.
        for (const int32 index : { -1, count, count + 1, INT_MAX, INT_MIN })
        {
            const auto result = row.call (*plugin, index);

            // Rows that may lack the feature accept any refusal; every other row must answer
            // exactly kInvalidArgument.
            if (row.anyRefusal)
                EXPECT_NE (result, kResultOk) << row.name << " at " << index;
            else
                EXPECT_EQ (result, kInvalidArgument) << row.name << " at " << index << " of " << count;
        }
    }

    // Every index within the counts still answers.
    for (int32 i = 0; i < plugin->controller().getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        EXPECT_EQ (plugin->controller().getParameterInfo (i, info), kResultOk) << i;
    }

    // Arranged again before starting, so start sees the usual arrangement whatever the probes did
    // to the buses.
    ASSERT_TRUE (plugin->arrangeBuses (true));
    ASSERT_TRUE (plugin->start (sampleRate, 512));
    EXPECT_TRUE (playsFinite (*plugin));
    expectStateRoundTrips (*plugin, "after unknown indices");
}

/** Ids that are not among the declared parameters. */
std::vector<Vst::ParamID> undeclaredIds (RawVst3Plugin& plugin)
{
    // Needs at least one declared parameter, since rbegin of the set is read below.
    std::set<Vst::ParamID> declared;

    for (int32 i = 0; i < plugin.controller().getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        plugin.controller().getParameterInfo (i, info);
        declared.insert (info.id);
    }

    std::vector<Vst::ParamID> ids;

    // The set is ordered, so rbegin is the largest declared id and one past it is the first id
    // above them all; any candidate that is declared is dropped.
    for (const Vst::ParamID id : { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xdeadbeefu, 0xffffffffu, *declared.rbegin() + 1 })
        if (declared.count (id) == 0)
            ids.push_back (id);

    return ids;
}

TEST (Vst3HostileCalls, IdsThatNameNoParameterAreRefused)
{
    auto plugin = startPlugin (512);
    const auto before = plugin->saveState();
    const auto ids = undeclaredIds (*plugin);
    // At least 5 of the 7 candidates must be undeclared for the test to cover enough ids.
    ASSERT_GE (ids.size(), 5u);
    auto& controller = plugin->controller();

    for (const auto id : ids)
    {
        Vst::String128 text {};
        Vst::ParamValue value = 0.25;
        // A readable number as text, so getParamValueByString is refused for the id alone and not
        // for bad text.
        Steinberg::UString (text, 128).assign (u"1");

        EXPECT_EQ (controller.getParamStringByValue (id, 0.5, text), kInvalidArgument) << id;
        EXPECT_EQ (controller.getParamValueByString (id, text, value), kInvalidArgument) << id;
        EXPECT_EQ (controller.setParamNormalized (id, 0.5), kInvalidArgument) << id;
        // An unknown id reads as 0.0 rather than another parameter's value.
        EXPECT_EQ (controller.getParamNormalized (id), 0.0) << id;

        for (const double v : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0, 1.0e300 })
        {
            // Even for an unknown id, a conversion must give a finite plain value and a normalised
            // one within 0..1.
            const auto plain = controller.normalizedParamToPlain (id, v);
            const auto normalised = controller.plainParamToNormalized (id, v);
            EXPECT_TRUE (std::isfinite (plain)) << id << " " << v;
            EXPECT_TRUE (normalised >= 0.0 && normalised <= 1.0) << id << " " << v << " gave " << normalised;
        }
    }

    // None of the refused calls may have changed the state.
    EXPECT_EQ (asText (plugin->saveState()), asText (before));
    EXPECT_TRUE (playsFinite (*plugin));
}

//==============================================================================
struct ReadCase
{
    // A stream that feeds the saved state to setState in a chosen hostile way.
    const char* name;
    HostileStream::Reads reads;
    bool restores; ///< the state comes back whole; otherwise nothing changes
};

// The other negative codes are -3, which asks for twice the state's size, and -4 in failFrom,
// which asks for its middle; -1 is passed on as it is.
constexpr Steinberg::int64 stateSizeMarker = -2; ///< claimedSize: the state's own size

// clang-format off
const ReadCase readCases[] = {
    { "an endless stream",                              { true,  INT32_MAX, -1, -1 },                     false },
    { "an endless stream claiming 50 MB",               { true,  INT32_MAX, -1, 50 * 1024 * 1024 },       false },
    { "an endless stream claiming 2^62 bytes",          { true,  INT32_MAX, -1, (Steinberg::int64) 1 << 62 }, false },
    { "an endless stream claiming the state's size",    { true,  INT32_MAX, -1, stateSizeMarker },        true },
    { "reads of at most 1000 bytes",                    { false, 1000,      -1, -1 },                     true },
    { "reads of at most 1000 bytes, sized",             { false, 1000,      -1, stateSizeMarker },        true },
    { "a size claimed twice too large",                 { false, 1000,      -1, -3 },                     true },
    { "reads failing from the middle",                  { false, 4096,      -4, -1 },                     false },
    { "reads failing from the middle, sized",           { false, 4096,      -4, stateSizeMarker },        false },
    { "reads failing at once",                          { false, 4096,      0,  -1 },                     false },
};
// clang-format on

TEST (Vst3HostileStreams, StateStreamsAreReadWithinTheLargestStateOrNotAtAll)
{
    const auto original = distinctiveState();

    for (const auto& row : readCases)
    {
        auto plugin = startPlugin (512);
        const auto before = plugin->saveState();
        auto reads = row.reads;
        const auto size = (Steinberg::int64) original.size();

        // For a 3000-byte state, -2 claims 3000 bytes, -3 claims 6000, and a failFrom of -4 fails
        // the reads from byte 1500.
        if (reads.claimedSize == stateSizeMarker)
            reads.claimedSize = size;
        else if (reads.claimedSize == -3)
            reads.claimedSize = 2 * size;

        if (reads.failFrom == -4)
            reads.failFrom = size / 2;

        HostileStream stream (original, reads);
        // setState is called on the component directly, so the stream's own way of reading reaches
        // the plug-in as it would from a host.
        const auto result = plugin->component().setState (&stream);

        // The largest state the strip takes is 1 MB; the wrapper's own data adds a few bytes.
        EXPECT_LE (stream.furthestRead(), 2 * 1024 * 1024) << row.name;

        // A stream that gives the whole state in the end must restore it fully, with the same own
        // text as the original.
        if (row.restores)
        {
            EXPECT_EQ (result, kResultOk) << row.name;
            EXPECT_EQ (SavedState (plugin->saveState()).text(), SavedState (original).text()) << row.name;
        }
        else
        {
            // Only endless streams must report a failure; a read that fails partway may return
            // either result, but the state must stay as it was.
            if (reads.endless)
                EXPECT_NE (result, kResultOk) << row.name;

            EXPECT_EQ (asText (plugin->saveState()), asText (before)) << row.name;
        }

        EXPECT_TRUE (playsFinite (*plugin)) << row.name;
        expectStateRoundTrips (*plugin, row.name);
    }
}

// One way a host's stream can take the bytes that getState writes into it.
struct WriteCase
{
    const char* name;
    WriteShape shape;
    bool completes; ///< getState can succeed; otherwise it must say it failed
};

const WriteCase writeCases[] = {
    { "a stream that takes everything", WriteShape::everything, true },
    { "a stream that takes 1000 bytes a call", WriteShape::atMost1000, true },
    { "a stream that never says how much it took", WriteShape::countNeverReported, true },
    { "a stream that takes half of each call", WriteShape::halfOfEach, false },
    { "a stream that takes half the state, then nothing", WriteShape::halfThenNothing, false },
    { "a stream that takes half the state, then fails", WriteShape::halfThenFailure, false },
};

// The plug-in is loaded with the distinctive state first, so what getState writes is the same
// large state each time.
TEST (Vst3HostileStreams, AStateThatDidNotAllGoOutIsAnError)
{
    auto plugin = startPlugin (512);
    plugin->restoreState (distinctiveState());
    const auto whole = plugin->saveState();
    // Over 2000 bytes, so a stream that takes 1000 bytes a call needs at least three calls and
    // half the state is more than one such call.
    ASSERT_GT (whole.size(), 2000u);

    for (const auto& row : writeCases)
    {
        // Half the state's size goes to the stream as the point where the half shapes stop taking
        // bytes.
        HostileStream stream (row.shape, whole.size() / 2);
        const auto result = plugin->component().getState (&stream);

        if (row.completes)
        {
            EXPECT_EQ (result, kResultOk) << row.name;
            // The bytes written must be exactly those of the plug-in's own save, not only a
            // success code.
            EXPECT_TRUE (stream.written() == whole) << row.name << ": " << stream.written().size() << " of " << whole.size() << " bytes";
        }
        else
        {
            // The byte counts in the message show how far the write got before it was cut short.
            EXPECT_NE (result, kResultOk) << row.name << ": " << stream.written().size() << " of " << whole.size() << " bytes";
        }
    }

    EXPECT_TRUE (playsFinite (*plugin));
    expectStateRoundTrips (*plugin, "after short writes");
}

//==============================================================================
TEST (Vst3HostileCalls, MessagesWithoutAttributesAreRefused)
{
    auto plugin = startPlugin (512);
    Steinberg::FUnknownPtr<Vst::IConnectionPoint> component (&plugin->component());
    Steinberg::FUnknownPtr<Vst::IConnectionPoint> controller (&plugin->controller());
    // Both sides must offer connection points, or none of the notify calls below can be made.
    ASSERT_TRUE (component != nullptr && controller != nullptr);

    // A null message must be refused on both sides before anything is read from it.
    EXPECT_EQ (component->notify (nullptr), kInvalidArgument);
    EXPECT_EQ (controller->notify (nullptr), kInvalidArgument);

    // The component reads the controller's hand-shake only while it has no controller.
    component->disconnect (controller);

    // Each id is tried on a message that carries no attributes: the hand-shake's own id, another
    // one, an empty one and none at all.
    for (const auto* id : { "JuceVST3EditController", "TextMessage", "", static_cast<const char*> (nullptr) })
    {
        MessageWithoutAttributes message (id);
        // A std::string cannot be built from a null pointer, so that row gets a label of its own.
        const std::string label = id == nullptr ? "no id" : id;
        EXPECT_EQ (component->notify (&message), kInvalidArgument) << label;
        EXPECT_EQ (controller->notify (&message), kInvalidArgument) << label;
    }

    // Connected again, so the playback and round trip run with the usual pairing of component and
    // controller.
    component->connect (controller);
    EXPECT_TRUE (playsFinite (*plugin));
    expectStateRoundTrips (*plugin, "after messages without attributes");
}

// One call to setBusArrangements that cannot be read as given: null arrays, counts that do not
// fit, or speaker bits out of use.
struct ArrangementCase
{
    const char* name;
    bool nullInputs, nullOutputs;
    int32 numIns, numOuts;
    Vst::SpeakerArrangement arrangement; ///< of every bus given
};

// All 64 bits set: an arrangement with every speaker at once.
constexpr Vst::SpeakerArrangement everySpeaker = ~(Vst::SpeakerArrangement) 0;
constexpr Vst::SpeakerArrangement topSpeakerBit = (Vst::SpeakerArrangement) 1 << 63;

// clang-format off
const ArrangementCase arrangementCases[] = {
    { "null inputs",                     true,  false, 2,  1, Vst::SpeakerArr::kStereo },
    { "null outputs",                    false, true,  2,  1, Vst::SpeakerArr::kStereo },
    { "both null",                       true,  true,  2,  1, Vst::SpeakerArr::kStereo },
    { "a negative input count",          false, false, -1, 1, Vst::SpeakerArr::kStereo },
    { "a negative output count",         false, false, 2, -5, Vst::SpeakerArr::kStereo },
    { "more inputs than buses",          false, false, 3,  1, Vst::SpeakerArr::kStereo },
    { "more outputs than buses",         false, false, 2,  2, Vst::SpeakerArr::kStereo },
    { "a count of INT_MAX",              false, false, INT_MAX, 1, Vst::SpeakerArr::kStereo },
    { "all 64 speakers",                 false, false, 2,  1, everySpeaker },
    { "the top speaker bit alone",       false, false, 2,  1, topSpeakerBit },
    { "the top bit on a stereo pair",    false, false, 2,  1, topSpeakerBit | Vst::SpeakerArr::kStereo },
};
// clang-format on

TEST (Vst3HostileCalls, ArrangementsThatCannotBeReadAreRefused)
{
    for (const auto& row : arrangementCases)
    {
        // A fresh plug-in for each row, so a wrong call that got through cannot spoil the next
        // row.
        auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
        ASSERT_EQ (plugin->error(), "");
        // Four entries per side, so any count up to 4 reads real arrangements; larger counts go
        // past them.
        std::vector<Vst::SpeakerArrangement> inputs (4, row.arrangement), outputs (4, row.arrangement);

        // Every row must be answered with kInvalidArgument, whatever part of the call is
        // malformed.
        EXPECT_EQ (plugin->processor().setBusArrangements (row.nullInputs ? nullptr : inputs.data(), row.numIns,
                                                           row.nullOutputs ? nullptr : outputs.data(), row.numOuts),
                   kInvalidArgument)
            << row.name;

        // The buses are as they were, and a well-formed arrangement still works.
        ASSERT_TRUE (plugin->arrangeBuses (true)) << row.name;
        ASSERT_TRUE (plugin->start (sampleRate, 512)) << row.name;
        EXPECT_TRUE (playsFinite (*plugin)) << row.name;
        expectStateRoundTrips (*plugin, row.name);
    }
}

//==============================================================================
/** What a normalised value from a host stands for: NaN for the default, anything else limited to 0..1. */
double legalNormalised (double v, double defaultValue)
{
    // 2 gives 1, -1 gives 0, +inf gives 1 and NaN gives the parameter's default.
    return std::isnan (v) ? defaultValue : std::clamp (v, 0.0, 1.0);
}

std::string textOf (Vst::IEditController& controller, Vst::ParamID id, double normalised, tresult& result)
{
    Vst::String128 text {};
    result = controller.getParamStringByValue (id, normalised, text);
    std::string ascii;

    // Converts the UTF-16 text to ASCII, any character at 128 or above becoming '?', stopping at
    // the first zero or after 128 characters.
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        ascii += text[i] < 128 ? (char) text[i] : '?';

    return ascii;
}

TEST (Vst3HostileParameters, EveryConversionStaysWithinTheRangeAndEveryTextIsOneTheParameterShows)
{
    auto plugin = startPlugin (512);
    auto& controller = plugin->controller();
    // Both signs of NaN and of infinity, plus finite values far outside 0..1.
    const double values[] = { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              -1.0, 2.0, 1.0e300, -1.0e300 };
    int32 checked = 0;

    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller.getParameterInfo (i, info), kResultOk);
        const auto id = info.id;
        // The plain range's ends are read from normalised 0 and 1, for clamping the plain probes
        // below.
        const auto lowestPlain = controller.normalizedParamToPlain (id, 0.0);
        const auto highestPlain = controller.normalizedParamToPlain (id, 1.0);
        ++checked;

        for (const auto v : values)
        {
            const auto legal = legalNormalised (v, info.defaultNormalizedValue);
            const std::string label = std::to_string (id) + " at " + std::to_string (v);

            tresult result {}, legalResult {};
            // The text for a raw value must match the text for its legal counterpart: 2.0 must
            // read as the parameter reads at 1.0.
            const auto text = textOf (controller, id, v, result);
            const auto legalText = textOf (controller, id, legal, legalResult);
            EXPECT_EQ (result, kResultOk) << label;
            EXPECT_EQ (text, legalText) << label;

            for (const auto* shape : { "nan", "inf", "2147483648" })
                EXPECT_EQ (text.find (shape), std::string::npos) << label << " reads " << text;

            const auto plain = controller.normalizedParamToPlain (id, v);
            // The plain value must be the one the legal normalised value gives.
            EXPECT_EQ (plain, controller.normalizedParamToPlain (id, legal)) << label;

            // Plain values outside the plain range are taken as its ends, NaN as the default.
            const auto normalised = controller.plainParamToNormalized (id, v);
            // A plain value of 1e300 is clamped to highestPlain before converting, so it must give
            // what the highest plain value gives.
            const auto expected = std::isnan (v) ? info.defaultNormalizedValue
                                                 : controller.plainParamToNormalized (id, std::clamp (v, lowestPlain, highestPlain));
            EXPECT_TRUE (normalised >= 0.0 && normalised <= 1.0) << label << " gave " << normalised;
            // Allows 1e-12 of difference, since the two sides convert different inputs.
            EXPECT_NEAR (normalised, expected, 1.0e-12) << label;
        }

        // Typed texts that are no numbers, or too large ones, give a position within 0..1.
        for (const auto* typed : { u"nan", u"-nan", u"inf", u"-inf", u"1e300", u"-1e300", u"" })
        {
            Vst::String128 text {};
            Steinberg::UString (text, 128).assign (typed);
            // The value starts at 0.5 and is checked only when the call succeeds; refusing the
            // text also passes.
            Vst::ParamValue value = 0.5;

            if (controller.getParamValueByString (id, text, value) == kResultOk)
                EXPECT_TRUE (value >= 0.0 && value <= 1.0) << id << " typed gave " << value;
        }
    }

    // Counts the parameters checked, so an empty or short list cannot pass the loop without
    // checking enough.
    EXPECT_GE (checked, 52);
    EXPECT_TRUE (playsFinite (*plugin));
}

//==============================================================================
/** Peak of both output channels over a few ordinary blocks. */
float peakOfOrdinaryBlocks (RawVst3Plugin& plugin, HostBlock& block, int numBlocks)
{
    // Always calls with 256 samples, so the block passed in must have been made for at least 256.
    float peak = 0.0f;

    for (int b = 0; b < numBlocks; ++b)
    {
        plugin.processor().process (block.next (256));

        for (int channel = 0; channel < 2; ++channel)
            for (int32 i = 0; i < 256; ++i)
                peak = std::max (peak, std::abs (block.output (channel)[i]));
    }

    return peak;
}

// Which bus of one call gets a channel count that does not match the arrangement.
enum class WideBus
{
    mainInput,
    sidechain,
    output,
};

// One call whose bus does not match the arrangement: the wrapper gives that call silence, and the
// strip must not keep it. The 1024-sample calls pass the prepared 512 and come in slices.
TEST (Vst3HostileProcess, ACallWiderThanTheBusLeavesTheNextCallsPlaying)
{
    for (const auto wide : { WideBus::mainInput, WideBus::sidechain, WideBus::output })
    {
        auto plugin = startPlugin (512);
        // Made for 1024 samples, so the longer wide calls fit in the same block as the ordinary
        // ones.
        HostBlock block (1024, sampleRate, true);
        const auto before = peakOfOrdinaryBlocks (*plugin, block, 20);
        // A clear signal before any wide call, so the half-peak checks afterwards mean something.
        ASSERT_GT (before, 0.01f);

        for (const int32 channels : { 8, 3, 1, 0 })
        {
            for (const int32 numSamples : { 256, 1024 })
            {
                // At least one channel of 1024 samples set to 0.1, so even a call that claims 0
                // channels still has a real pointer array.
                std::vector<float> storage ((size_t) std::max (channels, 1) * 1024, 0.1f);
                std::vector<float*> pointers ((size_t) std::max (channels, 1));

                for (size_t c = 0; c < pointers.size(); ++c)
                    pointers[c] = storage.data() + c * 1024;

                auto& data = block.next (numSamples);
                // Index 1 of the inputs is the sidechain and index 0 the main input; the output
                // case changes the only output bus.
                auto& bus = wide == WideBus::output ? data.outputs[0] : data.inputs[wide == WideBus::sidechain ? 1 : 0];
                // Copied before it is changed and put back after the call, so the ordinary blocks
                // that follow use the block's own buffers again.
                const auto saved = bus;
                bus.numChannels = channels;
                bus.channelBuffers32 = pointers.data();
                plugin->processor().process (data);
                bus = saved;

                const auto label = std::to_string (channels) + " channels on bus " + std::to_string ((int) wide) + ", "
                                   + std::to_string (numSamples) + " samples";
                // The whole foreign storage must stay finite, including whatever the plug-in wrote
                // into it as an output bus.
                EXPECT_TRUE (std::all_of (storage.begin(), storage.end(), [] (float s) { return std::isfinite (s); })) << label;

                // The strip's latency is 98 samples; 20 blocks are far beyond it.
                EXPECT_GT (peakOfOrdinaryBlocks (*plugin, block, 20), 0.5f * before) << label;
            }
        }

        expectStateRoundTrips (*plugin, "after wide calls on bus " + std::to_string ((int) wide));
    }
}
} // namespace

namespace
{
// Samples of another size than the one set up: 64-bit buffers after a 32-bit setup would be
// processed as floats over the first half of each buffer, the second half keeping what the host
// had left there. The call is refused with silence in the size it came in, and the next ordinary
// calls play as before.
TEST (Vst3HostileProcess, ACallOfAnotherSampleSizeIsRefusedWithSilence)
{
    // The bus arrangement and sample size are set up at start; every call below is checked against
    // that setup.
    auto plugin = startPlugin (512);
    HostBlock block (512, sampleRate, true);
    const auto before = peakOfOrdinaryBlocks (*plugin, block, 20);
    ASSERT_GT (before, 0.01f);

    for (const int32 numSamples : { 256, 512, 1024 })
    {
        // Six channels of 1024 doubles set to 0.5: channels 0 and 1 feed the main input, 2 and 3
        // the second input, 4 and 5 the output.
        std::vector<double> storage ((size_t) 6 * 1024, 0.5);
        std::vector<double*> channels (6);

        for (size_t c = 0; c < channels.size(); ++c)
            channels[c] = storage.data() + c * 1024;

        auto& data = block.next (256);
        // The whole ProcessData is copied and put back after the call, since its buses and sample
        // size are replaced below.
        const auto saved = data;
        Steinberg::Vst::AudioBusBuffers inputs[2] {}, outputs[1] {};
        inputs[0].numChannels = inputs[1].numChannels = outputs[0].numChannels = 2;
        inputs[0].channelBuffers64 = channels.data();
        inputs[1].channelBuffers64 = channels.data() + 2;
        outputs[0].channelBuffers64 = channels.data() + 4;
        data.inputs = inputs;
        data.outputs = outputs;
        data.symbolicSampleSize = Steinberg::Vst::kSample64;
        // The count overrides the 256 the block was prepared with, so 512 and 1024 ask for more
        // than that.
        data.numSamples = numSamples;

        EXPECT_NE (plugin->processor().process (data), kResultOk) << numSamples;
        data = saved;

        const auto label = std::to_string (numSamples) + " samples";
        // The output must be 0.0 over the samples the call claimed, written as doubles, the size
        // the call came in.
        EXPECT_TRUE (std::all_of (channels[4], channels[4] + numSamples, [] (double s) { return s == 0.0; })) << label;
        EXPECT_TRUE (std::all_of (channels[5], channels[5] + numSamples, [] (double s) { return s == 0.0; })) << label;
        // The input is never written: all 1024 doubles of channel 0 must still hold 0.5.
        EXPECT_TRUE (std::all_of (channels[0], channels[0] + 1024, [] (double s) { return s == 0.5; })) << label;
        EXPECT_GT (peakOfOrdinaryBlocks (*plugin, block, 20), 0.5f * before) << label;
    }

    // A size that is neither: nothing is read or written.
    auto& data = block.next (256);
    data.symbolicSampleSize = 7;
    EXPECT_NE (plugin->processor().process (data), kResultOk);
    // Put back to the 32-bit size, so the ordinary blocks that follow match the setup again.
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    EXPECT_GT (peakOfOrdinaryBlocks (*plugin, block, 20), 0.5f * before);
    expectStateRoundTrips (*plugin, "after calls of another sample size");
}
} // namespace
