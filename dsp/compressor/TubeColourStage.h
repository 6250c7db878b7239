#pragma once

#include "OversampledColourStage.h"
#include "TubeChannelState.h"

namespace rwgl7304
{
/** The Tube character's gain element: a biased tanh stage at twice the sample rate. */
using TubeColourStage = OversampledColourStage<TubeChannelState>;
} // namespace rwgl7304
