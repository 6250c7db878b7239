#pragma once

#include "EqDefaults.h"
#include "dsp/primitives/Biquad.h"

#include <cstdint>

namespace rwgl7304
{
/** The shape of an equaliser band. */
enum class EqBandType
{
    lowShelf,
    bell,
    highShelf,
};

/** One row of the band table. */
struct EqBandSpec
{
    EqBandType type;
    float minimumHz;
    float maximumHz;
    float defaultHz;
    float nobleWidthWeight;    ///< adds to Noble's gain-dependent Q
    float nobleCouplingWeight; ///< the band's share of Noble's phase amount
};

/** Bands in order foundation, body, focus, air. */
inline constexpr EqBandSpec eqBandTable[4] {
    { EqBandType::lowShelf, 30.0f, 450.0f, eqBandDefaultFrequenciesHz[0], 0.55f, 0.35f },
    { EqBandType::bell, 200.0f, 2500.0f, eqBandDefaultFrequenciesHz[1], 0.65f, 0.30f },
    { EqBandType::bell, 600.0f, 7000.0f, eqBandDefaultFrequenciesHz[2], 0.70f, 0.22f },
    { EqBandType::highShelf, 2000.0f, 18000.0f, eqBandDefaultFrequenciesHz[3], 0.50f, 0.13f },
};

/** Noble's per-band shaping at one band frequency: where and how strongly it pulls on its neighbours. */
struct EqBandAnchors
{
    float frequencyHz = 0.0f;
    float interactionHzA = 0.0f;
    float interactionWeightA = 0.0f;
    float interactionHzB = 0.0f;
    float interactionWeightB = 0.0f;
};

/** The gains (dB) of one band's two interaction sections. */
struct EqInteractionPair
{
    float gainA = 0.0f;
    float gainB = 0.0f;
};

/** Interaction gains of the four bands. */
struct EqInteractionGains
{
    EqInteractionPair bands[4];
};

/** Rows of a band in the design, each at section index 4 x row + band. */
enum EqDesignRow
{
    eqRowMain = 0,
    eqRowShape = 1,
    eqRowCorrection = 2,
    eqRowInteractionA = 3,
    eqRowInteractionB = 4,
};

/** The section cascade of one equaliser setting. */
struct EqDesign
{
    static constexpr int numSections = 22;
    static constexpr int phaseSection1 = 20;
    static constexpr int phaseSection2 = 21;

    BiquadCoefficients sections[numSections]; ///< index 4 x row + band, then the two phase sections
    bool rowEnabled[4] {};                    ///< rows 1..4 (shape, correction, interaction A and B)
    bool phaseEnabled = false;
};

/** Section builders with one signature, so that a call can be remembered with its inputs. */
using EqSectionBuilder = BiquadCoefficients (*) (double sampleRate, float frequencyHz, float shape, float gainDb, bool flag) noexcept;

/** The inputs and result of the last call of a section builder at one place in the design. */
struct EqSectionMemo
{
    EqSectionBuilder builder = nullptr;
    double sampleRate = 0.0;
    float frequencyHz = 0.0f;
    float shape = 0.0f;
    float gainDb = 0.0f;
    bool flag = false;
    bool valid = false;
    BiquadCoefficients result;
};

/** The inputs and result of the last magnitude evaluation at one place in the design. */
struct EqMagnitudeMemo
{
    BiquadCoefficients section;
    double sampleRate = 0.0;
    float frequencyHz = 0.0f;
    bool valid = false;
    float result = 0.0f;
};

/** What one band's design computed last, per place. */
struct EqBandMemo
{
    EqSectionMemo main, plainMain, shape, interactionA, interactionB, correction;
    EqSectionMemo ownInteractionA, ownInteractionB, ownPhase1, ownPhase2;
    EqMagnitudeMemo magnitudes[6];
    float ownGainDb = 0.0f;
    float ownFrequencyHz = 0.0f;
    bool ownValid = false;
    EqInteractionPair own;
};

/** A design's sub-results kept between designs: each is used again while its inputs are the
    same bit for bit, so a design made with a memo equals one made without. One memo per
    sequence of designs (it may follow any characters and rates); plain data, no allocation. */
struct EqDesignMemo
{
    EqBandMemo bands[4];
    EqSectionMemo phase1, phase2;
};

/** Band gain in dB: non-finite becomes 0, then clamped to -12..12. Any thread. */
float sanitiseEqGain (float gainDb) noexcept;

/** Band frequency in Hz: non-finite becomes the band default, then clamped to the band's range. Any thread. */
float sanitiseEqFrequency (int band, float frequencyHz) noexcept;

/** The engine's Q: non-finite becomes 1, then clamped to 0.1..10. Any thread. */
float sanitiseEqQ (float q) noexcept;

/** 0..1 up to 6 dB, then saturating towards 1.25 with tanh. */
float eqSaturatedLevel (float gainDb) noexcept;

/** 0..1 up to 6 dB, then a smoothstep to 1.25 at 12 dB. */
float eqInteractionLevel (float gainDb) noexcept;

/** Noble's anchors of a band (clamped to 0..3) at a frequency, interpolated on a log scale. Any thread. */
EqBandAnchors getBandAnchors (int band, float frequencyHz) noexcept;

/** Noble's cross-band interaction gains for four band gains (dB) and frequencies (Hz). Any thread. */
EqInteractionGains computeInteractionGains (const float gains[4], const float frequencies[4]) noexcept;

/** The section cascade of a character (an EqCharacter; others count as Noble) for the band gains (dB),
    frequencies (Hz) and engine Qs. Pure and allocation-free; audio or message thread. */
EqDesign designEqSections (double sampleRate, int64_t character, const float gains[4],
                           const float frequencies[4], const float qs[4]) noexcept;

/** The same design, using and updating memo: the result is the same bit for bit. */
EqDesign designEqSections (double sampleRate, int64_t character, const float gains[4],
                           const float frequencies[4], const float qs[4], EqDesignMemo& memo) noexcept;
} // namespace rwgl7304
