#include "LatencyDelayLine.h"
#include "CompressorSampleGuards.h"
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

float LatencyDelayLine::process (int channel, float input) noexcept
{
    if (delaySamples == 0 || buffer.getNumSamples() < length)
        return holdSample (input);

    auto* samples = buffer.getWritePointer (std::clamp (channel, 0, numChannels - 1));
    const auto output = samples[(writeIndex + length - delaySamples) % length];
    samples[writeIndex] = input;
    return holdSample (output);
}

void LatencyDelayLine::advance() noexcept
{
    if (++writeIndex >= length)
        writeIndex = 0;
}
} // namespace rwgl7304
