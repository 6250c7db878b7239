/*
 * Runs the order switch as a small state machine. nextPieceLength starts a fade and shortens the
 * piece so it ends where the fade turns. fadePiece then scales that piece and moves the state from
 * fading out to fading in, and then back to idle. The order flips only once fading out is
 * complete, so the swap happens at zero gain. The two calls must alternate on each piece for
 * remaining to stay in step.
 */
#include "StageOrderCrossfade.h"

#include <algorithm>

namespace rwgl7304
{
void StageOrderCrossfade::prepare (int fadeLengthSamples, bool compressorFirstNow) noexcept
{
    fadeLength = fadeLengthSamples;
    compressorFirst = compressorFirstNow;
    initialised = false;
    state = idle;
    gain = 1.0f;
    remaining = 0;
}

int StageOrderCrossfade::nextPieceLength (int remainingSamples, bool compressorFirstRequested) noexcept
{
    requested = compressorFirstRequested;

    // The first call after prepare takes the requested order at once, so no fade plays on start.
    if (! initialised)
    {
        compressorFirst = requested;
        state = idle;
        gain = 1.0f;
        remaining = 0;
        initialised = true;
    }

    // A request that arrives mid-fade is kept in requested and is taken at the switch point.
    if (state == idle && requested != compressorFirst)
    {
        state = fadingOut;
        remaining = fadeLength;
    }

    return state != idle ? std::min (remainingSamples, (int) remaining) : remainingSamples;
}

void StageOrderCrossfade::fadePiece (float* const* channels, int numChannels, int length) noexcept
{
    if (state == idle)
        return;

    // The gain steps by 1 / length per sample; counting the steps instead of summing them lands
    // exactly on 0 at the switch and on 1 at the end.
    const int steps = std::max ((int) fadeLength, 1);
    // For example, with a fadeLength of 240 and a remaining of 100, 140 steps are done. The
    // piece's first sample is step 141, which while fading out has a gain of 99/240.
    const int stepsDone = steps - (int) remaining;

    for (int i = 0; i < length; ++i)
    {
        const int stepsNow = std::min (stepsDone + i + 1, steps);
        gain = state == fadingOut ? (float) (steps - stepsNow) / (float) steps : (float) stepsNow / (float) steps;

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= gain;
    }

    remaining -= length;

    if (remaining > 0)
        return;

    if (state == fadingOut)
    {
        // The order changes here, after the last fading-out sample has been given a gain of 0.
        compressorFirst = requested;
        state = fadingIn;
        remaining = fadeLength;
        gain = 0.0f;
    }
    else
    {
        state = idle;
        gain = 1.0f;
        remaining = 0;
    }
}
} // namespace rwgl7304
