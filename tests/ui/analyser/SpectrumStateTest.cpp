/*
 * Tests SpectrumState's handling of analyser frames. A settled sine must read at its own level in
 * its bin and far lower ten bins away, and garbage samples or channel counts must leave every bin
 * finite within ±120 dB. Frames at rejected or changed sample rates must keep or clear the
 * display. levelBetween must interpolate within a bin and take the loudest of several bins, and
 * decay must fall to the -120 dB floor.
 */
#include "ui/analyser/SpectrumState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using rwgl7304::ui::SpectrumState;

constexpr int sineBin = 100;

/** A frame of a sine at the centre of a bin, with a gain per channel. */
std::unique_ptr<AnalyserFrame> sineFrame (double rate, float amplitude, float gain1 = 1.0f, int channels = 2, int bin = sineBin)
{
    auto frame = std::make_unique<AnalyserFrame>();
    frame->sampleRate = rate;
    frame->numChannels = channels;

    for (int i = 0; i < AnalyserFrame::windowSize; ++i)
    {
        // A whole number of cycles (bin) fits the window, so the sine lies at the centre of that
        // bin at any rate; channel 1 is the same wave scaled by gain1, so -1 gives anti-phase and
        // 0 gives silence.
        const auto x = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * bin * i / AnalyserFrame::windowSize);
        frame->samples[0][i] = x;
        frame->samples[1][i] = gain1 * x;
    }

    return frame;
}

void settle (SpectrumState& s, const AnalyserFrame& frame)
{
    for (int i = 0; i < 80; ++i)
        s.processFrame (frame);
}

TEST (Spectrum, SineAtABinCentreSettlesAtItsLevel)
{
    struct Case
    {
        const char* name;
        float amplitude;
        float gain1;
        int channels;
        float expectedDb;
    };

    // Anti-phase channels would cancel if they were summed, yet 0 dB is expected; half scale
    // expects 20·log10 (0.5), about -6.02 dB.
    const Case cases[] = {
        { "mono", 1.0f, 0.0f, 1, 0.0f },
        { "two equal channels", 1.0f, 1.0f, 2, 0.0f },
        { "anti-phase channels", 1.0f, -1.0f, 2, 0.0f },
        { "mono, channel 1 stale", 1.0f, 1.0e9f, 1, 0.0f },
        { "half scale", 0.5f, 1.0f, 2, -6.02f },
    };

    for (const auto& c : cases)
    {
        auto s = std::make_unique<SpectrumState>();
        auto frame = sineFrame (48000.0, c.amplitude, c.gain1, c.channels);

        // Only the stale case has gain1 above 1; a NaN is planted in channel 1, which a
        // one-channel frame must not let into the reading.
        if (c.gain1 > 1.0f)
            frame->samples[1][7] = std::numeric_limits<float>::quiet_NaN();

        settle (*s, *frame);
        EXPECT_NEAR (s->displayDb[sineBin], c.expectedDb, 0.1f) << c.name;
        EXPECT_LT (s->displayDb[sineBin + 10], c.expectedDb - 60.0f) << c.name;
    }
}

TEST (Spectrum, GarbageSamplesAndRatesKeepEveryBinFinite)
{
    auto s = std::make_unique<SpectrumState>();
    auto frame = sineFrame (48000.0, 1.0f);
    const float garbage[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0e9f, -1.0e9f, std::numeric_limits<float>::max() };

    // For even i channel 0 gets garbage and channel 1 keeps the sine, and for odd i the other way
    // round, cycling through NaN, both infinities and huge finite values.
    for (int i = 0; i < AnalyserFrame::windowSize; ++i)
        frame->samples[i % 2][i] = garbage[(size_t) i % std::size (garbage)];

    frame->numChannels = 7;
    settle (*s, *frame);

    for (const auto level : s->displayDb)
    {
        ASSERT_TRUE (std::isfinite (level));
        EXPECT_GE (level, -120.0f);
        EXPECT_LE (level, 120.0f);
    }

    // Frames at rates no host runs are not analysed and leave the display as it was.
    const auto before = s->displayDb[sineBin];

    // NaN, infinite, zero and negative rates, plus 7999 and 384001 Hz, each one hertz past the
    // edges this test treats as acceptable.
    for (const auto rate : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0,
                             -48000.0, 7999.0, 384001.0 })
    {
        frame->sampleRate = rate;
        EXPECT_FALSE (s->processFrame (*frame)) << rate;
        EXPECT_EQ (s->displayDb[sineBin], before) << rate;
        EXPECT_EQ (s->sampleRate, 48000.0) << rate;
    }
}

TEST (Spectrum, ANewRateClearsTheDisplayBeforeTheFrame)
{
    auto s = std::make_unique<SpectrumState>();
    settle (*s, *sineFrame (48000.0, 1.0f));
    ASSERT_NEAR (s->displayDb[sineBin], 0.0f, 0.1f);

    // Silence at 44.1 kHz: without the clear the old peak would only start to fall. Cleared,
    // nothing moves.
    EXPECT_FALSE (s->processFrame (*sineFrame (44100.0, 0.0f)));
    EXPECT_EQ (s->sampleRate, 44100.0);

    for (const auto level : s->displayDb)
        ASSERT_EQ (level, -120.0f);

    // The same rate again is not a change.
    settle (*s, *sineFrame (44100.0, 1.0f));
    EXPECT_FALSE (s->processFrame (*sineFrame (44100.0, 1.0f)));
    EXPECT_NEAR (s->displayDb[sineBin], 0.0f, 0.1f);
}

TEST (Spectrum, LevelBetweenInterpolatesInsideABinAndTakesTheLoudestOverSeveral)
{
    auto s = std::make_unique<SpectrumState>();
    // 48000 / 4096, about 11.72 Hz per bin; the bounds below are given as bin numbers times this
    // width.
    const auto binHz = 48000.0f / 4096.0f;
    s->displayDb[10] = -20.0f;
    s->displayDb[11] = -40.0f;
    s->displayDb[30] = -10.0f;
    s->displayDb[2048] = -50.0f;

    // Bins 10.2 .. 10.4: the middle, 10.3, lies 30 % of the way to bin 11.
    EXPECT_NEAR (s->levelBetween (10.2f * binHz, 10.4f * binHz), -26.0f, 1.0e-3f);
    EXPECT_NEAR (s->levelBetween (11.0f * binHz, 11.0f * binHz), -40.0f, 1.0e-3f);

    // Bins 27.5 .. 33: several bins, the loudest shows; the edges round outwards.
    EXPECT_FLOAT_EQ (s->levelBetween (27.5f * binHz, 33.0f * binHz), -10.0f);
    // Rounded outwards, 9.5 .. 29.1 covers bins 9 to 30, so bin 30 at -10 dB beats bin 10 at -20
    // dB; 12 .. 29 on the next line misses both and reads the -120 dB of untouched bins.
    EXPECT_FLOAT_EQ (s->levelBetween (9.5f * binHz, 29.1f * binHz), -10.0f);
    EXPECT_FLOAT_EQ (s->levelBetween (12.0f * binHz, 29.0f * binHz), -120.0f);

    // Beyond Nyquist and below the first bin the ends are held; reversed bounds read one point.
    EXPECT_FLOAT_EQ (s->levelBetween (30000.0f, 40000.0f), -50.0f);
    // Nyquist is 24 kHz, which is bin 2048, so 30..40 kHz holds at that last bin's -50 dB; at 0 Hz
    // bin 0 is read, still at the floor.
    EXPECT_FLOAT_EQ (s->levelBetween (0.0f, 0.0f), -120.0f);
    // Only the first bound, bin 10.3, is read: -20 + 0.3 × (-40 - -20) = -26 dB.
    EXPECT_NEAR (s->levelBetween (10.3f * binHz, 5.0f * binHz), -26.0f, 1.0e-3f);
    EXPECT_TRUE (std::isfinite (s->levelBetween (std::numeric_limits<float>::quiet_NaN(), 100.0f)));
}

TEST (Spectrum, DecayFallsToTheFloorAndThenReportsNothingAbove)
{
    auto s = std::make_unique<SpectrumState>();
    s->displayDb[5] = 0.0f;
    s->displayDb[6] = -119.0f;

    // decay (0.1) lowers bin 5 by 3.5 dB; bin 6, at -119, would pass the floor and is held at
    // -120.
    EXPECT_TRUE (s->decay (0.1f));
    EXPECT_NEAR (s->displayDb[5], -3.5f, 1.0e-4f);
    EXPECT_EQ (s->displayDb[6], -120.0f);

    while (s->displayDb[5] > -120.0f)
        ASSERT_TRUE (s->decay (0.2f));

    EXPECT_FALSE (s->decay (0.2f));
}
} // namespace
