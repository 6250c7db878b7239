#pragma once

#include "processor/parameters/ParameterCatalogue.h"

#include <juce_core/juce_core.h>
#include <vector>

namespace rwgl7304::artwork
{
/** Where a scale's values sit on the knob's travel: a parameter's kind and range, as its catalogue
    row gives them. */
struct KnobTravel
{
    ParameterKind kind;
    float start, end;
    float shape; ///< the value at mid-travel of a skewed, time or drive travel
};

/** One printed value of a knob scale; value 0 on a filter travel is its OFF position. An empty
    text gives a tick alone, where a value would crowd its neighbour. */
struct ScaleMark
{
    float value;
    const char* text;
};

/** The printed scale around one knob: where its values sit on the travel and what is written. */
struct KnobScale
{
    const char* key; ///< the knob's layout key, such as "gate.rangeDb"
    KnobTravel travel;
    std::vector<ScaleMark> marks;
    int dots; ///< evenly spaced dots along the whole travel, ends included; 0 for none

    /** Where `value` sits on the travel, 0 .. 1. */
    float proportionOf (float value) const;
};

/** Knob angle in radians, clockwise from 12 o'clock, of a travel proportion: an even 300 degree
    sweep from 7 o'clock (proportion 0) to 5 o'clock (proportion 1). */
float knobAngleFor (float proportion);

/** The scale of the knob with that layout key; a plain 0 .. 1 scale without marks for an unknown key. */
const KnobScale& knobScaleFor (const juce::String& key);
} // namespace rwgl7304::artwork
