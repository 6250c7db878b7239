#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** The gain-reduction needle: one frame of a vertical film strip, chosen by the panel's timer.
    Ignores the mouse. Message thread. */
class FilmstripMeter : public juce::Component
{
public:
    FilmstripMeter();
    FilmstripMeter (juce::Image filmstrip, int frameCount);
    ~FilmstripMeter() override;

    /** Draws nothing unless the strip holds whole frames and frameIndex names one of them. */
    void paint (juce::Graphics&) override;

    /** The frames, stacked top to bottom ("meter_gr_needle_png"). */
    juce::Image filmstrip;
    int32_t frameCount = 120;
    /** 0 .. frameCount - 1; the panel writes it and repaints. */
    int32_t frameIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripMeter)
};
} // namespace rwgl7304::ui
