#pragma once

#include <array>

namespace rwgl7304::artwork
{
/** A knob on the main panel, in panel-image pixels (the editor's knob layout table): its box,
    its film strip and the legend engraved with its scale. */
struct PanelKnob
{
    const char* key;
    int x, y, w, h;
    const char* image;
    const char* legend; ///< engraved with the scale; empty for none
    int legendAngle;    ///< where the legend sits, degrees clockwise from 12 o'clock: 180 is under the knob
};

/** The 32 knobs, in the order of the editor's knob layout table. */
inline constexpr std::array<PanelKnob, 32> panelKnobs { {
    { "comp.makeupDb", 685, 322, 50, 50, "knob_comp_makeup_db_png", "MAKE-UP", 180 },
    { "comp.mix", 681, 453, 50, 50, "knob_comp_mix_png", "MIX", 180 },
    { "comp.scGainDb", 681, 639, 50, 50, "knob_comp_sc_gain_db_png", "SC GAIN", 180 },
    { "comp.scHpfHz", 587, 639, 50, 50, "knob_comp_sc_hpf_hz_png", "SC HPF", 180 },
    { "comp.shared.attackMs", 587, 546, 50, 50, "knob_comp_shared_attack_ms_png", "ATTACK", 180 },
    { "comp.shared.ratio", 587, 453, 50, 50, "knob_comp_shared_ratio_png", "RATIO", 180 },
    { "comp.shared.releaseMs", 681, 546, 50, 50, "knob_comp_shared_release_ms_png", "RELEASE", 180 },
    { "comp.thresholdDb", 572, 265, 90, 90, "knob_comp_threshold_db_png", "THRESHOLD", 180 },
    { "eq.air.amountDb", 786, 201, 66, 66, "knob_eq_air_amount_db_png", "", 180 },
    { "eq.air.frequency", 855, 252, 50, 50, "knob_eq_air_frequency_png", "FREQ", 180 },
    { "eq.body.amountDb", 786, 464, 66, 66, "knob_eq_body_amount_db_png", "", 180 },
    { "eq.body.frequency", 855, 515, 50, 50, "knob_eq_body_frequency_png", "FREQ", 180 },
    { "eq.body.q", 792, 548, 50, 50, "knob_eq_body_q_png", "Q", -90 },
    { "eq.focus.amountDb", 786, 309, 66, 66, "knob_eq_focus_amount_db_png", "", 180 },
    { "eq.focus.frequency", 855, 360, 50, 50, "knob_eq_focus_frequency_png", "FREQ", 180 },
    { "eq.focus.q", 792, 393, 50, 50, "knob_eq_focus_q_png", "Q", -90 },
    { "eq.foundation.amountDb", 786, 618, 66, 66, "knob_eq_foundation_amount_db_png", "", 180 },
    { "eq.foundation.frequency", 855, 669, 50, 50, "knob_eq_foundation_frequency_png", "FREQ", 180 },
    { "gate.attackMs", 382, 547, 50, 50, "knob_gate_attack_ms_png", "ATTACK", 180 },
    { "gate.holdMs", 476, 454, 50, 50, "knob_gate_hold_ms_png", "HOLD", 180 },
    { "gate.rangeDb", 382, 454, 50, 50, "knob_gate_range_db_png", "RANGE", 180 },
    { "gate.releaseMs", 476, 547, 50, 50, "knob_gate_release_ms_png", "RELEASE", 180 },
    { "gate.scHpfHz", 382, 639, 50, 50, "knob_gate_sc_hpf_hz_png", "SC HPF", 180 },
    { "gate.scLpfHz", 476, 639, 50, 50, "knob_gate_sc_lpf_hz_png", "SC LPF", 180 },
    { "gate.thresholdDb", 374, 265, 90, 90, "knob_gate_threshold_db_png", "THRESHOLD", 180 },
    { "input.hpfHz", 180, 510, 50, 50, "knob_input_hpf_hz_png", "HPF", 180 },
    { "input.lpfHz", 261, 510, 50, 50, "knob_input_lpf_hz_png", "LPF", 180 },
    { "input.trimDb", 191, 272, 112, 112, "knob_input_trim_db_png", "TRIM", 180 },
    { "output.trimDb", 1130, 268, 84, 84, "knob_output_trim_db_png", "TRIM", 180 },
    { "sat.character", 999, 577, 50, 50, "knob_sat_character_png", "CHARACTER", 180 },
    { "sat.driveDb", 983, 444, 105, 87, "knob_sat_drive_db_png", "DRIVE", 180 },
    { "tone.tiltDb", 979, 263, 90, 90, "knob_tone_tilt_db_png", "TILT", 180 },
} };

/** A rectangle in panel-image pixels. */
struct PanelBox
{
    int x, y, w, h;
};

/** Where the editor puts its other controls, in panel-image pixels (editor position + (4, -12)). */
struct PanelPlaces
{
    static constexpr PanelBox grMeter { 1266, 221, 160, 116 };
    static constexpr PanelBox grStepLamps { 674, 260, 66, 24 };
    static constexpr PanelBox gateModeSwitch { 375, 173, 111, 44 };
    static constexpr PanelBox gateInToggle { 493, 173, 45, 44 };
    static constexpr PanelBox compressorModeSwitch { 561, 173, 148, 44 };
    static constexpr PanelBox compressorInToggle { 708, 173, 44, 44 };
    static constexpr PanelBox externalKeyToggle { 563, 210, 64, 44 };
    static constexpr PanelBox preEqToggle { 626, 210, 65, 44 };
    static constexpr PanelBox autoReleaseToggle { 690, 210, 64, 44 };
    static constexpr PanelBox eqInToggle { 889, 144, 45, 44 };
    static constexpr PanelBox polarityToggle { 209, 408, 71, 44 };
    static constexpr PanelBox slopeSwitch { 205, 592, 82, 44 };
    static constexpr PanelBox eqCharacterSwitch { 889, 179, 47, 84 };
    static constexpr PanelBox keyListenToggle { 1147, 184, 52, 44 };
    static constexpr PanelBox gateMeter { 476, 248, 64, 145 };
    static constexpr PanelBox inputClipLamp { 1123, 367, 44, 44 };
    static constexpr PanelBox outputClipLamp { 1176, 367, 44, 44 };
    static constexpr PanelBox levelBars { 1132, 405, 80, 248 };
    static constexpr PanelBox analyser { 1254, 524, 185, 165 };
};

/** A band knob of the EQ workspace, in workspace pixels: centred at (centreX - 4, 619). */
struct WorkspaceKnob
{
    const char* key;
    int centreX;
    int size;
    const char* image;
};

/** The ten knobs of the EQ workspace, low band to high. */
inline constexpr std::array<WorkspaceKnob, 10> workspaceKnobs { {
    { "eq.foundation.amountDb", 250, 66, "knob_eq_foundation_amount_db_png" },
    { "eq.foundation.frequency", 357, 50, "knob_eq_foundation_frequency_png" },
    { "eq.body.amountDb", 492, 66, "knob_eq_body_amount_db_png" },
    { "eq.body.frequency", 570, 50, "knob_eq_body_frequency_png" },
    { "eq.body.q", 648, 50, "knob_eq_body_q_png" },
    { "eq.focus.amountDb", 748, 66, "knob_eq_focus_amount_db_png" },
    { "eq.focus.frequency", 826, 50, "knob_eq_focus_frequency_png" },
    { "eq.focus.q", 904, 50, "knob_eq_focus_q_png" },
    { "eq.air.amountDb", 1026, 66, "knob_eq_air_amount_db_png" },
    { "eq.air.frequency", 1133, 50, "knob_eq_air_frequency_png" },
} };

/** Where the EQ workspace puts its controls, in workspace pixels (the image is twice that, plus (8, 80)). */
struct WorkspacePlaces
{
    static constexpr float knobCentreY = 619.0f;
    static constexpr float valueBoxY = 664.0f;
    static constexpr float valueBoxWidth = 72.0f;
    static constexpr float valueBoxHeight = 25.0f;
    static constexpr PanelBox characterSwitch { 1278, 230, 120, 138 };
    static constexpr PanelBox eqInButton { 1298, 462, 80, 42 };
    static constexpr PanelBox compareButton { 1276, 524, 124, 42 };
    static constexpr PanelBox backButton { 1271, 628, 134, 42 };
    static constexpr PanelBox descriptionBox { 1253, 381, 176, 63 };
    static constexpr PanelBox analyser { 164, 130, 1032, 370 };

    /** The visible plate: the workspace clips its drawing to this rectangle. */
    static constexpr float clipLeft = 137.20088f, clipTop = 62.746536f, clipRight = 1446.7991f, clipBottom = 725.2535f;
};
} // namespace rwgl7304::artwork
