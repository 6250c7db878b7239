// Every text-to-value path a host or the editor can reach: whatever is typed, the parameter must
// end up with a finite, legal value.

#include "processor/parameters/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

// libFuzzer's entry point, declared for the missing-prototype warning.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* processor = new RWGL7304AudioProcessor();
    // Hosts hand texts over as UTF-16 (VST3's String128), which JUCE turns into a String.
    std::vector<juce::CharPointer_UTF16::CharType> units (size / 2 + 1, 0);
    std::memcpy (units.data(), data, (size / 2) * 2);
    const auto text = juce::String (juce::CharPointer_UTF16 (units.data()));

    for (auto* parameter : processor->getParameters())
    {
        const auto normalised = parameter->getValueForText (text);
        require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f);

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto value = ranged->convertFrom0to1 (normalised);
            const auto& range = ranged->getNormalisableRange();
            require (std::isfinite (value) && value >= range.start && value <= range.end);
            require (ranged->getText (normalised, 0).isNotEmpty());
        }
    }

    // The free parsers may return anything the parameter then makes legal, but nothing that is not a number.
    require (! std::isnan (rwgl7304::parseFrequencyText (text)));
    require (! std::isnan (rwgl7304::parseFilterFrequencyText (text)));
    require (! std::isnan (rwgl7304::parseBoolText (text)));
    require (std::isfinite (rwgl7304::parseDrivePercent (text)));
    return 0;
}
