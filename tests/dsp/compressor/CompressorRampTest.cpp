#include "dsp/compressor/CompressorRamp.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace rwgl7304
{
namespace
{
int samplesToReach (CompressorRamp& ramp, float target, int limit = 100000)
{
    for (int n = 1; n <= limit; ++n)
        if (ramp.getNextValue() == target)
            return n;

    return -1;
}

TEST (CompressorRamp, LengthIsTheRoundedTimeAndLandsExactly)
{
    struct Case
    {
        double rate;
        float ms;
        int samples;
    };

    // 0.5 samples round away from zero; a ramp is at least one sample; rates below 1 kHz count as 1 kHz.
    for (const auto c : { Case { 48000.0, 20.0f, 960 }, Case { 44100.0, 10.0f, 441 }, Case { 1000.0, 2.5f, 3 },
                          Case { 48000.0, 0.0f, 1 }, Case { 100.0, 20.0f, 20 } })
    {
        CompressorRamp ramp;
        ramp.configure (c.rate, c.ms);
        ramp.setTarget (0.1f, true);
        ramp.setTarget (0.7f, false);
        EXPECT_EQ (samplesToReach (ramp, 0.7f), c.samples) << c.ms << " ms at " << c.rate;
    }
}

TEST (CompressorRamp, JumpsAndIgnoredTargets)
{
    CompressorRamp ramp;
    ramp.configure (48000.0, 10.0f);

    ramp.setTarget (std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ (ramp.getNextValue(), 0.0f);

    ramp.setTarget (-3.0f, true);
    EXPECT_EQ (ramp.getNextValue(), -3.0f);

    // Without a jump, a non-finite target or one within float resolution changes nothing.
    ramp.setTarget (std::numeric_limits<float>::infinity(), false);
    ramp.setTarget (std::nextafter (-3.0f, 0.0f), false);
    EXPECT_EQ (ramp.getNextValue(), -3.0f);

    // A new target mid-ramp glides on from where the ramp is.
    ramp.setTarget (1.0f, false);

    for (int i = 0; i < 240; ++i)
        ramp.getNextValue();

    EXPECT_NEAR (ramp.getNextValue(), -3.0f + 4.0f * 241.0f / 480.0f, 1.0e-4f);
    ramp.setTarget (-1.0f, false);
    EXPECT_EQ (samplesToReach (ramp, -1.0f), 480);
}
} // namespace
} // namespace rwgl7304
