#pragma once

#include "processor/PluginProcessorFwd.h"
#include "ui/panel/ControlRows.h"
#include "ui/panel/HoverHelp.h"
#include "ui/panel/ParameterBindings.h"
#include "ui/presets/PresetBrowser.h"
#include "ui/widgets/PresetStepButton.h"
#include "ui/widgets/TransportSafeComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rwgl7304::ui::panel
{
/** The toggles and keys of the header, in the order of headerToggleTable. */
enum class HeaderToggle
{
    bypass,
    undo,
    redo,
    copy,
};

/** The switches of the header, in the order of headerSwitchTable. */
enum class HeaderSwitch
{
    ab,
};

using HeaderToggleRow = ToggleRow<HeaderToggle>;
using HeaderSwitchRow = SwitchRow<HeaderSwitch>;

// clang-format off
inline constexpr std::array<HeaderSwitchRow, 1> headerSwitchTable { {
    { HeaderSwitch::ab, { "A", "B", nullptr }, nullptr, nullptr, nullptr,
      PanelControlLayout::abSwitch, "Switch between two settings" },
} };

inline constexpr std::array<HeaderToggleRow, 4> headerToggleTable { {
    { HeaderToggle::bypass, "Bypass", true, true, nullptr, ParameterIds::globalBypass, false,
      PanelControlLayout::bypassToggle, nullptr, nullptr, "Bypass the whole strip" },
    { HeaderToggle::undo, "Undo", false, false, nullptr, nullptr, false,
      PanelControlLayout::undoButton, nullptr, nullptr, nullptr },
    { HeaderToggle::redo, "Redo", false, false, nullptr, nullptr, false,
      PanelControlLayout::redoButton, nullptr, nullptr, nullptr },
    { HeaderToggle::copy, "Copy", false, false, nullptr, nullptr, false,
      PanelControlLayout::copyButton, "A / B copy", "Copy the current settings to the other A/B slot.",
      "Copy current settings to the other slot" },
} };
// clang-format on

/** The strip above the panel image: the bypass toggle, the preset selector with its browser (menu,
    dialogs, the user files its menu lists), the previous and next preset buttons, the A/B switch, the
    copy, undo and redo keys and the scale menu. Never zoomed; it lies over the panel's header
    backdrop, which the panel draws, and takes no click or screen-reader stop of its own, so that the
    header's background stays the panel's. Keeps its controls in line with the processor's preset
    identity, A/B slot, undo state and scale (refresh). Message thread. */
class HeaderStrip : public juce::Component
{
public:
    using ScaleRequest = std::function<void (int percent)>;

    struct Hooks
    {
        /** Called before an undo, a redo, an A/B switch or a preset load: ends a pending wheel
            gesture, so that its next step does not join what this one starts. */
        std::function<void()> beforeStateChange;
        /** Called before the bypass toggle writes its parameter (begins its undo step). */
        BeforeUserChange beforeUserChange;
        /** Asks the editor for a new scale; called after a choice in the scale menu. */
        ScaleRequest scaleRequest;
    };

    /** `fonts` and `lookAndFeel` (the combo boxes' and the dialogs') must outlive the strip. */
    HeaderStrip (RWGL7304AudioProcessor& processor, const UiFonts& fonts, UiImageResources& images, juce::LookAndFeel& lookAndFeel,
                 Hooks hooks);
    ~HeaderStrip() override;

    /** Gives the hover help the texts of the header's controls. */
    void addHoverHelp (HoverHelp& help);

    /** Shows a percent in the scale menu: its item when it has one, else the number with "%" and
        nothing ticked. Never notifies. */
    void syncScaleCombo (int percent);
    /** Brings the A/B switch, the undo and redo keys, the selector, the scale menu and the step
        buttons up to date and remembers what it showed. */
    void refresh();
    /** True when the processor's state differs from what the strip last showed. */
    bool isStale() const;
    /** Dismisses every dialog still open (nothing is saved or deleted). */
    void closeDialogs();
    /** The warning shown when the presets folder could not be shown; it names the folder. */
    void showFolderNotShown();

    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    StencilToggle& toggle (HeaderToggle id) noexcept { return *toggles[static_cast<size_t> (id)]; }
    SegmentSwitch& segmentSwitch (HeaderSwitch id) noexcept { return *switches[static_cast<size_t> (id)]; }
    TransportSafeComboBox& getPresetCombo() noexcept { return presetCombo; }
    TransportSafeComboBox& getScaleCombo() noexcept { return scaleCombo; }
    PresetStepButton& getPreviousPresetButton() noexcept { return previousPresetButton; }
    PresetStepButton& getNextPresetButton() noexcept { return nextPresetButton; }
    PresetBrowser& getPresetBrowser() noexcept { return *presetBrowser; }

private:
    void announceStateChange() const;
    void handleSnapshotSwitch (int index);
    void handleScaleMenuChoice();

    RWGL7304AudioProcessor& processor;
    juce::LookAndFeel& lookAndFeel;
    Hooks hooks;
    std::array<std::unique_ptr<StencilToggle>, headerToggleTable.size()> toggles;
    std::array<std::unique_ptr<SegmentSwitch>, headerSwitchTable.size()> switches;
    std::unique_ptr<ButtonBinding> bypassBinding;
    std::vector<juce::WeakReference<juce::Component>> openDialogs;
    TransportSafeComboBox presetCombo, scaleCombo;
    PresetStepButton previousPresetButton, nextPresetButton;
    juce::Array<juce::File> userPresetFiles;
    std::unique_ptr<PresetBrowser> presetBrowser;
    int64_t lastStateGeneration = -1;
    bool lastSnapshotAActive = false, lastCanUndo = false, lastCanRedo = false;
    juce::String lastUndoDescription, lastRedoDescription;
    int32_t lastUiScalePercent = -1;

    friend struct CanvasTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderStrip)
};
} // namespace rwgl7304::ui::panel
