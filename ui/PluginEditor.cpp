/*
 * Hosts the fixed-size design canvas inside a resizable editor and scales it to fit the window.
 * resized() asks scalingStepFor what to do. It either snaps the height to the aspect ratio, which
 * re-enters resized(), or transforms the canvas and queues the new percent. Impl's async update
 * later stores that percent in the processor. The canvas's own scale control resizes the window
 * through the callback built in Impl, so both paths end in resized().
 */
#include "ui/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/Canvas.h"
#include "ui/EditorScaling.h"
#include "ui/RendererChoice.h"

using rwgl7304::ui::EditorScaling;

// As an AsyncUpdater, Impl folds several percent changes made within one message-loop pass into a
// single processor write of the latest value.
struct RWGL7304AudioProcessorEditor::Impl final : public juce::AsyncUpdater
{
    Impl (RWGL7304AudioProcessorEditor& owner, RWGL7304AudioProcessor& p) : editor (owner), processor (p)
    {
        canvas = std::make_unique<rwgl7304::ui::panel::Canvas> (processor,
                                                                [this] (int percent) {
                                                                    const auto size = rwgl7304::ui::editorSizeForPercent (percent);
                                                                    editor.setSize (size.width, size.height);
                                                                });
    }

    ~Impl() override
    {
        // A scale not stored yet is dropped: closing the window changes nothing in the processor.
        cancelPendingUpdate();
    }

    void handleAsyncUpdate() override { processor.setUiScalePercent (lastScalePercent); }

    RWGL7304AudioProcessorEditor& editor;
    RWGL7304AudioProcessor& processor;
    std::unique_ptr<rwgl7304::ui::panel::Canvas> canvas;
    juce::ComponentBoundsConstrainer constrainer;
    // Starts at -1 so that the first layout with a real percent differs from it and gets stored.
    int32_t lastScalePercent = -1;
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
    // Impl is released before the base destructor runs, so its pending update is cancelled and the
    // canvas goes while the editor is still whole.
    impl.reset();
}

juce::Component* RWGL7304AudioProcessorEditor::getMainPanel() const noexcept
{
    return impl != nullptr ? impl->canvas.get() : nullptr;
}

void RWGL7304AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (EditorScaling::backgroundColour));
}

void RWGL7304AudioProcessorEditor::resized()
{
    if (impl == nullptr || impl->canvas == nullptr)
        return;

    using Action = rwgl7304::ui::ScalingStep::Action;
    const auto step = rwgl7304::ui::scalingStepFor (getWidth(), getHeight(), isCorrectingAspect);

    if (step.action == Action::none)
        return;

    if (step.action == Action::correctHeight)
    {
        // The flag tells scalingStepFor that this setSize call, which re-enters resized(), is the
        // correction itself.
        isCorrectingAspect = true;
        setSize (getWidth(), step.correctedHeight);
        isCorrectingAspect = false;
        return;
    }

    auto& canvas = *impl->canvas;
    // The canvas keeps its design size and is shrunk or grown by a transform, so its children lay
    // out only in design coordinates.
    canvas.setBounds (0, 0, EditorScaling::designWidth, EditorScaling::designHeight);
    canvas.setTransform (juce::AffineTransform::scale (step.scale));
    canvas.syncScaleCombo (step.percent);

    if (step.percent != impl->lastScalePercent)
    {
        impl->lastScalePercent = step.percent;
        impl->triggerAsyncUpdate();
    }
}

void RWGL7304AudioProcessorEditor::parentHierarchyChanged()
{
    auto* peer = getPeer();

    if (peer == nullptr)
        return;

    const auto engines = peer->getAvailableRenderingEngines();
    auto choice = rwgl7304::ui::chooseRenderer (engines, peer->getCurrentRenderingEngine());

    // After a switch, the choice is asked again with the engine now in use. A failure is logged if
    // it still reports one or still wants another switch.
    if (choice.indexToSelect >= 0)
    {
        peer->setCurrentRenderingEngine (choice.indexToSelect);
        choice = rwgl7304::ui::chooseRenderer (engines, peer->getCurrentRenderingEngine());
    }

    if (choice.logFailure || choice.indexToSelect >= 0)
        juce::Logger::writeToLog (rwgl7304::ui::rendererFailureMessage);
}
