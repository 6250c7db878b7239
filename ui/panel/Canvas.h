#pragma once

#include "processor/PluginProcessorFwd.h"
#include "ui/analyser/EqAnalyzer.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiImageResources.h"
#include "ui/look/VintageLookAndFeel.h"
#include "ui/panel/EqWorkspace.h"
#include "ui/panel/HeaderStrip.h"
#include "ui/panel/HoverHelp.h"
#include "ui/panel/PanelControls.h"
#include "ui/panel/PanelMeters.h"
#include "ui/widgets/AncestorWatch.h"
#include "ui/widgets/KnobBubble.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace rwgl7304::ui::panel
{
/** The editor's main panel: one fixed 1584 x 840 canvas that the editor scales as a whole. Owns the
    strip's controls (PanelControls), their meters' tick (PanelMeters), the hover help (HoverHelp),
    the header strip (HeaderStrip), the value bubble, the analyser and the EQ workspace; wires the knobs to the
    parameters and paints the header's backdrop, the panel image and the signal-flow legend. Its timer runs
    only while it is showing. Message thread. */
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

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Ends a pending wheel gesture and every knob drag (panel and workspace), with their host gestures. */
    void cancelPendingInteractions();

    /** The millisecond counter the hover and wheel timing read; juce::Time's by default. */
    void setMillisecondClock (MillisecondClock clock);

    /** The parameter a knob is bound to, or null. */
    juce::RangedAudioParameter* knobParameter (const juce::Component& component) const;

    /** Zoom of the panel image and every control on it: 1.055 about (792, 446). */
    static juce::AffineTransform panelZoom();

    // For the editor's tests.
    FilmstripKnob* findKnob (const juce::String& name) const;
    EqWorkspace& getWorkspace() noexcept { return workspace; }
    EqAnalyzer& getAnalyser() noexcept { return analyser; }
    juce::ComboBox& getScaleCombo() noexcept { return header.getScaleCombo(); }
    bool isWorkspaceOpen() const noexcept { return workspaceOpen; }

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

    void beginUndoForParameter (const juce::String& parameterName);
    void endWheelGesture();

    // Interaction (CanvasInteraction.cpp).
    FilmstripKnob* knobOfEvent (const juce::MouseEvent&) const;
    void showKnobBubble (const juce::MouseEvent&, bool pressed);
    void showHelpBubble (juce::Component& control, const juce::String& text);
    void setBubbleText (const juce::String& text);
    void changeCompressorMode (int index);
    void changeEqCharacter (int index);
    void onCompressorModeChanged (float value);
    void bindSharedCompressorKnobs (int mode);
    void setWorkspaceOpen (bool open);
    void handleCompareChanged (bool on);
    void releaseWorkspaceClicksWhenDue (juce::uint32 now);
    void releaseWorkspaceClicks();

    // The timer (CanvasTimer.cpp).
    void tickKnobBubble();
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
    PanelControls controls;
    PanelMeters meters;
    std::unique_ptr<juce::ParameterAttachment> compressorModeWatcher;
    std::unique_ptr<juce::ParameterAttachment> compressorOrderWatcher;
    VintageLookAndFeel lookAndFeel;
    HeaderStrip header;
    EqAnalyzer analyser;
    EqWorkspace workspace;
    bool workspaceOpen = false;
    std::vector<juce::Component*> hiddenForWorkspace;
    /** While set, the workspace takes no clicks: the second click of the double-click that
        opened it must not press what lies under it. */
    bool workspaceClicksHeld = false;
    juce::uint32 workspaceOpenedMs = 0;
    KnobBubble bubble;
    juce::Component* bubbleKnob = nullptr;
    int32_t bubbleHideTicks = 0;
    juce::RangedAudioParameter* wheelGestureParameter = nullptr;
    FilmstripKnob* wheelGestureKnob = nullptr;
    juce::uint32 lastWheelMs = 0;
    bool keyStateShown = false, lastNoKey = false;
    MillisecondClock millisecondClock;
    /** Last: it stops listening to the controls before any of them goes. */
    HoverHelp hoverHelp;

    friend struct CanvasTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Canvas)
};
} // namespace rwgl7304::ui::panel
