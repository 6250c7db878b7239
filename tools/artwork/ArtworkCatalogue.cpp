/*
 * Builds the list of every image the artwork generator draws. Each entry carries its resource
 * name, its expected pixel size, its frame count, whether it carries lettering, and a deferred
 * drawing function. Fixed tables describe the knob strips, toggles, segment switches and EQ
 * workspace buttons. makeArtworkCatalogue expands them into 81 items, crossing each toggle and
 * workspace button with the three key states and each switch with its segments. Nothing is drawn
 * here: each item's render lambda calls a renderer later. The lambdas hold the ArtworkFonts by
 * reference, directly or through ButtonRenderer copies, so the fonts passed in must outlive the
 * returned items.
 */
#include "ArtworkCatalogue.h"

#include "ButtonRenderer.h"
#include "KnobRenderer.h"
#include "MainPanelRenderer.h"
#include "NeedleMeterRenderer.h"
#include "WorkspacePanelRenderer.h"

namespace rwgl7304::artwork
{
namespace
{
// Every knob strip stacks this many frames vertically, so a strip is frameHeight * 73 pixels tall;
// the small knobs come out 100 x 7300.
constexpr int knobFrames = 73;

// Size of one frame of a knob strip; most are square, but the drive knob's 210 x 174 frames give a
// 210 x 12702 strip.
struct KnobStrip
{
    const char* name;
    int frameWidth;
    int frameHeight;
};

constexpr KnobStrip knobStrips[] = {
    { "knob_comp_makeup_db_png", 100, 100 },
    { "knob_comp_mix_png", 100, 100 },
    { "knob_comp_sc_gain_db_png", 100, 100 },
    { "knob_comp_sc_hpf_hz_png", 100, 100 },
    { "knob_comp_shared_attack_ms_png", 100, 100 },
    { "knob_comp_shared_ratio_png", 100, 100 },
    { "knob_comp_shared_release_ms_png", 100, 100 },
    { "knob_eq_air_frequency_png", 100, 100 },
    { "knob_eq_body_frequency_png", 100, 100 },
    { "knob_eq_body_q_png", 100, 100 },
    { "knob_eq_focus_frequency_png", 100, 100 },
    { "knob_eq_focus_q_png", 100, 100 },
    { "knob_eq_foundation_frequency_png", 100, 100 },
    { "knob_gate_attack_ms_png", 100, 100 },
    { "knob_gate_hold_ms_png", 100, 100 },
    { "knob_gate_range_db_png", 100, 100 },
    { "knob_gate_release_ms_png", 100, 100 },
    { "knob_gate_sc_hpf_hz_png", 100, 100 },
    { "knob_gate_sc_lpf_hz_png", 100, 100 },
    { "knob_input_hpf_hz_png", 100, 100 },
    { "knob_input_lpf_hz_png", 100, 100 },
    { "knob_sat_character_png", 100, 100 },
    { "knob_comp_threshold_db_png", 180, 180 },
    { "knob_gate_threshold_db_png", 180, 180 },
    { "knob_tone_tilt_db_png", 180, 180 },
    { "knob_eq_air_amount_db_png", 132, 132 },
    { "knob_eq_body_amount_db_png", 132, 132 },
    { "knob_eq_focus_amount_db_png", 132, 132 },
    { "knob_eq_foundation_amount_db_png", 132, 132 },
    { "knob_input_trim_db_png", 224, 224 },
    { "knob_output_trim_db_png", 168, 168 },
    { "knob_sat_drive_db_png", 210, 174 },
};

// A toggle face drawn in all three key states; text is UTF-8, and lamp puts an amber lamp before
// the text.
struct ToggleFace
{
    const char* name;
    int width;
    const char* text;
    bool lamp;
};

constexpr ToggleFace toggleFaces[] = {
    { "auto_release", 64, "AUTO", true },
    { "ext_sc", 64, "EXT SC", true },
    { "comp_in", 44, "IN", true },
    { "eq_in", 45, "IN", true },
    { "gate_in", 45, "IN", true },
    { "key_listen", 52, "KEY", true },
    { "polarity", 71, "\xc3\x98 POLARITY", false },
    { "pre_eq", 65, "PRE EQ", true },
};

// A segment switch whose labels are separated by '|'; each label becomes one image of the whole
// switch with that segment chosen, numbered from 0 in the order written.
struct SwitchFace
{
    const char* name;
    int width;
    int height;
    const char* labels;
    bool vertical;
};

constexpr SwitchFace switchFaces[] = {
    { "comp_mode", 148, 44, "FET|TUBE|VCA", false },
    { "eq_mode", 47, 84, "NOBLE|CONSL|PURE", true },
    { "gate_mode", 111, 44, "EXPAND|GATE", false },
    { "slope", 82, 44, "-12|-18", false },
};

// A workspace key drawn at double resolution; backArrow puts a left-pointing triangle before the
// text.
struct WorkspaceButton
{
    const char* name;
    int width; ///< design size; the image is twice that
    const char* text;
    bool lamp;
    bool backArrow;
};

constexpr WorkspaceButton workspaceButtons[] = {
    { "back", 134, "BACK TO STRIP", false, true },
    { "compare", 124, "COMPARE CURVES", true, false },
    { "in", 80, "EQ IN", true, false },
};

// Suffix for a state in resource names, as in button_comp_in_pressed_png; the empty string after
// the switch is reached only by a value outside the three enumerators.
const char* stateName (ButtonRenderer::State state)
{
    switch (state)
    {
        case ButtonRenderer::State::off: return "off";
        case ButtonRenderer::State::on: return "on";
        case ButtonRenderer::State::pressed: return "pressed";
    }

    return "";
}

// Order in which each toggle and workspace button expands into images: off, on, pressed.
constexpr ButtonRenderer::State allStates[] = { ButtonRenderer::State::off, ButtonRenderer::State::on, ButtonRenderer::State::pressed };
} // namespace

std::vector<ArtworkItem> makeArtworkCatalogue (const ArtworkFonts& fonts)
{
    std::vector<ArtworkItem> items;
    // One renderer, copied into each button lambda; every copy refers to the same fonts object.
    const ButtonRenderer buttons (fonts);

    // Knob strips have drawsText false, so the generator may draw them on worker threads; each
    // lambda copies its table entry.
    for (const auto& strip : knobStrips)
        items.push_back ({ strip.name, strip.frameWidth, strip.frameHeight * knobFrames, knobFrames, false,
                           [strip] { return KnobRenderer::renderStrip (strip.frameWidth, strip.frameHeight, knobFrames); } });

    // The gain-reduction needle strip: 120 frames of 160 x 116, which makes 13920 pixels in all.
    items.push_back ({ "meter_gr_needle_png", 160, 116 * 120, 120, true,
                       [&fonts] { return NeedleMeterRenderer::renderStrip (fonts, 160, 116, 120); } });
    // The main panel at 1600 x 850, then the workspace panel at exactly twice that size, each a
    // single frame.
    items.push_back ({ "panel_3d_png", 1600, 850, 1, true, [&fonts] { return MainPanelRenderer::render (fonts, 1600, 850); } });
    items.push_back ({ "eq_workspace_panel_png", 3200, 1700, 1, true,
                       [&fonts] { return WorkspacePanelRenderer::render (fonts, 3200, 1700); } });

    // Three images per toggle, all 44 pixels tall; the same 44 is both the declared height and the
    // height handed to the renderer, which the size check after drawing compares.
    for (const auto& face : toggleFaces)
        for (const auto state : allStates)
            items.push_back ({ juce::String ("button_") + face.name + "_" + stateName (state) + "_png", face.width, 44, 1, true,
                               [buttons, face, state] { return buttons.toggle (face.width, 44, juce::CharPointer_UTF8 (face.text), face.lamp, state); } });

    for (const auto& face : switchFaces)
    {
        // Splits with no quote characters: "FET|TUBE|VCA" gives three labels, so comp_mode yields
        // button_comp_mode_0_png to button_comp_mode_2_png.
        const auto labels = juce::StringArray::fromTokens (face.labels, "|", {});

        for (int segment = 0; segment < labels.size(); ++segment)
            items.push_back ({ juce::String ("button_") + face.name + "_" + juce::String (segment) + "_png", face.width, face.height, 1, true,
                               [buttons, face, labels, segment] { return buttons.switchSegment (face.width, face.height, labels, segment, face.vertical); } });
    }

    // Workspace buttons are declared at design size and drawn doubled: the back button's 134 x 42
    // becomes a 268 x 84 image, matching the declared 2 * width by 84.
    for (const auto& button : workspaceButtons)
        for (const auto state : allStates)
            items.push_back ({ juce::String ("eq_workspace_") + button.name + "_" + stateName (state) + "_png", 2 * button.width, 84, 1, true,
                               [buttons, button, state] { return buttons.workspaceButton (button.width, 42, button.text, button.lamp, button.backArrow, state); } });

    // The three character selector images, 120 x 138 at design size drawn as 240 x 276; segments 0
    // to 2 match the three fixed labels in workspaceCharacter.
    for (int segment = 0; segment < 3; ++segment)
        items.push_back ({ "eq_workspace_mode_" + juce::String (segment) + "_png", 240, 276, 1, true,
                           [buttons, segment] { return buttons.workspaceCharacter (120, 138, segment); } });

    // Later stages keep rendered images and PNGs in arrays indexed like this vector, so position i
    // means the same image throughout.
    return items;
}
} // namespace rwgl7304::artwork
