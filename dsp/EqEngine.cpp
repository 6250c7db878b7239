/*
 * Runs a four-band equaliser whose per-channel cascades of biquad sections are designed from
 * ramped band gains, log frequencies and Qs. In process, control runs sample by sample: ramps
 * advance, and at most once per eight samples a dirty design is rebuilt, while filtering is
 * deferred into runs of at most 256 samples that end wherever the coefficients or the live slot
 * change. Two slots of cascades let a change of character crossfade from the live slot to a
 * freshly designed one, after which the slots swap. The filtered signal is mixed with the dry
 * input by the product of the active and enable ramps. Until the first process call after prepare,
 * setParameters snaps values instead of ramping them.
 */
#include "EqEngine.h"

#include "EqDesign.h"
#include "LinearRamp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <emmintrin.h>

namespace rwgl7304
{
/** One running section: coefficients and transposed direct form II state, in double. */
struct EqSectionState
{
    // The defaults pass the input through unchanged (b0 = 1, everything else 0) until coefficients
    // are set.
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    // Copies coefficients only; z1 and z2 stay, so a redesign mid-stream continues from the
    // existing state.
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

        // Worked in double; a float result is produced only after the checks below pass.
        const auto x = static_cast<double> (input);
        const auto y = b0 * x + z1;
        const auto nextZ1 = b1 * x - a1 * y + z2;
        const auto nextZ2 = b2 * x - a2 * y;

        // A y beyond FLT_MAX would become infinity when cast to float, so it is treated like a
        // non-finite value.
        if (! std::isfinite (y) || ! std::isfinite (nextZ1) || ! std::isfinite (nextZ2)
            || std::abs (y) > static_cast<double> (FLT_MAX))
        {
            clear();
            return 0.0f;
        }

        // State is committed only once every value has passed.
        z1 = nextZ1;
        z2 = nextZ2;
        return static_cast<float> (y);
    }
};

/** One band's sections: rows main, shape, correction, interaction A and B. */
struct EqBandCascade
{
    // Index 0 is the main section and always runs; 1..4 run only when their row is enabled.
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
        // Each band's main section, then its enabled rows, band 0 first, then both phase sections;
        // runChannelPair gathers sections in this same order.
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
            // Design sections are laid out row by row with four bands per row: band 2's row 3 is
            // index 4 * 3 + 2 = 14.
            for (int row = 0; row < 5; ++row)
                bands[b].sections[row].setCoefficients (design.sections[4 * row + b]);

            // Every band takes the same row flags from the design.
            std::copy (std::begin (design.rowEnabled), std::end (design.rowEnabled), std::begin (bands[b].rowEnabled));
        }

        phaseSections[0].setCoefficients (design.sections[EqDesign::phaseSection1]);
        phaseSections[1].setCoefficients (design.sections[EqDesign::phaseSection2]);
        phaseEnabled = design.phaseEnabled;
    }
};

namespace
{
// A band whose gain magnitude is at most this counts as flat; with all four flat, anyGain is false
// and the active ramp fades the filter out.
constexpr float silentGainDb = 1.0e-7f;
// Four bands of five sections plus the two phase sections: 22, the size of runChannelPair's stack
// arrays.
constexpr int maxSectionsPerChannel = 4 * 5 + 2;

/** Runs the same slot's two channel cascades over a run of samples at once. The two hold the same
    design, so the coefficients are shared and the two channels' states sit side by side in the
    two lanes of a double vector. The sections are skewed by one sample each: at step t, section k
    works on sample t - k with what section k - 1 gave at step t - 1. No section then waits for the
    one before it within a step, and the whole cascade runs at the rate of the arithmetic instead
    of at the latency of 22 sections in a row. Each section does exactly the tick of
    EqSectionState in the same order, so the output is the same bit for bit. Inputs are finite
    (the engine clears them, a section outputs a float within range or 0). */
void runChannelPair (EqChannelCascade& left, EqChannelCascade& right, const float* const* input, float* const* output,
                     int numSamples) noexcept
{
    EqSectionState* lefts[maxSectionsPerChannel];
    EqSectionState* rights[maxSectionsPerChannel];
    int count = 0;

    const auto add = [&] (EqSectionState& l, EqSectionState& r)
    {
        lefts[count] = &l;
        rights[count] = &r;
        ++count;
    };

    // Uses the left cascade's flags for both channels; updateCoefficients gives every channel of a
    // slot the same design.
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

    // Coefficients are broadcast to both lanes; state is packed with the left channel in the low
    // lane, since _mm_set_pd takes the high lane first.
    __m128d b0[maxSectionsPerChannel], b1[maxSectionsPerChannel], b2[maxSectionsPerChannel];
    __m128d a1[maxSectionsPerChannel], a2[maxSectionsPerChannel];
    __m128d z1[maxSectionsPerChannel], z2[maxSectionsPerChannel], carry[maxSectionsPerChannel];

    for (int k = 0; k < count; ++k)
    {
        const auto& c = *lefts[k];
        b0[k] = _mm_set1_pd (c.b0);
        b1[k] = _mm_set1_pd (c.b1);
        b2[k] = _mm_set1_pd (c.b2);
        a1[k] = _mm_set1_pd (c.a1);
        a2[k] = _mm_set1_pd (c.a2);
        z1[k] = _mm_set_pd (rights[k]->z1, lefts[k]->z1);
        z2[k] = _mm_set_pd (rights[k]->z2, lefts[k]->z2);
        // carry[k] holds what section k gave at the previous step, for section k + 1 to read.
        carry[k] = _mm_setzero_pd();
    }

    const auto signBit = _mm_set1_pd (-0.0);
    const auto floatLimit = _mm_set1_pd (static_cast<double> (FLT_MAX));
    const auto doubleLimit = _mm_set1_pd (DBL_MAX);
    const auto last = count - 1;

    // Section k runs while 0 <= t - k < numSamples, so last extra steps drain the pipeline. E.g. 3
    // sections and 4 samples: t runs 0..5, t = 0 runs only section 0, and t = 5 runs only section
    // 2, on sample 3.
    for (int t = 0; t < numSamples + last; ++t)
    {
        // Highest section first: section k still reads what section k - 1 gave at the step before.
        for (int k = std::min (last, t); k >= std::max (0, t - numSamples + 1); --k)
        {
            // Given the lower bound of k, section 0 runs only for t < numSamples. The two floats
            // are widened to double exactly as tick's cast does.
            const auto x = k == 0 ? _mm_cvtps_pd (_mm_setr_ps (input[0][t], input[1][t], 0.0f, 0.0f)) : carry[k - 1];
            const auto y = _mm_add_pd (_mm_mul_pd (b0[k], x), z1[k]);
            const auto nextZ1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1[k], x), _mm_mul_pd (a1[k], y)), z2[k]);
            const auto nextZ2 = _mm_sub_pd (_mm_mul_pd (b2[k], x), _mm_mul_pd (a2[k], y));

            // A lane that blows up or turns non-finite clears its state and yields 0.
            const auto fine = _mm_and_pd (_mm_cmple_pd (_mm_andnot_pd (signBit, y), floatLimit),
                                          _mm_and_pd (_mm_cmple_pd (_mm_andnot_pd (signBit, nextZ1), doubleLimit),
                                                      _mm_cmple_pd (_mm_andnot_pd (signBit, nextZ2), doubleLimit)));
            // With the sign bit cleared, the comparisons above are false for NaN and infinity, so
            // one mask covers tick's finiteness and FLT_MAX checks; ANDing with a zero mask leaves
            // +0.0, which clears the state.
            z1[k] = _mm_and_pd (fine, nextZ1);
            z2[k] = _mm_and_pd (fine, nextZ2);
            // Rounded to float as tick's return is, then widened back for the next section, so
            // each lane sees what the scalar path would.
            const auto rounded = _mm_cvtpd_ps (_mm_and_pd (fine, y));
            carry[k] = _mm_cvtps_pd (rounded);

            // The last section's step t finishes sample t - last.
            if (k == last)
            {
                alignas (16) float lanes[4];
                _mm_store_ps (lanes, rounded);
                output[0][t - last] = lanes[0];
                output[1][t - last] = lanes[1];
            }
        }
    }

    // Writes the lanes back so the next run, or the scalar path, continues from this state.
    for (int k = 0; k < count; ++k)
    {
        alignas (16) double lanes[2];
        _mm_store_pd (lanes, z1[k]);
        lefts[k]->z1 = lanes[0];
        rights[k]->z1 = lanes[1];
        _mm_store_pd (lanes, z2[k]);
        lefts[k]->z2 = lanes[0];
        rights[k]->z2 = lanes[1];
    }
}

// Band ramps move every sample, but a new design is made at most once per 8 samples.
constexpr int coefficientInterval = 8;

int64_t sanitiseCharacter (int64_t character) noexcept
{
    // Characters outside 0..2 fall back to 0: e.g. 5 gives 0.
    return (character >= 0 && character <= 2) ? character : 0;
}
} // namespace

struct EqEngine::Impl
{
    EqSettings settings;
    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    // Samples left before the next design check.
    int32_t coefficientCountdown = 0;
    // Set when a band value moved or parameters were snapped; consumed at the next check.
    bool designDirty = false;
    // True while slot 1 - activeSlot is being faded in over crossfadeRamp.
    bool crossfading = false;
    // Until this is set, setParameters snaps rather than ramps.
    bool processedSincePrepare = false;
    int32_t activeSlot = 0;
    // Character of the live slot; incomingCharacter is that of the slot fading in, and
    // targetCharacter the latest one requested.
    int64_t currentCharacter = 0;
    int64_t targetCharacter = 0;
    int64_t incomingCharacter = 0;
    LinearRamp gainRamps[4];
    // Frequency is ramped in natural log of Hz and turned back by exp in advanceBandRamps, so a
    // glide moves by ratio rather than by Hz.
    LinearRamp logFrequencyRamps[4];
    LinearRamp qRamps[4];
    LinearRamp activeRamp;
    LinearRamp enableRamp;
    LinearRamp crossfadeRamp;
    // The band values the next design uses, updated from the ramps each sample while they move.
    float designGains[4] { 0.0f, 0.0f, 0.0f, 0.0f };
    float designFrequencies[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };
    float designQs[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    // Indexed [slot][channel]; a slot is a full set of channel cascades for one character.
    EqChannelCascade cascades[2][2];
    EqDesignMemo designMemos[2]; // per slot: what its last design computed, reused while unchanged

    // Per-sample values of the run of samples waiting to be filtered.
    static constexpr int segmentCapacity = 256;
    // Indexed by sample position minus the start of the pending run.
    float segmentWet[segmentCapacity];
    float segmentFade[segmentCapacity];
    float segmentInput[2][segmentCapacity];
    float segmentLive[2][segmentCapacity];
    float segmentIncoming[2][segmentCapacity];

    //==============================================================================
    void prepare (double newSampleRate, int newNumChannels) noexcept
    {
        // Rates below 8000 Hz or non-finite fall back to 44100; channels are held to 1 or 2.
        sampleRate = (std::isfinite (newSampleRate) && newSampleRate >= 8000.0) ? newSampleRate : 44100.0;
        numChannels = std::clamp (newNumChannels, 1, 2);

        for (int b = 0; b < 4; ++b)
        {
            gainRamps[b].setLength (sampleRate, 0.04);
            logFrequencyRamps[b].setLength (sampleRate, 0.02);
            qRamps[b].setLength (sampleRate, 0.04);
        }

        activeRamp.setLength (sampleRate, 0.04);
        enableRamp.setLength (sampleRate, 0.01);
        crossfadeRamp.setLength (sampleRate, 0.02);

        // Stored settings are sanitised again and put straight onto the ramps, so nothing glides
        // after prepare.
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
        // All three characters agree, so no crossfade is pending after prepare.
        currentCharacter = targetCharacter = incomingCharacter = settings.mode;

        activeSlot = 0;
        crossfading = false;
        processedSincePrepare = false;

        // Only slot 0 is designed, since nothing is fading in; reset then clears the state of both
        // slots.
        updateCoefficients (0, currentCharacter);
        reset();
    }

    void reset() noexcept
    {
        // Clears filter memories only; coefficients, ramps and slot choice remain.
        for (auto& slot : cascades)
            for (auto& channel : slot)
                channel.clear();
    }

    void setParameters (const EqSettings& s) noexcept
    {
        for (int b = 0; b < 4; ++b)
        {
            storeBand (b, s.bands[b]);

            // Once processing has begun, band changes glide; before that, they land at once.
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

        // Before any processing, a change of character switches at once with no crossfade;
        // afterwards only targetCharacter moves, and process starts the crossfade.
        if (! processedSincePrepare && targetCharacter != currentCharacter)
        {
            currentCharacter = incomingCharacter = targetCharacter;
            designDirty = true;
            crossfading = false;
            crossfadeRamp.snapTo (0.0f);
        }

        const auto active = anyGain() ? 1.0f : 0.0f;
        const auto enable = settings.bypass ? 0.0f : 1.0f;

        // Snapping also marks the design dirty with the countdown at 0, so the first processed
        // sample designs from these values.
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

    void process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
    {
        // Null, empty or channel-less buffers are left untouched.
        if (channels == nullptr || numChannelsGiven <= 0 || numSamples <= 0)
            return;

        juce::ScopedNoDenormals noDenormals;
        // Channels beyond the prepared count are not touched.
        const auto n = std::min (numChannelsGiven, static_cast<int> (numChannels));

        // A crossfade only starts when none is running; a change that arrives during a fade waits
        // for it to end, below.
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
            // A full segment is filtered before anything is written past its end: 600 samples with
            // no other break are filtered as 0..255, 256..511 and 512..599.
            if (i - pending == segmentCapacity)
            {
                filterRun (channels, n, pending, i);
                pending = i;
            }

            // Skipped for the whole call when every ramp was idle at its start.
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
                    // Pending samples are filtered with the old coefficients first, so the new
                    // design applies only from sample i on.
                    filterRun (channels, n, pending, i);
                    pending = i;
                    updateCoefficients (activeSlot, currentCharacter);

                    // Both slots follow the same band values, so the incoming slot is redesigned
                    // too.
                    if (crossfading)
                        updateCoefficients (1 - activeSlot, incomingCharacter);
                }

                designDirty = false;
                coefficientCountdown = coefficientInterval - 1;
            }

            // Active times enable: e.g. 1 x 0.5 halfway through a bypass fade mixes in half of the
            // filtered signal.
            segmentWet[i - pending] = activeRamp.next() * enableRamp.next();
            segmentFade[i - pending] = crossfading ? crossfadeRamp.next() : 0.0f;

            // Sample i is filtered with the fade still in place, then the slots swap and the new
            // live slot keeps its filter state.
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

        // Filters what is left after the last break.
        filterRun (channels, n, pending, numSamples);
    }

    /** Filters samples [begin, end) of the call, whose wet and fade values are in the segment
        arrays, with the coefficients and slots as they are now. */
    void filterRun (float* const* channels, int n, int begin, int end) noexcept
    {
        const int length = end - begin;

        if (length <= 0)
            return;

        // Input is copied with non-finite samples set to 0, which keeps runChannelPair's
        // requirement of finite input.
        for (int c = 0; c < n; ++c)
            if (auto* data = channels[c])
                for (int j = 0; j < length; ++j)
                    segmentInput[c][j] = std::isfinite (data[begin + j]) ? data[begin + j] : 0.0f;

        float* live[2] { segmentLive[0], segmentLive[1] };
        float* incoming[2] { segmentIncoming[0], segmentIncoming[1] };
        const float* in[2] { segmentInput[0], segmentInput[1] };
        auto& liveSlot = cascades[activeSlot];
        auto& incomingSlot = cascades[1 - activeSlot];

        // The paired path needs both channels; a single channel or a missing pointer falls back to
        // the scalar cascade for each present channel.
        if (n == 2 && channels[0] != nullptr && channels[1] != nullptr)
        {
            runChannelPair (liveSlot[0], liveSlot[1], in, live, length);

            if (crossfading)
                runChannelPair (incomingSlot[0], incomingSlot[1], in, incoming, length);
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

                // Crossfade: e.g. live 1, incoming 3 and fade 0.25 give 1.5.
                if (crossfading)
                    y = y + (incoming[c][j] - y) * segmentFade[j];

                // With wet 0 the input passes unchanged, so bypass and all-flat bands give the dry
                // signal.
                const auto out = x + (y - x) * segmentWet[j];
                data[begin + j] = std::isfinite (out) ? out : 0.0f;
            }
        }
    }

    //==============================================================================
    static bool isMoving (const LinearRamp& ramp) noexcept { return ramp.countdown > 0; }

    bool anyGain() const noexcept
    {
        return std::any_of (std::begin (settings.bands), std::end (settings.bands),
                            [] (const EqBandSettings& band) { return std::abs (band.amountDb) > silentGainDb; });
    }

    void storeBand (int b, const EqBandSettings& band) noexcept
    {
        // Every stored band goes through the sanitisers, so settings.bands only holds sanitised
        // values.
        settings.bands[b] = { sanitiseEqGain (band.amountDb), sanitiseEqFrequency (b, band.frequencyHz), sanitiseEqQ (band.q) };
    }

    /** Puts band b's ramps and design values straight onto its stored settings. */
    void snapBand (int b) noexcept
    {
        const auto& band = settings.bands[b];
        gainRamps[b].snapTo (band.amountDb);
        logFrequencyRamps[b].snapTo (std::log (band.frequencyHz));
        qRamps[b].snapTo (band.q);
        designGains[b] = band.amountDb;
        designFrequencies[b] = band.frequencyHz;
        designQs[b] = band.q;
    }

    void advanceBandRamps() noexcept
    {
        for (int b = 0; b < 4; ++b)
        {
            const auto gain = gainRamps[b].next();
            const auto frequency = std::exp (logFrequencyRamps[b].next());
            const auto q = qRamps[b].next();

            // The design is marked dirty only when some value moved beyond isNearlyEqual's
            // tolerance; the design values follow the ramps either way.
            if (! isNearlyEqual (gain, designGains[b]) || ! isNearlyEqual (frequency, designFrequencies[b])
                || ! isNearlyEqual (q, designQs[b]))
                designDirty = true;

            designGains[b] = gain;
            designFrequencies[b] = frequency;
            designQs[b] = q;
        }
    }

    void startCrossfade() noexcept
    {
        // The inactive slot is cleared and redesigned for the incoming character, so it starts
        // from silence while the fade runs from 0 to 1.
        incomingCharacter = targetCharacter;
        const auto inactive = 1 - activeSlot;

        for (auto& channel : cascades[inactive])
            channel.clear();

        updateCoefficients (inactive, incomingCharacter);
        crossfadeRamp.snapTo (0.0f);
        crossfadeRamp.setTarget (1.0f);
        crossfading = true;
    }

    void updateCoefficients (int slot, int64_t character) noexcept
    {
        // Each slot has its own memo, so two slots designed for different characters do not
        // overwrite each other's reuse.
        const auto design = designEqSections (sampleRate, character, designGains, designFrequencies, designQs,
                                              designMemos[slot]);

        // Every prepared channel of the slot gets the same design.
        for (int c = 0; c < numChannels; ++c)
            cascades[slot][c].setDesign (design);
    }
};

EqEngine::EqEngine() : impl (new Impl()) {}
EqEngine::~EqEngine() = default;

// The second argument is not used.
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
    // Band indexes are clamped to 0..3: e.g. 7 reads band 3.
    return eqBandTable[std::clamp (band, 0, 3)].defaultHz;
}
} // namespace rwgl7304
