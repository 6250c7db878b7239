#include "EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/ScaleKeeping.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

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

/** Runs the messages posted so far (the editor stores its scale from one). */
void runPostedMessages()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    ASSERT_TRUE (editortest::runUntil ([reached] { return *reached; }, 30000));
}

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

        runPostedMessages();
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
    runPostedMessages();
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
    runPostedMessages();

    rig.editor().setSize (2376, 1260);
    rig.close();
    runPostedMessages();
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 100);
}

/** How a host answers the editor's request for a new size. */
enum class HostAnswer
{
    grants,              ///< its window takes the size asked for
    neverBelowFirstSize, ///< as Ardour: its window never gets smaller than it first was
    neverShrinks,        ///< its window never gets smaller than it is
    late,                ///< its window takes the size later, after laying the editor out at the old one
};

/** A host's plug-in window as the VST3 wrapper makes it: the editor is its child, laid out to the
    window's size whenever the host sizes the window, and left alone while the window follows a
    size the editor asked for. Time is the frame's own clock, which the editor's rule reads. */
class HostFrame final : public juce::Component
{
public:
    explicit HostFrame (RWGL7304AudioProcessor& processor, HostAnswer answerToUse = HostAnswer::grants)
        : editor (processor.createEditorIfNeeded()), answer (answerToUse)
    {
        dynamic_cast<RWGL7304AudioProcessorEditor&> (*editor).setMillisecondClock ([this] { return nowMs; });
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        firstSize = getBounds();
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

    /** The editor asks for its size, as the wrapper passes it on to the host. */
    void childBoundsChanged (juce::Component*) override
    {
        if (following || editor->getBounds() == getLocalBounds())
            return;

        const auto asked = editor->getBounds();
        const auto atLeast = [asked] (juce::Rectangle<int> window) {
            return juce::Rectangle<int> (std::max (asked.getWidth(), window.getWidth()), std::max (asked.getHeight(), window.getHeight()));
        };

        if (answer == HostAnswer::late)
        {
            answers = { getBounds(), asked };
            return;
        }

        const auto before = getBounds();
        follow (asked.getWidth(), asked.getHeight());

        if (answer == HostAnswer::neverBelowFirstSize && atLeast (firstSize) != asked)
            answers = { atLeast (firstSize) };
        else if (answer == HostAnswer::neverShrinks && atLeast (before) != asked)
            answers = { atLeast (before) };
    }

    /** What the host does with the editor's last request on later turns of its loop. */
    void answerLater()
    {
        for (const auto window : std::exchange (answers, {}))
            impose (window.getWidth(), window.getHeight());
    }

    juce::AudioProcessorEditor& view() { return *editor; }
    rwgl7304::ui::panel::Canvas& canvas() { return *static_cast<rwgl7304::ui::panel::Canvas*> (editor->getChildComponent (0)); }

    /** The scale menu's choice, as the user makes it. */
    void choose (int percent) { canvas().getScaleCombo().setSelectedId (percent, juce::sendNotificationSync); }

    void advance (juce::uint32 milliseconds) { nowMs += milliseconds; }

    /** The editor painted whole, as a window on the screen is first painted. */
    void paintWhole() { editor->createComponentSnapshot (editor->getLocalBounds()); }

    /** Past the time in which the host's sizes are its own memory of its window. */
    void letTheEditorOpen()
    {
        paintWhole();
        advance (rwgl7304::ui::ScaleKeeping::openingMs);
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    HostAnswer answer;
    juce::Rectangle<int> firstSize;
    std::vector<juce::Rectangle<int>> answers;
    juce::uint32 nowMs = 50000;
    bool following = false;
};

juce::AffineTransform placed (float scale, int x, int y)
{
    return juce::AffineTransform::scale (scale).translated (static_cast<float> (x), static_cast<float> (y));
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
    frame.letTheEditorOpen();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        frame.advance (rwgl7304::ui::ScaleKeeping::dragMs);
        frame.impose (c.width, c.height);

        EXPECT_EQ (frame.view().getWidth(), c.width) << "the host's size stays";
        EXPECT_EQ (frame.view().getHeight(), c.height);
        EXPECT_EQ (frame.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));
        EXPECT_EQ (frame.canvas().getTransform(), c.transform);
        EXPECT_EQ (frame.canvas().getScaleCombo().getText(), juce::String (c.percent) + "%");
        runPostedMessages();
        EXPECT_EQ (processor.uiScalePercent.load(), c.percent);
    }
}

TEST (EditorShell, TheChosenScaleStaysInTheHostsOwnWindowAndAFewPixelsOff)
{
    SKIP_WITHOUT_DISPLAY();
    using rwgl7304::ui::ScaleKeeping;

    /** When the host's size comes: before the editor was painted, after a first paint that took long
        (the images decoded on a busy machine), or once the editor has been open a while. */
    enum class When
    {
        beforeThePaint,
        afterASlowPaint,
        settled
    };

    const struct
    {
        const char* name;
        int stored;
        When when;
        int width, height;
        juce::AffineTransform transform;
    } cases[] = {
        // A host reopening its window at the size it saved, larger than the chosen scale.
        { "75 % in a saved 100 % window", 75, When::beforeThePaint, 1584, 840, placed (0.75f, 198, 105) },
        { "75 % in a saved 100 % window after a slow paint", 75, When::afterASlowPaint, 1584, 840, placed (0.75f, 198, 105) },
        { "100 % in a larger window", 100, When::beforeThePaint, 2400, 1700, placed (1.0f, 408, 430) },
        { "100 % in a larger window after a slow paint", 100, When::afterASlowPaint, 2400, 1700, placed (1.0f, 408, 430) },
        // A host window smaller than the chosen scale shows all of it, and stores nothing.
        { "150 % in a 100 % window", 150, When::beforeThePaint, 1584, 840, juce::AffineTransform::scale (1.0f) },
        // A few pixels off (a host counting its frame in), at any time.
        { "100 % a few pixels narrow", 100, When::settled, 1576, 866, placed (1576.0f / 1584.0f, 0, 15) },
        { "100 % a few pixels wide", 100, When::settled, 1598, 848, placed (1.0f, 7, 4) },
        { "75 % a few pixels wide", 75, When::settled, 1192, 632, placed (0.75f, 2, 1) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RWGL7304AudioProcessor processor;
        processor.setUiScalePercent (c.stored);
        HostFrame frame (processor);

        if (c.when == When::beforeThePaint)
            frame.advance (60000);
        else if (c.when == When::afterASlowPaint)
        {
            frame.advance (20000);
            frame.paintWhole();
            frame.advance (ScaleKeeping::openingMs - 1);
        }
        else
            frame.letTheEditorOpen();

        frame.impose (c.width, c.height);

        EXPECT_EQ (frame.view().getWidth(), c.width) << "the host's size stays";
        EXPECT_EQ (frame.canvas().getTransform(), c.transform);
        EXPECT_EQ (frame.canvas().getScaleCombo().getText(), juce::String (c.stored) + "%");
        runPostedMessages();
        EXPECT_EQ (processor.uiScalePercent.load(), c.stored) << "the stored scale stays the user's";
    }

    // A clear change after the opening is the user's drag, followed pixel by pixel while it goes
    // on; a few pixels once it has ended are not a new choice.
    RWGL7304AudioProcessor processor;
    processor.setUiScalePercent (75);
    HostFrame frame (processor);
    frame.impose (1584, 840);
    frame.letTheEditorOpen();
    frame.impose (1620, 860);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "102%");
    frame.advance (ScaleKeeping::dragMs - 1);
    frame.impose (1636, 868);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "103%");
    EXPECT_EQ (frame.canvas().getTransform(), juce::AffineTransform::scale (1636.0f / 1584.0f));
    frame.advance (ScaleKeeping::dragMs);
    frame.impose (1618, 858);
    EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "103%");
    runPostedMessages();
    EXPECT_EQ (processor.uiScalePercent.load(), 103);
}

TEST (EditorShell, AScaleChosenInTheMenuIsShownStoredAndDrawnWhateverTheHostAnswers)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* name;
        HostAnswer answer;
    } hosts[] = {
        { "a host that grants", HostAnswer::grants },
        { "a host that never gets smaller than it first was", HostAnswer::neverBelowFirstSize },
        { "a host that never shrinks", HostAnswer::neverShrinks },
        { "a host that answers late", HostAnswer::late },
    };

    const struct
    {
        int openedAt;
        std::vector<int> choices;
    } sequences[] = {
        { 75, { 100 } },
        { 100, { 75, 100 } },
        { 200, { 75 } },
        { 125, { 75, 100 } },
        { 100, { 125, 75, 100 } },
        { 100, { 150, 75 } },
        { 100, { 200, 75, 200, 100 } },
        { 150, { 100, 75, 125 } },
    };

    for (const auto& host : hosts)
        for (const auto& sequence : sequences)
        {
            SCOPED_TRACE (testing::Message() << host.name << ", opened at " << sequence.openedAt);
            RWGL7304AudioProcessor processor;
            processor.setUiScalePercent (sequence.openedAt);
            HostFrame frame (processor, host.answer);
            frame.letTheEditorOpen();

            for (const auto percent : sequence.choices)
            {
                SCOPED_TRACE (testing::Message() << "chose " << percent);
                frame.advance (400);
                frame.choose (percent);
                frame.advance (300);
                frame.answerLater();

                EXPECT_EQ (frame.view().getBounds(), frame.getLocalBounds()) << "the editor fills the host's window";
                EXPECT_EQ (frame.canvas().getScaleCombo().getSelectedId(), percent) << "the menu";
                runPostedMessages();
                EXPECT_EQ (processor.uiScalePercent.load(), percent) << "the stored scale";

                const auto drawn = frame.canvas().getBoundsInParent();
                EXPECT_EQ (drawn.getWidth(), rwgl7304::ui::editorSizeForPercent (percent).width) << "the drawn scale";
                EXPECT_LE (std::abs (drawn.getX() - (frame.getWidth() - drawn.getRight())), 1) << "centred";
                EXPECT_LE (std::abs (drawn.getY() - (frame.getHeight() - drawn.getBottom())), 1);
            }

            // A later drag of the host's border is a new size, which the panel fills again.
            frame.advance (rwgl7304::ui::ScaleKeeping::hostAnswerMs);
            frame.impose (2500, 1326);
            EXPECT_EQ (frame.canvas().getTransform(), juce::AffineTransform::scale (2500.0f / 1584.0f));
            EXPECT_EQ (frame.canvas().getScaleCombo().getText(), "158%");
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
