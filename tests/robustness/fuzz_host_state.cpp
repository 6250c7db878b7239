// Host state blobs of any shape: a blob that cannot be used is ignored, anything usable leaves
// every parameter finite and legal, and saving afterwards works.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// libFuzzer's entry point, declared for the missing-prototype warning.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* processor = new RWGL7304AudioProcessor();
    processor->setStateInformation (data, (int) size);

    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    if (processor->uiScalePercent.load() < 75 || processor->uiScalePercent.load() > 200)
        std::abort();

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    return 0;
}
