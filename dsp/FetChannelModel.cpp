/*
 * Models a gain cell as a resistive divider: a series 27 kOhm resistor over a 47 kOhm shunt, in
 * parallel with a channel whose resistance falls as a control value raises its conduction. prepare
 * inverts fetDividerGain by bisection into a control table over the gain-reduction range, adds a
 * correction table for what the control misses, and sets the memory coefficients from the
 * oversampled rate. For each sample, controlTermsFor interpolates the tables from the gain
 * reduction. fetSample then solves the divider node with two Newton steps, adds signal-dependent
 * modulation, updates the memories and DC-blocks the result. processSample runs one channel in
 * lane 0; processPair runs two channels in two lanes under one set of control terms, and both
 * write the lane memories back to the models.
 */
#include "FetChannelModel.h"
#include "CompressorGainComputers.h"
#include "SampleGuards.h"
#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <limits>

namespace rwgl7304
{
namespace
{
// Series and shunt resistances of the divider, in ohms.
constexpr float seriesOhms = 27000.0f;
constexpr float shuntOhms = 47000.0f;
constexpr float shuntConductance = 2.1276595e-5f;      // 1 / 47 kOhm
constexpr float dividerConductance = 5.831363e-5f;     // 1 / 27 kOhm + 1 / 47 kOhm
constexpr float restingDividerRatio = 0.6302227f;      // divider ratio with the channel fully off
// With control 0, (2.14 x 0 - 2.38 + 2.45) / 2.45 gives a conduction of about 0.029; with control
// 1, 2.21 / 2.45 gives about 0.90.
constexpr float pinchOffOffset = 2.45f;
constexpr float pi = 3.14159265358979f;

float channelResistance (float conduction) noexcept
{
    // Resistance falls steeply with conduction: 0 gives 1.6e6 / 0.72, about 2.22 MOhm, clamped to
    // 2.2 MOhm; 1 gives about 1.13 kOhm.
    return std::clamp (1.6e6f / (1420.0f * std::pow (conduction, 3.15f) + 0.72f), 620.0f, 2.2e6f);
}

float coefficientForSeconds (float seconds, float rate) noexcept
{
    // One-pole coefficient for a time constant, exp (-1 / (rate x seconds)) as given by
    // approximateExpNegative.
    return approximateExpNegative (1.0f / (rate * seconds));
}
} // namespace

float fetDividerGain (float control) noexcept
{
    const auto conduction = std::clamp ((2.14f * std::clamp (control, 0.0f, 1.0f) - 2.38f + pinchOffOffset) / pinchOffOffset, 0.0f, 1.0f);
    const auto parallel = 1.0f / (1.0f / channelResistance (conduction) + shuntConductance);
    // The divider output, with the channel in parallel with the shunt under the series resistor,
    // is divided by the resting ratio so that control 0 gives close to 1.
    return std::clamp (parallel / (parallel + seriesOhms) / restingDividerRatio, 0.00001f, 1.0f);
}

void FetChannelModel::prepare (double oversampledRate) noexcept
{
    const auto rate = (float) std::max (oversampledRate, 1000.0);
    // The rate is the oversampled one; the memories use time constants of 0.32 ms, 18 us, 18 ms
    // for rise and 180 ms for fall.
    controlMemoryCoefficient = coefficientForSeconds (0.00032f, rate);
    fastMemoryCoefficient = coefficientForSeconds (0.000018f, rate);
    envelopeRiseCoefficient = coefficientForSeconds (0.018f, rate);
    envelopeFallCoefficient = coefficientForSeconds (0.18f, rate);
    // DC blocker pole for a 2 Hz corner: exp (-2 pi x 2 / rate).
    dcBlockerCoefficient = std::exp (-4.0f * pi / rate);

    for (int i = 0; i < tableSize; ++i)
    {
        // Entry i wants i / (tableSize - 1) of the maximum reduction; entry 0 wants 0 dB, a gain
        // of 1.
        const auto wanted = decibelsToGain (-maxCompressorGainReductionDb * (float) i / (float) (tableSize - 1));
        float lo = 0.0f;
        float hi = 1.0f;

        // The divider gain falls monotonically with the control.
        for (int halving = 0; halving < 18; ++halving)
        {
            // 18 halvings of 0..1 leave an interval of 2^-18, about 3.8e-6.
            const auto mid = 0.5f * (lo + hi);

            // A gain still above the wanted value needs more control.
            if (fetDividerGain (mid) > wanted)
                lo = mid;
            else
                hi = mid;
        }

        controlTable[(size_t) i] = 0.5f * (lo + hi);
        // The correction makes up what the found control misses; where the divider cannot reach
        // the wanted gain, the search ends near control 1 and the correction carries the rest.
        correctionTable[(size_t) i] = wanted / fetDividerGain (controlTable[(size_t) i]);
    }

    // Memories start again from zero once the coefficients and tables have changed.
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
    // The reduction is bounded by holdGainReduction before it indexes the tables.
    t.reduction = holdGainReduction (gainReductionDb);

    const auto position = (float) last * t.reduction / maxCompressorGainReductionDb;
    // index is the floor of the position, and next is clamped so the top entry interpolates with
    // itself.
    const auto index = std::clamp ((int) position, 0, last);
    const auto next = std::min (index + 1, last);
    const auto fraction = position - (float) index;
    t.control = controlTable[index] + (controlTable[next] - controlTable[index]) * fraction;
    t.correction = correctionTable[index] + (correctionTable[next] - correctionTable[index]) * fraction;

    // Signal-dependent modulation of the channel fades in over the first 12 dB of reduction.
    t.modulation = std::clamp (t.reduction / 12.0f, 0.0f, 1.0f);
    // The DC blocker is blended in fully by 0.5 dB of reduction: e.g. 0.25 dB gives half.
    t.dcBlockBlend = std::clamp (2.0f * t.reduction, 0.0f, 1.0f);
    // The same gate bias as in fetDividerGain; fetSample adds signal-dependent terms to it.
    t.gateBias = 2.14f * t.control - 2.38f;
    t.drainSlope = 0.01f * t.control;
    return t;
}

// The element's arithmetic on two channels at once, in the low two float lanes. Every operation
// is the IEEE single-precision one the scalar form uses, in the same order, so each lane rounds
// exactly as processSample does.
using Lanes = __m128;

inline Lanes splat (float x) noexcept { return _mm_set1_ps (x); }
// Clears the sign bit of each lane.
inline Lanes absOf (Lanes x) noexcept { return _mm_andnot_ps (_mm_set1_ps (-0.0f), x); }
inline Lanes select (Lanes mask, Lanes ifTrue, Lanes ifFalse) noexcept
{
    // Picks bitwise by a compare mask, whose lanes are all ones or all zeros.
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

/** std::clamp (x, low, high), NaN passing through as it does there. */
inline Lanes clampLanes (Lanes x, float low, float high) noexcept
{
    return _mm_min_ps (_mm_set1_ps (high), _mm_max_ps (_mm_set1_ps (low), x));
}

/** holdSample: finite and within -64..64, else 0. */
inline Lanes holdLanes (Lanes x) noexcept
{
    // abs <= FLT_MAX is false for NaN and infinity, so those lanes become 0.
    const auto finite = _mm_cmple_ps (absOf (x), _mm_set1_ps (std::numeric_limits<float>::max()));
    return _mm_and_ps (finite, clampLanes (x, -compressorSampleLimit, compressorSampleLimit));
}

/** c^3.15f of each lane by the maths library's power function. Two calls that do not depend on
    each other overlap; measured here, they are quicker than one two-lane double evaluation of
    the same accuracy, whose chain of dependent operations is longer. */
inline Lanes conductionPower (Lanes c) noexcept
{
    alignas (16) float values[4];
    _mm_store_ps (values, c);
    // Only lanes 0 and 1 carry channels; the others are set to 0.
    return _mm_setr_ps (std::pow (values[0], 3.15f), std::pow (values[1], 3.15f), 0.0f, 0.0f);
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
    const auto dry = holdLanes (input);
    const auto modulation = splat (t.modulation);

    const auto memoryTerm = _mm_mul_ps (splat (0.004f), state.controlMemory);
    const auto envelopeBias = _mm_mul_ps (splat (0.01f * t.control), state.conductionEnvelope);
    const auto drainSlope = splat (t.drainSlope);

    // Newton's first guess is the resting divider's output.
    auto node = _mm_mul_ps (splat (restingDividerRatio), dry);

    // Two Newton steps on the node's current balance: the current through the series resistor from
    // dry, the shunt current and the channel current must sum to zero.
    for (int iteration = 0; iteration < 2; ++iteration)
    {
        const auto magnitude = absOf (node);
        auto sum = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (0.01f), node), memoryTerm), modulation);
        sum = _mm_add_ps (_mm_add_ps (_mm_add_ps (sum, splat (t.gateBias)), envelopeBias), splat (pinchOffOffset));
        sum = _mm_sub_ps (sum, _mm_mul_ps (splat (0.02f), magnitude));
        const auto conduction = clampLanes (_mm_mul_ps (sum, splat (1.0f / pinchOffOffset)), 0.0f, 1.0f);

        // The channel's conductance, 1 / clamp (1.6e6 / (1420 c^3.15 + 0.72), 620, 2.2e6), with no division.
        const auto inverseResistance = clampLanes (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (1420.0f), conductionPower (conduction)),
                                                                           splat (0.72f)),
                                                               splat (1.0f / 1.6e6f)),
                                                   1.0f / 2.2e6f, 1.0f / 620.0f);
        const auto drive = _mm_add_ps (_mm_add_ps (_mm_mul_ps (drainSlope, node), _mm_mul_ps (splat (0.014f), magnitude)), memoryTerm);
        const auto conductance = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (drive, modulation), splat (1.0f)), inverseResistance);
        // Sign of the node, with 0 counted as positive, for the derivative of the magnitude terms.
        const auto sign = select (_mm_cmpge_ps (node, _mm_setzero_ps()), splat (1.0f), splat (-1.0f));
        auto slope = _mm_mul_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (0.014f), sign), drainSlope), modulation), conductance);
        slope = _mm_add_ps (_mm_add_ps (_mm_mul_ps (slope, node), conductance), splat (dividerConductance));
        // The slope is floored at 1e-7, so the division never goes by zero or by a negative value.
        const auto jacobian = _mm_max_ps (splat (1.0e-7f), slope);
        const auto current = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_sub_ps (node, dry), splat (1.0f / seriesOhms)),
                                                     _mm_mul_ps (node, splat (1.0f / shuntOhms))),
                                         _mm_mul_ps (conductance, node));
        node = _mm_sub_ps (node, _mm_div_ps (current, jacobian));
    }

    const auto onePole = [] (Lanes towards, Lanes memory, float k)
    { return _mm_add_ps (_mm_mul_ps (splat (1.0f - k), towards), _mm_mul_ps (splat (k), memory)); };

    state.fastMemory = onePole (node, state.fastMemory, fastMemoryCoefficient);
    // Pulls the node slightly toward the fast memory, scaled by modulation and control, so nothing
    // changes without reduction.
    node = _mm_sub_ps (node, _mm_mul_ps (splat (0.008f * t.modulation * t.control), _mm_sub_ps (node, state.fastMemory)));

    const auto conductionTarget = clampLanes (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (0.72f), absOf (node)), splat (0.16f)), splat (t.control)), 0.0f, 1.0f);
    // Rising toward a higher target uses the 18 ms coefficient; falling uses the 180 ms one.
    const auto envelopeCoefficient = select (_mm_cmpgt_ps (conductionTarget, state.conductionEnvelope),
                                             splat (envelopeRiseCoefficient), splat (envelopeFallCoefficient));
    state.conductionEnvelope = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (splat (1.0f), envelopeCoefficient), conductionTarget),
                                           _mm_mul_ps (envelopeCoefficient, state.conductionEnvelope));

    state.controlMemory = onePole (node, state.controlMemory, controlMemoryCoefficient);

    // The correction and the resting ratio bring the gain to the table's wanted value.
    const auto output = _mm_mul_ps (splat (t.correction * (1.0f / restingDividerRatio)), node);

    // DC blocker: blocked = R x previous blocked + output - previous output.
    auto blocked = _mm_add_ps (_mm_mul_ps (splat (dcBlockerCoefficient), state.dcBlockerState), _mm_sub_ps (output, state.lastOutput));
    state.lastOutput = output;
    // A non-finite result is set to 0 before it becomes state.
    blocked = _mm_and_ps (_mm_cmple_ps (absOf (blocked), splat (std::numeric_limits<float>::max())), blocked);
    state.dcBlockerState = blocked;

    const auto y = _mm_add_ps (output, _mm_mul_ps (_mm_sub_ps (blocked, output), splat (t.dcBlockBlend)));
    // Under 0.00001 dB of reduction the held dry input passes, though the memories above still
    // advanced.
    return holdLanes (t.reduction < 0.00001f ? dry : y);
}

inline float lane (Lanes x, int index) noexcept
{
    alignas (16) float values[4];
    _mm_store_ps (values, x);
    return values[index];
}
} // namespace

float FetChannelModel::processSample (float input, float gainReductionDb) noexcept
{
    const auto terms = controlTermsFor (controlTable.data(), correctionTable.data(), gainReductionDb);
    // _mm_set_ss puts each value in lane 0 with the other lanes zero, so fetSample works on one
    // lane.
    FetLanes state { _mm_set_ss (lastOutput), _mm_set_ss (dcBlockerState), _mm_set_ss (controlMemory),
                     _mm_set_ss (fastMemory), _mm_set_ss (conductionEnvelope) };

    const auto y = fetSample (state, _mm_set_ss (input), terms, controlMemoryCoefficient, fastMemoryCoefficient,
                              envelopeRiseCoefficient, envelopeFallCoefficient, dcBlockerCoefficient);

    lastOutput = _mm_cvtss_f32 (state.lastOutput);
    dcBlockerState = _mm_cvtss_f32 (state.dcBlockerState);
    controlMemory = _mm_cvtss_f32 (state.controlMemory);
    fastMemory = _mm_cvtss_f32 (state.fastMemory);
    conductionEnvelope = _mm_cvtss_f32 (state.conductionEnvelope);
    return _mm_cvtss_f32 (y);
}

void FetChannelModel::processPair (FetChannelModel& left, FetChannelModel& right, float* leftSamples, float* rightSamples,
                                   const float* gainReductionDb, int numSamples) noexcept
{
    const auto pair = [] (float a, float b) { return _mm_setr_ps (a, b, 0.0f, 0.0f); };
    FetLanes state { pair (left.lastOutput, right.lastOutput), pair (left.dcBlockerState, right.dcBlockerState),
                     pair (left.controlMemory, right.controlMemory), pair (left.fastMemory, right.fastMemory),
                     pair (left.conductionEnvelope, right.conductionEnvelope) };

    for (int i = 0; i < numSamples; ++i)
    {
        // Only left's tables and coefficients are read, so both lanes run under left's settings.
        const auto terms = controlTermsFor (left.controlTable.data(), left.correctionTable.data(), gainReductionDb[i]);
        const auto y = fetSample (state, pair (leftSamples[i], rightSamples[i]), terms, left.controlMemoryCoefficient,
                                  left.fastMemoryCoefficient, left.envelopeRiseCoefficient, left.envelopeFallCoefficient,
                                  left.dcBlockerCoefficient);
        leftSamples[i] = lane (y, 0);
        rightSamples[i] = lane (y, 1);
    }

    // Copies lane 0 of a state member to left and lane 1 to right.
    const auto store = [&] (Lanes FetLanes::* member, float FetChannelModel::* field)
    {
        left.*field = lane (state.*member, 0);
        right.*field = lane (state.*member, 1);
    };

    store (&FetLanes::lastOutput, &FetChannelModel::lastOutput);
    store (&FetLanes::dcBlockerState, &FetChannelModel::dcBlockerState);
    store (&FetLanes::controlMemory, &FetChannelModel::controlMemory);
    store (&FetLanes::fastMemory, &FetChannelModel::fastMemory);
    store (&FetLanes::conductionEnvelope, &FetChannelModel::conductionEnvelope);
}
} // namespace rwgl7304
