#pragma once

// The main panel's controls, made from tables: the knobs from the knob tables of PanelLayout.h,
// the switches and toggles from one row each here, the lamps and meters from their layout boxes.

#include "ui/look/PanelLayout.h"
#include "ui/panel/ControlRows.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiImageResources.h"
#include "ui/panel/ParameterBindings.h"
#include "ui/widgets/ClipLamp.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/FilmstripMeter.h"
#include "ui/widgets/GateKeyMeter.h"
#include "ui/widgets/GrStepLamps.h"
#include "ui/widgets/LevelBars.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace rwgl7304::ui::panel
{
/** The segment switches of the main panel, in the order of panelSwitchTable; the header's are
    HeaderStrip's. */
enum class PanelSwitch
{
    gateMode,
    compressorMode,
    slope,
    eqCharacter,
};

/** The toggles of the main panel, in the order of panelToggleTable; the header's are HeaderStrip's. */
enum class PanelToggle
{
    gateIn,
    eqIn,
    compressorIn,
    externalKey,
    preEq,
    keyListen,
    polarity,
    autoRelease,
};

using PanelSwitchRow = SwitchRow<PanelSwitch>;
using PanelToggleRow = ToggleRow<PanelToggle>;

// clang-format off
inline constexpr std::array<PanelSwitchRow, 4> panelSwitchTable { {
    { PanelSwitch::gateMode, { "Expand", "Gate", nullptr }, "Gate mode", "gate_mode", ParameterIds::gateMode,
      PanelControlLayout::gateModeSwitch, "Expander (gentle) or hard gate" },
    { PanelSwitch::compressorMode, { "FET", "Tube", "VCA" }, "Compressor mode", "comp_mode", ParameterIds::compMode,
      PanelControlLayout::compressorModeSwitch, "Compressor character" },
    { PanelSwitch::slope, { "-12dB", "-18dB", nullptr }, "Input filter slope", "slope", ParameterIds::inputFilterSlope,
      PanelControlLayout::slopeSwitch, "Filter slope per octave" },
    { PanelSwitch::eqCharacter, { "Noble", "Consl", "Pure" }, "EQ character", "eq_mode", ParameterIds::eqMode,
      PanelControlLayout::eqCharacterSwitch, "EQ character" },
} };

inline constexpr std::array<PanelToggleRow, 8> panelToggleTable { {
    { PanelToggle::gateIn, "In", true, true, "gate_in", ParameterIds::gateBypass, true,
      PanelControlLayout::gateInToggle, nullptr, nullptr, "Gate / expander on" },
    { PanelToggle::eqIn, "In", true, true, "eq_in", ParameterIds::eqBypass, true,
      PanelControlLayout::eqInToggle, nullptr, nullptr, "EQ on" },
    { PanelToggle::compressorIn, "In", true, true, "comp_in", ParameterIds::compBypass, true,
      PanelControlLayout::compressorInToggle, nullptr, nullptr, "Compressor on" },
    { PanelToggle::externalKey, "Ext SC", true, true, "ext_sc", ParameterIds::compExternalSc, false,
      PanelControlLayout::externalKeyToggle, "External sidechain", "Use the host key-input bus as the compressor sidechain.",
      "Key from the sidechain input" },
    { PanelToggle::preEq, "Pre EQ", true, true, "pre_eq", ParameterIds::compPreEq, false,
      PanelControlLayout::preEqToggle, nullptr, nullptr, "Compressor before the EQ" },
    { PanelToggle::keyListen, "Key", true, true, "key_listen", ParameterIds::compKeyListen, false,
      PanelControlLayout::keyListenToggle, nullptr, nullptr, "Monitor the compressor key signal" },
    { PanelToggle::polarity, "\xc3\x98 Polarity", false, true, "polarity", ParameterIds::inputPolarityInvert, false,
      PanelControlLayout::polarityToggle, nullptr, nullptr, "Invert polarity" },
    { PanelToggle::autoRelease, "Auto", true, true, "auto_release", ParameterIds::compVcaAutoRelease, false,
      PanelControlLayout::autoReleaseToggle, nullptr, nullptr, "Program-dependent release (VCA only)" },
} };
// clang-format on

/** The meters and lamps the panel's tick moves. */
struct MeterDisplays
{
    FilmstripMeter& needle;
    GrStepLamps& stepLamps;
    GateKeyMeter& gateMeter;
    LevelBars& levelBars;
    ClipLamp& inputClipLamp;
    ClipLamp& outputClipLamp;
};

/** The main panel's knobs, switches, toggles, lamps and meters, all zoomed with the panel image: made
    from the tables, laid out by them and, for the switches and toggles, bound to their rows'
    parameters. The panel adds them as its children and wires the knobs (their parameters follow
    the compressor mode). Message thread. */
class PanelControls
{
public:
    /** `fonts` must outlive the controls. */
    PanelControls (const UiFonts& fonts, UiImageResources& images);
    ~PanelControls();

    /** What a user's choice on a switch does instead of writing its parameter. */
    struct SwitchChoices
    {
        std::function<void (int)> compressorMode;
        std::function<void (int)> eqCharacter;
    };

    /** Binds every knob whose row names a parameter the state holds; their drags, resets and wheel
        runs are edits of `edits`, which must outlive the bindings. */
    void bindKnobs (juce::AudioProcessorValueTreeState& state, ParameterEdit& edits);
    /** Binds the three shared compressor knobs (ratio, attack, release) to these parameters instead
        of the ones they had, ending the old bindings' drags and wheel runs. */
    void bindSharedCompressorKnobs (juce::AudioProcessorValueTreeState& state, const std::array<const char*, 3>& parameterIds,
                                    ParameterEdit& edits);

    /** Binds every switch and toggle whose row names a parameter the state holds; each user edit
        calls beforeUserChange first. */
    void bindSwitchesAndToggles (juce::AudioProcessorValueTreeState& state, const BeforeUserChange& beforeUserChange,
                                 SwitchChoices choices);

    /** The knobs in the knob table's order, then the strip's switches and toggles, as the panel
        adds them: where boxes overlap, a later one takes the click. */
    std::vector<juce::Component*> stripControls() const;

    /** Puts every control into its box, zoomed by `panelZoom`. */
    void layOut (const juce::AffineTransform& panelZoom);

    FilmstripKnob* findKnob (const juce::String& name) const;
    /** The knobs in the knob table's order. */
    const std::vector<FilmstripKnob*>& getKnobs() const noexcept { return knobOrder; }

    SegmentSwitch& segmentSwitch (PanelSwitch id) noexcept { return *switches[static_cast<size_t> (id)]; }
    StencilToggle& toggle (PanelToggle id) noexcept { return *toggles[static_cast<size_t> (id)]; }
    MeterDisplays meterDisplays() noexcept;

private:
    void makeKnobs (UiImageResources& images);
    void makeSwitches (const UiFonts& fonts, UiImageResources& images);
    void makeToggles (const UiFonts& fonts, UiImageResources& images);

    std::map<juce::String, std::unique_ptr<FilmstripKnob>> knobs;
    std::vector<FilmstripKnob*> knobOrder;
    std::array<std::unique_ptr<SegmentSwitch>, panelSwitchTable.size()> switches;
    std::array<std::unique_ptr<StencilToggle>, panelToggleTable.size()> toggles;
    FilmstripMeter needle;
    GrStepLamps stepLamps;
    GateKeyMeter gateMeter;
    LevelBars levelBars;
    ClipLamp inputClipLamp, outputClipLamp;
    std::vector<std::unique_ptr<KnobBinding>> knobBindings;
    /** Rebuilt on every compressor mode change. */
    std::vector<std::unique_ptr<KnobBinding>> sharedKnobBindings;
    std::vector<std::unique_ptr<ButtonBinding>> toggleBindings;
    std::vector<std::unique_ptr<SwitchBinding>> switchBindings;

    friend struct PanelControlsTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelControls)
};
} // namespace rwgl7304::ui::panel
