#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** Two identical columns of ten green lamps showing the gate's gain reduction (1 to 28 dB).
    Ignores the mouse. Message thread. */
class GateKeyMeter : public juce::Component
{
public:
    GateKeyMeter();
    ~GateKeyMeter() override;

    /** One timer tick: whether the gate is in and its gain reduction in dB. The shown value falls
        1.1 dB per call and jumps up at once; repaints only when the lit lamps change. */
    void setState (bool active, float gainReductionDb);

    bool isActive() const noexcept { return active; }
    float getShownDb() const noexcept { return shownDb; }
    /** Bit k set: lamp k (0 = lowest) is lit. */
    uint16_t getLitMask() const noexcept { return litMask; }

    void paint (juce::Graphics&) override;

private:
    bool active = false;
    float shownDb = 0.0f;
    uint16_t litMask = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateKeyMeter)
};
} // namespace rwgl7304::ui
