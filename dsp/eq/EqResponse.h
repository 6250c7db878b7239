#pragma once

#include "EqEngine.h"

namespace rwgl7304
{
/** The equaliser's total gain in dB at frequencyHz for a settings copy and a sample rate: the target
    curve, without ramps or crossfades; frequencies above rate/2 read the Nyquist value. 0 dB when
    bypassed, flat or not evaluable. Pure and allocation-free; the editor calls it on the message thread. */
float computeEqResponse (const EqSettings& settings, double sampleRate, float frequencyHz) noexcept;
} // namespace rwgl7304
