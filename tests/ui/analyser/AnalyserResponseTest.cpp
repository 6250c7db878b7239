#include "tests/support/ResponseMeasurement.h"
#include "dsp/eq/EqResponse.h"
#include "dsp/filter/InputFilter.h"
#include "ui/analyser/AnalyserResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace rwgl7304;
using namespace rwgl7304::ui;

/** The real filter's impulse response with its settings applied from the start. */
std::vector<float> measuredImpulse (const InputFilterCurveSettings& s, double rate)
{
    InputFilter filter;
    filter.prepare (rate, 1);
    std::vector<float> x (1 << 16, 0.0f);
    x[0] = 1.0f;

    for (size_t start = 0; start < x.size(); start += 512)
    {
        float* channels[] = { x.data() + start };
        filter.setParameters (s.hpfHz, s.lpfHz, s.slope18);
        filter.process (channels, 1, 512);
    }

    return x;
}

TEST (InputFilterCurve, MatchesTheFilterItDraws)
{
    struct Case
    {
        const char* name;
        InputFilterCurveSettings settings;
        double rate;
    };

    const Case cases[] = {
        { "HPF 12", { 120.0f, 0.0f, false, false }, 48000.0 },
        { "HPF 18", { 120.0f, 0.0f, true, false }, 48000.0 },
        { "LPF 12", { 0.0f, 8000.0f, false, false }, 48000.0 },
        { "LPF 18", { 0.0f, 8000.0f, true, false }, 44100.0 },
        { "both 18", { 400.0f, 3000.0f, true, false }, 96000.0 },
        { "both 12, clamped", { 5.0f, 30000.0f, false, false }, 48000.0 },
    };

    for (const auto& c : cases)
    {
        const auto ir = measuredImpulse (c.settings, c.rate);

        for (const auto hz : { 20.0f, 60.0f, 120.0f, 400.0f, 1000.0f, 3000.0f, 8000.0f, 15000.0f, 20000.0f })
        {
            const auto measured = std::abs (rwgl7304::testing::spectrumAt (ir, hz, c.rate));
            const auto drawn = inputFilterResponseDb (c.settings, c.rate, hz);

            // The filter runs in float: its recursion strays from the design by up to 0.1 dB at
            // 20 Hz and limits the stop band's depth, so those are compared in linear magnitude.
            EXPECT_NEAR (std::pow (10.0, drawn / 20.0), measured, 0.01) << c.name << " at " << hz;

            if (hz >= 60.0f && measured > 0.1)
            {
                EXPECT_NEAR (drawn, rwgl7304::testing::toDb (measured), 0.05) << c.name << " at " << hz;
            }
        }
    }

    // Off, bypassed, or at a rate no host runs (taken as 48 kHz).
    EXPECT_EQ (inputFilterResponseDb ({ 0.0f, 0.0f, true, false }, 48000.0, 50.0f), 0.0f);
    EXPECT_EQ (inputFilterResponseDb ({ 400.0f, 3000.0f, true, true }, 48000.0, 50.0f), 0.0f);
    EXPECT_FLOAT_EQ (inputFilterResponseDb ({ 400.0f, 0.0f, false, false }, std::nan (""), 100.0f),
                     inputFilterResponseDb ({ 400.0f, 0.0f, false, false }, 48000.0, 100.0f));
    EXPECT_GE (inputFilterResponseDb ({ 400.0f, 3000.0f, true, false }, 48000.0, 0.0f), -240.0f);
}

TEST (BandGainSolver, MovesTheCurveAtTheBandByTheChange)
{
    const float changes[] = { 3.0f, -4.0f, 0.3f };
    const float startGains[] = { 0.0f, 6.0f };
    int solved = 0;

    for (int64_t character = 0; character < 3; ++character)
        for (int band = 0; band < 4; ++band)
            for (const auto g0 : startGains)
                for (const auto change : changes)
                {
                    EqSettings s;
                    s.mode = character;
                    s.bands[1].q = 2.0f;
                    s.bands[band].amountDb = g0;
                    const auto hz = s.bands[band].frequencyHz;
                    const auto before = computeEqResponse (s, 48000.0, hz);

                    const auto g = solveBandGain (s, band, change, 48000.0, 20000.0f, { -12.0f, 12.0f });
                    const auto label = ::testing::Message() << "character " << character << " band " << band << " from "
                                                            << g0 << " by " << change;

                    // Reachable when four times the change in gain (within range) moves the curve that far.
                    auto limitSettings = s;
                    limitSettings.bands[band].amountDb = juce::jlimit (-12.0f, 12.0f, g0 + 4.0f * change);
                    const auto reach = computeEqResponse (limitSettings, 48000.0, hz) - before;
                    s.bands[band].amountDb = g;
                    const auto after = computeEqResponse (s, 48000.0, hz);

                    if (reach / change >= 1.0f)
                    {
                        EXPECT_NEAR (after - before, change, 0.05f) << label;
                        ++solved;
                    }
                    else
                    {
                        const auto shelf = band == 0 || band == 3;
                        EXPECT_FLOAT_EQ (g, juce::jlimit (-12.0f, 12.0f, g0 + change * (shelf ? 2.0f : 1.0f))) << label;
                    }

                    EXPECT_GE (g, -12.0f);
                    EXPECT_LE (g, 12.0f);
                }

    // The shelves' corners move by less than their gain, so a few cases fall back; most do not.
    EXPECT_GE (solved, 60);
}

TEST (BandGainSolver, FallsBackWhereTheCurveCannotGetThere)
{
    EqSettings s;
    EXPECT_EQ (solveBandGain (s, 1, 0.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), 0.0f);

    // A bypassed equaliser never moves: the change itself, doubled for the shelves.
    s.bypass = true;
    s.bands[0].amountDb = 1.0f;
    EXPECT_FLOAT_EQ (solveBandGain (s, 1, 2.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), 2.0f);
    EXPECT_FLOAT_EQ (solveBandGain (s, 2, -2.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), -2.0f);
    EXPECT_FLOAT_EQ (solveBandGain (s, 0, 2.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), 5.0f);
    EXPECT_FLOAT_EQ (solveBandGain (s, 3, -8.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), -12.0f);

    // At the end of the range there is nothing left to give.
    s.bypass = false;
    s.bands[2].amountDb = 12.0f;
    EXPECT_FLOAT_EQ (solveBandGain (s, 2, 3.0f, 48000.0, 20000.0f, { -12.0f, 12.0f }), 12.0f);
}
} // namespace
