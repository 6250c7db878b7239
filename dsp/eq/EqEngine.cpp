/*
 * Filters one or two channels through a cascade built by designEqSections. Each sample advances
 * the ramps of each band's gain, log frequency and Q toward sanitised targets. When the ramped
 * values move, the cascade is redesigned, at most once every eight samples. Filtering is deferred
 * into runs that end wherever the coefficients or the heard slot change. Two slots of per-channel
 * cascades let a character change crossfade: the idle slot is cleared and designed for the new
 * character, both slots run during the fade, and then they swap roles. The output blends dry input
 * and filtered signal by the product of the active and enable ramps. Before the first process call
 * after prepare, new settings snap instead of ramping.
 */
#include "EqEngine.h"

#include "EqCascade.h"
#include "EqDesign.h"
#include "dsp/primitives/LinearRamp.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SimdPath.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
// A band whose target gain is within this of 0 dB counts as flat; with every band flat the active
// ramp heads to 0 and the output becomes the dry input.
constexpr float silentGainDb = 1.0e-7f;
// The countdown is reset to interval - 1 after each check, so designs can only happen on every
// eighth sample of the running count.
constexpr int coefficientInterval = 8;

// Characters outside Noble..Pure become Noble.
int64_t sanitiseCharacter (int64_t character) noexcept
{
    return (character >= EqCharacter::Noble && character <= EqCharacter::Pure) ? character : EqCharacter::Noble;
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
    // Design checks happen only when this reaches 0; a redesign requested in between waits for the
    // next check.
    int32_t coefficientCountdown = 0; // samples until the next design may be made
    bool designDirty = false;
    bool crossfading = false;
    // Until this is set, setParameters snaps ramps and characters instead of ramping and
    // crossfading.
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
    // Each array holds one run of at most segmentCapacity samples; process flushes a run when it
    // fills.
    float segmentWet[segmentCapacity];
    float segmentFade[segmentCapacity];
    float segmentInput[2][segmentCapacity];
    float segmentLive[2][segmentCapacity];
    float segmentIncoming[2][segmentCapacity];
};

void EqEngine::Impl::prepare (double newSampleRate, int newNumChannels) noexcept
{
    // The ramp lengths below depend on this rate, so they are set after it.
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
        // Settings are re-sanitised and every ramp snapped, so no ramp carries a movement across a
        // prepare.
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

    // Only slot 0 is designed here; the other slot gets coefficients when a crossfade starts.
    // reset() then clears every cascade's state.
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

        // After audio has run, changes ramp: gain and Q over 0.04 s and frequency over 0.02 s, in
        // the log domain.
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

    // Before any audio, a character change replaces the current one directly, with no crossfade.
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
        // Forces a design on the first sample of the next process call, so the snapped values are
        // heard at once.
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
    // Tests the targets rather than the ramped gains, so the active ramp starts moving as soon as
    // a gain is set.
    return std::any_of (std::begin (settings.bands), std::end (settings.bands),
                        [] (const EqBandSettings& band) { return std::abs (band.amountDb) > silentGainDb; });
}

void EqEngine::Impl::process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    // A null channel array, no channels or no samples leave the buffer untouched.
    if (channels == nullptr || numChannelsGiven <= 0 || numSamples <= 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    // Channels beyond the prepared count pass through unchanged.
    const auto n = std::min (numChannelsGiven, static_cast<int> (numChannels));

    // A pending character change starts its fade at the top of a block.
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
        // The run is full: filter the 256 samples collected so far and start a new run at i.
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
            // Samples before i are filtered with the old coefficients before the redesign, so each
            // run uses exactly one coefficient set.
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

        // The active and enable ramps advance on every sample even when allIdle; allIdle only
        // skips the band ramps.
        segmentWet[i - pending] = activeRamp.next() * enableRamp.next();
        segmentFade[i - pending] = crossfading ? crossfadeRamp.next() : 0.0f;

        // Sample i already used both slots, so it is flushed before the swap; the next run starts
        // with the new slot live.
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

    // Filters whatever remains of the block.
    filterRun (channels, n, pending, numSamples);
}

void EqEngine::Impl::advanceBandRamps() noexcept
{
    for (int b = 0; b < 4; ++b)
    {
        const auto gain = gainRamps[b].next();
        // Frequency ramps in log space, so a sweep moves by equal ratios per sample.
        const auto frequency = std::exp (logFrequencyRamps[b].next());
        const auto q = qRamps[b].next();

        // Any band value that moved beyond isNearlyEqual marks the design dirty; the new values
        // are stored either way.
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

    // The incoming slot starts from cleared state, and its coefficients come from the current
    // ramped band values.
    for (auto& channel : cascades[inactive])
        channel.clear();

    updateCoefficients (inactive, incomingCharacter);
    crossfadeRamp.snapTo (0.0f);
    crossfadeRamp.setTarget (1.0f);
    crossfading = true;
}

void EqEngine::Impl::updateCoefficients (int slot, int64_t character) noexcept
{
    // Each slot keeps its own memo, so designing one slot for another character does not overwrite
    // what the other slot's memo holds.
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

    // Non-finite input samples become 0; both the filter and the dry path use these cleaned
    // values.
    for (int c = 0; c < n; ++c)
        if (auto* data = channels[c])
            for (int j = 0; j < length; ++j)
                segmentInput[c][j] = std::isfinite (data[begin + j]) ? data[begin + j] : 0.0f;

    float* live[2] { segmentLive[0], segmentLive[1] };
    float* incoming[2] { segmentIncoming[0], segmentIncoming[1] };
    const float* in[2] { segmentInput[0], segmentInput[1] };
    auto& liveSlot = cascades[activeSlot];
    auto& incomingSlot = cascades[1 - activeSlot];

    // With two non-null channels, both run as a pair on the chosen SIMD path. Otherwise each
    // non-null channel runs sample by sample through its own cascade.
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

            // Moves from the live to the incoming output by the fade, which goes 0 to 1 over 0.02
            // s.
            if (crossfading)
                y = y + (incoming[c][j] - y) * segmentFade[j];

            // Dry/wet blend: wet 0.5, x 1.0 and y 0.4 give 0.7; wet 0 returns the cleaned input. A
            // non-finite result becomes 0.
            const auto out = x + (y - x) * segmentWet[j];
            data[begin + j] = std::isfinite (out) ? out : 0.0f;
        }
    }
}

EqEngine::EqEngine() : impl (new Impl()) {}
EqEngine::~EqEngine() = default;

// The block size argument is not used.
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
    // The band index is clamped to 0..3, so out-of-range requests get the nearest band's default.
    return eqBandTable[std::clamp (band, 0, 3)].defaultHz;
}
} // namespace rwgl7304
