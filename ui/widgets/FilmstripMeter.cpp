/*
 * Draws the single frame of the strip that frameIndex names, stretched to the component. The
 * default constructor gives an empty strip of 120 frames, so nothing draws until the owner sets a
 * strip.
 */
#include "FilmstripMeter.h"

#include "FilmstripFrames.h"

namespace rwgl7304::ui
{
FilmstripMeter::FilmstripMeter() : FilmstripMeter ({}, 120) {}

FilmstripMeter::FilmstripMeter (juce::Image strip, int frames) : filmstrip (std::move (strip)), frameCount (frames)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

FilmstripMeter::~FilmstripMeter() = default;

void FilmstripMeter::paint (juce::Graphics& g)
{
    if (! filmstripHasWholeFrames (filmstrip, frameCount) || ! juce::isPositiveAndBelow (frameIndex, frameCount))
        return;

    const auto frameHeight = filmstrip.getHeight() / frameCount;
    // Source rows start at frameIndex × frameHeight.
    g.drawImage (filmstrip, 0, 0, getWidth(), getHeight(), 0, frameIndex * frameHeight, filmstrip.getWidth(), frameHeight);
}
} // namespace rwgl7304::ui
