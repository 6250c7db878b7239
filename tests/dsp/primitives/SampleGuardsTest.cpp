/*
 * Checks cleanSampleRate under each named sample-rate rule. NaN and both infinities must give the
 * rule's fallback, and a table of edge rates must give the listed cleaned rate. The edge rates are
 * taken at each bound and one double step either side of it.
 */
#include "dsp/primitives/SampleGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace rwgl7304;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One representable double below or above x, to probe each side of a bound.
double below (double x) { return std::nextafter (x, -inf); }
double above (double x) { return std::nextafter (x, inf); }

struct Edge
{
    double rate, clean;
};

struct RuleCase
{
    const char* name;
    SampleRateRule rule;
    double fallback; ///< what NaN and both infinities give
    std::vector<Edge> edges;
};

TEST (SampleRateRules, EveryRuleAtItsEdges)
{
    namespace rules = sample_rate_rules;

    // clang-format off
    const RuleCase cases[] = {
        { "from8kElse44k1", rules::from8kElse44k1, 44100.0,
          { { 0.0, 44100.0 }, { -48000.0, 44100.0 }, { below (8000.0), 44100.0 }, { 8000.0, 8000.0 },
            { above (8000.0), above (8000.0) }, { 768001.0, 768001.0 }, { 1.0e12, 1.0e12 } } },
        { "from8kElse48k", rules::from8kElse48k, 48000.0,
          { { 0.0, 48000.0 }, { -48000.0, 48000.0 }, { below (8000.0), 48000.0 }, { 8000.0, 8000.0 },
            { above (8000.0), above (8000.0) }, { 1.0e12, 1.0e12 } } },
        { "positiveElse44k1", rules::positiveElse44k1, 44100.0,
          { { -1.0, 44100.0 }, { -0.0, 44100.0 }, { 0.0, 44100.0 }, { 1.0e-300, 1.0e-300 }, { 1.0, 1.0 },
            { 1.0e12, 1.0e12 } } },
        { "positiveElse48k", rules::positiveElse48k, 48000.0,
          { { -1.0, 48000.0 }, { 0.0, 48000.0 }, { 1.0e-300, 1.0e-300 }, { 44100.0, 44100.0 }, { 1.0e12, 1.0e12 } } },
        { "finiteWithin1kTo768kElse48k", rules::finiteWithin1kTo768kElse48k, 48000.0,
          { { -1.0e12, 1000.0 }, { 0.0, 1000.0 }, { below (1000.0), 1000.0 }, { 1000.0, 1000.0 },
            { above (1000.0), above (1000.0) }, { below (768000.0), below (768000.0) }, { 768000.0, 768000.0 },
            { above (768000.0), 768000.0 }, { 1.0e12, 768000.0 } } },
        { "finiteFrom1kElse48k", rules::finiteFrom1kElse48k, 48000.0,
          { { -1.0e12, 1000.0 }, { 0.0, 1000.0 }, { below (1000.0), 1000.0 }, { 1000.0, 1000.0 },
            { above (1000.0), above (1000.0) }, { 1.0e12, 1.0e12 } } },
        { "positiveWithin8kTo384kElse48k", rules::positiveWithin8kTo384kElse48k, 48000.0,
          { { -1.0, 48000.0 }, { 0.0, 48000.0 }, { 1.0e-300, 8000.0 }, { below (8000.0), 8000.0 }, { 8000.0, 8000.0 },
            { above (8000.0), above (8000.0) }, { 384000.0, 384000.0 }, { above (384000.0), 384000.0 },
            { 1.0e12, 384000.0 } } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // Non-finite rates go to the fallback under every rule, even rules that clamp finite
        // rates: finiteWithin1kTo768kElse48k maps -1e12 to 1000 but NaN to 48000.
        for (const auto rate : { nan, inf, -inf })
            EXPECT_EQ (cleanSampleRate (rate, c.rule), c.fallback) << c.name << " at " << rate;

        // Finite edges differ by rule. The from8k rules replace anything below 8000 with the
        // fallback. The finite rules raise everything below 1000 to 1000, and
        // finiteWithin1kTo768kElse48k also lowers anything above 768000 to 768000.
        // positiveWithin8kTo384kElse48k raises 1e-300 to 8000, while 0 falls back to 48000.
        for (const auto& [rate, clean] : c.edges)
            EXPECT_EQ (cleanSampleRate (rate, c.rule), clean) << c.name << " at " << rate;
    }
}
} // namespace
