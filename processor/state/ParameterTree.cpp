/*
 * Turns stored parameter trees into trees the live AudioProcessorValueTreeState can take, and
 * keeps the live tree consistent. sanitiseParameterTree starts from a default-valued copy of the
 * live tree and overlays each usable stored value, after migrating old EQ steps, limiting it to
 * the range and snapping it. applyParameterTree installs that result, pushes every value to the
 * host and clears undo. Parameter children are matched by their id property, through
 * findParameterChild or getParameter.
 */
#include "ParameterTree.h"
#include "StateFormat.h"
#include "processor/parameters/ParameterIds.h"

#include <cmath>

namespace rwgl7304
{
namespace
{
// One band's migration rule: a stored value below bandMinimumHz is taken as an old step index into
// stepHz.
struct LegacyEqRow
{
    const char* id;
    double bandMinimumHz;
    double stepHz[3];
};

// The three steps each band offered before its frequency became continuous.
const LegacyEqRow legacyEqRows[] = {
    { ParameterIds::eqFoundationFrequency, 30.0, { 30.0, 70.0, 130.0 } },
    { ParameterIds::eqBodyFrequency, 200.0, { 220.0, 470.0, 700.0 } },
    { ParameterIds::eqFocusFrequency, 600.0, { 1200.0, 2700.0, 3700.0 } },
    { ParameterIds::eqAirFrequency, 2000.0, { 8000.0, 10000.0, 12000.0 } },
};

// Searches direct children only and returns the first parameter child whose id matches, or an
// invalid tree when none does.
juce::ValueTree findParameterChild (const juce::ValueTree& tree, const juce::String& id)
{
    // Made once: each Identifier made from text is a look-up in JUCE's locked string pool.
    static const juce::Identifier parameterType (StateFormat::parameterType), idProperty (StateFormat::idProperty);

    for (const auto& child : tree)
        if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == id)
            return child;

    return {};
}

// getDefaultValue is normalised, and converting it back gives the default in the parameter's own
// units, which is the form the tree stores.
float defaultValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}
} // namespace

void migrateLegacyEqFrequencies (juce::ValueTree& tree)
{
    for (const auto& row : legacyEqRows)
    {
        auto child = findParameterChild (tree, row.id);
        double x = 0.0;

        // A value at or above the band minimum is already a frequency and is skipped, as is a
        // missing child or a value that is not a number.
        if (! child.isValid() || ! varToNumber (child.getProperty (StateFormat::valueProperty), x) || x >= row.bandMinimumHz)
            continue;

        // Example for the body band: a stored 1.0 rounds to step 1 and becomes 470 Hz. A stored
        // 1.5 is too far from 2 and stays as it is, and 3.0 is outside 0 to 2 and also stays.
        const auto step = std::nearbyint (x);

        if (step >= 0.0 && step <= 2.0 && std::abs (x - step) <= 0.001)
            child.setProperty (StateFormat::valueProperty, row.stepHz[static_cast<int> (step)], nullptr);
    }
}

juce::ValueTree sanitiseParameterTree (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& given)
{
    // Starting from a copy of the live tree gives every parameter a child even when the given tree
    // lacks it.
    auto result = state.copyState();

    // ValueTree is a shared handle, so setting a property on child changes result itself.
    for (auto child : result)
        if (auto* parameter = state.getParameter (child.getProperty (StateFormat::idProperty).toString()))
            child.setProperty (StateFormat::valueProperty, defaultValueOf (*parameter), nullptr);

    if (! given.isValid() || ! given.hasType (StateFormat::parametersType))
        return result;

    // The migration writes in place, so it runs on a copy and the caller's tree is left unchanged.
    auto copy = given.createCopy();
    migrateLegacyEqFrequencies (copy);

    // Trees written before the order switch existed always ran the EQ before the compressor.
    if (! copy.getChildWithProperty (StateFormat::idProperty, ParameterIds::compPreEq).isValid())
        findParameterChild (result, ParameterIds::compPreEq).setProperty (StateFormat::valueProperty, 0.0f, nullptr);

    // Children of other types, unknown ids and values that are not numbers are skipped, and their
    // parameters keep the default.
    for (const auto& child : copy)
    {
        if (! child.hasType (StateFormat::parameterType))
            continue;

        const auto id = child.getProperty (StateFormat::idProperty).toString();
        auto* parameter = state.getParameter (id);
        double stored = 0.0;

        if (parameter == nullptr || ! varToNumber (child.getProperty (StateFormat::valueProperty), stored))
            continue;

        const auto& range = parameter->getNormalisableRange();
        // Limit in double first: a huge stored number must not become an infinite float.
        const auto limited = static_cast<float> (juce::jlimit (static_cast<double> (range.start),
                                                               static_cast<double> (range.end), stored));
        // snapToLegalValue puts the value on the range's interval, so a stepped parameter gets a
        // value it can hold.
        const auto snapped = range.snapToLegalValue (limited);

        // A result that is still not finite leaves the default in result.
        if (std::isfinite (snapped))
            findParameterChild (result, id).setProperty (StateFormat::valueProperty, snapped, nullptr);
    }

    return result;
}

void replaceNonFiniteParameterValues (juce::AudioProcessorValueTreeState& state, juce::ValueTree& tree)
{
    // Recurses into every child that is not a parameter, so nested trees are cleaned too.
    for (auto child : tree)
    {
        if (! child.hasType (StateFormat::parameterType))
        {
            replaceNonFiniteParameterValues (state, child);
            continue;
        }

        const auto& value = child.getProperty (StateFormat::valueProperty);

        // Only a double can be non-finite here; integers, strings and finite doubles are left as
        // they are.
        if (! value.isDouble() || std::isfinite (static_cast<double> (value)))
            continue;

        // With no matching parameter there is no default to use, so the value is removed.
        if (auto* parameter = state.getParameter (child.getProperty (StateFormat::idProperty).toString()))
            child.setProperty (StateFormat::valueProperty, defaultValueOf (*parameter), nullptr);
        else
            child.removeProperty (StateFormat::valueProperty, nullptr);
    }
}

void applyParameterTree (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& tree)
{
    // replaceState changes only the tree; the loop that follows also sets each parameter so that
    // the host hears about it.
    const auto sanitised = sanitiseParameterTree (state, tree);
    state.replaceState (sanitised);

    for (const auto& child : sanitised)
    {
        auto* parameter = state.getParameter (child.getProperty (StateFormat::idProperty).toString());
        double value = 0.0;

        if (parameter == nullptr || ! varToNumber (child.getProperty (StateFormat::valueProperty), value))
            continue;

        // The tree holds values in parameter units, while setValueNotifyingHost takes a normalised
        // 0 to 1 value.
        const auto normalised = parameter->convertTo0to1 (static_cast<float> (value));

        if (std::isfinite (normalised))
            parameter->setValueNotifyingHost (normalised);
    }

    // The normalised round trip can move a value by a rounding step. Flushing now, and dropping
    // what that records, keeps a later flush from recording those steps as an edit.
    state.copyState();

    if (state.undoManager != nullptr)
        state.undoManager->clearUndoHistory();
}

void settleUndoneParameterValues (juce::AudioProcessorValueTreeState& state)
{
    for (auto child : state.state)
    {
        // Children whose id names no parameter give null and are skipped.
        const auto* raw = state.getRawParameterValue (child.getProperty (StateFormat::idProperty).toString());

        // Compares the tree's value, read as a float, with the parameter's current raw value, and
        // writes the raw value only where the two differ, with no undo manager.
        if (raw != nullptr && static_cast<float> (child.getProperty (StateFormat::valueProperty)) != raw->load())
            child.setProperty (StateFormat::valueProperty, raw->load(), nullptr);
    }
}
} // namespace rwgl7304
