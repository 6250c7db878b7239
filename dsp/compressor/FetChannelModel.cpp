#include "FetChannelModel.h"
#include "CompressorGainComputers.h"
#include "FetConductionPower.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SimdLanes.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
constexpr float seriesOhms = 27000.0f;
constexpr float shuntConductance = 2.1276595e-5f;  // 1 / 47 kOhm
constexpr float dividerConductance = 5.831363e-5f; // 1 / 27 kOhm + 1 / 47 kOhm
constexpr float restingDividerRatio = 0.6302227f;  // divider ratio with the channel fully off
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

namespace
{
/** What a sample's gain reduction sets, the same for both channels. */
struct FetControlTerms
{
    float reduction, control, correction, modulation, dcBlockBlend, gateBias, drainSlope;
};

FetControlTerms controlTermsFor (const float* controlTable, const float* correctionTable, float gainReductionDb) noexcept
{
    constexpr int last = FetChannelModel::tableSize - 1;
    FetControlTerms t;
    t.reduction = holdGainReduction (gainReductionDb);

    const auto position = (float) last * t.reduction / maxCompressorGainReductionDb;
    const auto index = std::clamp ((int) position, 0, last);
    const auto next = std::min (index + 1, last);
    const auto fraction = position - (float) index;
    t.control = controlTable[index] + (controlTable[next] - controlTable[index]) * fraction;
    t.correction = correctionTable[index] + (correctionTable[next] - correctionTable[index]) * fraction;

    // Signal-dependent modulation of the channel fades in over the first 12 dB of reduction.
    t.modulation = std::clamp (t.reduction / 12.0f, 0.0f, 1.0f);
    t.dcBlockBlend = std::clamp (2.0f * t.reduction, 0.0f, 1.0f);
    t.gateBias = 2.14f * t.control - 2.38f;
    t.drainSlope = 0.01f * t.control;
    return t;
}

// The element's arithmetic on two channels at once, in the low two float lanes. Every operation
// is the IEEE single-precision one the scalar form uses, in the same order, so each lane rounds
// exactly as processSample does.
using Lanes = simd::Float4;

/** holdSample in each lane: finite and within -64..64, else 0. */
inline Lanes holdLanes (Lanes x) noexcept
{
    return clamp (finiteOrZero (x), Lanes::broadcast (-compressorSampleLimit), Lanes::broadcast (compressorSampleLimit));
}

/** The memories of one or two channels, in lanes. */
struct FetLanes
{
    Lanes lastOutput, dcBlockerState, controlMemory, fastMemory, conductionEnvelope;
};

/** One oversampled sample of the element, for each lane, under shared control terms. */
inline Lanes fetSample (FetLanes& state, Lanes input, const FetControlTerms& t, float controlMemoryCoefficient,
                        float fastMemoryCoefficient, float envelopeRiseCoefficient, float envelopeFallCoefficient,
                        float dcBlockerCoefficient) noexcept
{
    const auto zero = Lanes::zero();
    const auto one = Lanes::broadcast (1.0f);
    const auto dry = holdLanes (input);
    const auto modulation = Lanes::broadcast (t.modulation);

    const auto memoryTerm = Lanes::broadcast (0.004f) * state.controlMemory;
    const auto drainSlope = Lanes::broadcast (t.drainSlope);

    // The conduction is ((0.01 node + memory term) modulation + gate bias + drain slope envelope
    // + pinch-off offset - 0.02 |node|) / pinch-off offset. What does not depend on the node is
    // summed once per sample (the envelope, the latest of the memories, last), the division
    // folded into the factors.
    constexpr float perOffset = 1.0f / pinchOffOffset;
    const auto conductionBias = state.conductionEnvelope * Lanes::broadcast (t.drainSlope * perOffset)
                                + (state.controlMemory * Lanes::broadcast (0.004f * t.modulation * perOffset)
                                   + Lanes::broadcast ((t.gateBias + pinchOffOffset) * perOffset));
    const auto nodeToConduction = Lanes::broadcast (0.01f * t.modulation * perOffset);
    const auto magnitudeToConduction = Lanes::broadcast (0.02f * perOffset);
    const auto dryCurrent = dry * Lanes::broadcast (1.0f / seriesOhms);

    auto node = Lanes::broadcast (restingDividerRatio) * dry;

    for (int iteration = 0; iteration < 2; ++iteration)
    {
        const auto magnitude = abs (node);
        const auto conduction = clamp ((nodeToConduction * node - magnitudeToConduction * magnitude) + conductionBias, zero, one);

        // The channel's conductance g is the drive factor over clamp (1.6e6 / (1420 c^3.15 + 0.72),
        // 620, 2.2e6); the power carries the 1420 / 1.6e6, and with c at most 1 the resistance never
        // falls to 620 Ohm.
        const auto inverseResistance = max (Lanes::broadcast (1.0f / 2.2e6f),
                                            conductionPowerOf<2> (conduction, 1420.0 / 1.6e6) + Lanes::broadcast (0.72f / 1.6e6f));
        const auto drive = drainSlope * node + Lanes::broadcast (0.014f) * magnitude + memoryTerm;
        const auto driveFactor = drive * modulation + one;
        const auto sign = selectLessOrEqual (zero, node, one, Lanes::broadcast (-1.0f));
        const auto driveSlope = (Lanes::broadcast (0.014f) * sign + drainSlope) * modulation;

        // The step node - current / slope, with current = (node - dry) / 27k + node / 47k + g node
        // and slope = g (driveSlope node + 1) + 1 / 27k + 1 / 47k, over one denominator: the node
        // terms of the divider cancel, and what stays is the inverse resistance times factors
        // of the node, formed while the power runs.
        const auto numerator = inverseResistance * (driveFactor * (driveSlope * node * node)) + dryCurrent;
        const auto jacobian = max (Lanes::broadcast (1.0e-7f), inverseResistance * (driveFactor * (driveSlope * node + one)) + Lanes::broadcast (dividerConductance));
        node = numerator / jacobian;
    }

    const auto onePole = [] (Lanes towards, Lanes memory, float k) { return Lanes::broadcast (1.0f - k) * towards + Lanes::broadcast (k) * memory; };

    // node - 0.008 modulation control (node - fast memory), the memory's step expanded.
    const auto fastPull = 0.008f * t.modulation * t.control * fastMemoryCoefficient;
    const auto pulled = Lanes::broadcast (1.0f - fastPull) * node + Lanes::broadcast (fastPull) * state.fastMemory;
    state.fastMemory = onePole (node, state.fastMemory, fastMemoryCoefficient);
    node = pulled;

    const auto conductionTarget = clamp (Lanes::broadcast (0.72f * t.control) * abs (node) + Lanes::broadcast (0.16f * t.control), zero, one);
    const auto riseOrFall = [&] (float rise, float fall) { return selectGreater (conductionTarget, state.conductionEnvelope, Lanes::broadcast (rise), Lanes::broadcast (fall)); };
    state.conductionEnvelope = riseOrFall (1.0f - envelopeRiseCoefficient, 1.0f - envelopeFallCoefficient) * conductionTarget
                               + riseOrFall (envelopeRiseCoefficient, envelopeFallCoefficient) * state.conductionEnvelope;

    state.controlMemory = onePole (node, state.controlMemory, controlMemoryCoefficient);

    const auto output = Lanes::broadcast (t.correction * (1.0f / restingDividerRatio)) * node;

    const auto blocked = finiteOrZero (Lanes::broadcast (dcBlockerCoefficient) * state.dcBlockerState + (output - state.lastOutput));
    state.lastOutput = output;
    state.dcBlockerState = blocked;

    const auto y = output + (blocked - output) * Lanes::broadcast (t.dcBlockBlend);
    return holdLanes (t.reduction < 0.00001f ? dry : y);
}
} // namespace

float FetChannelModel::processSample (float input, float gainReductionDb) noexcept
{
    const auto terms = controlTermsFor (controlTable.data(), correctionTable.data(), gainReductionDb);
    const auto single = [] (float x) { return Lanes::set (x, 0.0f, 0.0f, 0.0f); };
    FetLanes state { single (lastOutput), single (dcBlockerState), single (controlMemory), single (fastMemory),
                     single (conductionEnvelope) };

    const auto y = fetSample (state, single (input), terms, controlMemoryCoefficient, fastMemoryCoefficient,
                              envelopeRiseCoefficient, envelopeFallCoefficient, dcBlockerCoefficient);

    lastOutput = state.lastOutput.lane0();
    dcBlockerState = state.dcBlockerState.lane0();
    controlMemory = state.controlMemory.lane0();
    fastMemory = state.fastMemory.lane0();
    conductionEnvelope = state.conductionEnvelope.lane0();
    return y.lane0();
}

void FetChannelModel::processPair (FetChannelModel& left, FetChannelModel& right, float* leftSamples, float* rightSamples,
                                   const float* gainReductionDb, int numSamples) noexcept
{
    const auto pair = [] (float a, float b) { return Lanes::set (a, b, 0.0f, 0.0f); };
    FetLanes state { pair (left.lastOutput, right.lastOutput), pair (left.dcBlockerState, right.dcBlockerState),
                     pair (left.controlMemory, right.controlMemory), pair (left.fastMemory, right.fastMemory),
                     pair (left.conductionEnvelope, right.conductionEnvelope) };
    alignas (16) float lanes[4];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto terms = controlTermsFor (left.controlTable.data(), left.correctionTable.data(), gainReductionDb[i]);
        fetSample (state, pair (leftSamples[i], rightSamples[i]), terms, left.controlMemoryCoefficient,
                   left.fastMemoryCoefficient, left.envelopeRiseCoefficient, left.envelopeFallCoefficient,
                   left.dcBlockerCoefficient)
            .store (lanes);
        leftSamples[i] = lanes[0];
        rightSamples[i] = lanes[1];
    }

    const auto store = [&] (Lanes FetLanes::*member, float FetChannelModel::*field) {
        (state.*member).store (lanes);
        left.*field = lanes[0];
        right.*field = lanes[1];
    };

    store (&FetLanes::lastOutput, &FetChannelModel::lastOutput);
    store (&FetLanes::dcBlockerState, &FetChannelModel::dcBlockerState);
    store (&FetLanes::controlMemory, &FetChannelModel::controlMemory);
    store (&FetLanes::fastMemory, &FetChannelModel::fastMemory);
    store (&FetLanes::conductionEnvelope, &FetChannelModel::conductionEnvelope);
}
} // namespace rwgl7304
