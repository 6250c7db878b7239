/*
 * Finds the equaliser's and input filters' parameters once at construction, then reads their
 * values through the same chunk read the audio thread uses. Host change gestures around edits are
 * also handled here. parametersOf maps a gesture to at most two parameters, and beginGesture and
 * endGesture both walk that list, so the host hears a begin and an end for the same parameters.
 */
#include "AnalyserParameterBinding.h"
#include "processor/parameters/ParameterIds.h"
#include "ui/analyser/EqBandParameterIds.h"

namespace rwgl7304::ui
{
AnalyserParameterBinding::AnalyserParameterBinding (juce::AudioProcessorValueTreeState& state)
    : sources (resolveChunkParameterSources (state))
{
    for (int band = 0; band < 4; ++band)
    {
        amountParams[band] = state.getParameter (EqBandParameterIds::amount[band]);
        frequencyParams[band] = state.getParameter (EqBandParameterIds::frequency[band]);

        // A band without a q id keeps a null pointer here; parametersOf hands it on and
        // beginGesture and endGesture skip it.
        if (EqBandParameterIds::q[band] != nullptr)
            qParams[band] = state.getParameter (EqBandParameterIds::q[band]);
    }

    filterParams[0] = state.getParameter (ParameterIds::inputHpfHz);
    filterParams[1] = state.getParameter (ParameterIds::inputLpfHz);
}

AnalyserParameterValues AnalyserParameterBinding::read() const noexcept
{
    const auto p = readChunkParameters (sources);
    AnalyserParameterValues values;
    // The slope value becomes a flag by rounding: 0.4 rounds to 0 and reads false, 0.6 rounds to 1
    // and reads true.
    values.filters = { p.inputHpfHz, p.inputLpfHz, juce::roundToInt (p.inputFilterSlope) != 0, isOn (p.globalBypass) };
    values.eq = makeEqSettings (p);
    // The chain passes the EQ by while the plug-in is bypassed, so its curve is flat then.
    values.eq.bypass = values.eq.bypass || values.filters.globalBypass;
    return values;
}

std::array<juce::RangedAudioParameter*, 2> AnalyserParameterBinding::parametersOf (AnalyserGesture gesture) const noexcept
{
    switch (gesture.kind)
    {
        case AnalyserGesture::Kind::filter:
            // gesture.index indexes the arrays directly, so it must be 0 or 1 for a filter and
            // 0..3 for the band kinds.
            return { filterParams[gesture.index], nullptr };
        case AnalyserGesture::Kind::bandPoint:
            // Frequency comes first, so its host gesture opens and closes before the amount's.
            return { frequencyParams[gesture.index], amountParams[gesture.index] };
        case AnalyserGesture::Kind::bandQ:
            return { qParams[gesture.index], nullptr };
        case AnalyserGesture::Kind::none:
            break;
    }

    // A none gesture yields two nulls, so beginGesture and endGesture then touch no parameter.
    return {};
}

void AnalyserParameterBinding::beginGesture (AnalyserGesture gesture) const
{
    for (auto* parameter : parametersOf (gesture))
        if (parameter != nullptr)
            parameter->beginChangeGesture();
}

void AnalyserParameterBinding::endGesture (AnalyserGesture gesture) const
{
    for (auto* parameter : parametersOf (gesture))
        if (parameter != nullptr)
            parameter->endChangeGesture();
}
} // namespace rwgl7304::ui
