// What a user meets and reaches on the open panel: the order, names and roles a screen reader
// reads, and the control under the pointer at every place of the header.

#include "CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "processor/parameters/ParameterIds.h"
#include "tests/support/DisplaySkip.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <typeinfo>

namespace
{
using editortest::EditorRig;
using rwgl7304::ui::LayoutBox;
using rwgl7304::ui::PanelGeometry;
using rwgl7304::ui::panel::CanvasTestAccess;
using Layout = rwgl7304::ui::PanelControlLayout;

/** One node of the accessibility tree as a screen reader announces it. */
struct Node
{
    juce::AccessibilityRole role;
    juce::String title;
    juce::Component* component;
    int depth;
};

void collect (juce::AccessibilityHandler& handler, int depth, std::vector<Node>& nodes)
{
    nodes.push_back ({ handler.getRole(), handler.getTitle(), &handler.getComponent(), depth });

    for (auto* child : handler.getChildren())
        collect (*child, depth + 1, nodes);
}

/** Writes a text next to the screenshots, for comparing two builds by eye or with diff. */
void writeForComparing (const juce::String& fileName, const juce::String& text)
{
    const juce::File folder (RWGL_SCREENSHOT_DIR);
    folder.createDirectory();
    folder.getChildFile (fileName).replaceWithText (text);
}

juce::String describe (const std::vector<Node>& nodes)
{
    juce::String text;

    for (const auto& node : nodes)
        text << juce::String::repeatedString ("  ", node.depth) << static_cast<int> (node.role) << " " << node.title.quoted() << " "
             << node.component->getName().quoted() << " " << typeid (*node.component).name() << "\n";

    return text;
}

/** The preset row with every control usable: a preset in the middle of the bank, an undo and a redo. */
class PanelReach : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        testhome::folder().getChildFile (".config").deleteRecursively();
        rig.processor.selectFactoryPreset (3);

        for (const float value : { 0.25f, 0.75f })
        {
            rig.processor.beginUndoTransaction ("Threshold");
            rig.parameter (ParameterIds::compThresholdDb).setValueNotifyingHost (value);
            rig.flushUndo();
        }

        rig.processor.undo();
        rig.open();
        rig.canvas().stopTimer();
        rig.canvas().timerCallback();
    }

    void TearDown() override
    {
        rig.close();
        testmessages::runPendingMessages();
    }

    CanvasTestAccess access() { return CanvasTestAccess { rig.canvas() }; }

    /** The header's controls with their boxes, left to right. */
    std::vector<std::pair<juce::Component*, LayoutBox>> headerControls()
    {
        auto a = access();
        return { { &a.bypassToggle(), Layout::bypassToggle },
                 { &a.previousPresetButton(), Layout::previousPresetButton },
                 { &a.presetCombo(), Layout::presetCombo },
                 { &a.nextPresetButton(), Layout::nextPresetButton },
                 { &a.abSwitch(), Layout::abSwitch },
                 { &a.copyButton(), Layout::copyButton },
                 { &a.undoButton(), Layout::undoButton },
                 { &a.redoButton(), Layout::redoButton },
                 { &rig.canvas().getScaleCombo(), Layout::scaleCombo } };
    }

    EditorRig rig;
};

TEST_F (PanelReach, AScreenReaderMeetsTheHeaderFirstLeftToRightThenEveryPanelControlOnce)
{
    auto* root = rig.editor().getAccessibilityHandler();
    ASSERT_NE (root, nullptr);
    std::vector<Node> nodes;
    collect (*root, 0, nodes);
    writeForComparing ("accessibility_tree.txt", describe (nodes));

    for (const auto& [control, box] : headerControls())
        ASSERT_TRUE (control->isEnabled()) << control->getName() << ": the fixture leaves every header control usable";

    using Role = juce::AccessibilityRole;
    const struct
    {
        Role role;
        const char* title;
        const char* name;
    } header[] = {
        { Role::button, "Bypass", "Bypass" },
        { Role::button, "Previous preset", "Previous preset" },
        { Role::comboBox, "", "Factory preset" },
        { Role::button, "Next preset", "Next preset" },
        { Role::comboBox, "A / B", "A / B" },
        { Role::button, "Copy", "A / B copy" },
        { Role::button, "Undo", "Undo" },
        { Role::button, "Redo", "Redo" },
        { Role::comboBox, "100%", "UI scale" },
    };

    // One flat list under the editor: the window's resize corner, the panel, then what the panel
    // holds, the header's row first.
    const auto panel = std::find_if (nodes.begin(), nodes.end(), [&] (const Node& node) { return node.component == &rig.canvas(); });
    ASSERT_NE (panel, nodes.end());
    const auto headerStart = static_cast<size_t> (std::distance (nodes.begin(), panel)) + 1;
    ASSERT_GT (nodes.size(), headerStart + std::size (header));

    for (size_t i = 0; i < std::size (header); ++i)
    {
        const auto& node = nodes[headerStart + i];
        SCOPED_TRACE (header[i].name);
        EXPECT_EQ (node.role, header[i].role);
        EXPECT_EQ (node.title, header[i].title);
        EXPECT_EQ (node.component->getName(), header[i].name);
        EXPECT_EQ (node.depth, panel->depth);
    }

    // Every knob and strip control comes after the header, once.
    std::map<juce::Component*, int> seen;

    for (size_t i = headerStart + std::size (header); i < nodes.size(); ++i)
        ++seen[nodes[i].component];

    for (const auto& spec : rwgl7304::ui::knobSpecTable)
    {
        if (auto* knob = rig.canvas().findKnob (spec.name))
        {
            EXPECT_EQ (seen[knob], 1) << spec.name;
        }
    }

    for (auto* control : std::initializer_list<juce::Component*> { &access().eqCharacterSwitch(), &access().compressorModeSwitch(),
                                                                   &access().externalKeyToggle(), &rig.canvas().getAnalyser() })
        EXPECT_EQ (seen[control], 1) << control->getName();
}

TEST_F (PanelReach, ThePointerReachesEachHeaderControlExactlyInItsBoxAndThePanelElsewhere)
{
    auto& canvas = rig.canvas();
    const auto controls = headerControls();

    // The control a point belongs to: the header control it lies in (a combo box's text is a child
    // of its own), else the component hit.
    const auto reached = [&] (juce::Point<float> point) {
        auto* hit = canvas.getComponentAt (point);

        for (auto* c = hit; c != nullptr && c != &canvas; c = c->getParentComponent())
            for (const auto& [control, box] : controls)
                if (c == control)
                    return c;

        return hit;
    };

    int checked = 0;

    for (int y = 0; y < PanelGeometry::headerHeight; y += 2)
    {
        for (int x = 0; x < PanelGeometry::width; x += 2)
        {
            const juce::Point<float> point (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f);
            juce::Component* expected = &canvas;

            for (const auto& [control, box] : controls)
                if (juce::Rectangle<int> (box.x, box.y, box.width, box.height).contains (x, y))
                    expected = control;

            auto* found = reached (point);
            ASSERT_EQ (found, expected) << "at " << x << ", " << y << ": " << (found != nullptr ? found->getName() : "nothing");
            ++checked;
        }
    }

    EXPECT_EQ (checked, (PanelGeometry::width / 2) * (PanelGeometry::headerHeight / 2));

    // The whole panel's map, for comparing two builds: each row as runs of the named control hit.
    juce::String map;

    for (int y = 0; y < PanelGeometry::height; y += 4)
    {
        juce::String row, last;
        int runStart = 0;

        for (int x = 0; x <= PanelGeometry::width; x += 4)
        {
            juce::String name;

            if (x < PanelGeometry::width)
            {
                auto* c = canvas.getComponentAt (juce::Point<float> (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f));

                while (c != nullptr && c->getName().isEmpty() && c != &canvas)
                    c = c->getParentComponent();

                name = c == nullptr ? "-" : c == &canvas ? "panel"
                                                         : c->getName();
            }

            if (x == 0)
                last = name;

            if (name != last || x == PanelGeometry::width)
            {
                row << runStart << "-" << x << " " << last << "; ";
                runStart = x;
                last = name;
            }
        }

        map << y << ": " << row << "\n";
    }

    writeForComparing ("pointer_map.txt", map);
}
} // namespace
