#pragma once

#include "processor/parameters/ParameterIds.h"

namespace rwgl7304::ui
{
/** The equaliser's parameters by band, in band order LF, LMF, HMF, HF; null where a band has none. */
struct EqBandParameterIds
{
    static constexpr const char* amount[4] = { ParameterIds::eqFoundationAmountDb, ParameterIds::eqBodyAmountDb,
                                               ParameterIds::eqFocusAmountDb, ParameterIds::eqAirAmountDb };
    static constexpr const char* frequency[4] = { ParameterIds::eqFoundationFrequency, ParameterIds::eqBodyFrequency,
                                                  ParameterIds::eqFocusFrequency, ParameterIds::eqAirFrequency };
    static constexpr const char* q[4] = { nullptr, ParameterIds::eqBodyQ, ParameterIds::eqFocusQ, nullptr };
};
} // namespace rwgl7304::ui
