// The colour stages run both channels at once; that path must give, sample for sample and bit
// for bit, what each channel's own model gives on its own.

#include "dsp/compressor/FetChannelModel.h"
#include "dsp/compressor/TubeChannelState.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
struct PairInput
{
    std::vector<float> left, right, controlDb;
};

// Programme-like levels with hostile samples, under a control that sweeps the whole 0..30 dB range,
// rests at 0 dB for a while and sometimes is out of range or not finite.
PairInput makeInput (unsigned seed)
{
    constexpr int length = 20000;
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    PairInput in;

    for (int i = 0; i < length; ++i)
    {
        const float level = i % 5000 < 2500 ? 0.8f : 0.05f;
        in.left.push_back (level * unit (random));
        in.right.push_back (level * unit (random));
        in.controlDb.push_back (i % 7000 < 1000 ? 0.0f : 15.0f + 15.0f * std::sin ((float) i * 0.001f));
    }

    in.left[1234] = std::numeric_limits<float>::quiet_NaN();
    in.right[2345] = std::numeric_limits<float>::infinity();
    in.left[3456] = 100.0f;
    in.right[3456] = -1.0e30f;
    in.controlDb[4567] = std::numeric_limits<float>::quiet_NaN();
    in.controlDb[4568] = 45.0f;
    in.controlDb[4569] = -3.0f;
    return in;
}

template <typename Model>
void expectPairMatchesSingles (double oversampledRate, unsigned seed)
{
    Model leftAlone, rightAlone, leftPair, rightPair;

    for (auto* model : { &leftAlone, &rightAlone, &leftPair, &rightPair })
        model->prepare (oversampledRate);

    auto in = makeInput (seed);
    auto left = in.left;
    auto right = in.right;

    // In blocks of varying length, so the pair's memories carry over between calls.
    for (size_t start = 0, length = 1; start < left.size(); start += length, length = length * 3 % 997 + 1)
    {
        length = std::min (length, left.size() - start);
        Model::processPair (leftPair, rightPair, left.data() + start, right.data() + start, in.controlDb.data() + start, (int) length);
    }

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto l = leftAlone.processSample (in.left[i], in.controlDb[i]);
        const auto r = rightAlone.processSample (in.right[i], in.controlDb[i]);
        ASSERT_EQ (left[i], l) << "left sample " << i;
        ASSERT_EQ (right[i], r) << "right sample " << i;
    }
}

TEST (StereoPath, FetPairIsBitExactPerChannel)
{
    expectPairMatchesSingles<rwgl7304::FetChannelModel> (96000.0, 11u);
    expectPairMatchesSingles<rwgl7304::FetChannelModel> (88200.0, 12u);
}

TEST (StereoPath, TubePairIsBitExactPerChannel)
{
    expectPairMatchesSingles<rwgl7304::TubeChannelState> (96000.0, 21u);
    expectPairMatchesSingles<rwgl7304::TubeChannelState> (192000.0, 22u);
}
} // namespace
