#pragma once

#include "processor/PluginProcessorFwd.h"
#include "ui/analyser/EqAnalyzer.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiImageResources.h"
#include "ui/look/VintageLookAndFeel.h"
#include "ui/panel/EqWorkspace.h"
#include "ui/panel/HeaderStrip.h"
#include "ui/panel/PanelControls.h"
#include "ui/panel/PanelMeters.h"
#include "ui/panel/ValueBubble.h"
#include "ui/panel/WorkspaceOverlay.h"
#include "ui/widgets/AncestorWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace rwgl7304::ui::panel
{
/** The editor's main panel: one fixed 1584 x 840 canvas that the editor scales as a whole. Owns the
    strip's controls (PanelControls), their meters' tick (PanelMeters), the header strip (HeaderStrip),
    the value bubble with the hover help (ValueBubble), the analyser and the EQ workspace with its
    overlay (WorkspaceOverlay); binds the controls and paints the header's backdrop, the panel image
    and the signal-flow legend. Its timer runs only while it is showing. Message thread. */
class Canvas : public juce::Component, public juce::Timer, public juce::ComponentListener
{
public:
    using ScaleRequest = HeaderStrip::ScaleRequest;
    using MillisecondClock = std::function<juce::uint32()>;

    Canvas (RWGL7304AudioProcessor& processor, ScaleRequest scaleRequest);
    ~Canvas() override;

    /** Shows a percent in the scale menu: its item when it has one, else the number with "%" and
        nothing ticked. Never notifies. */
    void syncScaleCombo (int percent);

    void paint (juce::Graphics&) override;
    void resized() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    void timerCallback() override;

    /** Over the panel itself the wheel moves nothing; each knob's binding takes it over the knob. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** Ends a pending wheel gesture and every knob drag (panel and workspace), with their host gestures. */
    void cancelPendingInteractions();

    /** The millisecond counter the hover and wheel timing read; juce::Time's by default. */
    void setMillisecondClock (MillisecondClock clock);

    /** Zoom of the panel image and every control on it: 1.055 about (792, 446). */
    static juce::AffineTransform panelZoom();

    // For the editor's tests.
    FilmstripKnob* findKnob (const juce::String& name) const;
    EqWorkspace& getWorkspace() noexcept { return workspace; }
    EqAnalyzer& getAnalyser() noexcept { return analyser; }
    juce::ComboBox& getScaleCombo() noexcept { return header.getScaleCombo(); }
    bool isWorkspaceOpen() const noexcept { return overlay.isOpen(); }

private:
    /** The header and the zoomed panel image, which the backdrop holds. */
    void paintBackdrop (juce::Graphics&) const;
    /** The stages in signal order, drawn over the backdrop. */
    void paintLegend (juce::Graphics&, bool compressorFirst) const;
    /** Lets the panel image go once the backdrop has held for a while. */
    void releasePanelImageWhenSettled (juce::uint32 now);
    void createKnobs();
    void installHoverHelp();
    void updateTimerState();
    void watchAncestors();
    void stopWatchingAncestors();

    SegmentSwitch& segmentSwitch (PanelSwitch id) noexcept { return controls.segmentSwitch (id); }
    StencilToggle& toggle (PanelToggle id) noexcept { return controls.toggle (id); }

    void changeCompressorMode (int index);
    void changeEqCharacter (int index);
    void onCompressorModeChanged (float value);
    void bindSharedCompressorKnobs (int mode);
    void setWorkspaceOpen (bool open);
    void handleCompareChanged (bool on);
    void showKeyState();

    juce::uint32 nowMs() const;

    RWGL7304AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameterState;
    WatchedAncestors watchedAncestors;
    UiFonts fonts;
    std::shared_ptr<UiImageResources> imageResources;
    /** Fetched when the backdrop is drawn (none is kept for this scale), let go once it held. */
    juce::Image panelImage;
    /** What paintBackdrop draws, in the window's pixels at backdropScale. */
    juce::Image backdrop;
    float backdropScale = 0.0f;
    juce::uint32 backdropMadeMs = 0;
    /** Before everything whose clock reads it. */
    MillisecondClock millisecondClock;
    /** Before the controls: their bindings end their wheel runs here as they go. */
    ParameterEdit edits;
    PanelControls controls;
    PanelMeters meters;
    std::unique_ptr<juce::ParameterAttachment> compressorModeWatcher;
    std::unique_ptr<juce::ParameterAttachment> compressorOrderWatcher;
    VintageLookAndFeel lookAndFeel;
    HeaderStrip header;
    EqAnalyzer analyser;
    EqWorkspace workspace;
    WorkspaceOverlay overlay;
    bool keyStateShown = false, lastNoKey = false;
    /** Last: its hover help stops listening to the controls before any of them goes. */
    ValueBubble valueBubble;

    friend struct CanvasTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Canvas)
};
} // namespace rwgl7304::ui::panel
