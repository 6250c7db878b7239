#include "FetChannelModel.h"
#include "CompressorGainComputers.h"
#include "CompressorSampleGuards.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
constexpr float seriesOhms = 27000.0f;
constexpr float shuntOhms = 47000.0f;
constexpr float shuntConductance = 2.1276595e-5f;      // 1 / 47 kOhm
constexpr float dividerConductance = 5.831363e-5f;     // 1 / 27 kOhm + 1 / 47 kOhm
constexpr float restingDividerRatio = 0.6302227f;      // divider ratio with the channel fully off
constexpr float pinchOffOffset = 2.45f;
constexpr float pi = 3.14159265358979f;

float channelResistance (float conduction) noexcept
{
    return std::clamp (1.6e6f / (1420.0f * std::pow (conduction, 3.15f) + 0.72f), 620.0f, 2.2e6f);
}

float coefficientForSeconds (float seconds, float rate) noexcept
{
    return approximateExpNegative (1.0f / (rate * seconds));
}
} // namespace

float fetDividerGain (float control) noexcept
{
    const auto conduction = std::clamp ((2.14f * std::clamp (control, 0.0f, 1.0f) - 2.38f + pinchOffOffset) / pinchOffOffset, 0.0f, 1.0f);
    const auto parallel = 1.0f / (1.0f / channelResistance (conduction) + shuntConductance);
    return std::clamp (parallel / (parallel + seriesOhms) / restingDividerRatio, 0.00001f, 1.0f);
}

void FetChannelModel::prepare (double oversampledRate) noexcept
{
    const auto rate = (float) std::max (oversampledRate, 1000.0);
    controlMemoryCoefficient = coefficientForSeconds (0.00032f, rate);
    fastMemoryCoefficient = coefficientForSeconds (0.000018f, rate);
    envelopeRiseCoefficient = coefficientForSeconds (0.018f, rate);
    envelopeFallCoefficient = coefficientForSeconds (0.18f, rate);
    dcBlockerCoefficient = std::exp (-4.0f * pi / rate);

    for (int i = 0; i < tableSize; ++i)
    {
        const auto wanted = decibelsToGain (-maxCompressorGainReductionDb * (float) i / (float) (tableSize - 1));
        float lo = 0.0f;
        float hi = 1.0f;

        // The divider gain falls monotonically with the control.
        for (int halving = 0; halving < 18; ++halving)
        {
            const auto mid = 0.5f * (lo + hi);

            if (fetDividerGain (mid) > wanted)
                lo = mid;
            else
                hi = mid;
        }

        controlTable[(size_t) i] = 0.5f * (lo + hi);
        correctionTable[(size_t) i] = wanted / fetDividerGain (controlTable[(size_t) i]);
    }

    reset();
}

void FetChannelModel::reset() noexcept
{
    lastOutput = 0.0f;
    dcBlockerState = 0.0f;
    controlMemory = 0.0f;
    fastMemory = 0.0f;
    conductionEnvelope = 0.0f;
}

float FetChannelModel::processSample (float input, float gainReductionDb) noexcept
{
    const auto dry = holdSample (input);
    const auto reduction = holdGainReduction (gainReductionDb);

    const auto position = (float) (tableSize - 1) * reduction / maxCompressorGainReductionDb;
    const auto index = std::clamp ((int) position, 0, tableSize - 1);
    const auto next = std::min (index + 1, tableSize - 1);
    const auto fraction = position - (float) index;
    const auto control = controlTable[(size_t) index] + (controlTable[(size_t) next] - controlTable[(size_t) index]) * fraction;
    const auto correction = correctionTable[(size_t) index] + (correctionTable[(size_t) next] - correctionTable[(size_t) index]) * fraction;

    // Signal-dependent modulation of the channel fades in over the first 12 dB of reduction.
    const auto modulation = std::clamp (reduction / 12.0f, 0.0f, 1.0f);
    const auto dcBlockBlend = std::clamp (2.0f * reduction, 0.0f, 1.0f);

    const auto memoryTerm = 0.004f * controlMemory;
    const auto gateBias = 2.14f * control - 2.38f;
    const auto envelopeBias = 0.01f * control * conductionEnvelope;
    const auto drainSlope = 0.01f * control;

    auto node = restingDividerRatio * dry;

    for (int iteration = 0; iteration < 2; ++iteration)
    {
        const auto magnitude = std::abs (node);
        const auto conduction = std::clamp (((0.01f * node + memoryTerm) * modulation + gateBias + envelopeBias + pinchOffOffset - 0.02f * magnitude) / pinchOffOffset, 0.0f, 1.0f);
        const auto resistance = channelResistance (conduction);
        const auto conductance = ((drainSlope * node + 0.014f * magnitude + memoryTerm) * modulation + 1.0f) / resistance;
        const auto sign = node >= 0.0f ? 1.0f : -1.0f;
        const auto jacobian = std::max ((0.014f * sign + drainSlope) * modulation * conductance * node + conductance + dividerConductance, 1.0e-7f);
        node -= ((node - dry) / seriesOhms + node / shuntOhms + conductance * node) / jacobian;
    }

    fastMemory = (1.0f - fastMemoryCoefficient) * node + fastMemoryCoefficient * fastMemory;
    node -= 0.008f * modulation * control * (node - fastMemory);

    const auto conductionTarget = std::clamp ((0.72f * std::abs (node) + 0.16f) * control, 0.0f, 1.0f);
    const auto envelopeCoefficient = conductionTarget > conductionEnvelope ? envelopeRiseCoefficient : envelopeFallCoefficient;
    conductionEnvelope = (1.0f - envelopeCoefficient) * conductionTarget + envelopeCoefficient * conductionEnvelope;

    controlMemory = (1.0f - controlMemoryCoefficient) * node + controlMemoryCoefficient * controlMemory;

    const auto output = correction * node / restingDividerRatio;

    auto blocked = dcBlockerCoefficient * dcBlockerState + (output - lastOutput);
    lastOutput = output;

    if (! std::isfinite (blocked))
        blocked = 0.0f;

    dcBlockerState = blocked;

    auto y = output + (blocked - output) * dcBlockBlend;

    if (reduction < 0.00001f)
        y = dry;

    return holdSample (y);
}
} // namespace rwgl7304
