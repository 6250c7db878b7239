// User preset files of any content: a file that cannot be used is refused with a message and
// changes nothing; a usable one leaves every parameter finite and legal.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// libFuzzer's entry point, declared for the missing-prototype warning.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* processor = new RWGL7304AudioProcessor();
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("fuzzed.rwgl7304preset");

    file.replaceWithData (data, size);

    juce::String error;
    if (! processor->loadUserPreset (file, error) && error.isEmpty())
        std::abort(); // a refusal must say why

    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    return 0;
}
