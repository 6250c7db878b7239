#pragma once

#include "MeterStepping.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

namespace rwgl7304::ui
{
/** Four 24-segment level bars (input left, input right, output left, output right) with peak
    markers, 2.5 dB per segment from -60 to 0 dB. Ignores the mouse. Message thread. */
class LevelBars : public juce::Component
{
public:
    static constexpr int numBars = 4;

    LevelBars();
    ~LevelBars() override;

    /** One timer tick, in dBFS. Levels fall 1.1 dB and peak markers 0.4 dB per call and rise at once;
        repaints only the segments whose look (dark, lit, peak) changed. */
    void setLevels (float inputLeftDb, float inputRightDb, float outputLeftDb, float outputRightDb);

    float getLevelDb (int bar) const noexcept { return levelDb[static_cast<size_t> (bar)]; }
    float getPeakDb (int bar) const noexcept { return peakDb[static_cast<size_t> (bar)]; }

    void paint (juce::Graphics&) override;

private:
    static juce::Rectangle<float> segmentArea (int bar, int n) noexcept;

    std::array<float, numBars> levelDb { -120.0f, -120.0f, -120.0f, -120.0f };
    std::array<float, numBars> peakDb { -120.0f, -120.0f, -120.0f, -120.0f };
    /** What paint draws, segment 0 at the bottom: the states of the levels above. */
    std::array<std::array<LevelSegmentState, levelBarSegments>, numBars> shownStates {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelBars)
};
} // namespace rwgl7304::ui
