#pragma once

#include "ui/look/PanelLayout.h"

#include <array>
#include <string_view>

namespace rwgl7304::artwork
{
/** A rectangle in design pixels (the editor's). */
using PanelBox = rwgl7304::ui::LayoutBox;

/** The legend engraved with a knob's scale. */
struct KnobLegend
{
    const char* key;
    const char* legend; ///< empty for none
    int legendAngle;    ///< where the legend sits, degrees clockwise from 12 o'clock: 180 is under the knob
};

inline constexpr std::array<KnobLegend, 32> knobLegends { {
    { "comp.makeupDb", "MAKE-UP", 180 },
    { "comp.mix", "MIX", 180 },
    { "comp.scGainDb", "SC GAIN", 180 },
    { "comp.scHpfHz", "SC HPF", 180 },
    { "comp.shared.attackMs", "ATTACK", 180 },
    { "comp.shared.ratio", "RATIO", 180 },
    { "comp.shared.releaseMs", "RELEASE", 180 },
    { "comp.thresholdDb", "THRESHOLD", 180 },
    { "eq.air.amountDb", "", 180 },
    { "eq.air.frequency", "FREQ", 180 },
    { "eq.body.amountDb", "", 180 },
    { "eq.body.frequency", "FREQ", 180 },
    { "eq.body.q", "Q", -90 },
    { "eq.focus.amountDb", "", 180 },
    { "eq.focus.frequency", "FREQ", 180 },
    { "eq.focus.q", "Q", -90 },
    { "eq.foundation.amountDb", "", 180 },
    { "eq.foundation.frequency", "FREQ", 180 },
    { "gate.attackMs", "ATTACK", 180 },
    { "gate.holdMs", "HOLD", 180 },
    { "gate.rangeDb", "RANGE", 180 },
    { "gate.releaseMs", "RELEASE", 180 },
    { "gate.scHpfHz", "SC HPF", 180 },
    { "gate.scLpfHz", "SC LPF", 180 },
    { "gate.thresholdDb", "THRESHOLD", 180 },
    { "input.hpfHz", "HPF", 180 },
    { "input.lpfHz", "LPF", 180 },
    { "input.trimDb", "TRIM", 180 },
    { "output.trimDb", "TRIM", 180 },
    { "sat.character", "CHARACTER", 180 },
    { "sat.driveDb", "DRIVE", 180 },
    { "tone.tiltDb", "TILT", 180 },
} };

/** A knob on the main panel, in panel-image pixels (the editor's knob layout): its box, its film
    strip and the legend engraved with its scale. */
struct PanelKnob
{
    const char* key;
    int x, y, w, h;
    const char* image;
    const char* legend;
    int legendAngle;
};

constexpr KnobLegend legendFor (std::string_view key) noexcept
{
    for (const auto& entry : knobLegends)
        if (key == entry.key)
            return entry;

    return { "", "", 180 };
}

constexpr std::array<PanelKnob, 32> makePanelKnobs() noexcept
{
    std::array<PanelKnob, 32> knobs {};
    size_t count = 0;

    for (const auto& entry : rwgl7304::ui::knobLayoutTable)
    {
        if (std::string_view (entry.key) == "meter.gr" || count == knobs.size())
            continue;

        const auto legend = legendFor (entry.key);
        knobs[count++] = { entry.key, entry.x, entry.y, entry.width, entry.height, entry.image, legend.legend, legend.legendAngle };
    }

    return knobs;
}

/** The 32 knobs, in the order of the editor's knob layout table. */
inline constexpr std::array<PanelKnob, 32> panelKnobs = makePanelKnobs();

constexpr PanelBox onImage (PanelBox canvasBox) noexcept
{
    return rwgl7304::ui::panelImageBoxOfCanvasBox (canvasBox);
}

constexpr PanelBox knobLayoutBox (std::string_view key) noexcept
{
    const auto* entry = rwgl7304::ui::findKnobLayout (key);
    return entry != nullptr ? PanelBox { entry->x, entry->y, entry->width, entry->height } : PanelBox {};
}

/** Where the editor puts its other controls, in panel-image pixels (editor position + (4, -12)). */
struct PanelPlaces
{
    using Layout = rwgl7304::ui::PanelControlLayout;

    static constexpr PanelBox grMeter = knobLayoutBox ("meter.gr");
    static constexpr PanelBox grStepLamps = onImage (Layout::grStepLamps);
    static constexpr PanelBox gateModeSwitch = onImage (Layout::gateModeSwitch);
    static constexpr PanelBox gateInToggle = onImage (Layout::gateInToggle);
    static constexpr PanelBox compressorModeSwitch = onImage (Layout::compressorModeSwitch);
    static constexpr PanelBox compressorInToggle = onImage (Layout::compressorInToggle);
    static constexpr PanelBox externalKeyToggle = onImage (Layout::externalKeyToggle);
    static constexpr PanelBox preEqToggle = onImage (Layout::preEqToggle);
    static constexpr PanelBox autoReleaseToggle = onImage (Layout::autoReleaseToggle);
    static constexpr PanelBox eqInToggle = onImage (Layout::eqInToggle);
    static constexpr PanelBox polarityToggle = onImage (Layout::polarityToggle);
    static constexpr PanelBox slopeSwitch = onImage (Layout::slopeSwitch);
    static constexpr PanelBox eqCharacterSwitch = onImage (Layout::eqCharacterSwitch);
    static constexpr PanelBox keyListenToggle = onImage (Layout::keyListenToggle);
    static constexpr PanelBox gateMeter = onImage (Layout::gateMeter);
    static constexpr PanelBox inputClipLamp = onImage (Layout::inputClipLamp);
    static constexpr PanelBox outputClipLamp = onImage (Layout::outputClipLamp);
    static constexpr PanelBox levelBars = onImage (Layout::levelBars);
    static constexpr PanelBox analyser = onImage (Layout::analyser);
};

/** A band knob of the EQ workspace, in workspace pixels: centred at (centreX - 4, 619). */
struct WorkspaceKnob
{
    const char* key;
    int centreX;
    int size;
    const char* image;
};

constexpr std::array<WorkspaceKnob, 10> makeWorkspaceKnobs() noexcept
{
    std::array<WorkspaceKnob, 10> knobs {};

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& spec = rwgl7304::ui::workspaceKnobTable[i];
        const auto* layout = rwgl7304::ui::findKnobLayout (spec.parameterId);
        knobs[i] = { spec.parameterId, spec.centreX, spec.size, layout != nullptr ? layout->image : "" };
    }

    return knobs;
}

/** The ten knobs of the EQ workspace, low band to high, with the main panel's film strips. */
inline constexpr std::array<WorkspaceKnob, 10> workspaceKnobs = makeWorkspaceKnobs();

/** Where the EQ workspace puts its controls, in workspace pixels (the image is twice that, plus (8, 80)). */
struct WorkspacePlaces
{
    using Layout = rwgl7304::ui::WorkspaceLayout;

    static constexpr float knobCentreY = static_cast<float> (Layout::knobCentreY);
    static constexpr float valueBoxY = static_cast<float> (Layout::valueBoxY);
    static constexpr float valueBoxWidth = static_cast<float> (Layout::valueBoxWidth);
    static constexpr float valueBoxHeight = static_cast<float> (Layout::valueBoxHeight);
    static constexpr PanelBox characterSwitch = Layout::characterSwitch;
    static constexpr PanelBox eqInButton = Layout::eqInButton;
    static constexpr PanelBox compareButton = Layout::compareButton;
    static constexpr PanelBox backButton = Layout::backButton;
    static constexpr PanelBox descriptionBox = Layout::descriptionBox;
    static constexpr PanelBox analyser = Layout::analyser;

    /** The visible plate: the workspace clips its drawing to this rectangle. */
    static constexpr float clipLeft = Layout::clipLeft, clipTop = Layout::clipTop, clipRight = Layout::clipRight,
                           clipBottom = Layout::clipBottom;
};
} // namespace rwgl7304::artwork
