#pragma once

#include "dsp/eq/EqEngine.h"

#include <juce_core/juce_core.h>

namespace rwgl7304::ui
{
/** What the input filters' curve depends on. Frequencies in Hz, 0 (or not finite) = off. */
struct InputFilterCurveSettings
{
    float hpfHz = 0.0f;
    float lpfHz = 0.0f;
    bool slope18 = false;
    bool globalBypass = false;
};

/** The input filters' combined target response at hz, in dB (floor -240 dB): the same sections
    the filter designs, evaluated on the unit circle. 0 dB while the plug-in is bypassed.
    A rate that is not finite or below 8 kHz counts as 48 kHz. Pure. */
float inputFilterResponseDb (const InputFilterCurveSettings& filters, double sampleRate, float hz) noexcept;

/** The gain for one band that moves the EQ curve at that band's frequency (capped at topFrequency)
    by changeDb from where settings put it. Searches up to four times the change in gain within
    gainRange; where the curve cannot get there, the change itself (doubled for the shelves).
    Pure; evaluates computeEqResponse about three dozen times. */
float solveBandGain (const EqSettings& settings, int band, float changeDb, double sampleRate, float topFrequency,
                     juce::Range<float> gainRange) noexcept;
} // namespace rwgl7304::ui
