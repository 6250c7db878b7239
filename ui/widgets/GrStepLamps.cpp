/*
 * Three gain-reduction lamps. update applies per-lamp hysteresis using the on and off threshold
 * arrays and a tick count since lighting. paint draws only the lit lamps, at fixed design-pixel
 * positions.
 */
#include "GrStepLamps.h"

#include "ui/look/UiPalette.h"

#include <cmath>
#include <limits>

namespace rwgl7304::ui
{
GrStepLamps::GrStepLamps()
{
    setName ("GR step lamps");
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

GrStepLamps::~GrStepLamps() = default;

void GrStepLamps::update (float gainReductionDb, bool enabled)
{
    auto changed = false;

    if (! enabled)
    {
        for (size_t k = 0; k < numLamps; ++k)
        {
            // A disabled update counts as a change only if some lamp was lit.
            changed = changed || lampLit[k];
            lampLit[k] = false;
            ticksLit[k] = 0;
        }
    }
    else
    {
        const auto g = std::isfinite (gainReductionDb) ? gainReductionDb : 0.0f;

        for (size_t k = 0; k < numLamps; ++k)
        {
            if (lampLit[k])
            {
                // The tick count stops at its maximum and never overflows.
                if (ticksLit[k] < std::numeric_limits<int32_t>::max())
                    ++ticksLit[k];

                // A lamp lit on one update goes out on the sixth update after that, at the
                // earliest. Example: the 3 dB lamp lit at 3.2 dB stays on at 2.5 dB until then.
                if (g < offThresholdsDb[k] && ticksLit[k] > 5)
                {
                    lampLit[k] = false;
                    ticksLit[k] = 0;
                    changed = true;
                }
            }
            else if (g >= onThresholdsDb[k])
            {
                lampLit[k] = true;
                ticksLit[k] = 0;
                changed = true;
            }
        }
    }

    if (changed)
        repaint();
}

void GrStepLamps::paint (juce::Graphics& g)
{
    // These centres are fixed and are not scaled to the component's size.
    static constexpr std::array<float, numLamps> centresX { 16.0f, 34.0f, 52.0f };

    for (size_t k = 0; k < numLamps; ++k)
    {
        if (! lampLit[k])
            continue;

        // The last lamp is red and the others are amber.
        const auto colour = k == numLamps - 1 ? UiPalette::signalRed : UiPalette::amber;
        const auto x = centresX[k];
        g.setColour (colour.withAlpha (0.16f));
        g.fillEllipse (x - 6.5f, 5.5f, 13.0f, 13.0f);
        g.setColour (colour.brighter (0.35f));
        g.fillEllipse (x - 2.5f, 9.5f, 5.0f, 5.0f);
    }
}
} // namespace rwgl7304::ui
