#pragma once

#include "dsp/primitives/Biquad.h"

namespace rwgl7304
{
/** Designs the input filter's high-pass or low-pass section (audio-EQ cookbook, in double),
    rounded to the float the filter runs in. The cutoff (Hz) is raised to 5 Hz and limited to
    0.49 x sampleRate; q is the section's Q. Pure, no allocation; any thread (the editor draws
    its curves with it). */
BasicBiquadCoefficients<float> makeInputFilterCoefficients (float cutoffHz, bool highPass, float q, double sampleRate) noexcept;

/** Smoothing coefficient 1 - exp (-2 pi f / sampleRate) of the first-order part of the
    18 dB/oct slope, with the cutoff clamped as for the section. Pure; any thread. */
float makeInputFilterOnePoleCoefficient (float cutoffHz, double sampleRate) noexcept;
} // namespace rwgl7304
