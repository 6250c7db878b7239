#pragma once

// The editor's fixed layout: which knobs exist, where every control sits on the 1584 x 840 canvas
// and in the EQ workspace. Plain constant data without JUCE, so the artwork generator draws its
// engravings from the very same numbers.

#include "processor/parameters/ParameterIds.h"
#include "ui/look/KnobOutline.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rwgl7304::ui
{
/** A knob of the main panel: its name, the parameter it is bound to (null for the three shared
    compressor knobs, which follow the compressor mode), its hover outline and the step its drags
    and wheel moves snap to (0..1 of travel; 0: none). */
struct KnobSpec
{
    const char* name;
    const char* parameterId;
    KnobOutline outline;
    double proportionStep;
};

/** A knob bound to one parameter is named after it. */
constexpr KnobSpec boundKnob (const char* parameterId, KnobOutline outline = KnobOutline::circle, double proportionStep = 0.0) noexcept
{
    return { parameterId, parameterId, outline, proportionStep };
}

constexpr KnobSpec sharedKnob (const char* name) noexcept
{
    return { name, nullptr, KnobOutline::circle, 0.0 };
}

/** The names of the shared compressor knobs, which show the active mode's ratio, attack and release. */
struct SharedCompressorKnobs
{
    static constexpr const char* ratio = "comp.shared.ratio";
    static constexpr const char* attackMs = "comp.shared.attackMs";
    static constexpr const char* releaseMs = "comp.shared.releaseMs";
    static constexpr std::array<const char*, 3> names { ratio, attackMs, releaseMs };
};

/** The knob layout table's key of the gain-reduction needle. */
inline constexpr const char* gainReductionNeedleKey = "meter.gr";

/** The 32 knobs of the main panel, in the order they are created. */
inline constexpr std::array<KnobSpec, 32> knobSpecTable { {
    boundKnob (ParameterIds::inputTrimDb),
    boundKnob (ParameterIds::inputHpfHz),
    boundKnob (ParameterIds::inputLpfHz),
    boundKnob (ParameterIds::gateThresholdDb),
    boundKnob (ParameterIds::gateRangeDb),
    boundKnob (ParameterIds::gateHoldMs),
    boundKnob (ParameterIds::gateAttackMs),
    boundKnob (ParameterIds::gateReleaseMs),
    boundKnob (ParameterIds::gateScHpfHz),
    boundKnob (ParameterIds::gateScLpfHz),
    boundKnob (ParameterIds::compThresholdDb),
    boundKnob (ParameterIds::compMakeupDb),
    boundKnob (ParameterIds::compMix),
    boundKnob (ParameterIds::compScHpfHz),
    boundKnob (ParameterIds::compScGainDb),
    sharedKnob (SharedCompressorKnobs::ratio),
    sharedKnob (SharedCompressorKnobs::attackMs),
    sharedKnob (SharedCompressorKnobs::releaseMs),
    boundKnob (ParameterIds::eqAirAmountDb),
    boundKnob (ParameterIds::eqAirFrequency),
    boundKnob (ParameterIds::eqFocusAmountDb),
    boundKnob (ParameterIds::eqFocusFrequency),
    boundKnob (ParameterIds::eqFocusQ),
    boundKnob (ParameterIds::eqBodyAmountDb),
    boundKnob (ParameterIds::eqBodyFrequency),
    boundKnob (ParameterIds::eqBodyQ),
    boundKnob (ParameterIds::eqFoundationAmountDb),
    boundKnob (ParameterIds::eqFoundationFrequency),
    boundKnob (ParameterIds::toneTiltDb),
    // The drive's cap is not round, and it moves in whole percents of its travel.
    boundKnob (ParameterIds::satDriveDb, KnobOutline::roundedRectangle, 0.01),
    boundKnob (ParameterIds::satCharacter),
    boundKnob (ParameterIds::outputTrimDb),
} };

/** Where a knob (or the gain-reduction needle) sits, in panel-image pixels, and its film strip. */
struct KnobLayout
{
    const char* key;
    int x, y, width, height;
    const char* image;
};

/** The knobs by name, then the needle meter ("meter.gr"). The canvas position is (x - 4, y + 12):
    the panel image is drawn from its (4, 40) at the canvas's (0, 52). */
inline constexpr std::array<KnobLayout, 33> knobLayoutTable { {
    { ParameterIds::compMakeupDb, 685, 322, 50, 50, "knob_comp_makeup_db_png" },
    { ParameterIds::compMix, 681, 453, 50, 50, "knob_comp_mix_png" },
    { ParameterIds::compScGainDb, 681, 639, 50, 50, "knob_comp_sc_gain_db_png" },
    { ParameterIds::compScHpfHz, 587, 639, 50, 50, "knob_comp_sc_hpf_hz_png" },
    { SharedCompressorKnobs::attackMs, 587, 546, 50, 50, "knob_comp_shared_attack_ms_png" },
    { SharedCompressorKnobs::ratio, 587, 453, 50, 50, "knob_comp_shared_ratio_png" },
    { SharedCompressorKnobs::releaseMs, 681, 546, 50, 50, "knob_comp_shared_release_ms_png" },
    { ParameterIds::compThresholdDb, 572, 265, 90, 90, "knob_comp_threshold_db_png" },
    { ParameterIds::eqAirAmountDb, 786, 201, 66, 66, "knob_eq_air_amount_db_png" },
    { ParameterIds::eqAirFrequency, 855, 252, 50, 50, "knob_eq_air_frequency_png" },
    { ParameterIds::eqBodyAmountDb, 786, 464, 66, 66, "knob_eq_body_amount_db_png" },
    { ParameterIds::eqBodyFrequency, 855, 515, 50, 50, "knob_eq_body_frequency_png" },
    { ParameterIds::eqBodyQ, 792, 548, 50, 50, "knob_eq_body_q_png" },
    { ParameterIds::eqFocusAmountDb, 786, 309, 66, 66, "knob_eq_focus_amount_db_png" },
    { ParameterIds::eqFocusFrequency, 855, 360, 50, 50, "knob_eq_focus_frequency_png" },
    { ParameterIds::eqFocusQ, 792, 393, 50, 50, "knob_eq_focus_q_png" },
    { ParameterIds::eqFoundationAmountDb, 786, 618, 66, 66, "knob_eq_foundation_amount_db_png" },
    { ParameterIds::eqFoundationFrequency, 855, 669, 50, 50, "knob_eq_foundation_frequency_png" },
    { ParameterIds::gateAttackMs, 382, 547, 50, 50, "knob_gate_attack_ms_png" },
    { ParameterIds::gateHoldMs, 476, 454, 50, 50, "knob_gate_hold_ms_png" },
    { ParameterIds::gateRangeDb, 382, 454, 50, 50, "knob_gate_range_db_png" },
    { ParameterIds::gateReleaseMs, 476, 547, 50, 50, "knob_gate_release_ms_png" },
    { ParameterIds::gateScHpfHz, 382, 639, 50, 50, "knob_gate_sc_hpf_hz_png" },
    { ParameterIds::gateScLpfHz, 476, 639, 50, 50, "knob_gate_sc_lpf_hz_png" },
    { ParameterIds::gateThresholdDb, 374, 265, 90, 90, "knob_gate_threshold_db_png" },
    { ParameterIds::inputHpfHz, 180, 510, 50, 50, "knob_input_hpf_hz_png" },
    { ParameterIds::inputLpfHz, 261, 510, 50, 50, "knob_input_lpf_hz_png" },
    { ParameterIds::inputTrimDb, 191, 272, 112, 112, "knob_input_trim_db_png" },
    { ParameterIds::outputTrimDb, 1130, 268, 84, 84, "knob_output_trim_db_png" },
    { ParameterIds::satCharacter, 999, 577, 50, 50, "knob_sat_character_png" },
    { ParameterIds::satDriveDb, 983, 444, 105, 87, "knob_sat_drive_db_png" },
    { ParameterIds::toneTiltDb, 979, 263, 90, 90, "knob_tone_tilt_db_png" },
    { gainReductionNeedleKey, 1266, 221, 160, 116, "meter_gr_needle_png" },
} };

/** The layout entry of a key, or null. */
constexpr const KnobLayout* findKnobLayout (std::string_view key) noexcept
{
    for (const auto& entry : knobLayoutTable)
        if (key == entry.key)
            return &entry;

    return nullptr;
}

/** A rectangle in design pixels. */
struct LayoutBox
{
    int x, y, width, height;
};

/** Canvas pixels from panel-image pixels (the offset of the drawn panel image). */
constexpr LayoutBox canvasBoxOfPanelImageBox (LayoutBox box) noexcept
{
    return { box.x - 4, box.y + 12, box.width, box.height };
}

/** Panel-image pixels from canvas pixels. */
constexpr LayoutBox panelImageBoxOfCanvasBox (LayoutBox box) noexcept
{
    return { box.x + 4, box.y - 12, box.width, box.height };
}

/** The canvas and its zooms. */
struct PanelGeometry
{
    static constexpr int width = 1584;
    static constexpr int height = 840;
    static constexpr int headerHeight = 52;
    /** The header above the panel image: the legend and the preset row. */
    static constexpr LayoutBox headerStrip { 0, 0, width, headerHeight };
    /** Panel image and every control on it: this zoom about (panelZoomX, panelZoomY). */
    static constexpr float zoom = 1.055f;
    static constexpr float panelZoomX = 792.0f, panelZoomY = 446.0f;
    /** The EQ workspace and what it holds: the same zoom about its own centre. */
    static constexpr float workspaceZoomX = 792.0f, workspaceZoomY = 394.0f;
    /** The part of the panel image drawn at (0, 52, 1584, 788). */
    static constexpr LayoutBox panelImageSource { 4, 40, 1584, 788 };
    /** The signal-path legend engraved along the panel image's foot, in panel-image pixels: low
        enough that the open EQ workspace, whose plate ends just above it, leaves all of it in view. */
    static constexpr LayoutBox signalPathLegend { 400, 768, 800, 14 };
};

/** Where the main panel's other controls sit, in canvas pixels. "Zoomed" ones carry the panel zoom. */
struct PanelControlLayout
{
    // Zoomed with the panel image.
    static constexpr LayoutBox grStepLamps { 670, 272, 66, 24 };
    static constexpr LayoutBox gateModeSwitch { 371, 185, 111, 44 };
    static constexpr LayoutBox gateInToggle { 489, 185, 45, 44 };
    static constexpr LayoutBox compressorModeSwitch { 557, 185, 148, 44 };
    static constexpr LayoutBox compressorInToggle { 704, 185, 44, 44 };
    static constexpr LayoutBox externalKeyToggle { 559, 222, 64, 44 };
    static constexpr LayoutBox preEqToggle { 622, 222, 65, 44 };
    static constexpr LayoutBox autoReleaseToggle { 686, 222, 64, 44 };
    static constexpr LayoutBox eqInToggle { 885, 156, 45, 44 };
    static constexpr LayoutBox polarityToggle { 205, 420, 71, 44 };
    static constexpr LayoutBox slopeSwitch { 201, 604, 82, 44 };
    static constexpr LayoutBox eqCharacterSwitch { 885, 191, 47, 84 };
    static constexpr LayoutBox keyListenToggle { 1143, 196, 52, 44 };
    static constexpr LayoutBox gateMeter { 472, 260, 64, 145 };
    static constexpr LayoutBox inputClipLamp { 1119, 379, 44, 44 };
    static constexpr LayoutBox outputClipLamp { 1172, 379, 44, 44 };
    static constexpr LayoutBox levelBars { 1128, 417, 80, 248 };
    static constexpr LayoutBox analyser { 1250, 536, 185, 165 };

    // The header row: never zoomed.
    static constexpr LayoutBox bypassToggle { 330, 4, 96, 44 };
    static constexpr LayoutBox previousPresetButton { 592, 4, 44, 44 };
    static constexpr LayoutBox presetCombo { 640, 4, 336, 44 };
    static constexpr LayoutBox nextPresetButton { 980, 4, 44, 44 };
    static constexpr LayoutBox abSwitch { 1060, 4, 74, 44 };
    static constexpr LayoutBox copyButton { 1140, 4, 68, 44 };
    static constexpr LayoutBox undoButton { 1216, 4, 66, 44 };
    static constexpr LayoutBox redoButton { 1288, 4, 66, 44 };
    static constexpr LayoutBox scaleCombo { 1362, 4, 92, 44 };

    /** The EQ workspace, unzoomed; the analyser moves into it, zoomed about the workspace centre. */
    static constexpr LayoutBox workspace { 0, 52, 1584, 788 };
    static constexpr LayoutBox analyserInWorkspace { 164, 130, 1032, 370 };
};

/** A band knob of the EQ workspace: centred at (centreX - 4, 619) in workspace pixels. */
struct WorkspaceKnobSpec
{
    const char* parameterId;
    const char* name;
    const char* shortLabel;
    int centreX;
    int size;
};

/** The ten band knobs, low band to high. */
inline constexpr std::array<WorkspaceKnobSpec, 10> workspaceKnobTable { {
    { ParameterIds::eqFoundationAmountDb, "LF gain", "Gain", 250, 66 },
    { ParameterIds::eqFoundationFrequency, "LF frequency", "Frequency", 357, 50 },
    { ParameterIds::eqBodyAmountDb, "LMF gain", "Gain", 492, 66 },
    { ParameterIds::eqBodyFrequency, "LMF frequency", "Frequency", 570, 50 },
    { ParameterIds::eqBodyQ, "LMF Q", "Q", 648, 50 },
    { ParameterIds::eqFocusAmountDb, "HMF gain", "Gain", 748, 66 },
    { ParameterIds::eqFocusFrequency, "HMF frequency", "Frequency", 826, 50 },
    { ParameterIds::eqFocusQ, "HMF Q", "Q", 904, 50 },
    { ParameterIds::eqAirAmountDb, "HF gain", "Gain", 1026, 66 },
    { ParameterIds::eqAirFrequency, "HF frequency", "Frequency", 1133, 50 },
} };

/** Where the EQ workspace puts its controls, in workspace pixels (its image is twice that, plus (8, 80)). */
struct WorkspaceLayout
{
    static constexpr int knobCentreY = 619;
    static constexpr int valueBoxY = 664;
    static constexpr int valueBoxWidth = 72;
    static constexpr int valueBoxHeight = 25;
    static constexpr LayoutBox characterSwitch { 1278, 230, 120, 138 };
    static constexpr LayoutBox eqInButton { 1298, 462, 80, 42 };
    static constexpr LayoutBox compareButton { 1276, 524, 124, 42 };
    static constexpr LayoutBox backButton { 1271, 628, 134, 42 };
    static constexpr LayoutBox descriptionBox { 1253, 381, 176, 63 };
    static constexpr LayoutBox analyser = PanelControlLayout::analyserInWorkspace;
    /** The part of the workspace image drawn over the whole workspace. */
    static constexpr LayoutBox panelImageSource { 8, 80, 3168, 1576 };

    /** The visible plate: drawing is clipped to it, in unzoomed workspace pixels. */
    static constexpr float clipLeft = 137.20088f, clipTop = 62.746536f, clipRight = 1446.7991f, clipBottom = 725.2535f;

    /** A knob's box: centred on its column, size / 2 in integer division. */
    static constexpr LayoutBox knobBox (const WorkspaceKnobSpec& knob) noexcept
    {
        return { knob.centreX - knob.size / 2 - 4, knobCentreY - knob.size / 2, knob.size, knob.size };
    }

    /** The value text box under a knob. */
    static constexpr LayoutBox valueBox (const WorkspaceKnobSpec& knob) noexcept
    {
        return { knob.centreX - 40, valueBoxY, valueBoxWidth, valueBoxHeight };
    }
};

/** The film strip of a parameter's knob: "knob_" + the ID with '.' as '_' and every capital as '_'
    and the lower-case letter, + "_png" (ParameterIds::eqBodyAmountDb gives "knob_eq_body_amount_db_png"). */
inline std::string knobImageName (std::string_view parameterId)
{
    std::string name ("knob_");

    for (const char c : parameterId)
    {
        if (c == '.')
            name += '_';
        else if (c >= 'A' && c <= 'Z')
        {
            name += '_';
            name += static_cast<char> (c - 'A' + 'a');
        }
        else
            name += c;
    }

    return name + "_png";
}
} // namespace rwgl7304::ui
