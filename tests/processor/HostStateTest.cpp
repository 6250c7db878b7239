/*
 * Tests saving and restoring the processor's host state. The state is a blob made of an 8-byte
 * header and XML text. The XML holds the parameters, the two A/B snapshot slots with the preset in
 * each, and the UI scale. Most tests save a processor with saveState, or edit the tree from
 * stateXml. They then restore it into a fresh instance and compare values, preset indices or
 * bytes. A rejected restore is detected through stateGeneration, which restoreTakes compares
 * before and after the call. Later cases call the serialiser's record functions,
 * resolveFactoryPresetIndex and varToNumber directly, without a processor.
 */
#include "PresetStateRig.h"
#include "StateTestSupport.h"
#include "processor/state/StateFormat.h"
#include "processor/state/HostStateSerialiser.h"
#include "processor/state/ProgramsAndSnapshots.h"
#include "processor/files/SafeXml.h"
#include "tests/support/CommaLocale.h"

#include <limits>
#include <optional>

namespace
{
using namespace statetest;
using rwgl7304::varToNumber;

// Returns nullptr when the tree has no PARAMETERS child; the helpers below dereference the result,
// so they need a tree that still carries it.
juce::XmlElement* parametersOf (juce::XmlElement& root) { return root.getChildByName ("PARAMETERS"); }

// Linear search of the PARAMETERS children by their id attribute; nullptr when nothing matches.
juce::XmlElement* paramElement (juce::XmlElement& parameters, const char* id)
{
    for (auto* child : parameters.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return child;

    return nullptr;
}

// The text goes in verbatim, so a restore sees exactly this string, valid or not. A missing id
// fails the ASSERT, which returns only from this helper, so the calling test goes on without the
// edit.
void setStoredValue (juce::XmlElement& root, const char* id, const juce::String& text)
{
    auto* param = paramElement (*parametersOf (root), id);
    ASSERT_NE (param, nullptr) << id;
    param->setAttribute ("value", text);
}

// Deletes the whole element, so the restore meets an absent id rather than a bad value.
void removeStoredValue (juce::XmlElement& root, const char* id)
{
    auto* param = paramElement (*parametersOf (root), id);
    ASSERT_NE (param, nullptr) << id;
    parametersOf (root)->removeChildElement (param, true);
}

/** Restores xml and reports whether the processor took it. */
bool restoreTakes (RWGL7304AudioProcessor& processor, const juce::XmlElement& xml)
{
    // Relies on stateGeneration moving on each accepted restore; an unchanged count is read as the
    // blob being ignored.
    const auto generation = processor.stateGeneration.load();
    restoreState (processor, blobOf (xml));
    return processor.stateGeneration.load() != generation;
}

//==============================================================================
TEST (HostStateRoundTrip, ParametersSlotsPresetAndScaleSurviveOnAFreshInstance)
{
    // Slot A ends up with preset 5 with every parameter at position 0. Slot B is active, holding
    // the default program with every parameter at 0.37, and the scale is 150. All of this must
    // reach a new instance.
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (5);
    setEveryParameter (source, 0.0f);
    const auto valuesA = allValues (source);

    source.toggleSnapshot(); // B still holds the construction slot: "Default", unedited
    setEveryParameter (source, 0.37f);
    const auto valuesB = allValues (source);
    source.setUiScalePercent (150);

    RWGL7304AudioProcessor restored;
    const auto generation = restored.stateGeneration.load();
    restoreState (restored, saveState (source));

    // Exactly one step, however many parameters the restore sets.
    EXPECT_EQ (restored.stateGeneration.load(), generation + 1);
    expectSameValues (valuesB, allValues (restored));
    EXPECT_FALSE (restored.snapshotAActive.load());
    EXPECT_EQ (restored.factoryPresetIndex.load(), 0);
    EXPECT_TRUE (restored.isFactoryPresetModified());
    EXPECT_EQ (restored.uiScalePercent.load(), 150);
    // A host restore leaves no undoable edit behind.
    EXPECT_FALSE (restored.canUndo());

    // Switching back shows the inactive slot was stored with its own values and preset.
    restored.toggleSnapshot();
    expectSameValues (valuesA, allValues (restored));
    EXPECT_TRUE (restored.snapshotAActive.load());
    EXPECT_EQ (restored.factoryPresetIndex.load(), 5);
    EXPECT_TRUE (restored.isFactoryPresetModified());
}

// A saved state loads back to exactly what was saved: a second save gives the same bytes as the
// first, for every factory program and the defaults, on the same and on a fresh instance.
TEST (HostStateRoundTrip, TheFirstRoundTripChangesNoByte)
{
    // The loop starts at -1 to cover a processor still on its construction defaults, then each
    // factory program.
    const auto numPrograms = (int) RWGL7304AudioProcessor().getFactoryPresetList().size();

    for (int program = -1; program < numPrograms; ++program)
    {
        RWGL7304AudioProcessor processor;

        if (program >= 0)
            processor.selectFactoryPreset (program);

        // Restoring into the instance that saved the bytes must not change the next save: any
        // value moved by a rounding step would show as a byte difference.
        const auto first = saveState (processor);
        restoreState (processor, first);
        EXPECT_TRUE (saveState (processor) == first) << "program " << program << ", same instance";

        RWGL7304AudioProcessor fresh;
        restoreState (fresh, first);
        EXPECT_TRUE (saveState (fresh) == first) << "program " << program << ", fresh instance";
    }
}

// The format is the serialiser's alone: a processor's bytes become a record and the same bytes again
// without any parameter state, and the programs owner over a bare parameter state takes the record
// and gives it back as it came.
TEST (HostStateSerialiserAlone, TakesAndGivesBackAProcessorsStateByteForByte)
{
    // Every part of this state differs from the defaults: A holds preset 30 at 0.2, B is active at
    // 0.55, and the scale is 125.
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (30);
    setEveryParameter (source, 0.2f);
    source.toggleSnapshot();
    setEveryParameter (source, 0.55f);
    source.setUiScalePercent (125);
    const auto saved = saveState (source);

    const auto record = rwgl7304::readSavedState (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (record.has_value());
    EXPECT_EQ (record->uiScalePercent, 125);
    EXPECT_FALSE (record->snapshotAActive);
    // Inactive A keeps preset 30; active B holds the default program 0.
    EXPECT_EQ (record->snapshotA.factoryPresetIndex, 30);
    EXPECT_TRUE (record->snapshotA.modified);
    EXPECT_EQ (record->snapshotB.factoryPresetIndex, 0);

    juce::MemoryBlock rewritten;
    // The unchanged record must write back the saved bytes, so it holds everything the blob
    // carries.
    rwgl7304::writeSavedState (*record, rewritten);
    EXPECT_TRUE (rewritten == saved);

    // The programs owner is built over the rig's parameter state, undo manager and lock, without a
    // processor.
    PresetStateRig rig;
    rwgl7304::ProgramsAndSnapshots programs (rig.state, rig.undo, rig.stateLock);
    programs.restore (*record);
    // restore applies the record's active slot B, so A is inactive and the index reads 0.
    EXPECT_FALSE (programs.snapshotAActive.load());
    EXPECT_EQ (programs.factoryPresetIndex.load(), 0);

    // The scale is copied from the read record before writing; with it, the owner's record must
    // give the original bytes.
    auto again = programs.save();
    again.uiScalePercent = record->uiScalePercent;
    juce::MemoryBlock written;
    rwgl7304::writeSavedState (again, written);
    EXPECT_TRUE (written == saved);

    RWGL7304AudioProcessor restored;
    restoreState (restored, written);
    EXPECT_TRUE (saveState (restored) == saved);
}

TEST (HostStateSerialiserAlone, ARecordWithoutTreesWritesAStateThatReadsBackWithoutThem)
{
    // The record's trees are never set, so they stay invalid ValueTrees; reading the written state
    // must not turn them into empty ones.
    rwgl7304::SavedState empty;
    empty.snapshotAActive = false;
    empty.snapshotB.userPresetName = "Mine";
    juce::MemoryBlock written;
    rwgl7304::writeSavedState (empty, written);

    const auto read = rwgl7304::readSavedState (written.getData(), (int) written.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_FALSE (read->parameters.isValid());
    EXPECT_FALSE (read->snapshotA.state.isValid());
    EXPECT_FALSE (read->snapshotB.state.isValid());
    EXPECT_FALSE (read->snapshotAActive);
    EXPECT_EQ (read->snapshotB.userPresetName, "Mine");
    // uiScalePercent was never set, so the 100 read back is the record's default carried through.
    EXPECT_EQ (read->uiScalePercent, 100);
}

TEST (HostStateSave, NeverWritesANumberThatIsNotFinite)
{
    RWGL7304AudioProcessor processor;

    // Only a caller that bypasses the parameters can put one in the tree; a save must not carry it.
    const double notFinite[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity() };
    size_t index = 0;

    // Cycles NaN, +inf and -inf straight into each child's value property.
    for (auto child : processor.parameterState.state)
        child.setProperty ("value", notFinite[index++ % 3], nullptr);

    const auto saved = saveState (processor);
    // Skips the 8-byte header and the trailing zero byte: a blob of N bytes holds N - 9 bytes of
    // XML text.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);

    for (const char* shape : { "\"nan\"", "\"-nan\"", "\"inf\"", "\"-inf\"" })
        EXPECT_FALSE (text.contains (shape)) << shape << " in " << text;
}

TEST (HostStateRoundTrip, UserPresetNameAndItsModifiedBit)
{
    RWGL7304AudioProcessor source;
    juce::String error;
    // error receives the reason if saving the user preset fails.
    ASSERT_TRUE (source.saveUserPreset ("Round Trip", error)) << error;

    RWGL7304AudioProcessor restored;
    restoreState (restored, saveState (source));
    EXPECT_EQ (restored.getUserPresetName(), "Round Trip");
    // A user preset takes precedence, so the factory index reads -1.
    EXPECT_EQ (restored.factoryPresetIndex.load(), -1);
    EXPECT_FALSE (restored.isUserPresetModified());

    // Editing after the preset was saved sets its modified bit, and the restore must carry that
    // bit along with the name.
    testutil::setParameter (source, "comp.thresholdDb", -20.0f);
    restoreState (restored, saveState (source));
    EXPECT_EQ (restored.getUserPresetName(), "Round Trip");
    EXPECT_TRUE (restored.isUserPresetModified());
}

TEST (HostStateSave, WritesTheDocumentedTree)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (7);
    testutil::setParameter (processor, "comp.thresholdDb", -20.0f);
    processor.setUiScalePercent (125);

    const auto xml = stateXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "RWGL7304State");

    // Both the count and the order of the root attributes are fixed.
    const juce::StringArray expectedAttributes { "schemaVersion", "uiScalePercent", "factoryPresetBank", "factoryPresetIndex",
                                                 "factoryPresetDirty", "userPresetName", "snapshotAActive" };
    ASSERT_EQ (xml->getNumAttributes(), expectedAttributes.size());

    for (int i = 0; i < expectedAttributes.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), expectedAttributes[i]);

    EXPECT_EQ (xml->getStringAttribute ("schemaVersion"), "2");
    EXPECT_EQ (xml->getStringAttribute ("uiScalePercent"), "125");
    EXPECT_EQ (xml->getStringAttribute ("factoryPresetBank"), "ondra-proposals-v2");
    EXPECT_EQ (xml->getStringAttribute ("factoryPresetIndex"), "7");
    // Dirty is 1 because comp.thresholdDb was edited after preset 7 was chosen.
    EXPECT_EQ (xml->getStringAttribute ("factoryPresetDirty"), "1");
    EXPECT_EQ (xml->getStringAttribute ("snapshotAActive"), "1");

    ASSERT_EQ (xml->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 51);

    for (const auto* name : { "SnapshotA", "SnapshotB" })
    {
        const auto* snapshot = xml->getChildByName (name);
        ASSERT_NE (snapshot, nullptr) << name;
        // Each slot repeats the preset attributes in a fixed order and carries its own PARAMETERS
        // tree.
        EXPECT_EQ (snapshot->getAttributeName (0), "factoryPresetBank");
        EXPECT_EQ (snapshot->getAttributeName (1), "factoryPresetIndex");
        EXPECT_EQ (snapshot->getAttributeName (2), "factoryPresetDirty");
        EXPECT_EQ (snapshot->getAttributeName (3), "userPresetName");
        ASSERT_EQ (snapshot->getNumChildElements(), 1);
        EXPECT_EQ (snapshot->getChildElement (0)->getTagName(), "PARAMETERS");
    }

    // The active slot is refreshed at saving: A holds the edited preset 7.
    EXPECT_EQ (xml->getChildByName ("SnapshotA")->getStringAttribute ("factoryPresetIndex"), "7");
    EXPECT_EQ (xml->getChildByName ("SnapshotA")->getStringAttribute ("factoryPresetDirty"), "1");
    // B was never edited, so it still records the default program 0.
    EXPECT_EQ (xml->getChildByName ("SnapshotB")->getStringAttribute ("factoryPresetIndex"), "0");
}

TEST (HostStateSave, AnEditWithoutAPresetIsNotStoredAsModified)
{
    RWGL7304AudioProcessor processor;
    // Restoring a bare parameter tree leaves no preset selected.
    auto legacy = processor.parameterState.copyState().createXml();
    restoreState (processor, blobOf (*legacy)); // no preset afterwards
    testutil::setParameter (processor, "comp.thresholdDb", -20.0f);
    // The edit sets bit 0 of modificationWord, yet the saved dirty flag must stay 0, since there
    // is no preset for it to belong to.
    ASSERT_EQ (processor.modificationWord.load() & 1, 1);

    EXPECT_EQ (stateXml (processor)->getStringAttribute ("factoryPresetDirty"), "0");
}

//==============================================================================
TEST (HostStateRestore, IgnoresBlobsItCannotUse)
{
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (9);
    const auto valid = saveState (source);
    const auto validXml = stateXml (source);

    auto withMagicFlipped = valid;
    // Only the first header byte changes; the rest of the blob stays valid.
    static_cast<char*> (withMagicFlipped.getData())[0] ^= 0x5a;

    juce::MemoryBlock notXml;
    {
        // A header in the saved layout, a fixed leading int and a length, followed by text the XML
        // parser cannot read.
        juce::MemoryOutputStream out (notXml, false);
        const juce::String text ("this is not XML at all");
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
    }

    auto oversized = valid;
    // One byte over 1048576; ReadsABlobOfTheLargestSize shows that 1048576 itself is still read.
    oversized.setSize (1048577, true);

    // Only schemaVersion differs from the valid tree, so any rejection comes from that attribute
    // alone.
    auto schemaBlob = [&validXml] (std::optional<juce::String> version) {
        auto xml = std::make_unique<juce::XmlElement> (*validXml);

        if (version)
            xml->setAttribute ("schemaVersion", *version);
        else
            xml->removeAttribute ("schemaVersion");

        return blobOf (*xml);
    };

    // The saved state's text with something put in front of it, or inside its root at the end.
    const auto validText = validXml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    ASSERT_TRUE (validText.contains ("userPresetName=\"\"")); // where the entity cases put their reference
    // The length counts the UTF-8 bytes plus the zero byte written after them.
    auto textBlob = [] (const juce::String& text) {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        out << text;
        out.writeByte (0);
        return blob;
    };
    auto withInside = [&] (const juce::String& inner) {
        return textBlob (validText.upToLastOccurrenceOf ("</RWGL7304State>", false, false) + inner + "</RWGL7304State>");
    };
    auto nestedBelowRoot = [] (int levels) {
        // levels - 1 open and close tags around one empty element: 3 gives <x><x><x/></x></x>.
        return juce::String::repeatedString ("<x>", levels - 1) + "<x/>" + juce::String::repeatedString ("</x>", levels - 1);
    };

    // data and size are handed to setStateInformation as they stand, so a case can pass a null
    // pointer or a negative size.
    struct Case
    {
        juce::String name;
        juce::MemoryBlock blob;
        const void* data;
        int size;
    };

    std::vector<Case> cases;
    // data stays null until the vector has stopped growing, and is then pointed at each case's own
    // blob.
    auto add = [&cases] (juce::String name, juce::MemoryBlock blob) { cases.push_back ({ std::move (name), blob, nullptr, (int) blob.getSize() }); };

    add ("empty", {});
    add ("truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2));
    add ("wrong magic", withMagicFlipped);
    add ("not XML", notXml);
    add ("wrong root", blobOf (juce::XmlElement ("RWGL7304Preset")));
    add ("oversized", oversized);
    add ("schema missing", schemaBlob (std::nullopt));
    add ("schema not a number", schemaBlob ("two"));
    add ("schema 3", schemaBlob ("3"));
    add ("schema 2.6", schemaBlob ("2.6"));
    add ("schema 0.5", schemaBlob ("0.5"));
    add ("schema with a comma", schemaBlob ("2,0"));

    // JUCE's parser recurses per level and per entity expansion: these overflow its stack.
    add ("nested 30000 levels deep", withInside (nestedBelowRoot (30000)));
    // Counting the root, the deepest element lands one level past maximumXmlDepth.
    add ("nested one level too deep", withInside (nestedBelowRoot (rwgl7304::maximumXmlDepth)));
    add ("entity that expands itself",
         textBlob ("<!DOCTYPE r [<!ENTITY a \"&&a;\">]>" + validText.replace ("userPresetName=\"\"", "userPresetName=\"&a;\"")));
    // A DOCTYPE with no entities is also expected to be ignored.
    add ("document type declaration", textBlob ("<!DOCTYPE RWGL7304State>" + validText));
    add ("undefined entity", textBlob (validText.replace ("userPresetName=\"\"", "userPresetName=\"&a;\"")));

    juce::Random random (7304);

    for (int i = 0; i < 24; ++i)
    {
        // A random length from 1 to 4095 bytes of noise; the fixed seed makes every run the same.
        juce::MemoryBlock blob ((size_t) random.nextInt ({ 1, 4096 }));
        random.fillBitsRandomly (blob.getData(), blob.getSize());

        if (i % 2 == 1) // behind a valid header, so the XML parser sees the noise
        {
            blob.copyFrom (valid.getData(), 0, 8);
            // Sets the header's length word to the byte count after the 8-byte header, so the
            // noise gets past the header checks to the parser.
            static_cast<juce::uint32*> (blob.getData())[1] = (juce::uint32) blob.getSize() - 8;
        }

        add ("random " + juce::String (i), blob);
    }

    // An empty blob has no data, so it gets valid's pointer with size 0; the size alone must cause
    // the rejection.
    for (auto& c : cases)
        c.data = c.blob.getSize() > 0 ? c.blob.getData() : valid.getData();

    // A null pointer with a plausible size, and a valid pointer with a negative size.
    cases.push_back ({ "null data", {}, nullptr, (int) valid.getSize() });
    cases.push_back ({ "negative size", {}, valid.getData(), -1 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name.toStdString());
        RWGL7304AudioProcessor target;
        target.selectFactoryPreset (3);
        testutil::setParameter (target, "comp.thresholdDb", -20.0f);
        target.setUiScalePercent (130);
        // The program change waits until runPendingMessages below. An edited preset, a non-default
        // scale and a waiting program change mean any partial restore would show in observe.
        target.setCurrentProgram (12);

        const auto before = observe (target);
        target.setStateInformation (c.data, c.size);
        EXPECT_TRUE (observe (target) == before);

        // An ignored state leaves a waiting host program change alone.
        runPendingMessages();
        EXPECT_EQ (target.factoryPresetIndex.load(), 12);
    }
}

TEST (HostStateRestore, ReadsABlobOfTheLargestSize)
{
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (9);
    auto blob = saveState (source);
    // Zero-pads the blob to exactly 1048576 bytes; the header's length still covers only the XML,
    // and the padded blob must still be read.
    blob.setSize (1048576, true);

    RWGL7304AudioProcessor target;
    restoreState (target, blob);
    EXPECT_EQ (target.factoryPresetIndex.load(), 9);
}

TEST (HostStateRestore, SchemaVersionIsRoundedToTheNearestInteger)
{
    // clang-format off
    const std::pair<const char*, bool> cases[] = {
        { "1", true },    { "2", true },     { "2.4", true },  { "2.5", true },  { "1.5", true },  { " 2 ", true },
        { "+2", true },   { "2.6", false },  { "0.5", false }, { "0", false },   { "-1", false },  { "2e0", true },
        { "nan", false }, { "inf", false },  { "", false },    { "2x", false },
    };
    // clang-format on

    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (9);
    const auto xml = stateXml (source);

    // Accepted: 1, 2, 2.4, 2.5, 1.5, padded, plus-signed and exponent forms. Refused: 2.6, 0.5, 0,
    // -1, non-finite, empty and trailing-junk text.
    for (const auto& [version, accepted] : cases)
    {
        RWGL7304AudioProcessor target;
        auto edited = *xml;
        edited.setAttribute ("schemaVersion", version);
        EXPECT_EQ (restoreTakes (target, edited), accepted) << '"' << version << '"';
        // A refused state leaves the fresh target on its default program 0; an accepted one brings
        // preset 9.
        EXPECT_EQ (target.factoryPresetIndex.load(), accepted ? 9 : 0) << '"' << version << '"';
    }
}

TEST (HostStateRestore, BadValuesFallBackOneByOne)
{
    RWGL7304AudioProcessor source;
    auto xml = stateXml (source);
    // One parsing rule per edit: non-numbers, non-finite and overflowing text, an empty string,
    // out-of-range numbers, padded and signed numbers, values off the range's grid, missing
    // elements and an unknown id.
    setStoredValue (*xml, "comp.thresholdDb", "abc");
    setStoredValue (*xml, "comp.makeupDb", "nan");
    setStoredValue (*xml, "gate.rangeDb", "inf");
    setStoredValue (*xml, "comp.mix", "1e400");
    setStoredValue (*xml, "gate.holdMs", "");
    setStoredValue (*xml, "gate.thresholdDb", "-500");
    setStoredValue (*xml, "tone.tiltDb", "1.03");
    setStoredValue (*xml, "input.trimDb", " 3.25 ");
    setStoredValue (*xml, "sat.character", "+42.5");
    setStoredValue (*xml, "eq.body.frequency", "1");
    setStoredValue (*xml, "eq.foundation.frequency", "2.0005");
    setStoredValue (*xml, "comp.scHpfHz", "5");
    removeStoredValue (*xml, "eq.mode");
    removeStoredValue (*xml, "comp.preEq");
    auto* unknown = parametersOf (*xml)->createNewChildElement ("PARAM");
    unknown->setAttribute ("id", "no.such.parameter");
    unknown->setAttribute ("value", "1");

    // Bad values give the defaults, not the values held before.
    RWGL7304AudioProcessor target;
    // clang-format off
    const std::pair<const char*, float> held[] = { { "comp.thresholdDb", -30.0f }, { "comp.makeupDb", 6.0f }, { "gate.rangeDb", 40.0f },
                                                   { "comp.mix", 50.0f },          { "gate.holdMs", 200.0f }, { "eq.mode", 2.0f } };
    // clang-format on
    for (const auto& [id, value] : held)
        testutil::setParameter (target, id, value);

    ASSERT_TRUE (restoreTakes (target, *xml));

    // The six bad or missing values give the defaults. A single missing PARAM element gives its
    // default, whereas a whole missing PARAMETERS tree keeps the current values (next test).
    for (const auto* id : { "comp.thresholdDb", "comp.makeupDb", "gate.rangeDb", "comp.mix", "gate.holdMs", "eq.mode" })
        EXPECT_NEAR (valueOf (target, id), defaultOf (target, id), 1.0e-4f) << id;

    // -500 is far below the range and comes back as -80.
    EXPECT_FLOAT_EQ (valueOf (target, "gate.thresholdDb"), -80.0f);
    // 1.03 and padded 3.25 come back as 1.05 and 3.3.
    EXPECT_NEAR (valueOf (target, "tone.tiltDb"), 1.05f, 1.0e-5f);
    EXPECT_NEAR (valueOf (target, "input.trimDb"), 3.3f, 1.0e-5f);
    EXPECT_NEAR (valueOf (target, "sat.character"), 42.5f, 1.0e-5f);
    EXPECT_NEAR (valueOf (target, "eq.body.frequency"), 470.0f, 1.0e-3f);
    EXPECT_NEAR (valueOf (target, "eq.foundation.frequency"), 130.0f, 1.0e-3f);
    EXPECT_NEAR (valueOf (target, "comp.scHpfHz"), 20.0f, 1.0e-3f);
    EXPECT_EQ (valueOf (target, "comp.preEq"), 0.0f); // the EQ ran first before the switch existed
}

TEST (HostStateRestore, MissingPartsKeepTheCurrentValues)
{
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (4);
    auto xml = stateXml (source);
    // PARAMETERS and slot B are removed; the root attributes and slot A remain.
    xml->removeChildElement (parametersOf (*xml), true);
    xml->removeChildElement (xml->getChildByName ("SnapshotB"), true);

    RWGL7304AudioProcessor target;
    setEveryParameter (target, 0.2f);
    const auto current = allValues (target);

    ASSERT_TRUE (restoreTakes (target, *xml));
    // With no PARAMETERS the current values stay, while A's preset index 4 is still taken.
    expectSameValues (current, allValues (target));
    EXPECT_EQ (target.factoryPresetIndex.load(), 4);

    // The missing B slot holds the values of the moment of the restore and no preset.
    target.toggleSnapshot();
    expectSameValues (current, allValues (target));
    EXPECT_EQ (target.factoryPresetIndex.load(), -1);
    // Bit 0 of modificationWord is clear, so the B slot made at the restore counts as unedited.
    EXPECT_EQ (target.modificationWord.load() & 1, 0);
}

TEST (HostStateRestore, LegacyParameterTree)
{
    RWGL7304AudioProcessor source;
    setEveryParameter (source, 0.45f);
    const auto stored = allValues (source);
    // A bare parameter tree with no root attributes or slots, taken as a legacy state.
    const auto legacy = source.parameterState.copyState().createXml();

    RWGL7304AudioProcessor target;
    target.selectFactoryPreset (3);
    testutil::setParameter (target, "comp.thresholdDb", -20.0f);
    target.toggleSnapshot();
    target.setUiScalePercent (130);

    ASSERT_TRUE (restoreTakes (target, *legacy));
    expectSameValues (stored, allValues (target));
    // The restore returns to slot A, though B was active before.
    EXPECT_TRUE (target.snapshotAActive.load());
    EXPECT_EQ (target.factoryPresetIndex.load(), -1);
    EXPECT_EQ (target.getUserPresetName(), "");
    EXPECT_EQ (target.modificationWord.load() & 1, 0);
    // A legacy tree has no scale, so the 130 set before stays.
    EXPECT_EQ (target.uiScalePercent.load(), 130);
    EXPECT_FALSE (target.canUndo());

    target.toggleSnapshot(); // both slots hold the restored values
    expectSameValues (stored, allValues (target));
    EXPECT_EQ (target.factoryPresetIndex.load(), -1);
}

TEST (HostStateRestore, StoredUserPresetNameIsCleanedAndWinsOverTheIndex)
{
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (6);
    auto xml = stateXml (source);
    // Whitespace, the slash and the colon are stripped. The name wins over the factory index 6
    // stored beside it.
    xml->setAttribute ("userPresetName", "  My/Vo:cal\tTake ");

    RWGL7304AudioProcessor target;
    ASSERT_TRUE (restoreTakes (target, *xml));
    EXPECT_EQ (target.getUserPresetName(), "MyVocalTake");
    EXPECT_EQ (target.factoryPresetIndex.load(), -1);
}

TEST (HostStateRestore, UiScaleIsRoundedAndLimited)
{
    // clang-format off
    const std::pair<std::optional<juce::String>, int> cases[] = {
        { "50", 75 },     { "300", 200 },   { "abc", 100 },   { std::nullopt, 100 }, { "125", 125 },
        { "124.5", 124 }, { "125.5", 126 }, { "1e300", 200 }, { "-1e300", 75 },
    };
    // clang-format on

    RWGL7304AudioProcessor source;
    const auto xml = stateXml (source);

    // Rounded and clamped to 75..200: 124.5 gives 124 and 125.5 gives 126. Unreadable or missing
    // text gives 100, not the 150 the target held.
    for (const auto& [stored, expected] : cases)
    {
        RWGL7304AudioProcessor target;
        target.setUiScalePercent (150);
        auto edited = *xml;

        if (stored)
            edited.setAttribute ("uiScalePercent", *stored);
        else
            edited.removeAttribute ("uiScalePercent");

        ASSERT_TRUE (restoreTakes (target, edited));
        EXPECT_EQ (target.uiScalePercent.load(), expected) << stored.value_or ("(missing)");
    }
}

TEST (HostStateRestore, DropsAWaitingHostProgramChange)
{
    RWGL7304AudioProcessor source;
    source.selectFactoryPreset (7);
    const auto state = saveState (source);

    RWGL7304AudioProcessor target;
    target.setCurrentProgram (3);
    // Program change 3 is still waiting when the state lands; after the messages run, preset 7
    // stands, so the restore dropped it.
    restoreState (target, state);
    runPendingMessages();
    EXPECT_EQ (target.factoryPresetIndex.load(), 7);
}

//==============================================================================
TEST (FactoryBankIdentity, StoredIndexIsTrustedOnlyBesideItsBank)
{
    struct Case
    {
        juce::var index;
        std::optional<juce::String> elementBank, rootBank;
        int expected;
    };

    // The element's bank, even an empty one, decides over the root's. With the matching bank the
    // index is rounded: 38.4 gives 38, while 38.6 and 39 fall past the last index 38. Negative
    // text, even -0.4, is refused. With no bank, or an empty one, only a stored 0 survives; 0
    // beside another bank does not.
    const juce::String bank ("ondra-proposals-v2");
    // clang-format off
    const Case cases[] = {
        { 5, bank, std::nullopt, 5 },          { 5, "other-bank", std::nullopt, -1 },  { 5, std::nullopt, "other", -1 },
        { 0, std::nullopt, std::nullopt, 0 },  { 5, std::nullopt, std::nullopt, -1 },  { 0, "other", std::nullopt, -1 },
        { 5, std::nullopt, bank, 5 },          { 5, juce::String(), bank, -1 },         { 0, juce::String(), bank, 0 },
        { "38.4", bank, std::nullopt, 38 },    { "38.6", bank, std::nullopt, -1 },      { 39, bank, std::nullopt, -1 },
        { -1, bank, std::nullopt, -1 },        { "-0.4", bank, std::nullopt, -1 },      { "abc", bank, std::nullopt, -1 },
        { juce::var(), bank, std::nullopt, -1 }, { "0.4", std::nullopt, std::nullopt, -1 },
    };
    // clang-format on

    int row = 0;

    for (const auto& c : cases)
    {
        juce::ValueTree root ("RWGL7304State");
        juce::ValueTree element ("SnapshotA");

        if (! c.index.isVoid())
            element.setProperty ("factoryPresetIndex", c.index, nullptr);
        if (c.elementBank)
            element.setProperty ("factoryPresetBank", *c.elementBank, nullptr);
        if (c.rootBank)
            root.setProperty ("factoryPresetBank", *c.rootBank, nullptr);

        EXPECT_EQ (rwgl7304::resolveFactoryPresetIndex (root, element), c.expected) << "row " << row;
        ++row;
    }
}

TEST (StoredNumbers, ConvertOnlyWholeFiniteNumbers)
{
    juce::Array<juce::var> array;
    array.add (1);

    // Numbers, booleans and strings are taken only as a whole. Strings need one optional sign and
    // may have surrounding whitespace. Non-finite values, including overflow such as 1e400,
    // trailing junk, a decimal comma, blank text, a void var and an array are refused.
    const std::pair<juce::var, std::optional<double>> cases[] = {
        { 3, 3.0 },
        { (juce::int64) 1 << 40, 1099511627776.0 },
        { 2.5, 2.5 },
        { true, 1.0 },
        { false, 0.0 },
        { "2.5", 2.5 },
        { " \t2.5\n", 2.5 },
        { "+3", 3.0 },
        { "-1e2", -100.0 },
        { ".5", 0.5 },
        { "1e400", std::nullopt },
        { "nan", std::nullopt },
        { "-inf", std::nullopt },
        { "abc", std::nullopt },
        { "2.4x", std::nullopt },
        { "2,5", std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "+", std::nullopt },
        { "+-1", std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { std::numeric_limits<double>::infinity(), std::nullopt },
        { juce::var(), std::nullopt },
        { juce::var (array), std::nullopt },
    };

    for (const auto& [stored, expected] : cases)
    {
        double out = 0.0;
        const bool converted = varToNumber (stored, out);
        EXPECT_EQ (converted, expected.has_value()) << stored.toString();

        if (converted && expected)
        {
            EXPECT_DOUBLE_EQ (out, *expected) << stored.toString();
        }
    }
}

TEST (StoredNumbers, FractionsSurviveACommaLocale)
{
    RWGL7304AudioProcessor source;
    testutil::setParameter (source, "tone.tiltDb", 1.05f);
    testutil::setParameter (source, "eq.body.q", 2.5f);
    // The state is saved before the locale changes, so the restore reads dot-decimal text under a
    // comma locale.
    const auto state = saveState (source);

    const testsupport::CommaLocale locale;

    if (! locale.active())
        GTEST_SKIP() << "no comma-decimal locale is installed";

    double out = 0.0;
    // A dot still converts and a comma is still refused, so conversion does not follow the process
    // locale.
    EXPECT_TRUE (varToNumber ("2.5", out));
    EXPECT_EQ (out, 2.5);
    EXPECT_FALSE (varToNumber ("2,5", out));

    RWGL7304AudioProcessor target;
    restoreState (target, state);
    EXPECT_NEAR (valueOf (target, "tone.tiltDb"), 1.05f, 1.0e-5f);
    EXPECT_NEAR (valueOf (target, "eq.body.q"), 2.5f, 1.0e-5f);
}

TEST (HostStateUiScale, IsLimitedTo75To200Percent)
{
    RWGL7304AudioProcessor processor;
    // Direct setting clamps to the same band as a restore, with both ends included.
    const std::pair<int, int> cases[] = { { 10, 75 }, { 250, 200 }, { 125, 125 }, { 75, 75 }, { 200, 200 } };

    for (const auto& [requested, stored] : cases)
    {
        processor.setUiScalePercent (requested);
        EXPECT_EQ (processor.uiScalePercent.load(), stored) << requested;
    }
}
} // namespace
