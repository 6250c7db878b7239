/*
 * Checks the static panel layout tables against each other and against the real parameter set.
 * Knob names must be unique, must have layouts and must name parameters unless they are shared.
 * Knob image names follow a fixed rule and resolve to film strips of the right size. The
 * conversions between panel image, canvas and workspace boxes give fixed positions. A last check
 * follows the zoom about its centres to keep the signal path legend clear of the zoomed workspace
 * plate.
 */
#include "ui/look/PanelLayout.h"

#include "tests/support/ParameterStateHolder.h"
#include "ui/look/UiImageResources.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
using namespace rwgl7304::ui;

TEST (PanelLayout, EveryKnobHasALayoutAndBoundKnobsNameRealParameters)
{
    // Supplies a parameter state so knob parameter ids can be looked up.
    ParameterStateHolder holder;
    std::set<std::string> names;

    for (const auto& spec : knobSpecTable)
    {
        SCOPED_TRACE (spec.name);
        // insert reports false for a duplicate, which fails here.
        EXPECT_TRUE (names.insert (spec.name).second) << "knob names are map keys";
        ASSERT_NE (findKnobLayout (spec.name), nullptr);

        // rfind at position 0 tests for a prefix: only "comp.shared." knobs have no parameter id,
        // and every other knob must have one.
        const bool shared = std::string (spec.name).rfind ("comp.shared.", 0) == 0;
        EXPECT_EQ (spec.parameterId == nullptr, shared);

        if (spec.parameterId != nullptr)
        {
            EXPECT_NE (holder.state.getParameter (spec.parameterId), nullptr);
        }
    }

    EXPECT_EQ (names.size(), 32u);
    EXPECT_NE (findKnobLayout ("meter.gr"), nullptr);
    // "meter.gr" has a layout entry, and it is the table's last one.
    EXPECT_EQ (findKnobLayout ("meter.gr"), &knobLayoutTable.back());
    // Lookup is case-sensitive, since "input.trimDb" below resolves.
    EXPECT_EQ (findKnobLayout ("input.trimdb"), nullptr);
}

TEST (PanelLayout, ImageNameRuleGivesEveryKnobsFilmStripAndEachResolves)
{
    for (const auto& entry : knobLayoutTable)
    {
        // "meter.gr" is left out of the image naming rule.
        if (std::string (entry.key) == "meter.gr")
            continue;

        SCOPED_TRACE (entry.key);
        EXPECT_EQ (knobImageName (entry.key), entry.image);
    }

    // Dots and case changes become underscores, letters are lowercased and "_png" is appended.
    EXPECT_EQ (knobImageName ("eq.body.amountDb"), "knob_eq_body_amount_db_png");
    EXPECT_EQ (knobImageName ("comp.scHpfHz"), "knob_comp_sc_hpf_hz_png");

    auto resources = getSharedImageResources();

    for (const auto& knob : workspaceKnobTable)
    {
        SCOPED_TRACE (knob.parameterId);
        const auto image = resources->getImage (knobImageName (knob.parameterId).c_str());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getHeight() % 73, 0);
        EXPECT_EQ (image.getWidth(), 2 * knob.size) << "strips are drawn at half their size";
    }
}

TEST (PanelLayout, PanelAndWorkspaceBoxesFollowTheirRules)
{
    // Canvas and panel image differ by the offset of the drawn image.
    const auto* trim = findKnobLayout ("input.trimDb");
    // The conversion is checked by fixed values and then by a round trip back to the panel image
    // box.
    const auto canvas = canvasBoxOfPanelImageBox ({ trim->x, trim->y, trim->width, trim->height });
    EXPECT_EQ (canvas.x, 187);
    EXPECT_EQ (canvas.y, 284);
    const auto back = panelImageBoxOfCanvasBox (canvas);
    EXPECT_EQ (back.x, trim->x);
    EXPECT_EQ (back.y, trim->y);

    // Workspace knobs: centred on their column less 4, size / 2 in integer division.
    const auto gain = WorkspaceLayout::knobBox (workspaceKnobTable[0]);
    EXPECT_EQ (gain.x, 250 - 33 - 4);
    EXPECT_EQ (gain.y, 619 - 33);
    const auto q = WorkspaceLayout::knobBox (workspaceKnobTable[4]);
    // A size of 50 gives a half of 25, so the box starts at column 648 less 25 less 4.
    EXPECT_EQ (q.x, 648 - 25 - 4);
    EXPECT_EQ (q.width, 50);
    const auto value = WorkspaceLayout::valueBox (workspaceKnobTable[9]);
    EXPECT_EQ (value.x, 1133 - 40);
    EXPECT_EQ (value.y, 664);
}
} // namespace

namespace
{
TEST (PanelLayout, TheSignalPathLegendStaysWholeBelowTheOpenWorkspace)
{
    using rwgl7304::ui::PanelGeometry;
    const auto legend = canvasBoxOfPanelImageBox (PanelGeometry::signalPathLegend);
    // Zooming about panelZoomY maps y to panelZoomY + (y - panelZoomY) * zoom, so points below the
    // centre move further down.
    const auto zoomed = [] (float y) { return PanelGeometry::panelZoomY + (y - PanelGeometry::panelZoomY) * PanelGeometry::zoom; };

    // Where the workspace's plate ends on the canvas: its clip, zoomed about the workspace centre.
    const auto plateBottom = static_cast<float> (PanelControlLayout::workspace.y) + PanelGeometry::workspaceZoomY
                             + (WorkspaceLayout::clipBottom - PanelGeometry::workspaceZoomY) * PanelGeometry::zoom;

    // The legend's zoomed top must clear the plate by more than one pixel.
    EXPECT_GT (zoomed (static_cast<float> (legend.y)), plateBottom + 1.0f) << "not a pixel of it under the plate";
    // Its zoomed bottom must end more than 4 px above the panel's bottom edge.
    EXPECT_LT (zoomed (static_cast<float> (legend.y + legend.height)), static_cast<float> (PanelGeometry::height) - 4.0f);
}
} // namespace
