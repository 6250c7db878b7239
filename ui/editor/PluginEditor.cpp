#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/panel/Canvas.h"
#include "ui/editor/EditorScaling.h"
#include "ui/editor/RendererChoice.h"
#include "ui/editor/ScaleKeeping.h"
#include "ui/look/UiPalette.h"

#include <utility>

using rwgl7304::ui::EditorScaling;

struct RWGL7304AudioProcessorEditor::Impl final : public juce::AsyncUpdater
{
    Impl (RWGL7304AudioProcessorEditor& owner, RWGL7304AudioProcessor& p) : editor (owner), processor (p)
    {
        canvas = std::make_unique<rwgl7304::ui::panel::Canvas> (processor, [this] (int percent) { showChoice (percent); });
    }

    ~Impl() override
    {
        // A scale not stored yet is dropped: closing the window changes nothing in the processor.
        cancelPendingUpdate();
    }

    void handleAsyncUpdate() override { processor.setUiScalePercent (lastScalePercent); }

    /** A choice in the scale menu: the editor asks for its size at that scale, and shows the scale
        even when it has that size already (a host that kept its window larger has it letter-boxed). */
    void showChoice (int percent)
    {
        const auto size = rwgl7304::ui::editorSizeForPercent (percent);
        const auto before = editor.getBounds();
        keeper.menuChoice (percent, before.getWidth(), before.getHeight());
        editor.setSize (size.width, size.height);

        if (editor.getBounds() == before)
            editor.resized();
    }

    RWGL7304AudioProcessorEditor& editor;
    RWGL7304AudioProcessor& processor;
    std::unique_ptr<rwgl7304::ui::panel::Canvas> canvas;
    juce::ComponentBoundsConstrainer constrainer;
    int32_t lastScalePercent = -1;
    rwgl7304::ui::ScaleKeeper keeper { [] { return juce::Time::getMillisecondCounter(); } };
};

RWGL7304AudioProcessorEditor::RWGL7304AudioProcessorEditor (RWGL7304AudioProcessor& p)
    : juce::AudioProcessorEditor (p), impl (std::make_unique<Impl> (*this, p)), audioProcessor (p)
{
    addAndMakeVisible (*impl->canvas);

    impl->constrainer.setFixedAspectRatio (EditorScaling::aspectRatio);
    impl->constrainer.setSizeLimits (EditorScaling::minimumWidth, EditorScaling::minimumHeight, EditorScaling::maximumWidth,
                                     EditorScaling::maximumHeight);

    setOpaque (true);
    setConstrainer (&impl->constrainer);
    setResizable (true, true);

    const auto size = rwgl7304::ui::editorSizeForPercent (audioProcessor.uiScalePercent.load());
    setSize (size.width, size.height);
}

RWGL7304AudioProcessorEditor::~RWGL7304AudioProcessorEditor()
{
    impl.reset();
}

void RWGL7304AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (rwgl7304::ui::UiPalette::editorBackground);
}

void RWGL7304AudioProcessorEditor::resized()
{
    if (impl == nullptr || impl->canvas == nullptr)
        return;

    using Action = rwgl7304::ui::ScalingStep::Action;
    const auto step = rwgl7304::ui::scalingStepFor (getWidth(), getHeight(), isCorrectingAspect);

    if (step.action == Action::none)
        return;

    // A host window that lays the editor out to its own size has the last word on that size (the
    // plug-in wrapper does not pass a correction made here on to the host), so the panel fits into
    // it instead: all of it visible, the rest background.
    auto* frame = getParentComponent();
    const bool sizedByHost = frame != nullptr && frame->getWidth() == getWidth() && frame->getHeight() == getHeight();

    if (step.action == Action::correctHeight && ! sizedByHost)
    {
        isCorrectingAspect = true;
        setSize (getWidth(), step.correctedHeight);
        isCorrectingAspect = false;
        return;
    }

    rwgl7304::ui::PanelPlacement placement { step.scale, 0, 0, step.percent };

    auto& keeper = impl->keeper;

    if (! sizedByHost)
        keeper.editorSizedItself (placement.percent);
    else if (keeper.hostSizeKeepsChosen (getWidth(), getHeight()))
        placement = rwgl7304::ui::placeChosenScaleInside (getWidth(), getHeight(), keeper.chosen());
    else
    {
        if (step.action == Action::correctHeight)
            placement = rwgl7304::ui::placePanelInside (getWidth(), getHeight());

        keeper.followHost (placement.percent);
    }

    // Past 200 % the panel shows nothing more and its backdrop would grow with the window: a larger
    // window shows it at 200 %, centred on the background.
    if (constexpr auto largestScale = EditorScaling::maximumPercent / 100.0f; placement.scale > largestScale)
        placement = rwgl7304::ui::placePanelInside (getWidth(), getHeight(), largestScale);

    if (placement.scale <= 0.0f)
        return;

    auto& canvas = *impl->canvas;
    canvas.setBounds (0, 0, EditorScaling::designWidth, EditorScaling::designHeight);
    canvas.setTransform (juce::AffineTransform::scale (placement.scale)
                             .translated (static_cast<float> (placement.x), static_cast<float> (placement.y)));
    canvas.syncScaleCombo (placement.percent);

    if (placement.percent != impl->lastScalePercent)
    {
        impl->lastScalePercent = placement.percent;
        impl->triggerAsyncUpdate();
    }
}

void RWGL7304AudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    // The host sizes its window once the editor is on the screen, and the first paint (the images
    // decoded) may take long on a busy machine: the opening counts from its end.
    auto visible = getLocalBounds();

    if (auto* frame = getParentComponent())
        visible = visible.getIntersection (getLocalArea (frame, frame->getLocalBounds()));

    if (impl != nullptr && g.getClipBounds().contains (visible))
        impl->keeper.firstWholePaintFinished();
}

void RWGL7304AudioProcessorEditor::setMillisecondClock (std::function<juce::uint32()> clock)
{
    if (clock == nullptr)
        clock = [] { return juce::Time::getMillisecondCounter(); };

    impl->keeper.setClock (std::move (clock));
}

void RWGL7304AudioProcessorEditor::parentHierarchyChanged()
{
    auto* peer = getPeer();

    if (peer == nullptr)
        return;

    const auto engines = peer->getAvailableRenderingEngines();
    auto choice = rwgl7304::ui::chooseRenderer (engines, peer->getCurrentRenderingEngine());

    if (choice.indexToSelect >= 0)
    {
        peer->setCurrentRenderingEngine (choice.indexToSelect);
        choice = rwgl7304::ui::chooseRenderer (engines, peer->getCurrentRenderingEngine());
    }

    if (choice.logFailure || choice.indexToSelect >= 0)
        juce::Logger::writeToLog (rwgl7304::ui::rendererFailureMessage);
}
