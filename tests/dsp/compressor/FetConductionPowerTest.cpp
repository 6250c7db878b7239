// The FET element's c^3.15f against the exact power over the conduction's whole range 0..1, its
// edges, and the vector and portable forms against each other.
#include "dsp/compressor/FetConductionPower.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace rwgl7304;

float nextFloatUp (float x) { return std::nextafter (x, 2.0f); }

/** Every float of 0.5..1, then every 64th float of each binade below, down to 2^-40. */
std::vector<float> sweptConductions()
{
    std::vector<float> cs;

    for (auto c = 0.5f; c <= 1.0f; c = nextFloatUp (c))
        cs.push_back (c);

    for (int k = 2; k <= fetPower::deepestBinade; ++k)
    {
        const auto start = std::ldexp (1.0f, -k);
        uint32_t bits;
        std::memcpy (&bits, &start, sizeof (bits));

        for (uint32_t step = 0; step < (1u << 23); step += 64)
        {
            const auto b = bits + step;
            float c;
            std::memcpy (&c, &b, sizeof (c));
            cs.push_back (c);
        }

        cs.push_back (std::nextafter (2.0f * start, 0.0f));
    }

    return cs;
}

float powerOf (float c)
{
    float lanes[4];
    conductionPowerOf (simd::Float4::broadcast (c)).store (lanes);
    return lanes[0];
}

TEST (FetConductionPower, WithinOneMillionthOfTheExactPowerOverTheWholeRange)
{
    const auto cs = sweptConductions();
    constexpr double factor = 1420.0 / 1.6e6; // as the element scales it
    double worst = 0.0, worstScaled = 0.0, worstLibrary = 0.0;
    float worstAt = 0.0f;

    for (size_t i = 0; i + 4 <= cs.size(); i += 4)
    {
        float got[4], scaled[4];
        conductionPowerOf (simd::Float4::load (&cs[i])).store (got);
        conductionPowerOf (simd::Float4::load (&cs[i]), factor).store (scaled);

        for (size_t lane = 0; lane < 4; ++lane)
        {
            const auto c = cs[i + lane];
            const auto exact = std::pow ((double) c, (double) fetPower::exponent);
            const auto error = std::abs ((double) got[lane] - exact) / exact;

            if (factor * exact >= (double) FLT_MIN) // the deepest binades scaled fall below the normal floats
                worstScaled = std::max (worstScaled, std::abs ((double) scaled[lane] - factor * exact) / (factor * exact));

            if (error > worst)
            {
                worst = error;
                worstAt = c;
            }

            worstLibrary = std::max (worstLibrary, std::abs ((double) std::pow (c, fetPower::exponent) - exact) / exact);
        }
    }

    EXPECT_LE (worst, 1.0e-6) << "at c = " << worstAt;
    EXPECT_LE (worstScaled, 1.0e-6);
    const auto scientific = [] (double x) { return (testing::Message() << std::scientific << std::setprecision (3) << x).GetString(); };
    RecordProperty ("worstRelativeError", scientific (worst));
    RecordProperty ("worstRelativeErrorOfPowf", scientific (worstLibrary));
}

TEST (FetConductionPower, EdgesOfTheRange)
{
    const auto relativeError = [] (float c) { return std::abs ((double) powerOf (c) / std::pow ((double) c, (double) fetPower::exponent) - 1.0); };

    // Signed zeros (the clamp to 0..1 passes -0 through) give +0, as powf does.
    for (const auto zero : { 0.0f, -0.0f })
    {
        const auto p = powerOf (zero);
        EXPECT_EQ (p, 0.0f);
        EXPECT_FALSE (std::signbit (p));
    }

    EXPECT_LE (relativeError (1.0f), 1.0e-6);
    EXPECT_LE (relativeError (std::nextafter (1.0f, 0.0f)), 1.0e-6);

    // Binade edges: the table changes entry there, the polynomial's argument wraps.
    for (int k = 1; k <= fetPower::deepestBinade; ++k)
    {
        const auto edge = std::ldexp (1.0f, -k);
        EXPECT_LE (relativeError (edge), 1.0e-6) << "2^-" << k;
        if (k < fetPower::deepestBinade)
        {
            EXPECT_LE (relativeError (std::nextafter (edge, 0.0f)), 1.0e-6) << "below 2^-" << k;
        }

        EXPECT_LE (relativeError (nextFloatUp (edge)), 1.0e-6) << "above 2^-" << k;
    }

    // Below 2^-40 the power is under the smallest normal float: 0, as powf gives with denormals flushed.
    for (const auto c : { std::nextafter (std::ldexp (1.0f, -40), 0.0f), 1.0e-20f, FLT_MIN, 1.0e-40f })
    {
        EXPECT_LT (std::pow ((double) c, (double) fetPower::exponent), (double) FLT_MIN) << c;
        EXPECT_EQ (powerOf (c), 0.0f) << c;
    }

    EXPECT_TRUE (std::isnan (powerOf (std::numeric_limits<float>::quiet_NaN())));
}

TEST (FetConductionPower, VectorAndPortableFormsGiveTheSameBits)
{
    const auto cs = sweptConductions();
    std::vector<float> awkward { 0.0f, -0.0f, 1.0f, 1.0e-40f, FLT_MIN, std::numeric_limits<float>::quiet_NaN() };

    for (size_t i = 0; i < cs.size(); i += 97)
        awkward.push_back (cs[i]);

    for (size_t i = 0; i + 4 <= awkward.size(); ++i)
    {
        float v[4], s[4];
        conductionPowerOf (simd::Float4::load (&awkward[i])).store (v);
        conductionPowerOf (simd::ScalarFloat4::load (&awkward[i])).store (s);
        ASSERT_EQ (std::memcmp (v, s, sizeof (v)), 0) << awkward[i];

        // Two lanes worked out: the same low lanes, the high ones 0.
        float two[4];
        conductionPowerOf<2> (simd::Float4::load (&awkward[i])).store (two);
        ASSERT_EQ (std::memcmp (two, v, 2 * sizeof (float)), 0) << awkward[i];
        for (size_t lane = 2; lane < 4; ++lane)
            ASSERT_TRUE (two[lane] == 0.0f || std::isnan (awkward[i + lane])) << awkward[i + lane];
    }
}
} // namespace
