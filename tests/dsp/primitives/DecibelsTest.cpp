/*
 * Checks the decibel-to-gain and peak-to-decibel conversions against tables of inputs. The tables
 * cover ordinary values, the exact cutoffs where each conversion falls to its floor, and NaN and
 * the infinities.
 */
#include "dsp/primitives/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace rwgl7304;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Conversion
{
    float in;
    float expected;
};

TEST (Decibels, GainIsSilentAtAndBelowMinus100Db)
{
    const Conversion cases[] = {
        { 0.0f, 1.0f },
        { 20.0f, 10.0f },
        { -24.0f, 0.0630957f },
        { std::nextafter (-100.0f, 0.0f), 1.0e-5f },
        { -100.0f, 0.0f },
        { -120.0f, 0.0f },
        { -inf, 0.0f },
        { nan, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto gain = dbToGainOrSilence (c.in);

        // Silent cases must come out as exactly zero. The rest are compared within a relative
        // tolerance of 1e-5, so the 20 dB case, expected 10, may be off by 1e-4.
        if (c.expected == 0.0f)
        {
            EXPECT_EQ (gain, 0.0f) << c.in;
        }
        else
        {
            EXPECT_NEAR (gain, c.expected, 1.0e-5f * c.expected) << c.in;
        }
    }
}

TEST (Decibels, PeaksReadMinus120AtAndBelowOneMillionthAndWhenNotFinite)
{
    const Conversion cases[] = {
        { 1.0f, 0.0f },
        { 0.5f, -6.0206f },
        { 10.0f, 20.0f },
        { 1.1e-6f, 20.0f * std::log10 (1.1e-6f) },
        { std::nextafter (1.0e-6f, 1.0f), -120.0f },
        { 1.0e-6f, -120.0f },
        { 0.0f, -120.0f },
        { -0.5f, -120.0f },
        { nan, -120.0f },
        { inf, -120.0f },
        { -inf, -120.0f },
    };

    for (const auto& c : cases)
    {
        const auto level = peakToDb (c.in);
        // The floor is checked on its own because the 1e-4 tolerance alone would let -120.0001
        // pass.
        EXPECT_GE (level, -120.0f) << c.in;
        EXPECT_NEAR (level, c.expected, 1.0e-4f) << c.in;
    }
}
} // namespace
