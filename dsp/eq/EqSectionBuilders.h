#pragma once

#include "dsp/primitives/Biquad.h"

namespace rwgl7304
{
/** A design that may fail: the section and whether it succeeded. */
struct EqSectionResult
{
    BiquadCoefficients section;
    bool ok = false;
};

/** Pole coefficients (a1, a2) of a second-order section. */
struct EqPolePair
{
    double a1 = 0.0;
    double a2 = 0.0;
};

/*  Second-order section designs of the equaliser. All are pure, double precision and
    allocation-free, callable from any thread. Gains are in dB, frequencies in Hz.
    Every gain-taking builder returns unity for |gainDb| < 1e-7 or a failed design.
    A sample rate that is non-finite or below 8000 Hz counts as 44100 Hz throughout. */

/** The working frequency of a section: non-finite becomes 1000 Hz, then clamped to 5..0.49 x rate. */
double clampSectionFrequency (double sampleRate, float frequencyHz) noexcept;

/** Divides by a0; unity when a0 is non-finite or |a0| <= 1e-12, or when any result is non-finite. */
BiquadCoefficients normaliseSection (double b0, double b1, double b2, double a0, double a1, double a2) noexcept;

/** Unity unless the design succeeded and every coefficient is finite. */
BiquadCoefficients validateSection (const EqSectionResult& design) noexcept;

/** Minimum-phase numerator (b0, b1, b2) with the squared-magnitude terms
    B0 = (b0 + b1 + b2)^2, B1 = (b0 - b1 + b2)^2 and B2 = -4 b0 b2. False when none exists. */
bool factoriseNumerator (double B0, double B1, double B2, double& b0, double& b1, double& b2) noexcept;

/** Audio-EQ-cookbook peaking section; q 0.1..5, gain -36..36 dB. */
BiquadCoefficients makePeakSection (double sampleRate, float frequencyHz, float q, float gainDb) noexcept;

/** Audio-EQ-cookbook shelf with shelf slope S (0.1..1.4); gain -36..36 dB. */
BiquadCoefficients makeShelfSection (double sampleRate, float frequencyHz, float slope, float gainDb, bool highShelf) noexcept;

/** Partial second-order allpass: amount 0 is unity, 1 the full allpass; always 0 dB at DC and Nyquist. */
BiquadCoefficients makePhaseSection (double sampleRate, float frequencyHz, float q, float amount) noexcept;

/** Impulse-invariant poles of an analog resonance at frequencyHz with quality q. */
EqPolePair matchedPoles (double frequencyHz, double q, double sampleRate) noexcept;

/** Share (0..0.6) of a matched bell's fit pulled towards the analog magnitude at Nyquist. */
double matchedBellNyquistWeight (double sampleRate, double frequencyHz, double q) noexcept;

/** Matched bell cut (gainDb <= 0): unity at DC, exactly the gain at its centre.
    Frequency and q must already be clamped. */
EqSectionResult makeMatchedBellCut (double sampleRate, double frequencyHz, double q, double gainDb) noexcept;

/** Matched bell: cuts designed directly, boosts as the exact inverse of the mirrored cut. */
BiquadCoefficients makeMatchedBell (double sampleRate, float frequencyHz, float q, float gainDb) noexcept;

/** Matched shelf cut (gainDb <= 0), least-squares fit of the analog shelf's squared magnitude.
    Frequency and q must already be clamped. */
EqSectionResult makeMatchedShelfCut (double sampleRate, double frequencyHz, double q, double gainDb, bool highShelf) noexcept;

/** Matched shelf: cuts designed directly, boosts as the exact inverse of the mirrored cut. */
BiquadCoefficients makeMatchedShelf (double sampleRate, float frequencyHz, float q, float gainDb, bool highShelf) noexcept;

/** The shelf q for a cookbook shelf slope (0.1..1.4) at a gain; slope 1 gives 1/sqrt 2. */
float matchedShelfQFromSlope (float slope, float gainDb) noexcept;

/** Matched shelf with its q taken from a shelf slope. */
BiquadCoefficients makeMatchedShelfFromSlope (double sampleRate, float frequencyHz, float slope, float gainDb, bool highShelf) noexcept;

/** Magnitude of a section in dB at frequencyHz (clamped to 0..rate/2); 0 dB when not evaluable. */
float sectionMagnitudeDb (const BiquadCoefficients& section, double sampleRate, float frequencyHz) noexcept;
} // namespace rwgl7304
