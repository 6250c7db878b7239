// Writes what an engine gives under a long random run (settings, block lengths, resets and
// hostile samples drawn from a fixed seed) as raw floats, so that two builds can be compared
// sample for sample: rwgl_engine_trace <compressor|eq|eqmono|tone|gate|filter> <sampleRate> <seed> <file>.
// eqmono is the equaliser on one channel, its scalar cascade; filter is the input filter. These
// two take spikes near the float limit, so that their sections overflow now and then.
// tools/compare-traces.py reports how many values differ and by how much.
#include "dsp/compressor/CompressorEngine.h"
#include "dsp/eq/EqEngine.h"
#include "dsp/filter/InputFilter.h"
#include "dsp/gate/GateEngine.h"
#include "dsp/tone/ToneSaturationEngine.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace rwgl7304;

// Every buffer is sized for this many samples up front and `fillBlock` never asks for more, so the
// later `setSize` calls only shrink or regrow within it.
constexpr int maxBlock = 512;
// Each trace runs this many blocks; since block lengths are random, the number of values written
// varies with the seed and the engine.
constexpr int blocks = 6000;

// Makes the test signal one sample at a time from the caller's generator, so its draws are
// interleaved with the settings draws in one shared sequence.
struct Stimulus
{
    // Shared by reference: adding, removing or reordering any draw anywhere shifts every later
    // value, so two builds only match if they draw in the same order.
    std::mt19937& random;
    float spike = 1.0e6f; ///< the rare huge sample; near the float limit it makes filters overflow
    double phase = 0.0;

    // One draw in 0..999 picks the sample: 0 gives NaN, 1 the spike, 2..4 a tiny 1e-39 value,
    // 5..499 a loud sine and 500..999 a quiet one, both with noise. So NaN and spike each come
    // about once per 1000 samples.
    float next()
    {
        // The phase moves on every call, even when a special sample is returned, so the sine keeps
        // going across NaNs and spikes.
        phase += 0.031;
        const auto kind = std::uniform_int_distribution<int> (0, 999) (random);

        if (kind == 0)
            return std::numeric_limits<float>::quiet_NaN();
        if (kind == 1)
            return spike;
        if (kind < 5)
            return 1.0e-39f;

        // The noise is drawn only for ordinary samples, so how many draws a sample uses depends on
        // its kind.
        const auto noise = std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
        // The loud kind peaks near 0.6 + 0.1 = 0.7, the quiet kind near 0.03 + 0.1 = 0.13.
        return (float) (0.6 * std::sin (phase)) * (kind < 500 ? 1.0f : 0.05f) + 0.1f * noise;
    }
};

float uniform (std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float> (low, high) (random);
}

// True for draws 0..percent-1: `chance (random, 20)` holds for 20 of the 100 values. A draw is
// spent even when the answer is false.
bool chance (std::mt19937& random, int percent)
{
    return std::uniform_int_distribution<int> (0, 99) (random) < percent;
}

/** A block of 1..maxBlock samples (often very short) of the stimulus; returns its length. */
int fillBlock (std::mt19937& random, Stimulus& stimulus, juce::AudioBuffer<float>& buffer)
{
    // One block in five is 1..8 samples long, the rest 1..maxBlock, so a block is never empty.
    const int n = chance (random, 20) ? std::uniform_int_distribution<int> (1, 8) (random)
                                      : std::uniform_int_distribution<int> (1, maxBlock) (random);
    // Avoiding reallocation keeps the storage sized by `maxBlock`; the old content is not kept,
    // and every sample up to `n` is written next.
    buffer.setSize (2, n, false, false, true);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            buffer.setSample (ch, i, stimulus.next());

    return n;
}

/** Appends the first n samples of each of the first numChannels channels. */
void append (const juce::AudioBuffer<float>& buffer, int numChannels, int n, std::vector<float>& out)
{
    // Channels are appended one after another, not interleaved: channel 0's `n` samples, then
    // channel 1's.
    for (int ch = 0; ch < numChannels; ++ch)
        out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n);
}

/** A block of the stimulus, now and then mono (the second channel's memories are then left as
    they are), through an engine with its own settings; appends the output. */
template <typename Engine, typename Settings>
void traceMaybeMonoBlock (std::mt19937& random, Stimulus& stimulus, juce::AudioBuffer<float>& buffer, Engine& engine,
                          const Settings& s, std::vector<float>& out)
{
    const int n = fillBlock (random, stimulus, buffer);
    // One block in ten is mono: the buffer shrinks to one channel, keeping its content, so the
    // engine sees only channel 0.
    const int channels = chance (random, 10) ? 1 : 2;
    buffer.setSize (channels, n, true, false, true);
    engine.setParameters (s);
    engine.process (buffer);
    append (buffer, channels, n, out);
    // Back to two channels with content kept, so the next `fillBlock` finds the usual layout.
    buffer.setSize (2, n, true, false, true);
}

void traceCompressor (double rate, std::mt19937& random, std::vector<float>& out)
{
    CompressorEngine engine;
    engine.prepare (rate, maxBlock, 2);
    CompressorSettings s;
    s.enabled = true;
    Stimulus stimulus { random };
    juce::AudioBuffer<float> buffer (2, maxBlock);

    for (int block = 0; block < blocks; ++block)
    {
        // Each setting checks its own `chance`, so these draws happen in this order on every block
        // whether or not anything changes.
        if (chance (random, 4))
            s.mode = std::uniform_int_distribution<int> (0, 2) (random);
        if (chance (random, 10))
            s.thresholdDb = uniform (random, -50.0f, 0.0f);
        if (chance (random, 5))
        {
            s.fet.ratio = uniform (random, 1.0f, 20.0f);
            s.tube.attackMs = uniform (random, 0.5f, 80.0f);
            s.vca.ratio = uniform (random, 1.0f, 20.0f);
            s.vca.releaseMs = uniform (random, 20.0f, 1200.0f);
            s.vcaAutoRelease = chance (random, 50);
            s.mix = uniform (random, 0.0f, 1.0f);
            s.scHpfHz = chance (random, 50) ? uniform (random, 20.0f, 400.0f) : 0.0f;
        }
        // The engine is switched off now and then, so the bypass path and the way back in are
        // traced too.
        if (chance (random, 2))
            s.enabled = ! s.enabled;
        if (chance (random, 1))
            engine.reset();

        const int n = fillBlock (random, stimulus, buffer);

        engine.process (buffer, nullptr, s);

        append (buffer, 2, n, out);

        // After the block's samples come two meter values, so metering differences show up in the
        // trace as well.
        out.push_back (engine.getGainReductionDb());
        out.push_back (engine.getPeakGainReductionDb());
    }
}

void traceEqualiser (double rate, int numChannels, std::mt19937& random, std::vector<float>& out)
{
    EqEngine engine;
    engine.prepare (rate, maxBlock, numChannels);
    EqSettings s;
    // The mono equaliser gets a spike of 3e38, near the float maximum, so its scalar sections
    // overflow; stereo uses 1e6.
    Stimulus stimulus { random, numChannels == 1 ? 3.0e38f : 1.0e6f };
    juce::AudioBuffer<float> buffer (2, maxBlock);

    for (int block = 0; block < blocks; ++block)
    {
        for (auto& band : s.bands)
        {
            if (chance (random, 8))
                band.amountDb = chance (random, 20) ? 0.0f : uniform (random, -15.0f, 15.0f);
            if (chance (random, 8))
                band.frequencyHz = std::exp (uniform (random, std::log (20.0f), std::log (20000.0f)));
            if (chance (random, 5))
                band.q = uniform (random, 0.1f, 10.0f);
        }

        if (chance (random, 3))
            s.mode = std::uniform_int_distribution<int> (0, 2) (random);
        if (chance (random, 1))
            s.bypass = ! s.bypass;
        if (chance (random, 1))
            engine.reset();

        const int n = fillBlock (random, stimulus, buffer);

        engine.setParameters (s);
        engine.process (buffer);

        append (buffer, numChannels, n, out);
    }
}

void traceTone (double rate, std::mt19937& random, std::vector<float>& out)
{
    ToneSaturationEngine engine;
    engine.prepare (rate, maxBlock, 2);
    ToneSettings s;
    Stimulus stimulus { random };
    juce::AudioBuffer<float> buffer (2, maxBlock);

    for (int block = 0; block < blocks; ++block)
    {
        if (chance (random, 5))
            s.driveDb = chance (random, 10) ? 0.0f : uniform (random, 0.0f, 24.0f);
        if (chance (random, 5))
            s.tiltDb = chance (random, 10) ? 0.0f : uniform (random, -6.0f, 6.0f);
        if (chance (random, 5))
            s.character = uniform (random, 0.0f, 1.0f);
        if (chance (random, 1))
            engine.reset();

        // Tone settings are applied inside `traceMaybeMonoBlock` before each block is processed.
        traceMaybeMonoBlock (random, stimulus, buffer, engine, s, out);
    }
}

void traceGate (double rate, std::mt19937& random, std::vector<float>& out)
{
    GateEngine engine;
    engine.prepare (rate, maxBlock, 2);
    GateSettings s;
    s.bypass = false;
    Stimulus stimulus { random };
    juce::AudioBuffer<float> buffer (2, maxBlock);

    for (int block = 0; block < blocks; ++block)
    {
        if (chance (random, 5))
            s.expanderMode = chance (random, 50) ? 1 : 0;
        if (chance (random, 5))
            s.thresholdDb = uniform (random, -80.0f, 0.0f);
        if (chance (random, 5))
            s.rangeDb = uniform (random, 0.0f, 80.0f);
        if (chance (random, 5))
        {
            s.attackMs = uniform (random, 0.01f, 100.0f);
            s.holdMs = uniform (random, 0.0f, 500.0f);
            s.releaseMs = uniform (random, 5.0f, 1000.0f);
        }
        if (chance (random, 5))
            s.scHpfHz = chance (random, 50) ? 0.0f : uniform (random, 20.0f, 1000.0f);
        if (chance (random, 5))
            s.scLpfHz = chance (random, 50) ? 0.0f : uniform (random, 1000.0f, 20000.0f);
        if (chance (random, 3))
            s.bypass = ! s.bypass;
        if (chance (random, 1))
            engine.reset();

        traceMaybeMonoBlock (random, stimulus, buffer, engine, s, out);
        // The gate adds one meter value after each block's samples.
        out.push_back (engine.getGainReductionDb());
    }
}
void traceInputFilter (double rate, std::mt19937& random, std::vector<float>& out)
{
    InputFilter filter;
    filter.prepare (rate, 2);
    float hpfHz = 80.0f, lpfHz = 8000.0f;
    bool steep = false;
    // The input filter also gets the near-limit spike, so its sections can overflow.
    Stimulus stimulus { random, 3.0e38f };
    juce::AudioBuffer<float> buffer (2, maxBlock);

    for (int block = 0; block < blocks; ++block)
    {
        // Off now and then, and out of range, so that the fades and the clamps are traced too.
        if (chance (random, 5))
            hpfHz = chance (random, 20) ? 0.0f : uniform (random, 10.0f, 500.0f);
        if (chance (random, 5))
            lpfHz = chance (random, 20) ? 0.0f : uniform (random, 2000.0f, 24000.0f);
        if (chance (random, 3))
            steep = ! steep;
        if (chance (random, 1))
            filter.reset();

        const int n = fillBlock (random, stimulus, buffer);
        const int channels = chance (random, 10) ? 1 : 2;
        filter.setParameters (hpfHz, lpfHz, steep);
        // The filter takes raw channel pointers and a channel count, so the buffer is not resized;
        // on a mono block channel 1 is neither processed nor written out.
        filter.process (buffer.getArrayOfWritePointers(), channels, n);
        append (buffer, channels, n, out);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Anything other than four arguments prints usage and exits with 2 before any work is done.
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s <compressor|eq|eqmono|tone|gate|filter> <sampleRate> <seed> <file>\n", argv[0]);
        return 2;
    }

    const std::string engine = argv[1];
    const double rate = std::atof (argv[2]);
    // The seed fixes the whole run: the same engine, sample rate and seed always give the same
    // draws.
    std::mt19937 random ((unsigned) std::atoi (argv[3]));
    std::vector<float> out;
    // Denormal flushing is on for the whole run, so the 1e-39 samples and decaying tails are
    // handled in the same float mode in every build.
    juce::ScopedNoDenormals noDenormals;

    if (engine == "compressor")
        traceCompressor (rate, random, out);
    else if (engine == "eq")
        traceEqualiser (rate, 2, random, out);
    else if (engine == "eqmono")
        traceEqualiser (rate, 1, random, out);
    else if (engine == "tone")
        traceTone (rate, random, out);
    else if (engine == "gate")
        traceGate (rate, random, out);
    else if (engine == "filter")
        traceInputFilter (rate, random, out);
    else
        return 2;

    // The file is opened only after the whole trace is held in memory; a file that cannot be
    // opened gives exit code 1.
    auto* file = std::fopen (argv[4], "wb");

    if (file == nullptr)
        return 1;

    // Raw floats in the machine's own byte order with no header; the count printed below is a
    // number of floats, not bytes.
    std::fwrite (out.data(), sizeof (float), out.size(), file);
    std::fclose (file);
    std::printf ("%zu values\n", out.size());
    return 0;
}
