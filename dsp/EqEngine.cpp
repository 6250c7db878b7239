#include "EqEngine.h"

#include "EqDesign.h"
#include "LinearRamp.h"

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
constexpr int coefficientInterval = 8;

int64_t sanitiseCharacter (int64_t character) noexcept
{
    return (character >= 0 && character <= 2) ? character : 0;
}
} // namespace

struct EqEngine::Impl
{
    EqSettings settings;
    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    int32_t coefficientCountdown = 0;
    bool designDirty = false;
    bool crossfading = false;
    bool processedSincePrepare = false;
    int32_t activeSlot = 0;
    int64_t currentCharacter = 0;
    int64_t targetCharacter = 0;
    int64_t incomingCharacter = 0;
    LinearRamp gainRamps[4];
    LinearRamp logFrequencyRamps[4];
    LinearRamp qRamps[4];
    LinearRamp activeRamp;
    LinearRamp enableRamp;
    LinearRamp crossfadeRamp;
    float designGains[4] { 0.0f, 0.0f, 0.0f, 0.0f };
    float designFrequencies[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };
    float designQs[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    EqChannelCascade cascades[2][2];

    //==============================================================================
    void prepare (double newSampleRate, int newNumChannels) noexcept
    {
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

    void reset() noexcept
    {
        for (auto& slot : cascades)
            for (auto& channel : slot)
                channel.clear();
    }

    void setParameters (const EqSettings& s) noexcept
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

    void process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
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

        for (int i = 0; i < numSamples; ++i)
        {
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
                    updateCoefficients (activeSlot, currentCharacter);

                    if (crossfading)
                        updateCoefficients (1 - activeSlot, incomingCharacter);
                }

                designDirty = false;
                coefficientCountdown = coefficientInterval - 1;
            }

            const auto wet = activeRamp.next() * enableRamp.next();
            const auto fade = crossfading ? crossfadeRamp.next() : 0.0f;

            for (int c = 0; c < n; ++c)
            {
                auto* data = channels[c];

                if (data == nullptr)
                    continue;

                const auto x = std::isfinite (data[i]) ? data[i] : 0.0f;
                auto y = cascades[activeSlot][c].process (x);

                if (crossfading)
                {
                    const auto incoming = cascades[1 - activeSlot][c].process (x);
                    y = y + (incoming - y) * fade;
                }

                const auto out = x + (y - x) * wet;
                data[i] = std::isfinite (out) ? out : 0.0f;
            }

            if (crossfading && crossfadeRamp.countdown <= 0)
            {
                activeSlot = 1 - activeSlot;
                currentCharacter = incomingCharacter;
                crossfading = false;

                // A change that arrived during the fade follows at once.
                if (targetCharacter != currentCharacter)
                    startCrossfade();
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
        const auto design = designEqSections (sampleRate, character, designGains, designFrequencies, designQs);

        for (int c = 0; c < numChannels; ++c)
            cascades[slot][c].setDesign (design);
    }
};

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
