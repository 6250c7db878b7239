// The image a closed editor's window was painted through is kept for the next editor's window as
// long as the decoded images are kept, and goes with them; editors open at once each paint their
// own picture into their own image.

#include "EditorTestRig.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/DisplaySkip.h"
#include "ui/look/UiImageResources.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using editortest::EditorRig;

std::atomic<juce::uint32> keeperNow { 0 };

/** The System V shared-memory segments the process has mapped: JUCE's window images. */
int mappedSegments()
{
    std::ifstream maps ("/proc/self/maps");
    std::string line;
    int count = 0;

    while (std::getline (maps, line))
        if (line.find (" /SYSV") != std::string::npos)
            ++count;

    return count;
}

int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

/** What the server shows of the window's top `rows` rows, through the test's own connection; invalid
    when the grab fails (a window wider than the screen). */
juce::Image grab (Display* display, juce::Component& editor, int rows)
{
    auto* peer = editor.getPeer();

    if (peer == nullptr)
        return {};

    const auto width = editor.getWidth();
    const auto previous = XSetErrorHandler (ignoreXErrors);
    auto* shown = XGetImage (display, (::Window) peer->getNativeHandle(), 0, 0, (unsigned) width, (unsigned) rows, AllPlanes, ZPixmap);
    XSync (display, False);
    XSetErrorHandler (previous);

    if (shown == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, width, rows, false);

    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000u | (juce::uint32) (XGetPixel (shown, x, y) & 0xffffffu)));

    XDestroyImage (shown);
    return image;
}

/** Whether the window's top rows show what the editor paints now. */
bool showsItsOwnPicture (Display* display, EditorRig& rig, int rows)
{
    const auto shown = grab (display, rig.editor(), rows);

    if (! shown.isValid())
        return false;

    const auto painted = rig.editor().createComponentSnapshot ({ 0, 0, rig.editor().getWidth(), rows }, true, 1.0f);

    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (shown.getPixelAt (x, y).getARGB() != (painted.getPixelAt (x, y).getARGB() | 0xff000000u))
                return false;

    return true;
}

/** Paints the whole window at once: a window idle for a few seconds lets its image go, and this gives
    it one again. */
void paintNow (EditorRig& rig)
{
    rig.editor().repaint();

    if (auto* peer = rig.editor().getPeer())
        peer->performAnyPendingRepaintsNow();
}

void letTheKeepTimePass()
{
    rwgl7304::ui::checkKeptImageResources();
    keeperNow += 31000;
    rwgl7304::ui::checkKeptImageResources();
}

class EditorWindowImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        rwgl7304::ui::releaseKeptImageResources();
        rwgl7304::ui::setImageKeepClock ([] { return keeperNow.load(); });
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        before = mappedSegments();
    }

    void TearDown() override
    {
        rwgl7304::ui::releaseKeptImageResources();
        rwgl7304::ui::setImageKeepClock (nullptr);

        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
    int before = 0;
};

TEST_F (EditorWindowImage, AClosedEditorsImageServesTheNextWindowOfItsSizeAndGoesWithTheImages)
{
    struct Open
    {
        const char* what;
        int percent;
    };

    // Each window has one image; after each close one is kept: the next window of its size takes
    // that one, a window of another size frees it and gets its own.
    const Open opens[] = { { "the first", 75 }, { "again, the same size", 75 }, { "at another size", 100 }, { "again", 100 } };

    for (const auto& open : opens)
    {
        SCOPED_TRACE (open.what);
        EditorRig rig;
        rig.processor.setUiScalePercent (open.percent);
        rig.open();
        const auto rows = juce::jmin (rig.editor().getHeight(), 600);

        if (rig.editor().getWidth() <= DisplayWidth (display, DefaultScreen (display)))
        {
            EXPECT_TRUE (editortest::runUntil ([&] { return showsItsOwnPicture (display, rig, rows); }))
                << "the window never showed the editor's picture";
        }

        paintNow (rig);
        EXPECT_EQ (mappedSegments(), before + 1) << "the window's image and no other";
        rig.close();
        EXPECT_EQ (mappedSegments(), before + 1) << "the closed window's image kept";
    }

    letTheKeepTimePass();
    EXPECT_EQ (mappedSegments(), before) << "the kept window image outlived the kept images";

    // Once they have gone a window image is no longer kept.
    {
        EditorRig rig;
        rig.open();
        rwgl7304::ui::releaseKeptImageResources();
        rig.close();
        EXPECT_EQ (mappedSegments(), before) << "kept while nothing keeps the images";
    }
}

TEST_F (EditorWindowImage, EditorsOpenAtOnceEachShowTheirOwnPicture)
{
    // One window image kept to begin with: one of the two editors gets it, the other a new one.
    {
        EditorRig rig;
        rig.processor.setUiScalePercent (75);
        rig.open();
        paintNow (rig);
        rig.close();
        ASSERT_EQ (mappedSegments(), before + 1);
    }

    EditorRig first, second;
    first.processor.setUiScalePercent (75);
    second.processor.setUiScalePercent (75);
    second.parameter (rwgl7304::ParameterIds::inputTrimDb).setValueNotifyingHost (1.0f);

    // Stacked with a gap on the test display, so each window's top rows are on screen and never
    // covered.
    constexpr int secondTop = 400;
    first.open();
    second.open ({ 0, secondTop });
    const auto secondRows = juce::jmin (second.editor().getHeight(), DisplayHeight (display, DefaultScreen (display)) - secondTop);
    ASSERT_GT (secondRows, 100);

    EXPECT_TRUE (editortest::runUntil ([&] {
        return showsItsOwnPicture (display, first, secondTop) && showsItsOwnPicture (display, second, secondRows);
    })) << "the two windows never both showed their own editor's picture";
    paintNow (first);
    paintNow (second);
    EXPECT_EQ (mappedSegments(), before + 2) << "one image for each window";

    first.close();
    second.close();
    EXPECT_EQ (mappedSegments(), before + 1) << "one image kept, the other freed";
    letTheKeepTimePass();
    EXPECT_EQ (mappedSegments(), before);
}
} // namespace
