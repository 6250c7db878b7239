#pragma once

// Whole-chain scenarios shared by the benchmark, the output pin, the real-time check and the
// stress test: a fixed stimulus and the parameter automation of each scenario.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace chain
{
enum class Scenario
{
    defaults,   ///< every parameter at its default
    working,    ///< every section working, settings static
    worstCase,  ///< working, plus a Noble frequency sweep and character crossfades every second
    silentTail, ///< working settings, silent input
};

inline const char* nameOf (Scenario s)
{
    switch (s)
    {
        case Scenario::defaults: return "defaults";
        case Scenario::working: return "working";
        case Scenario::worstCase: return "worstCase";
        case Scenario::silentTail: return "silentTail";
    }
    return "?";
}

inline constexpr Scenario allScenarios[] { Scenario::defaults, Scenario::working, Scenario::worstCase, Scenario::silentTail };

/** Sets a parameter through its normalised value, as host automation does. */
inline void set (RWGL7304AudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.parameterState.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** The static settings of the working scenario: input filters on, expander working, Noble EQ at
    +-6 dB on all bands, FET compressor at about 10 dB of gain reduction, tilt +3 dB, drive 12 dB. */
inline void applyWorkingSettings (RWGL7304AudioProcessor& p)
{
    set (p, "input.hpfHz", 60.0f);
    set (p, "input.lpfHz", 14000.0f);
    set (p, "gate.bypass", 0.0f);
    set (p, "gate.mode", 0.0f);
    set (p, "gate.thresholdDb", -36.0f);
    set (p, "gate.rangeDb", 18.0f);
    set (p, "eq.mode", 0.0f);
    set (p, "eq.foundation.amountDb", 6.0f);
    set (p, "eq.body.amountDb", -6.0f);
    set (p, "eq.focus.amountDb", 6.0f);
    set (p, "eq.air.amountDb", -6.0f);
    set (p, "comp.bypass", 0.0f);
    set (p, "comp.mode", 0.0f);
    set (p, "comp.thresholdDb", -30.0f);
    set (p, "comp.fet.ratio", 4.0f);
    set (p, "tone.tiltDb", 3.0f);
    set (p, "sat.driveDb", 12.0f);
}

/** Puts the processor into a scenario's starting settings (call before prepareToPlay). */
inline void applyScenario (RWGL7304AudioProcessor& p, Scenario s)
{
    if (s != Scenario::defaults)
        applyWorkingSettings (p);
}

/** Per-block automation of the worst case: a continuous log sweep of the body band and, once a
    second, a change of EQ character and of the compressor between FET and Tube. */
inline void automate (RWGL7304AudioProcessor& p, Scenario s, int64_t sampleIndex, double sampleRate)
{
    if (s != Scenario::worstCase)
        return;

    const double t = (double) sampleIndex / sampleRate;
    const double phase = 0.5 + 0.5 * std::sin (2.0 * 3.141592653589793 * 0.25 * t);
    set (p, "eq.body.frequency", (float) (200.0 * std::pow (2500.0 / 200.0, phase)));

    const bool odd = ((int64_t) t) % 2 == 1;
    set (p, "eq.mode", odd ? 1.0f : 0.0f);
    set (p, "comp.mode", odd ? 1.0f : 0.0f);
}

/** A deterministic programme-like stimulus: tones and noise under a slow envelope with quiet
    passages (for the expander), about -14 dBFS RMS while loud. */
class Stimulus
{
public:
    float next (int channel)
    {
        if (channel == 0)
        {
            ++index;
            state = state * 1664525u + 1013904223u;
        }

        const double t = (double) index / 48000.0;
        const double envelope = 0.55 + 0.45 * std::sin (2.0 * 3.141592653589793 * 0.7 * t);
        const double quiet = std::fmod (t, 2.0) > 1.6 ? 0.02 : 1.0;
        const double noise = ((double) ((state >> 8) & 0xffff) / 32768.0 - 1.0) * 0.08;
        const double tones = 0.22 * std::sin (2.0 * 3.141592653589793 * (110.0 + 3.0 * channel) * t)
                             + 0.12 * std::sin (2.0 * 3.141592653589793 * 1870.0 * t + channel);
        return (float) ((tones + noise) * envelope * quiet);
    }

    void fill (juce::AudioBuffer<float>& buffer, Scenario s)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, s == Scenario::silentTail ? 0.0f : next (ch));
    }

private:
    int64_t index = 0;
    uint32_t state = 12345u;
};
} // namespace chain
