#pragma once

#include "FetChannelModel.h"
#include "OversampledColourStage.h"

namespace rwgl7304
{
/** The FET character's gain element: the FET divider model at twice the sample rate. */
using FetColourStage = OversampledColourStage<FetChannelModel>;
} // namespace rwgl7304
