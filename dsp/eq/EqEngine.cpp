#include "EqEngine.h"

#include "EqCascadeAvx512.h"
#include "EqDesign.h"
#include "dsp/primitives/LinearRamp.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SimdLanes.h"
#include "dsp/primitives/SimdPath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace rwgl7304
{
/** One running section: coefficients and transposed direct form II state, in double. */
struct EqSectionState
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    void setCoefficients (const EqSection& s) noexcept
    {
        b0 = s.b0;
        b1 = s.b1;
        b2 = s.b2;
        a1 = s.a1;
        a2 = s.a2;
    }

    void clear() noexcept { z1 = z2 = 0.0; }

    /** A section that blows up or turns non-finite starts again from silence. */
    float tick (float input) noexcept
    {
        if (! std::isfinite (input))
        {
            clear();
            return 0.0f;
        }

        const auto x = static_cast<double> (input);
        const auto y = b0 * x + z1;
        const auto nextZ1 = b1 * x - a1 * y + z2;
        const auto nextZ2 = b2 * x - a2 * y;

        if (! std::isfinite (y) || ! std::isfinite (nextZ1) || ! std::isfinite (nextZ2)
            || std::abs (y) > static_cast<double> (FLT_MAX))
        {
            clear();
            return 0.0f;
        }

        z1 = nextZ1;
        z2 = nextZ2;
        return static_cast<float> (y);
    }
};

/** One band's sections: rows main, shape, correction, interaction A and B. */
struct EqBandCascade
{
    EqSectionState sections[5];
    bool rowEnabled[4] {}; ///< rows 1..4
};

/** The whole cascade of one channel. */
struct EqChannelCascade
{
    EqBandCascade bands[4];
    EqSectionState phaseSections[2];
    bool phaseEnabled = false;

    float process (float x) noexcept
    {
        for (auto& band : bands)
        {
            x = band.sections[0].tick (x);

            for (int row = 1; row < 5; ++row)
                if (band.rowEnabled[row - 1])
                    x = band.sections[row].tick (x);
        }

        if (phaseEnabled)
        {
            x = phaseSections[0].tick (x);
            x = phaseSections[1].tick (x);
        }

        return x;
    }

    void clear() noexcept
    {
        for (auto& band : bands)
            for (auto& section : band.sections)
                section.clear();

        for (auto& section : phaseSections)
            section.clear();
    }

    void setDesign (const EqDesign& design) noexcept
    {
        for (int b = 0; b < 4; ++b)
        {
            for (int row = 0; row < 5; ++row)
                bands[b].sections[row].setCoefficients (design.sections[4 * row + b]);

            std::copy (std::begin (design.rowEnabled), std::end (design.rowEnabled), std::begin (bands[b].rowEnabled));
        }

        phaseSections[0].setCoefficients (design.sections[EqDesign::phaseSection1]);
        phaseSections[1].setCoefficients (design.sections[EqDesign::phaseSection2]);
        phaseEnabled = design.phaseEnabled;
    }
};

namespace
{
constexpr float silentGainDb = 1.0e-7f;
constexpr int maxSectionsPerChannel = 4 * 5 + 2;

/** Sections of a slot's two channel cascades, in running order. */
struct SectionPairs
{
    EqSectionState* lefts[maxSectionsPerChannel];
    EqSectionState* rights[maxSectionsPerChannel];
    int count = 0;
};

/** A section whose numerator is its denominator and whose memory is silent gives out its
    (finite) input as it is and stays silent: it changes nothing, so the pair form leaves it out.
    Signed zeros may come out the other way round, which the engine's wet and dry mix evens out. */
bool passesThrough (const EqSectionState& s) noexcept
{
    return s.b0 == 1.0 && s.b1 == s.a1 && s.b2 == s.a2 && s.z1 == 0.0 && s.z2 == 0.0;
}

/** The sections of a slot's two channel cascades in running order, without those that pass
    through in both channels (a flat band's). */
SectionPairs collectSections (EqChannelCascade& left, EqChannelCascade& right) noexcept
{
    SectionPairs s;

    const auto add = [&s] (EqSectionState& l, EqSectionState& r) {
        if (passesThrough (l) && passesThrough (r))
            return;

        s.lefts[s.count] = &l;
        s.rights[s.count] = &r;
        ++s.count;
    };

    for (int b = 0; b < 4; ++b)
    {
        add (left.bands[b].sections[0], right.bands[b].sections[0]);

        for (int row = 1; row < 5; ++row)
            if (left.bands[b].rowEnabled[row - 1])
                add (left.bands[b].sections[row], right.bands[b].sections[row]);
    }

    if (left.phaseEnabled)
    {
        add (left.phaseSections[0], right.phaseSections[0]);
        add (left.phaseSections[1], right.phaseSections[1]);
    }

    return s;
}

using simd::Double2;
using simd::Float4;

/** One section's tick on lanes of doubles, each lane its own channel (and, four wide, its own
    section): updates the state and returns the output. A lane that blows up or turns non-finite
    clears its state and yields 0. */
template <typename Lanes>
RWGL_SIMD_INLINE Lanes tickSection (const Lanes& b0, const Lanes& b1, const Lanes& b2, const Lanes& a1, const Lanes& a2,
                                    Lanes& z1, Lanes& z2, const Lanes& x) noexcept
{
    const auto floatLimit = Lanes::broadcast (static_cast<double> (FLT_MAX));
    const auto doubleLimit = Lanes::broadcast (DBL_MAX);
    const auto y = b0 * x + z1;
    const auto nextZ1 = b1 * x - a1 * y + z2;
    const auto nextZ2 = b2 * x - a2 * y;
    const auto fine = lessOrEqual (abs (y), floatLimit)
                      & (lessOrEqual (abs (nextZ1), doubleLimit) & lessOrEqual (abs (nextZ2), doubleLimit));
    z1 = keepWhere (fine, nextZ1);
    z2 = keepWhere (fine, nextZ2);
    return keepWhere (fine, y);
}

inline void storeStates (const SectionPairs& s, int k, Double2 z1, Double2 z2) noexcept
{
    s.lefts[k]->z1 = z1.lane0();
    s.rights[k]->z1 = z1.lane1();
    s.lefts[k]->z2 = z2.lane0();
    s.rights[k]->z2 = z2.lane1();
}

/** Writes lanes firstLane and firstLane + 1 of the rounded outputs to the two channels. */
inline void writeOutput (float* const* output, int index, Float4 rounded, int firstLane) noexcept
{
    float lanes[4];
    rounded.store (lanes);
    output[0][index] = lanes[firstLane];
    output[1][index] = lanes[firstLane + 1];
}

inline Double2 sampleAt (const float* const* input, int t) noexcept
{
    return Double2::widenLow (Float4::set (input[0][t], input[1][t], 0.0f, 0.0f));
}

#if RWGL_SIMD_AVX
// Where the processor has 256-bit vectors, two neighbouring sections' two channels run in one:
// the same double operations per lane, none fused, so the result is the same bit for bit.
RWGL_SIMD_AVX_TARGET void runSectionsWide (const SectionPairs& s, const float* const* input, float* const* output,
                                           int numSamples) noexcept
{
    using Double4 = simd::AvxDouble4;
    constexpr int maxPairs = (maxSectionsPerChannel + 1) / 2;
    const int count = s.count;
    const int last = count - 1;
    Double4 b0[maxPairs], b1[maxPairs], b2[maxPairs], a1[maxPairs], a2[maxPairs], z1[maxPairs], z2[maxPairs], carry[maxPairs];

    // Pair p holds section 2p in its low half and section 2p + 1 (if any) in its high half.
    for (int p = 0; p < (count + 1) / 2; ++p)
    {
        // An odd count's last pair repeats its low section in the high half, unused.
        const int low = 2 * p;
        const int high = std::min (low + 1, last);
        const auto& lo = *s.lefts[low];
        const auto& hi = *s.lefts[high];
        b0[p] = Double4::set (lo.b0, lo.b0, hi.b0, hi.b0);
        b1[p] = Double4::set (lo.b1, lo.b1, hi.b1, hi.b1);
        b2[p] = Double4::set (lo.b2, lo.b2, hi.b2, hi.b2);
        a1[p] = Double4::set (lo.a1, lo.a1, hi.a1, hi.a1);
        a2[p] = Double4::set (lo.a2, lo.a2, hi.a2, hi.a2);
        z1[p] = Double4::set (lo.z1, s.rights[low]->z1, hi.z1, s.rights[high]->z1);
        z2[p] = Double4::set (lo.z2, s.rights[low]->z2, hi.z2, s.rights[high]->z2);
        carry[p] = Double4::zero();
    }

    for (int t = 0; t < numSamples + last; ++t)
    {
        const int lowest = std::max (0, t - numSamples + 1);

        // Highest section first, as in the two-lane form; a pair runs when both its sections are due.
        for (int k = std::min (last, t); k >= lowest; --k)
        {
            const int p = k / 2;

            if (k % 2 == 1 && k - 1 >= lowest)
            {
                const auto x = p == 0 ? Double4::fromHalves (sampleAt (input, t), carry[0].half (0))
                                      : Double4::highThenLow (carry[p - 1], carry[p]);
                const auto rounded = tickSection (b0[p], b1[p], b2[p], a1[p], a2[p], z1[p], z2[p], x).narrow();
                carry[p] = Double4::widen (rounded);

                if (k == last)
                    writeOutput (output, t - last, rounded, 2);

                --k; // its lower section ran with it
                continue;
            }

            const int h = k % 2;
            const auto x = k == 0 ? sampleAt (input, t) : carry[(k - 1) / 2].half ((k - 1) % 2);
            auto sz1 = z1[p].half (h);
            auto sz2 = z2[p].half (h);
            const auto rounded = tickSection (b0[p].half (h), b1[p].half (h), b2[p].half (h), a1[p].half (h),
                                              a2[p].half (h), sz1, sz2, x)
                                     .narrow();
            z1[p].setHalf (h, sz1);
            z2[p].setHalf (h, sz2);
            carry[p].setHalf (h, Double2::widenLow (rounded));

            if (k == last)
                writeOutput (output, t - last, rounded, 0);
        }
    }

    for (int k = 0; k < count; ++k)
        storeStates (s, k, z1[k / 2].half (k % 2), z2[k / 2].half (k % 2));
}
#endif

#if RWGL_HAS_AVX512_PATH
/** Four sections' two channels per 512-bit vector, through the packed form of the kernel. */
void runSectionsAvx512 (const SectionPairs& s, const float* const* input, float* const* output, int numSamples) noexcept
{
    EqCascadeLanes lanes;
    lanes.count = s.count;

    for (int k = 0; k < s.count; ++k)
    {
        const auto& c = *s.lefts[k];
        lanes.b0[k] = c.b0;
        lanes.b1[k] = c.b1;
        lanes.b2[k] = c.b2;
        lanes.a1[k] = c.a1;
        lanes.a2[k] = c.a2;
        lanes.z1[2 * k] = c.z1;
        lanes.z2[2 * k] = c.z2;
        lanes.z1[2 * k + 1] = s.rights[k]->z1;
        lanes.z2[2 * k + 1] = s.rights[k]->z2;
    }

    runEqCascadeAvx512 (lanes, input, output, numSamples);

    for (int k = 0; k < s.count; ++k)
        storeStates (s, k, Double2::set (lanes.z1[2 * k], lanes.z1[2 * k + 1]), Double2::set (lanes.z2[2 * k], lanes.z2[2 * k + 1]));
}
#endif

/** Runs the same slot's two channel cascades over a run of samples at once. The two hold the same
    design, so the coefficients are shared and the two channels' states sit side by side in the
    two lanes of a double vector. The sections are skewed by one sample each: at step t, section k
    works on sample t - k with what section k - 1 gave at step t - 1. No section then waits for the
    one before it within a step, and the whole cascade runs at the rate of the arithmetic instead
    of at the latency of 22 sections in a row. Each section does exactly the tick of
    EqSectionState in the same order, so the output is the same bit for bit up to the sign of
    zeros; sections that pass through are left out. Inputs are finite (the engine clears them, a
    section outputs a float within range or 0). */
void runChannelPair (EqChannelCascade& left, EqChannelCascade& right, const float* const* input, float* const* output,
                     int numSamples, simd::Path path) noexcept
{
    const auto s = collectSections (left, right);

    if (s.count == 0)
    {
        for (int ch = 0; ch < 2; ++ch)
            std::copy (input[ch], input[ch] + numSamples, output[ch]);

        return;
    }

#if RWGL_HAS_AVX512_PATH
    // Whole groups pay while most steps have every section due; the short runs of a sweep
    // (between two redesigns) mostly fill and drain, where the pairs do less.
    if (path >= simd::Path::avx512 && numSamples >= 2 * s.count)
    {
        runSectionsAvx512 (s, input, output, numSamples);
        return;
    }
#endif

#if RWGL_SIMD_AVX
    if (path >= simd::Path::avx)
    {
        runSectionsWide (s, input, output, numSamples);
        return;
    }
#endif

    const int count = s.count;
    Double2 b0[maxSectionsPerChannel], b1[maxSectionsPerChannel], b2[maxSectionsPerChannel];
    Double2 a1[maxSectionsPerChannel], a2[maxSectionsPerChannel];
    Double2 z1[maxSectionsPerChannel], z2[maxSectionsPerChannel], carry[maxSectionsPerChannel];

    for (int k = 0; k < count; ++k)
    {
        const auto& c = *s.lefts[k];
        b0[k] = Double2::broadcast (c.b0);
        b1[k] = Double2::broadcast (c.b1);
        b2[k] = Double2::broadcast (c.b2);
        a1[k] = Double2::broadcast (c.a1);
        a2[k] = Double2::broadcast (c.a2);
        z1[k] = Double2::set (s.lefts[k]->z1, s.rights[k]->z1);
        z2[k] = Double2::set (s.lefts[k]->z2, s.rights[k]->z2);
        carry[k] = Double2::zero();
    }

    const auto last = count - 1;

    for (int t = 0; t < numSamples + last; ++t)
    {
        // Highest section first: section k still reads what section k - 1 gave at the step before.
        for (int k = std::min (last, t); k >= std::max (0, t - numSamples + 1); --k)
        {
            const auto x = k == 0 ? sampleAt (input, t) : carry[k - 1];
            const auto rounded = tickSection (b0[k], b1[k], b2[k], a1[k], a2[k], z1[k], z2[k], x).narrow();
            carry[k] = Double2::widenLow (rounded);

            if (k == last)
                writeOutput (output, t - last, rounded, 0);
        }
    }

    for (int k = 0; k < count; ++k)
        storeStates (s, k, z1[k], z2[k]);
}

constexpr int coefficientInterval = 8;

int64_t sanitiseCharacter (int64_t character) noexcept
{
    return (character >= 0 && character <= 2) ? character : 0;
}
} // namespace

struct EqEngine::Impl
{
    void prepare (double newSampleRate, int newNumChannels) noexcept;
    void reset() noexcept;
    void setParameters (const EqSettings& s) noexcept;
    void storeBand (int b, const EqBandSettings& band) noexcept;
    /** Puts band b's ramps and design values straight onto its stored settings. */
    void snapBand (int b) noexcept;
    bool anyGain() const noexcept;
    void process (float* const* channels, int numChannelsGiven, int numSamples) noexcept;
    void advanceBandRamps() noexcept;
    void startCrossfade() noexcept;
    void updateCoefficients (int slot, int64_t character) noexcept;
    /** Filters samples [begin, end) of the call, whose wet and fade values are in the segment
        arrays, with the coefficients and slots as they are now. */
    void filterRun (float* const* channels, int n, int begin, int end) noexcept;

    static bool isMoving (const LinearRamp& ramp) noexcept { return ramp.countdown > 0; }

    EqSettings settings; // sanitised; the bands are the ramps' targets
    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    int32_t coefficientCountdown = 0; // samples until the next design may be made
    bool designDirty = false;
    bool crossfading = false;
    bool processedSincePrepare = false;
    simd::Path path = simd::Path::baseline; // how wide the cascades run
    int32_t activeSlot = 0;                 // the slot heard; the other fades in during a character change
    // The character heard, the one the settings ask for and the one fading in.
    int64_t currentCharacter = 0;
    int64_t targetCharacter = 0;
    int64_t incomingCharacter = 0;
    LinearRamp gainRamps[4];
    LinearRamp logFrequencyRamps[4];
    LinearRamp qRamps[4];
    LinearRamp activeRamp;
    LinearRamp enableRamp;
    LinearRamp crossfadeRamp;
    // The band values the live designs were made from.
    float designGains[4] { 0.0f, 0.0f, 0.0f, 0.0f };
    float designFrequencies[4] { eqBandDefaultFrequenciesHz[0], eqBandDefaultFrequenciesHz[1], eqBandDefaultFrequenciesHz[2],
                                 eqBandDefaultFrequenciesHz[3] };
    float designQs[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    EqChannelCascade cascades[2][2]; // [slot][channel]
    EqDesignMemo designMemos[2];     // per slot: what its last design computed, reused while unchanged

    // Per-sample values of the run of samples waiting to be filtered.
    static constexpr int segmentCapacity = 256;
    float segmentWet[segmentCapacity];
    float segmentFade[segmentCapacity];
    float segmentInput[2][segmentCapacity];
    float segmentLive[2][segmentCapacity];
    float segmentIncoming[2][segmentCapacity];
};

void EqEngine::Impl::prepare (double newSampleRate, int newNumChannels) noexcept
{
    sampleRate = cleanSampleRate (newSampleRate, sample_rate_rules::from8kElse44k1);
    numChannels = std::clamp (newNumChannels, 1, 2);
    path = simd::activePath();

    for (int b = 0; b < 4; ++b)
    {
        gainRamps[b].setLength (sampleRate, 0.04);
        logFrequencyRamps[b].setLength (sampleRate, 0.02);
        qRamps[b].setLength (sampleRate, 0.04);
    }

    activeRamp.setLength (sampleRate, 0.04);
    enableRamp.setLength (sampleRate, 0.01);
    crossfadeRamp.setLength (sampleRate, 0.02);

    for (int b = 0; b < 4; ++b)
    {
        storeBand (b, settings.bands[b]);
        snapBand (b);
    }

    activeRamp.snapTo (anyGain() ? 1.0f : 0.0f);
    enableRamp.snapTo (settings.bypass ? 0.0f : 1.0f);
    crossfadeRamp.snapTo (0.0f);

    coefficientCountdown = 0;
    designDirty = false;

    settings.mode = sanitiseCharacter (settings.mode);
    currentCharacter = targetCharacter = incomingCharacter = settings.mode;

    activeSlot = 0;
    crossfading = false;
    processedSincePrepare = false;

    updateCoefficients (0, currentCharacter);
    reset();
}

void EqEngine::Impl::reset() noexcept
{
    for (auto& slot : cascades)
        for (auto& channel : slot)
            channel.clear();
}

void EqEngine::Impl::setParameters (const EqSettings& s) noexcept
{
    for (int b = 0; b < 4; ++b)
    {
        storeBand (b, s.bands[b]);

        if (processedSincePrepare)
        {
            const auto& band = settings.bands[b];
            gainRamps[b].setTarget (band.amountDb);
            logFrequencyRamps[b].setTarget (std::log (band.frequencyHz));
            qRamps[b].setTarget (band.q);
        }
        else
        {
            snapBand (b);
        }
    }

    settings.bypass = s.bypass;
    settings.mode = sanitiseCharacter (s.mode);
    targetCharacter = settings.mode;

    if (! processedSincePrepare && targetCharacter != currentCharacter)
    {
        currentCharacter = incomingCharacter = targetCharacter;
        designDirty = true;
        crossfading = false;
        crossfadeRamp.snapTo (0.0f);
    }

    const auto active = anyGain() ? 1.0f : 0.0f;
    const auto enable = settings.bypass ? 0.0f : 1.0f;

    if (processedSincePrepare)
    {
        activeRamp.setTarget (active);
        enableRamp.setTarget (enable);
    }
    else
    {
        activeRamp.snapTo (active);
        enableRamp.snapTo (enable);
        designDirty = true;
        coefficientCountdown = 0;
    }
}

void EqEngine::Impl::storeBand (int b, const EqBandSettings& band) noexcept
{
    settings.bands[b] = { sanitiseEqGain (band.amountDb), sanitiseEqFrequency (b, band.frequencyHz), sanitiseEqQ (band.q) };
}

void EqEngine::Impl::snapBand (int b) noexcept
{
    const auto& band = settings.bands[b];
    gainRamps[b].snapTo (band.amountDb);
    logFrequencyRamps[b].snapTo (std::log (band.frequencyHz));
    qRamps[b].snapTo (band.q);
    designGains[b] = band.amountDb;
    designFrequencies[b] = band.frequencyHz;
    designQs[b] = band.q;
}

bool EqEngine::Impl::anyGain() const noexcept
{
    return std::any_of (std::begin (settings.bands), std::end (settings.bands),
                        [] (const EqBandSettings& band) { return std::abs (band.amountDb) > silentGainDb; });
}

void EqEngine::Impl::process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    if (channels == nullptr || numChannelsGiven <= 0 || numSamples <= 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    const auto n = std::min (numChannelsGiven, static_cast<int> (numChannels));

    if (! crossfading && targetCharacter != currentCharacter)
        startCrossfade();

    processedSincePrepare = true;

    // Designs are dear: with every ramp at rest the band values cannot move during this call.
    const auto allIdle = std::none_of (std::begin (gainRamps), std::end (gainRamps), isMoving)
                         && std::none_of (std::begin (logFrequencyRamps), std::end (logFrequencyRamps), isMoving)
                         && std::none_of (std::begin (qRamps), std::end (qRamps), isMoving)
                         && ! isMoving (activeRamp) && ! isMoving (enableRamp);

    // The control runs sample by sample; the filtering is deferred and done a run of samples
    // at a time, each run ending where the coefficients or the live slot change.
    int pending = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        if (i - pending == segmentCapacity)
        {
            filterRun (channels, n, pending, i);
            pending = i;
        }

        if (! allIdle)
            advanceBandRamps();

        if (coefficientCountdown > 0)
        {
            --coefficientCountdown;
        }
        else
        {
            if (designDirty)
            {
                filterRun (channels, n, pending, i);
                pending = i;
                updateCoefficients (activeSlot, currentCharacter);

                if (crossfading)
                    updateCoefficients (1 - activeSlot, incomingCharacter);
            }

            designDirty = false;
            coefficientCountdown = coefficientInterval - 1;
        }

        segmentWet[i - pending] = activeRamp.next() * enableRamp.next();
        segmentFade[i - pending] = crossfading ? crossfadeRamp.next() : 0.0f;

        if (crossfading && crossfadeRamp.countdown <= 0)
        {
            filterRun (channels, n, pending, i + 1);
            pending = i + 1;
            activeSlot = 1 - activeSlot;
            currentCharacter = incomingCharacter;
            crossfading = false;

            // A change that arrived during the fade follows at once.
            if (targetCharacter != currentCharacter)
                startCrossfade();
        }
    }

    filterRun (channels, n, pending, numSamples);
}

void EqEngine::Impl::advanceBandRamps() noexcept
{
    for (int b = 0; b < 4; ++b)
    {
        const auto gain = gainRamps[b].next();
        const auto frequency = std::exp (logFrequencyRamps[b].next());
        const auto q = qRamps[b].next();

        if (! isNearlyEqual (gain, designGains[b]) || ! isNearlyEqual (frequency, designFrequencies[b])
            || ! isNearlyEqual (q, designQs[b]))
            designDirty = true;

        designGains[b] = gain;
        designFrequencies[b] = frequency;
        designQs[b] = q;
    }
}

void EqEngine::Impl::startCrossfade() noexcept
{
    incomingCharacter = targetCharacter;
    const auto inactive = 1 - activeSlot;

    for (auto& channel : cascades[inactive])
        channel.clear();

    updateCoefficients (inactive, incomingCharacter);
    crossfadeRamp.snapTo (0.0f);
    crossfadeRamp.setTarget (1.0f);
    crossfading = true;
}

void EqEngine::Impl::updateCoefficients (int slot, int64_t character) noexcept
{
    const auto design = designEqSections (sampleRate, character, designGains, designFrequencies, designQs,
                                          designMemos[slot]);

    for (int c = 0; c < numChannels; ++c)
        cascades[slot][c].setDesign (design);
}

void EqEngine::Impl::filterRun (float* const* channels, int n, int begin, int end) noexcept
{
    const int length = end - begin;

    if (length <= 0)
        return;

    for (int c = 0; c < n; ++c)
        if (auto* data = channels[c])
            for (int j = 0; j < length; ++j)
                segmentInput[c][j] = std::isfinite (data[begin + j]) ? data[begin + j] : 0.0f;

    float* live[2] { segmentLive[0], segmentLive[1] };
    float* incoming[2] { segmentIncoming[0], segmentIncoming[1] };
    const float* in[2] { segmentInput[0], segmentInput[1] };
    auto& liveSlot = cascades[activeSlot];
    auto& incomingSlot = cascades[1 - activeSlot];

    if (n == 2 && channels[0] != nullptr && channels[1] != nullptr)
    {
        runChannelPair (liveSlot[0], liveSlot[1], in, live, length, path);

        if (crossfading)
            runChannelPair (incomingSlot[0], incomingSlot[1], in, incoming, length, path);
    }
    else
    {
        for (int c = 0; c < n; ++c)
        {
            if (channels[c] == nullptr)
                continue;

            for (int j = 0; j < length; ++j)
            {
                live[c][j] = liveSlot[c].process (in[c][j]);

                if (crossfading)
                    incoming[c][j] = incomingSlot[c].process (in[c][j]);
            }
        }
    }

    for (int c = 0; c < n; ++c)
    {
        auto* data = channels[c];

        if (data == nullptr)
            continue;

        for (int j = 0; j < length; ++j)
        {
            const auto x = in[c][j];
            auto y = live[c][j];

            if (crossfading)
                y = y + (incoming[c][j] - y) * segmentFade[j];

            const auto out = x + (y - x) * segmentWet[j];
            data[begin + j] = std::isfinite (out) ? out : 0.0f;
        }
    }
}

EqEngine::EqEngine() : impl (new Impl()) {}
EqEngine::~EqEngine() = default;

void EqEngine::prepare (double sampleRate, int, int numChannels)
{
    impl->prepare (sampleRate, numChannels);
}

void EqEngine::reset() noexcept
{
    impl->reset();
}

void EqEngine::setParameters (const EqSettings& settings) noexcept
{
    impl->setParameters (settings);
}

void EqEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    impl->process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

float EqEngine::getBandDefaultFrequency (int band) noexcept
{
    return eqBandTable[std::clamp (band, 0, 3)].defaultHz;
}
} // namespace rwgl7304
