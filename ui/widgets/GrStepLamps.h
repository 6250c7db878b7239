#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

namespace rwgl7304::ui
{
/** Three gain-reduction lamps (1, 3 and 6 dB) with hysteresis: a lamp lights at its threshold, stays
    lit for at least six updates and goes out below its threshold less 0.4 dB. Ignores the mouse.
    Message thread. */
class GrStepLamps : public juce::Component
{
public:
    static constexpr int numLamps = 3;
    static constexpr std::array<float, numLamps> onThresholdsDb { 1.0f, 3.0f, 6.0f };
    static constexpr std::array<float, numLamps> offThresholdsDb { 0.6f, 2.6f, 5.6f };

    GrStepLamps();
    ~GrStepLamps() override;

    /** One timer tick: the compressor's gain reduction in dB (not finite counts as 0) and whether it
        is in; disabled darkens every lamp. Repaints only on a change. */
    void update (float gainReductionDb, bool enabled);

    bool isLampLit (int lamp) const noexcept { return lampLit[static_cast<size_t> (lamp)]; }
    int32_t getTicksLit (int lamp) const noexcept { return ticksLit[static_cast<size_t> (lamp)]; }

    void paint (juce::Graphics&) override;

private:
    std::array<bool, numLamps> lampLit {};
    std::array<int32_t, numLamps> ticksLit {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrStepLamps)
};
} // namespace rwgl7304::ui
