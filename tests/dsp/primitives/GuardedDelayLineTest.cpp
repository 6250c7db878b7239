/*
 * Tests the delay lines in two ways. First, a line driven one sample at a time through process and
 * advance is run against a twin driven by whole blocks, and both must give identical bits through
 * delay changes, releases and resets. Second, the block form is checked against a direct
 * reference: the input shifted by the delay, with non-finite values made zero. Input mixes noise
 * with NaN, infinities, a denormal-range value and negative zero so the output guard is exercised.
 * A last check shows that channels past the prepared count are not written.
 */
#include "dsp/primitives/GuardedDelayLine.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace rwgl7304
{
namespace
{
// Upper bound for the random block lengths. It lies between the 37- and 401-sample delays, so one
// setting gives a line longer than any block and another a line shorter than most.
constexpr int blockLimit = 300;

/** Two channels of noise at +-100 with NaN, infinities and denormal-range values mixed in. */
std::vector<std::vector<float>> awkwardInput (int length, unsigned seed)
{
    auto channels = testing::uniformNoiseChannels (2, (std::size_t) length, 100.0f, seed);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e-40f, -0.0f };

    // A special value lands every 53 samples from sample 7, cycling through the five in turn:
    // sample 7 gets specials[0], sample 60 gets specials[1], sample 113 gets specials[2].
    for (auto& channel : channels)
        for (std::size_t i = 7; i < channel.size(); i += 53)
            channel[i] = specials[(i / 53) % std::size (specials)];

    return channels;
}

/** Runs one line sample by sample and another block by block over the same input, with the delay
    changed and the lines reset along the way, and requires the same bits from both. */
template <typename Line>
void expectBlockFormMatchesPerSampleForm (int numChannels, bool inPlace)
{
    const int total = 6000;
    const auto input = awkwardInput (total, 7u);
    std::vector<std::vector<float>> perSample (2, std::vector<float> ((std::size_t) total, -1.0f));
    // In place, the block run starts from a copy of the input and overwrites it. Otherwise it
    // starts from the same -1 fill as the per-sample output, so a sample left unwritten would
    // show.
    std::vector<std::vector<float>> blockWise = inPlace ? input : perSample;

    Line single, block;
    std::mt19937 generator (11u);
    std::uniform_int_distribution<int> blockLength (1, blockLimit);

    // (first sample, new delay; -1 resets instead): a line longer than a block, one shorter,
    // none, the line released, and a reset in the middle of a run.
    // clang-format off
    const std::vector<std::pair<int, int>> changes = { { 0, 37 }, { 1500, 401 }, { 2600, 1 }, { 3100, 0 },
                                                       { 3700, -2 }, { 4000, 5 }, { 4600, -1 } };
    // clang-format on
    std::size_t nextChange = 0;

    for (int start = 0; start < total;)
    {
        // Block lengths are clipped so each start lands exactly on a change point. The change is
        // applied to both lines before either one processes the block.
        if (nextChange < changes.size() && start >= changes[nextChange].first)
        {
            const auto delay = changes[nextChange++].second;

            for (auto* line : { &single, &block })
            {
                if (delay == -1)
                    line->reset();
                else if (delay == -2)
                    line->release();
                else
                    line->prepare (numChannels, delay);
            }
        }

        // The random length is trimmed to the end of the input and then to the next change: with
        // start 1400 and the next change at 1500, n is at most 100.
        auto n = std::min (blockLength (generator), total - start);

        if (nextChange < changes.size())
            n = std::min (n, changes[nextChange].first - start);

        // Reference form: each channel's sample goes through process, and advance is called once
        // per sample after every channel has been processed.
        for (int i = start; i < start + n; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                perSample[(std::size_t) ch][(std::size_t) i] = single.process (ch, input[(std::size_t) ch][(std::size_t) i]);

            single.advance();
        }

        // The block form reads only the first numChannels of these two pointers.
        const float* in[2] = { input[0].data() + start, input[1].data() + start };
        float* out[2] = { blockWise[0].data() + start, blockWise[1].data() + start };

        if (inPlace)
            block.process (out, out, numChannels, n);
        else
            block.process (in, out, numChannels, n);

        start += n;
    }

    // memcmp compares bits, so NaN outputs and the sign of zero must match too, which a float
    // equality test would not check.
    for (int ch = 0; ch < numChannels; ++ch)
        EXPECT_EQ (std::memcmp (perSample[(std::size_t) ch].data(), blockWise[(std::size_t) ch].data(), sizeof (float) * (std::size_t) total), 0)
            << "channel " << ch;
}

TEST (GuardedDelayLine, BlockFormGivesThePerSampleFormsBitsAcrossBlockLengthsDelayChangesAndResets)
{
    // Both separate-output and in-place block calls are run, in mono and stereo for
    // FiniteDelayLine and in stereo for LatencyDelayLine.
    for (const auto inPlace : { false, true })
    {
        SCOPED_TRACE (inPlace ? "in place" : "separate output");
        expectBlockFormMatchesPerSampleForm<FiniteDelayLine> (2, inPlace);
        expectBlockFormMatchesPerSampleForm<FiniteDelayLine> (1, inPlace);
        expectBlockFormMatchesPerSampleForm<LatencyDelayLine> (2, inPlace);
    }
}

TEST (GuardedDelayLine, BlockFormDelaysEachChannelByItsLengthAndGuardsTheOutput)
{
    const int delay = 45;
    const int total = 700;
    const auto input = awkwardInput (total, 3u);
    FiniteDelayLine line;
    line.prepare (2, delay);

    std::vector<std::vector<float>> output (2, std::vector<float> ((std::size_t) total));

    // Block lengths run 1, 3, 7, 15, 31, and so on (n becomes 2n + 1), clipped at the end, so
    // there are blocks both shorter and longer than the 45-sample delay.
    for (int start = 0, n = 1; start < total; start += n, n = n * 2 + 1)
    {
        n = std::min (n, total - start);
        const float* in[2] = { input[0].data() + start, input[1].data() + start };
        float* out[2] = { output[0].data() + start, output[1].data() + start };
        line.process (in, out, 2, n);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < total; ++i)
        {
            // The first 45 samples are zero from the line's empty state. After that, each sample
            // is the input 45 samples earlier with non-finite values made zero, compared by bits.
            const auto expected = i < delay ? 0.0f : finiteOrZero (input[(std::size_t) ch][(std::size_t) (i - delay)]);
            ASSERT_EQ (std::memcmp (&output[(std::size_t) ch][(std::size_t) i], &expected, sizeof (float)), 0)
                << "channel " << ch << ", sample " << i;
        }
    }
}

TEST (GuardedDelayLine, BlockFormLeavesChannelsPastThePreparedOnesAlone)
{
    FiniteDelayLine line;
    // The line is prepared for one channel with delay 3 but called with two. The first output gets
    // three zeros before the input, and the second buffer keeps its -1 fill.
    line.prepare (1, 3);
    std::vector<float> first (8, 1.0f), second (8, 2.0f), firstOut (8, -1.0f), secondOut (8, -1.0f);
    const float* in[2] = { first.data(), second.data() };
    float* out[2] = { firstOut.data(), secondOut.data() };
    line.process (in, out, 2, 8);

    EXPECT_EQ (firstOut, (std::vector<float> { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }));
    EXPECT_EQ (secondOut, std::vector<float> (8, -1.0f));
}
} // namespace
} // namespace rwgl7304
