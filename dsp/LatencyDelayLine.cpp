/*
 * Sizes and clears the whole-sample delay line; prepare always ends with reset, so a resized line
 * starts silent, writing at slot 0.
 */
#include "LatencyDelayLine.h"
#include <algorithm>

namespace rwgl7304
{
void LatencyDelayLine::prepare (int newNumChannels, int newDelaySamples)
{
    numChannels = std::clamp (newNumChannels, 1, 2);
    delaySamples = std::max (newDelaySamples, 0);
    length = delaySamples + 1;
    buffer.setSize (numChannels, length, false, false, true);
    reset();
}

void LatencyDelayLine::reset() noexcept
{
    buffer.clear();
    writeIndex = 0;
}
} // namespace rwgl7304
