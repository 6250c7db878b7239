#pragma once

#include "dsp/eq/EqEngine.h"
#include "processor/ChunkParameterReads.h"
#include "ui/analyser/AnalyserResponse.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace rwgl7304::ui
{
/** The parameter values the analyser draws and edits. */
struct AnalyserParameterValues
{
    EqSettings eq;                    ///< as the engine gets them, but bypassed with the whole plug-in too
    InputFilterCurveSettings filters; ///< the input filters and the global bypass
};

/** The parameters one edit moves together, which the host hears of as one gesture. */
struct AnalyserGesture
{
    enum class Kind
    {
        none,
        filter,    ///< an input filter's frequency; index 0 HPF, 1 LPF
        bandPoint, ///< a band's frequency and gain; index the band
        bandQ,     ///< a bell's Q; index the band
    };

    Kind kind = Kind::none;
    int index = -1;

    bool operator== (const AnalyserGesture& other) const noexcept { return kind == other.kind && index == other.index; }
    bool operator!= (const AnalyserGesture& other) const noexcept { return ! operator== (other); }
};

/** The analyser's hold on the parameters: the equaliser's and the input filters' parameters found
    once, their values read the way the audio thread reads them each chunk, and the host gestures
    around the edits. Message thread. */
class AnalyserParameterBinding
{
public:
    /** The state must outlive the binding. */
    explicit AnalyserParameterBinding (juce::AudioProcessorValueTreeState& state);

    /** The values now, with the read fallbacks of the chunk read. */
    AnalyserParameterValues read() const noexcept;

    /** A band's parameters (band 0..3 in order LF, LMF, HMF, HF); q is null for the shelves. */
    juce::RangedAudioParameter* amount (int band) const noexcept { return amountParams[band]; }
    juce::RangedAudioParameter* frequency (int band) const noexcept { return frequencyParams[band]; }
    juce::RangedAudioParameter* q (int band) const noexcept { return qParams[band]; }

    /** An input filter's frequency parameter: 0 HPF, 1 LPF. */
    juce::RangedAudioParameter* filter (int filter) const noexcept { return filterParams[filter]; }

    /** The parameters a gesture moves, in the order the host hears of them; null where there are fewer. */
    std::array<juce::RangedAudioParameter*, 2> parametersOf (AnalyserGesture gesture) const noexcept;

    /** Opens or closes the host gesture of each of the gesture's parameters. */
    void beginGesture (AnalyserGesture gesture) const;
    void endGesture (AnalyserGesture gesture) const;

private:
    ChunkParameterSources sources;
    juce::RangedAudioParameter* amountParams[4] {};
    juce::RangedAudioParameter* frequencyParams[4] {};
    juce::RangedAudioParameter* qParams[4] {};
    juce::RangedAudioParameter* filterParams[2] {};
};
} // namespace rwgl7304::ui
