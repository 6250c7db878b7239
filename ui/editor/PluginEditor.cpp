#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/panel/Canvas.h"
#include "ui/editor/EditorScaling.h"
#include "ui/editor/RendererChoice.h"
#include "ui/editor/ScaleKeeping.h"
#include "ui/look/UiPalette.h"

#include <optional>
#include <utility>

using rwgl7304::ui::EditorScaling;

struct RWGL7304AudioProcessorEditor::Impl final : public juce::AsyncUpdater
{
    Impl (RWGL7304AudioProcessorEditor& owner, RWGL7304AudioProcessor& p) : editor (owner), processor (p)
    {
        canvas = std::make_unique<rwgl7304::ui::panel::Canvas> (processor,
                                                                [this] (int percent) {
                                                                    const auto size = rwgl7304::ui::editorSizeForPercent (percent);
                                                                    requestBeforeHost = { editor.getWidth(), editor.getHeight(),
                                                                                          static_cast<float> (size.width) / EditorScaling::designWidth,
                                                                                          juce::Time::getMillisecondCounter() };
                                                                    editor.setSize (size.width, size.height);
                                                                });
    }

    ~Impl() override
    {
        // A scale not stored yet is dropped: closing the window changes nothing in the processor.
        cancelPendingUpdate();
    }

    void handleAsyncUpdate() override { processor.setUiScalePercent (lastScalePercent); }

    rwgl7304::ui::HostSizing hostSizing() const
    {
        using rwgl7304::ui::HostSizing, rwgl7304::ui::ScaleKeeping;
        const auto now = juce::Time::getMillisecondCounter();

        if (now - openedAtMs < ScaleKeeping::openingMs)
            return HostSizing::opening;

        return draggedAtMs.has_value() && now - *draggedAtMs < ScaleKeeping::dragMs ? HostSizing::dragging : HostSizing::settled;
    }

    /** The scale chosen in the menu when the host answers that choice by handing back the size the
        window had before it (a host that does not shrink its window does so); else nothing, and the
        choice counts as answered. */
    std::optional<float> scaleRefusedByHost (int width, int height)
    {
        const auto request = std::exchange (requestBeforeHost, std::nullopt);

        if (! request.has_value() || width != request->widthBefore || height != request->heightBefore
            || juce::Time::getMillisecondCounter() - request->madeAtMs > hostAnswerMs)
            return std::nullopt;

        // The host may hand the old size back more than once.
        requestBeforeHost = request;
        return request->scale;
    }

    /** A scale the menu asked for, until the host has answered it. */
    struct ScaleRequest
    {
        int widthBefore = 0, heightBefore = 0;
        float scale = 1.0f;
        juce::uint32 madeAtMs = 0;
    };

    static constexpr juce::uint32 hostAnswerMs = 2000;

    RWGL7304AudioProcessorEditor& editor;
    RWGL7304AudioProcessor& processor;
    std::unique_ptr<rwgl7304::ui::panel::Canvas> canvas;
    juce::ComponentBoundsConstrainer constrainer;
    int32_t lastScalePercent = -1;
    std::optional<ScaleRequest> requestBeforeHost;
    juce::uint32 openedAtMs = juce::Time::getMillisecondCounter();
    bool hadPeer = false;
    /** When a size the host gave last changed the scale. */
    std::optional<juce::uint32> draggedAtMs;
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

    if (sizedByHost)
    {
        if (const auto chosen = impl->scaleRefusedByHost (getWidth(), getHeight()))
            placement = rwgl7304::ui::placePanelInside (getWidth(), getHeight(), *chosen);
        else if (impl->lastScalePercent > 0
                 && rwgl7304::ui::hostSizeKeepsChosenScale (getWidth(), getHeight(), impl->lastScalePercent, impl->hostSizing()))
            placement = rwgl7304::ui::placeChosenScaleInside (getWidth(), getHeight(), impl->lastScalePercent);
        else
        {
            if (step.action == Action::correctHeight)
                placement = rwgl7304::ui::placePanelInside (getWidth(), getHeight());

            if (placement.percent != impl->lastScalePercent)
                impl->draggedAtMs = juce::Time::getMillisecondCounter();
        }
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

void RWGL7304AudioProcessorEditor::parentHierarchyChanged()
{
    auto* peer = getPeer();

    if (peer == nullptr)
        return;

    // The host sizes its window once it is on the screen, which may be long after the editor was made.
    if (impl != nullptr && ! std::exchange (impl->hadPeer, true))
        impl->openedAtMs = juce::Time::getMillisecondCounter();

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
