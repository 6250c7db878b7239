#pragma once

// Editor files that compare parameter values reach the comparison through this header.
#include "dsp/primitives/ToleranceComparison.h"

namespace rwgl7304
{
/** One entry of a multi-parameter change handed over by the editor. */
struct NormalisedParameterChange
{
    const char* parameterId; ///< a ParameterIds constant (static storage)
    float normalisedValue;   ///< 0..1
};
} // namespace rwgl7304

/** The editor names the change without the namespace. */
using NormalisedParameterChange = rwgl7304::NormalisedParameterChange;
