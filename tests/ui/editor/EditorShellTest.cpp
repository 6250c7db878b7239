#include "EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/ScaleKeeping.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using editortest::writeScreenshot;

/** Collects the log while it lives, so a failed assertion does not leave a dangling logger. */
struct CapturingLogger final : juce::Logger
{
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

TEST (EditorShell, OpensOnTheDesktopPaintsAndCloses)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.processor.prepareToPlay (48000.0, 512);
    rig.open();

    EXPECT_NE (dynamic_cast<RWGL7304AudioProcessorEditor*> (&rig.editor()), nullptr);
    EXPECT_TRUE (rig.editor().isShowing());
    EXPECT_TRUE (rig.canvas().isShowing());
    EXPECT_TRUE (rig.editor().createComponentSnapshot (rig.editor().getLocalBounds()).isValid());
    rig.close();
}

TEST (EditorShell, OpensAtTheStoredScaleWithThePanelScaledByWidth)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        int percent, width, height;
    } cases[] = { { 75, 1188, 630 }, { 82, 1298, 688 }, { 100, 1584, 840 }, { 150, 2376, 1260 }, { 200, 3168, 1680 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EditorRig rig;
        rig.processor.setUiScalePercent (c.percent);
        rig.open();

        EXPECT_EQ (rig.editor().getWidth(), c.width);
        EXPECT_EQ (rig.editor().getHeight(), c.height);
        EXPECT_EQ (rig.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));
        EXPECT_EQ (rig.canvas().getTransform(), juce::AffineTransform::scale (static_cast<float> (c.width) / 1584.0f));
        EXPECT_TRUE (rig.editor().getTransform().isIdentity()) << "only the panel is transformed";

        pump (50);
        EXPECT_EQ (rig.processor.uiScalePercent.load(), c.percent) << "opening stores the scale it opened at";
    }
}

TEST (EditorShell, KeepsItsAspectAndStoresTheScaleOfAnyWidth)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();

    rig.editor().setSize (2000, 900);
    EXPECT_EQ (rig.editor().getHeight(), 1061);
    EXPECT_EQ (rig.canvas().getTransform(), juce::AffineTransform::scale (2000.0f / 1584.0f));
    EXPECT_EQ (rig.canvas().getScaleCombo().getText(), "126%");
    EXPECT_EQ (rig.canvas().getScaleCombo().getSelectedId(), 0);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 100) << "stored later, from the message loop";
    pump (50);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 126);

    rig.editor().setSize (1584, 841);
    EXPECT_EQ (rig.editor().getHeight(), 841) << "one pixel off stays";
    EXPECT_EQ (rig.canvas().getScaleCombo().getSelectedId(), 100);
    rig.editor().setSize (1584, 842);
    EXPECT_EQ (rig.editor().getHeight(), 840) << "two are corrected";
}

TEST (EditorShell, AWindowWithoutWidthKeepsThePanelLayout)
{
    SKIP_WITHOUT_DISPLAY();
    RWGL7304AudioProcessor processor;
    // Off the desktop, so no window system widens it to one pixel.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* canvas = editor->getChildComponent (0);
    const auto layout = canvas->getTransform();

    editor->setSize (0, 840);
    EXPECT_EQ (editor->getWidth(), 0);
    EXPECT_EQ (canvas->getTransform(), layout) << "no width, no new scale";
    EXPECT_EQ (canvas->getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));

    processor.editorBeingDeleted (editor.get());
}

TEST (EditorShell, ClosingRightAfterAResizeStoresNothing)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();
    pump (50);

    rig.editor().setSize (2376, 1260);
    rig.close();
    pump (50);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 100);
}

/** A host's plug-in window as the VST3 wrapper makes it: the editor is its child, laid out to the
    window's size whenever the host sizes the window, and left alone while the window follows a
    size the editor asked for. */
class HostFrame final : public juce::Component
{
public:
    explicit HostFrame (RWGL7304AudioProcessor& processor) : editor (processor.createEditorIfNeeded())
    {
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
    }

    ~HostFrame() override
    {
        removeChildComponent (editor.get());
        editor->processor.editorBeingDeleted (editor.get());
    }

    /** The host sizes its window (a border drag, or its answer to a request). */
    void impose (int width, int height) { setSize (width, height); }

    /** The host's window takes the size the editor asked for. */
    void follow (int width, int height)
    {
        following = true;
        setSize (width, height);
        following = false;
    }

    void resized() override
    {
        if (! following)
            editor->setBounds (getLocalBounds());
    }

    juce::AudioProcessorEditor& view() { return *editor; }
    rwgl7304::ui::panel::Canvas& canvas() { return *static_cast<rwgl7304::ui::panel::Canvas*> (editor->getChildComponent (0)); }

    /** The scale menu's choice, as the user makes it. */
    void choose (int percent) { canvas().getScaleCombo().setSelectedId (percent, juce::sendNotificationSync); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool following = false;
};

juce::AffineTransform placed (float scale, int x, int y)
{
    return juce::AffineTransform::scale (scale).translated (static_cast<float> (x), static_cast<float> (y));
}

/** Waits out the time in which the host's sizes are its own memory of its window. */
void letTheEditorOpen()
{
    pump (static_cast<int> (rwgl7304::ui::ScaleKeeping::openingMs) + 100);
}

TEST (EditorShell, AHostsWindowOffTheAspectShowsTheWholePanelOnTheBackground)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        int width, height;
        juce::AffineTransform transform;
        int percent;
    } cases[] = {
        { 2400, 1700, placed (2400.0f / 1584.0f, 0, 213), 152 },
        { 2400, 1000, placed (1000.0f / 840.0f, 257, 0), 119 },
        { 1000, 900, placed (1000.0f / 1584.0f, 0, 184), 75 },
        // A host that keeps to the aspect (within a pixel) sees the same editor as before.
        { 2376, 1260, juce::AffineTransform::scale (1.5f), 150 },
        { 2376, 1261, juce::AffineTransform::scale (1.5f), 150 },
        // Beyond 200 % the panel stays at 200 %, centred.
        { 6336, 3360, placed (2.0f, 1584, 840), 200 },
        { 7000, 2000, placed (2.0f, 1916, 160), 200 },
    };

    // Once the editor is open, a size the host gives is the user's drag of its border.
    RWGL7304AudioProcessor processor;
    HostFrame frame (processor);
    letTheEditorOpen();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        frame.impose (c.width, c.height);

        EXPECT_EQ (frame.view().getWidth(), c.width) << "the host's size stays";
        EXPECT_EQ (frame.view().getHeight(), c.height);
        EXPECT_EQ (frame.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));
        EXPECT_EQ (frame.canvas().getTransform(), c.transform);
        EXPECT_EQ (frame.canvas().getScaleCombo().getText(), juce::String (c.percent) + "%");
        pump (50);
        EXPECT_EQ (processor.uiScalePercent.load(), c.percent);
    }
}

TEST (EditorShell, TheChosenScaleStaysInTheHostsOwnWindowAndAFewPixelsOff)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* name;
        int stored;
        bool opening;
        int width, height;
        juce::AffineTransform transform;
    } cases[] = {
        // A host reopening its window at the size it saved, larger than the chosen scale.
        { "75 % in a saved 100 % window", 75, true, 1584, 840, placed (0.75f, 198, 105) },
        { "100 % in a larger window", 100, true, 2400, 1700, placed (1.0f, 408, 430) },
        // A host window smaller than the chosen scale shows all of it, and stores nothing.
        { "150 % in a 100 % window", 150, true, 1584, 840, juce::AffineTransform::scale (1.0f) },
        // A few pixels off (a host counting its frame in), at any time.
        { "100 % a few pixels narrow", 100, false, 1576, 866, placed (1576.0f / 1584.0f, 0, 15) },
        { "100 % a few pixels wide", 100, false, 1598, 848, placed (1.0f, 7, 4) },
        { "75 % a few pixels wide", 75, false, 1192, 632, placed (0.75f, 2, 1) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RWGL7304AudioProcessor processor;
        processor.setUiScalePercent (c.stored);
        HostFrame frame (processor);

        if (! c.opening)
            letTheEditorOpen();

        frame.impose (c.width, c.height);

        EXPECT_EQ (frame.view().getWidth(), c.width) << "the host's size stays";
        EXPECT_EQ (frame.canvas().getTransform(), c.transform);
        EXPECT_EQ (frame.canvas().getScaleCombo().getText(), juce::String (c.stored) + "%");
        pump (50);
        EXPECT_EQ (processor.uiScalePercent.load(), c.stored) << "the stored scale stays the user's";
    }

    // A clear change after the opening is the user's drag, followed pixel by pixel while it goes
    // on; a few pixels once it has ended are not a new choice.
    RWGL7304AudioProcessor processor;
    processor.setUiScalePercent (75);
    HostFrame frame (processor);
    frame.impose (1584, 840);
    letTheEditorOpen();
    frame.impose (1620, 860);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "102%");
    frame.impose (1636, 868);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "103%");
    EXPECT_EQ (frame.canvas().getTransform(), juce::AffineTransform::scale (1636.0f / 1584.0f));
    letTheEditorOpen();
    frame.impose (1618, 858);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "103%");
    pump (50);
    EXPECT_EQ (processor.uiScalePercent.load(), 103);
}

TEST (EditorShell, AScaleTheHostWillNotShrinkToIsKeptOnTheBackground)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* name;
        int openedAt, chosen;
        bool hostShrinks;
        juce::Rectangle<int> window;
        juce::AffineTransform transform;
    } cases[] = {
        // The host takes the smaller size, then hands back the one its window had.
        { "from 150 to 100", 150, 100, false, { 2376, 1260 }, placed (1.0f, 396, 210) },
        { "from 100 to 75", 100, 75, false, { 1584, 840 }, placed (0.75f, 198, 105) },
        { "from 150 to 75", 150, 75, false, { 2376, 1260 }, placed (0.75f, 594, 315) },
        // A host that shrinks its window: the editor simply has the chosen size.
        { "a host that shrinks", 150, 100, true, { 1584, 840 }, juce::AffineTransform::scale (1.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RWGL7304AudioProcessor processor;
        processor.setUiScalePercent (c.openedAt);
        HostFrame frame (processor);
        const auto opened = frame.getBounds();

        frame.choose (c.chosen);
        frame.follow (frame.view().getWidth(), frame.view().getHeight());

        if (! c.hostShrinks)
            frame.impose (opened.getWidth(), opened.getHeight());

        EXPECT_EQ (frame.view().getBounds(), c.window);
        EXPECT_EQ (frame.canvas().getTransform(), c.transform);
        EXPECT_EQ (frame.canvas().getScaleCombo().getSelectedId(), c.chosen) << "the menu keeps the choice";
        pump (50);
        EXPECT_EQ (processor.uiScalePercent.load(), c.chosen) << "and the next editor opens at it";

        // A later drag of the host's border is a new size, which the panel fills again.
        letTheEditorOpen();
        frame.impose (2500, 1326);
        EXPECT_EQ (frame.canvas().getTransform(), juce::AffineTransform::scale (2500.0f / 1584.0f));
    }
}

TEST (EditorShell, RendersTheLetterBoxedPanel)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        int percent, width, height;
        juce::Point<int> band, panel;
    } cases[] = {
        { 75, 1188, 800, { 594, 40 }, { 594, 400 } },
        { 100, 1900, 840, { 79, 420 }, { 950, 420 } },
        { 200, 3168, 2000, { 1584, 80 }, { 1584, 1000 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        RWGL7304AudioProcessor processor;
        processor.setUiScalePercent (c.percent);
        HostFrame frame (processor);
        frame.impose (c.width, c.height);
        ASSERT_EQ (frame.canvas().getScaleCombo().getText(), juce::String (c.percent) + "%");

        const auto image = frame.view().createComponentSnapshot (frame.view().getLocalBounds(), true, 1.0f);
        writeScreenshot (image, "editor-letterboxed-" + juce::String (c.percent) + ".png");
        EXPECT_EQ (image.getPixelAt (c.band.x, c.band.y).getARGB(), 0xff0b0e0eu) << "the band is the background";
        EXPECT_NE (image.getPixelAt (c.panel.x, c.panel.y).getARGB(), 0xff0b0e0eu) << "the panel is drawn";
    }
}

TEST (EditorShell, TheSoftwareRendererIsInUseAndNothingIsLogged)
{
    SKIP_WITHOUT_DISPLAY();
    CapturingLogger logger;

    {
        EditorRig rig;
        rig.open();
        auto* peer = rig.editor().getPeer();
        ASSERT_NE (peer, nullptr);
        EXPECT_EQ (peer->getAvailableRenderingEngines()[peer->getCurrentRenderingEngine()], "Software Renderer");
    }

    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
}
} // namespace
