// The half-band kernel against the library's oversampler it stands for: the same settings, the
// same random input side by side, every up- and down-sampled sample equal bit for bit.
#include "dsp/primitives/HalfBandOversampler.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace rwgl7304;
using Oversampling = juce::dsp::Oversampling<float>;

// Compares by bits, so the sign of zero counts, and two NaNs are equal only when their bits are.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

/** Random test material: mostly noise of a random level, with runs of denormal-range values,
    full-scale steps, ±64 and 1e6, and now and then silence. */
struct Material
{
    // The fixed seed makes each run draw the same sequence, so a failing block reproduces.
    std::mt19937 random { 20261216 };

    float next()
    {
        // The kind is picked by percent: 60 noise scaled by 10^-6 to 10^0.5, 10 values at most
        // 1e-38 in size, 8 ±64, 4 ±1e6, 10 silence and 8 ±1.
        const auto kind = std::uniform_int_distribution<int> (0, 99) (random);
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);

        if (kind < 60)
            return unit (random) * std::pow (10.0f, std::uniform_real_distribution<float> (-6.0f, 0.5f) (random));
        if (kind < 70)
            return unit (random) * 1.0e-38f;
        if (kind < 78)
            return unit (random) < 0.0f ? -64.0f : 64.0f;
        if (kind < 82)
            return unit (random) < 0.0f ? -1.0e6f : 1.0e6f;
        if (kind < 92)
            return 0.0f;
        return unit (random) < 0.0f ? -1.0f : 1.0f;
    }
};

// Holds the library oversampler and the kernel, prepared with the same channel count and maximum
// block. The library gets factor 1, which it takes as one 2x stage, half-band equiripple FIR
// filters, maximum quality and integer latency.
struct SideBySide
{
    int channels;
    int maxBlock;
    Oversampling library;
    HalfBandOversampler kernel;

    SideBySide (int numChannels, int maxBlockSize)
        : channels (numChannels), maxBlock (maxBlockSize),
          library ((size_t) numChannels, 1, Oversampling::filterHalfBandFIREquiripple, true, true)
    {
        // Integer latency is requested here as well as through the constructor, before
        // initProcessing prepares the library for the maximum block.
        library.setUsingIntegerLatency (true);
        library.initProcessing ((size_t) maxBlockSize);
        kernel.prepare (numChannels, maxBlockSize);
    }
};

/** Runs random blocks through both; between up and down the oversampled samples are changed as
    a gain element would, the same in both. Returns the number of samples compared. */
long long runRandomBlocks (SideBySide& s, Material& material, int blocks, bool flushDenormals)
{
    std::vector<std::vector<float>> input ((size_t) s.channels, std::vector<float> ((size_t) s.maxBlock));
    std::vector<std::vector<float>> libraryOut ((size_t) s.channels, std::vector<float> ((size_t) s.maxBlock));
    std::vector<std::vector<float>> kernelOut ((size_t) s.channels, std::vector<float> ((size_t) s.maxBlock));
    long long compared = 0;

    // When requested, flushing is held for the whole run, so both sides process under the same
    // denormal mode. The cases run once with it and once without.
    std::unique_ptr<juce::ScopedNoDenormals> noDenormals;

    if (flushDenormals)
        noDenormals = std::make_unique<juce::ScopedNoDenormals>();

    for (int block = 0; block < blocks; ++block)
    {
        // About one block in 200 resets both sides together, so their reset states are compared as
        // well.
        if (std::uniform_int_distribution<int> (0, 199) (material.random) == 0)
        {
            s.library.reset();
            s.kernel.reset();
        }

        // The block length ranges from 1 to maxBlock, the size both the buffers and the library
        // were prepared for.
        const int n = std::uniform_int_distribution<int> (1, s.maxBlock) (material.random);
        // Now and then fewer channels than prepared, as a mono block through a stereo stage.
        const int used = s.channels == 2 && std::uniform_int_distribution<int> (0, 9) (material.random) == 0 ? 1 : s.channels;
        std::vector<const float*> in;
        std::vector<float*> libraryChannels, kernelChannels;

        for (int ch = 0; ch < used; ++ch)
        {
            for (int i = 0; i < n; ++i)
                input[(size_t) ch][(size_t) i] = material.next();

            in.push_back (input[(size_t) ch].data());
            libraryChannels.push_back (libraryOut[(size_t) ch].data());
            kernelChannels.push_back (kernelOut[(size_t) ch].data());
        }

        // The library returns its 2n-sample oversampled block. The kernel keeps its result and
        // exposes it through getOversampledChannel, and it reports success as a bool.
        auto up = s.library.processSamplesUp (juce::dsp::AudioBlock<const float> (in.data(), (size_t) used, (size_t) n));
        EXPECT_TRUE (s.kernel.processSamplesUp (in.data(), used, n));
        EXPECT_EQ ((int) up.getNumSamples(), 2 * n);

        const float gain = std::uniform_real_distribution<float> (0.25f, 4.0f) (material.random);

        for (int ch = 0; ch < used; ++ch)
        {
            auto* a = up.getChannelPointer ((size_t) ch);
            auto* b = s.kernel.getOversampledChannel (ch);

            for (int j = 0; j < 2 * n; ++j)
            {
                // Stops at the first differing sample and returns the count so far, so one fault
                // gives one failure message.
                if (! sameBits (a[j], b[j]))
                {
                    ADD_FAILURE() << "up-sampled sample " << j << " of channel " << ch << " in block " << block << ": "
                                  << b[j] << " instead of " << a[j];
                    return compared;
                }

                // Both oversampled buffers get the same random gain, from 0.25 to 4, in place. The
                // downsamplers then filter changed data, as they would behind a gain stage.
                a[j] *= gain;
                b[j] *= gain;
            }

            compared += 2 * n;
        }

        // The library block wraps the output pointers, and processSamplesDown writes n samples per
        // channel into them.
        juce::dsp::AudioBlock<float> libraryBlock (libraryChannels.data(), (size_t) used, (size_t) n);
        s.library.processSamplesDown (libraryBlock);
        s.kernel.processSamplesDown (kernelChannels.data(), used, n);

        for (int ch = 0; ch < used; ++ch)
        {
            for (int i = 0; i < n; ++i)
                if (! sameBits (libraryOut[(size_t) ch][(size_t) i], kernelOut[(size_t) ch][(size_t) i]))
                {
                    ADD_FAILURE() << "down-sampled sample " << i << " of channel " << ch << " in block " << block << ": "
                                  << kernelOut[(size_t) ch][(size_t) i] << " instead of " << libraryOut[(size_t) ch][(size_t) i];
                    return compared;
                }

            compared += n;
        }
    }

    return compared;
}

// usesKernel false would mean the kernel could not take over the library's filter form. The
// latencies must be equal exactly and positive.
TEST (HalfBandOversampler, ReadsTheLibraryFiltersAndReportsItsLatency)
{
    SideBySide s (2, 64);
    ASSERT_TRUE (s.kernel.usesKernel()) << "the library's oversampler took a form the kernel does not cover";
    EXPECT_EQ (s.kernel.getLatencyInSamples(), s.library.getLatencyInSamples());
    EXPECT_GT (s.kernel.getLatencyInSamples(), 0.0f);
}

/** The instruction-set paths this processor runs: each one is prepared and compared. */
std::vector<simd::Path> runnablePaths()
{
    // Collects each path in simd::allPaths for which canRun holds, in that order.
    std::vector<simd::Path> paths;

    for (const auto p : simd::allPaths)
        if (simd::canRun (p))
            paths.push_back (p);

    return paths;
}

TEST (HalfBandOversampler, GivesTheLibraryResultsBitForBitOnRandomBlocksOnEveryPath)
{
    struct Case
    {
        int channels;
        int maxBlock;
        bool flushDenormals;
    };

    // Long blocks in stereo and mono, with flushing on and off, plus maximum blocks of 1, 7 and 23
    // so the calls run through many short, uneven lengths.
    const Case cases[] { { 2, 600, true }, { 2, 600, false }, { 1, 600, true }, { 2, 1, true }, { 2, 7, false }, { 2, 23, true } };

    for (const auto path : runnablePaths())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << simd::nameOf (path) << " path, " << c.channels << " channels, blocks up to "
                                             << c.maxBlock << (c.flushDenormals ? ", denormals flushed" : ", denormals kept"));
            // Fresh material per case, so each case starts from the same random sequence.
            Material material;
            // The path is forced for this scope, and SideBySide is built after it, so the kernel
            // is prepared while the path is in force.
            const simd::ScopedPath forced (path);
            SideBySide s (c.channels, c.maxBlock);
            ASSERT_TRUE (s.kernel.usesKernel());
            const auto compared = runRandomBlocks (s, material, c.maxBlock > 100 ? 1500 : 6000, c.flushDenormals);
            // With long blocks, 1500 blocks of about 300 samples, each compared as 3n samples per
            // channel, give well over 1e6 in stereo and mono. A lower count means the comparison
            // stopped early.
            EXPECT_GT (compared, c.maxBlock > 100 ? 1000000 : 10000);
        }
}

TEST (HalfBandOversampler, EveryPathsKernelsAndThePortableOnesAgreeBitForBit)
{
    // Taps are filled by hand: 30 small random outer taps, span 59 (2 × 30 − 1) and centre 0.5.
    // The vector kernels are checked against the portable ones, not against a reference filter.
    HalfBandTaps taps;
    taps.numOuter = 30;
    taps.span = 59;
    Material material;

    for (int j = 0; j < taps.numOuter; ++j)
        taps.outer[j] = material.next() * 0.01f;

    taps.centre = 0.5f;
    // Sized for up to 96 outputs: history holds the span plus two inputs per output, even holds
    // the span plus n, and odd holds the outer taps plus n.
    std::vector<float> history (59 + 2 * 96), even (59 + 96), odd (30 + 96);

    for (auto* v : { &history, &even, &odd })
        for (auto& x : *v)
            x = material.next();

    // Lengths around each path's vector steps (8 and 16 outputs), so the tails run too.
    for (const auto path : runnablePaths())
        for (const int n : { 1, 3, 4, 7, 8, 13, 15, 16, 17, 31, 32, 33, 64, 95 })
        {
            SCOPED_TRACE (testing::Message() << simd::nameOf (path) << " path, " << n << " samples");
            // Takes the kernels chosen for this path and compares them with the portable templates
            // instantiated on ScalarFloat4.
            const auto kernels = halfBandKernelsFor (path);
            std::vector<float> vectorUp ((size_t) (2 * n)), portableUp ((size_t) (2 * n)), vectorDown ((size_t) n), portableDown ((size_t) n);
            std::vector<float> vectorEven ((size_t) n), vectorOdd ((size_t) n), portableEven ((size_t) n), portableOdd ((size_t) n);
            kernels.upsample (taps, history.data(), vectorUp.data(), n);
            halfband::upsample<simd::ScalarFloat4> (taps, history.data(), portableUp.data(), n);
            kernels.downsample (taps, even.data(), odd.data(), vectorDown.data(), n);
            halfband::downsample<simd::ScalarFloat4> (taps, even.data(), odd.data(), portableDown.data(), n);
            kernels.deinterleave (history.data(), vectorEven.data(), vectorOdd.data(), n);
            halfband::deinterleave<simd::ScalarFloat4> (history.data(), portableEven.data(), portableOdd.data(), n);

            // Upsampling yields two outputs per input, so 2n samples are compared. Downsampling
            // and deinterleaving yield n.
            for (int j = 0; j < 2 * n; ++j)
                EXPECT_TRUE (sameBits (vectorUp[(size_t) j], portableUp[(size_t) j])) << "up " << j;

            for (int j = 0; j < n; ++j)
            {
                EXPECT_TRUE (sameBits (vectorDown[(size_t) j], portableDown[(size_t) j])) << "down " << j;
                EXPECT_TRUE (sameBits (vectorEven[(size_t) j], portableEven[(size_t) j])) << "even " << j;
                EXPECT_TRUE (sameBits (vectorOdd[(size_t) j], portableOdd[(size_t) j])) << "odd " << j;
            }
        }
}
} // namespace
