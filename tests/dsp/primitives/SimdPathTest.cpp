// The instruction-set path choice and the saturator's curves on every path this processor runs.
// Each path must give the portable lanes' bits exactly: a wider path that fused a product and a
// sum, or reordered a lane's operations, fails here.
#include "dsp/primitives/SimdPath.h"
#include "dsp/tone/SaturatorCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rwgl7304
{
namespace
{
using simd::Path;

TEST (SimdPath, TheActivePathIsTheWidestChosenUnaskedUnlessTheEnvironmentNamesAnotherThisProcessorRuns)
{
    EXPECT_TRUE (simd::canRun (Path::baseline));

    // Each wider path needs the narrower ones.
    for (size_t i = 1; i < std::size (simd::allPaths); ++i)
        if (simd::canRun (simd::allPaths[i]))
        {
            EXPECT_TRUE (simd::canRun (simd::allPaths[i - 1])) << simd::nameOf (simd::allPaths[i]);
        }

    auto expected = Path::baseline;

    for (const auto p : simd::allPaths)
        if (p <= simd::widestChosenByItself && simd::canRun (p))
            expected = p;

    // The CTest runs of this program set RWGL_SIMD_PATH to each path's name and to a name of none.
    if (const char* asked = std::getenv ("RWGL_SIMD_PATH"))
        for (const auto p : simd::allPaths)
            if (std::string (asked) == simd::nameOf (p) && simd::canRun (p))
                expected = p;

    EXPECT_EQ (simd::activePath(), expected);
}

TEST (SimdPath, AScopedPathHoldsWhileItLivesAndOnlyWhereTheProcessorRunsIt)
{
    const auto before = simd::activePath();

    for (const auto p : simd::allPaths)
    {
        {
            const simd::ScopedPath outer (p);
            const auto held = simd::canRun (p) ? p : before;
            EXPECT_EQ (simd::activePath(), held) << simd::nameOf (p);
            {
                const simd::ScopedPath inner (Path::baseline);
                EXPECT_EQ (simd::activePath(), Path::baseline);
            }
            EXPECT_EQ (simd::activePath(), held) << simd::nameOf (p);
        }
        EXPECT_EQ (simd::activePath(), before);
    }
}

/** Shaper arguments: a sweep through the polynomial's range and its edge at 0.625, tiny and
    denormal values, signed zeros, the exponential's clamps and far beyond. */
std::vector<float> curveArguments()
{
    std::vector<float> xs;

    for (int i = -4000; i <= 4000; ++i)
        xs.push_back ((float) i * 0.0025f);

    for (const float edge : { 0.625f, 44.0f, 43.5f, 1.0e-20f, 1.0e-38f, 1.0e-45f })
    {
        auto x = edge;

        for (int i = 0; i < 8; ++i)
            x = std::nextafter (x, 0.0f);

        for (int i = 0; i < 17; ++i, x = std::nextafter (x, 1.0e9f))
        {
            xs.push_back (x);
            xs.push_back (-x);
        }
    }

    std::mt19937 random (33);
    std::uniform_real_distribution<float> exponent (-8.0f, 6.0f);

    for (int i = 0; i < 20000; ++i)
        xs.push_back ((i % 2 == 0 ? 1.0f : -1.0f) * std::pow (10.0f, exponent (random)));

    for (const float x : { 0.0f, -0.0f, 1.0e6f, -1.0e6f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max() })
        xs.push_back (x);

    return xs;
}

TEST (SimdPath, EveryPathsSaturatorCurvesGiveThePortableLanesBits)
{
    const auto xs = curveArguments();
    const int numSamples = (int) xs.size() / 2;
    const auto length = (size_t) (2 * numSamples + saturatorCurvesPadding);
    std::vector<float> shaped (length, 0.0f), hardIn (length, 0.0f);

    for (int i = 0; i < 2 * numSamples; ++i)
    {
        shaped[(size_t) i] = xs[(size_t) i];
        hardIn[(size_t) i] = xs[(size_t) (2 * numSamples - 1 - i)]; // both signs, in another order
    }

    std::vector<float> wantCurve (length), wantHard = hardIn;
    saturator::curves<simd::ScalarFloat4> (shaped.data(), wantCurve.data(), wantHard.data(), numSamples);

    for (const auto p : simd::allPaths)
    {
        if (! simd::canRun (p))
            continue;

        // Odd lengths too, so a wider path's last vector reaches past the end.
        for (const int n : { numSamples, numSamples - 1, 1, 3, 5 })
        {
            std::vector<float> curve (length), hard = hardIn;
            saturatorCurvesFor (p) (shaped.data(), curve.data(), hard.data(), n);

            for (int i = 0; i < 2 * n; ++i)
            {
                ASSERT_EQ (std::memcmp (&curve[(size_t) i], &wantCurve[(size_t) i], sizeof (float)), 0)
                    << simd::nameOf (p) << ": tanh (" << shaped[(size_t) i] << ") gave " << curve[(size_t) i] << ", not " << wantCurve[(size_t) i];
                ASSERT_EQ (std::memcmp (&hard[(size_t) i], &wantHard[(size_t) i], sizeof (float)), 0)
                    << simd::nameOf (p) << ": hard curve of " << hardIn[(size_t) i] << " gave " << hard[(size_t) i] << ", not " << wantHard[(size_t) i];
            }
        }
    }
}
} // namespace
} // namespace rwgl7304
