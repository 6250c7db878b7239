/*
 * Checks the display side of the analyser view: that being shown switches the processor's analyser
 * on, which spectrum frames are shown or dropped, and how the spectrum holds and falls over
 * hand-driven ticks. It also covers which areas get repainted, when the cached background is
 * rebuilt, how the curve's dB range is chosen and how a compact view asks to be opened. Audio goes
 * in through processBlock and appears in displayDb only after a tick, so each test feeds first and
 * ticks after.
 */
#include "AnalyserViewFixture.h"
#include "dsp/eq/EqResponse.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/XEventWaits.h"
#include "tests/ui/InvalidatedArea.h"

#include <gtest/gtest.h>

namespace
{
using namespace analysertest;
using rwgl7304::ui::EqAnalyzer;

TEST (AnalyserView, ShowingSwitchesTheAnalyserOnAndItsFramesAreShown)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (false);
    // Bit 0 of the enable word is the processor-side switch that a shown view sets.
    EXPECT_TRUE (f.access().analyserActive());
    EXPECT_EQ (f.processor.analyserEnableWord.load() & 1, 1);

    f.tick (33);
    // Before any audio the whole display sits at the -120 dB floor.
    EXPECT_EQ (f.peakDb(), -120.0f);

    // 1 kHz at -6 dBFS through the chain: four frames wait after 10240 samples.
    f.feed (10240, 0.5f, 1000.0);
    f.tick (33);
    // With 4096-point frames and 2048-sample hops, 10240 samples make (10240 − 4096) / 2048 + 1 =
    // 4 frames. 1 kHz at 48 kHz falls in bin round(85.33) = 85; the bins around it must be above
    // -12 dB and bin 340, at 4 kHz, below -60 dB.
    const auto bin = (int) std::round (1000.0 * 4096.0 / 48000.0);
    const auto& shown = f.access().spectrum().displayDb;
    EXPECT_GT (juce::jmax (shown[bin - 1], shown[bin], shown[bin + 1]), -12.0f);
    EXPECT_LT (shown[4 * bin], -60.0f);
}

TEST (AnalyserView, FramesOfAnEarlierPrepareOrShowingAreDropped)
{
    SKIP_WITHOUT_DISPLAY();
    {
        ViewFixture f (false);
        f.feed (10240, 0.5f, 1000.0);
        // Preparing again after the feed makes the frames already made stale, so the next tick
        // still shows the floor.
        f.processor.prepareToPlay (48000.0, 512);
        f.tick (33);
        EXPECT_EQ (f.peakDb(), -120.0f);

        // Frames fed after the new prepare are shown.
        f.feed (10240, 0.5f, 1000.0);
        f.tick (33);
        EXPECT_GT (f.peakDb(), -20.0f);
    }

    // The view two levels down; its grandparent is hidden and shown again.
    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    juce::Component window, grandparent, parent;
    window.setSize (400, 300);
    grandparent.setBounds (window.getLocalBounds());
    parent.setBounds (window.getLocalBounds());
    EqAnalyzer view (processor);
    view.setBounds (10, 10, 185, 165);
    parent.addAndMakeVisible (view);
    grandparent.addAndMakeVisible (parent);
    window.addAndMakeVisible (grandparent);
    window.addToDesktop (0);
    window.setVisible (true);
    pump (40);
    rwgl7304::ui::EqAnalyzerTestAccess access (view);
    ASSERT_TRUE (access.analyserActive());
    ASSERT_TRUE (access.timerRunning());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Twenty 512-sample blocks of a 0.5-amplitude sine, the same 10240 samples the fixture's feeds
    // use.
    const auto feed = [&] {
        for (int n = 0; n < 20; ++n)
        {
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, 0.5f * std::sin (0.13f * (float) (n * 512 + i))), buffer.setSample (1, i, buffer.getSample (0, i));

            processor.processBlock (buffer, midi);
        }
    };

    feed();
    // The word is kept so the test can see that the next showing changes it, not just bit 0.
    const auto wordBefore = processor.analyserEnableWord.load();
    // Hiding an ancestor is enough to switch the analyser and its timer off.
    grandparent.setVisible (false);
    EXPECT_FALSE (access.analyserActive());
    EXPECT_FALSE (access.timerRunning());
    EXPECT_EQ (processor.analyserEnableWord.load() & 1, 0);

    grandparent.setVisible (true);
    EXPECT_TRUE (access.analyserActive());
    EXPECT_TRUE (access.timerRunning());
    EXPECT_NE (processor.analyserEnableWord.load(), wordBefore);
    // The timer is stopped and the callback run by hand for one step. Frames fed before the hide
    // belong to the older showing and are dropped, which leaves the floor.
    view.stopTimer();
    view.timerCallback();
    EXPECT_EQ (*std::max_element (std::begin (access.spectrum().displayDb), std::end (access.spectrum().displayDb)), -120.0f);

    // Taken out of the hierarchy: off as well.
    parent.removeChildComponent (&view);
    EXPECT_FALSE (access.analyserActive());
    EXPECT_EQ (processor.analyserEnableWord.load() & 1, 0);
}

TEST (AnalyserView, ANewSpectrumRepaintsOnlyThePlotAndACurveChangeTheWholeView)
{
    SKIP_WITHOUT_DISPLAY();

    // Both presentations are run because the plot area depends on expanded.
    for (const bool expanded : { false, true })
    {
        SCOPED_TRACE (expanded ? "expanded" : "compact");
        ViewFixture f (expanded);
        // The first frames bring the analyser's sample rate, which redraws the curves.
        f.feed (4096, 0.5f, 1000.0);
        f.tick (33);
        // The invalidation recorder is attached only after this first tick, so the curve redraw
        // caused by the first frames isn't recorded.
        auto& invalidated = uitest::InvalidatedArea::on (*f.view);
        const auto bounds = f.view->getLocalBounds();
        // The expected region comes from the same plot-area and clip functions the view uses.
        const auto plot = rwgl7304::ui::AnalyserPlotPainter::plotClip (rwgl7304::ui::analyserPlotArea (bounds.toFloat(), expanded));

        f.feed (4096, 0.5f, 3000.0);
        f.tick (33);
        ASSERT_FALSE (invalidated.rectangles.isEmpty());
        // A new spectrum invalidates exactly the plot clip.
        EXPECT_EQ (invalidated.rectangles.getBounds(), plot);

        // The spectrum falls after its hold: still only the plot.
        invalidated.rectangles.clear();
        // After fresh frames stop, the spectrum holds and then falls, and either way only the plot
        // is invalidated.
        f.tick (200);
        f.tick (33);
        EXPECT_EQ (invalidated.rectangles.getBounds(), plot);

        invalidated.rectangles.clear();
        // A parameter change alters the curves, which invalidates the whole view.
        setParameter (f.processor, ParameterIds::eqBodyAmountDb, 6.0f);
        f.tick (33);
        EXPECT_EQ (invalidated.rectangles.getBounds(), bounds);
    }
}

TEST (AnalyserView, SpectrumHoldsThreeHopsThenFallsAndStopsRepainting)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (false);
    // A 0.9-amplitude 2 kHz sine settles near the top of the scale.
    f.feed (10240, 0.9f, 2000.0);
    f.tick (33);
    const auto settled = f.peakDb();
    ASSERT_GT (settled, -20.0f);

    // Three hops of 2048 samples at 48 kHz: 128 ms.
    f.tick (60);
    f.tick (60);
    EXPECT_EQ (f.peakDb(), settled);
    f.tick (30);
    // The next 30 ms tick falls at 35 dB per second: 35 × 0.03 = 1.05 dB below the settled value.
    EXPECT_NEAR (f.peakDb(), settled - 35.0f * 0.03f, 1.0e-3f);

    // A late tick falls at most 0.2 s worth.
    f.tick (1000);
    // The 1000 ms tick is capped at 0.2 s, or 7 dB, for 8.05 dB in total.
    EXPECT_NEAR (f.peakDb(), settled - 35.0f * 0.23f, 1.0e-3f);

    // The window paints what is waiting now, not when its repaint timer comes round, once the
    // server has told it that the last picture arrived.
    const auto paintWaiting = [&f] {
        // Waits until JUCE has handled the window's X events, then flushes pending repaints, so
        // the paint count shows what the view invalidated.
        auto* peer = f.window.getPeer();
        ASSERT_TRUE (testwait::runUntilJuceHandledXEvents (reinterpret_cast<unsigned long> (peer->getNativeHandle())));
        peer->performAnyPendingRepaintsNow();
    };
    paintWaiting();
    int paints = f.view->paints;
    f.tick (100);
    paintWaiting();
    // A falling tick must produce at least one more paint.
    EXPECT_GT (f.view->paints, paints);

    // (settled + 120) / 35 seconds to the floor.
    for (int i = 0; i < 60 && f.peakDb() > -120.0f; ++i)
        f.tick (100);

    EXPECT_EQ (f.peakDb(), -120.0f);
    f.tick (100); // the tick that finds nothing above the floor
    paintWaiting();
    paints = f.view->paints;

    // Once a tick has found nothing above the floor, later ticks invalidate nothing, so the count
    // must stay the same.
    for (int i = 0; i < 5; ++i)
        f.tick (33);

    paintWaiting();
    EXPECT_EQ (f.view->paints, paints);
}

TEST (AnalyserView, BackgroundIsRebuiltOnlyWhenItsLookChanges)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (false);
    auto access = f.access();
    // Paints the view into an image at a given pixel scale, without going through the window.
    const auto render = [&f] (float scale = 1.0f) {
        juce::Image image (juce::Image::ARGB, (int) std::ceil (f.view->getWidth() * scale), (int) std::ceil (f.view->getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        f.view->paint (g);
        return image;
    };

    // The first render builds the background; repaint requests alone must not build it again.
    render();
    auto builds = access.backgroundBuildCount();
    render();
    f.view->repaint();
    render();
    EXPECT_EQ (access.backgroundBuildCount(), builds) << "repaint";

    render (2.0f);
    EXPECT_EQ (access.backgroundBuildCount(), ++builds) << "pixel scale";

    f.view->setSize (200, 170);
    render (2.0f);
    EXPECT_EQ (access.backgroundBuildCount(), ++builds) << "size";

    f.view->setExpanded (true);
    f.view->setSize (1032, 370);
    render (2.0f);
    // Expanding and resizing change two things at once, so the count is taken again here and only
    // the switch back to compact is counted.
    builds = access.backgroundBuildCount();
    f.view->setExpanded (false);
    render (2.0f);
    EXPECT_EQ (access.backgroundBuildCount(), ++builds) << "presentation";

    // Two bands stacked at 1 kHz reach 24 dB: the scale grows.
    setParameter (f.processor, ParameterIds::eqBodyFrequency, 1000.0f);
    setParameter (f.processor, ParameterIds::eqFocusFrequency, 1000.0f);
    setParameter (f.processor, ParameterIds::eqBodyAmountDb, 12.0f);
    setParameter (f.processor, ParameterIds::eqFocusAmountDb, 12.0f);
    EXPECT_TRUE (access.refresh());
    EXPECT_GT (access.dbRange(), 18.0f);
    render (2.0f);
    EXPECT_EQ (access.backgroundBuildCount(), ++builds) << "dB range";

    // Preparing at 32 kHz lowers the axis top, and the last curve point, 384, sits at that top.
    f.processor.prepareToPlay (32000.0, 512);
    EXPECT_TRUE (access.refresh());
    EXPECT_FLOAT_EQ (access.topFrequency(), 15680.0f);
    EXPECT_FLOAT_EQ (access.curveFrequency (384), 15680.0f);
    render (2.0f);
    EXPECT_EQ (access.backgroundBuildCount(), ++builds) << "top frequency";

    // A plot under 10 px paints nothing at all.
    f.view->setSize (42, 165);
    juce::Image image (juce::Image::ARGB, 42, 165, true);
    // The image is filled magenta first. Every sampled pixel must still be magenta after the
    // paint, and no background may be built.
    image.clear (image.getBounds(), juce::Colours::magenta);
    {
        juce::Graphics g (image);
        f.view->paint (g);
    }

    // Samples every 7th row and every 3rd column.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 3)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colours::magenta) << x << ", " << y;

    EXPECT_EQ (access.backgroundBuildCount(), builds);
}

TEST (AnalyserView, TheCurveScaleFollowsTheLargestResponseInStepsOfSixDecibels)
{
    SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        // Each case gives the LF, LMF and HMF gains and the range expected for them.
        float lf, lmf, hmf;
        float expectedRange;
    };

    // LMF and HMF both at 1 kHz add up.
    // clang-format off
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 18.0f },   { 0.0f, 12.0f, 0.0f, 18.0f },    { 0.0f, 12.0f, 9.0f, 24.0f },
        { 0.0f, -12.0f, -12.0f, 24.0f }, { 0.0f, 12.0f, -12.0f, 18.0f }, { -12.0f, 0.0f, 0.0f, 18.0f },
    };
    // clang-format on

    ViewFixture f (true);
    // LF sits at 450 Hz and LMF and HMF at 1 kHz. 12 + 9 = 21 dB and −12 − 12 = −24 dB pass 18 and
    // give 24. 12 − 12 cancels, and a −12 dB LF alone stays at 18, so the range follows the size
    // of the response in 6 dB steps.
    setParameter (f.processor, ParameterIds::eqFoundationFrequency, 450.0f);
    setParameter (f.processor, ParameterIds::eqBodyFrequency, 1000.0f);
    setParameter (f.processor, ParameterIds::eqFocusFrequency, 1000.0f);

    // The same cases run for each of the three eqMode values, and all must give the same range.
    for (int character = 0; character < 3; ++character)
        for (const auto& c : cases)
        {
            setParameter (f.processor, ParameterIds::eqMode, (float) character);
            setParameter (f.processor, ParameterIds::eqFoundationAmountDb, c.lf);
            setParameter (f.processor, ParameterIds::eqBodyAmountDb, c.lmf);
            setParameter (f.processor, ParameterIds::eqFocusAmountDb, c.hmf);
            f.access().refresh();
            EXPECT_EQ (f.access().dbRange(), c.expectedRange) << character << ": " << c.lf << ", " << c.lmf << ", " << c.hmf;
        }
}

TEST (AnalyserView, CompactPressAsksToOpenAndTheMainPanelSwitchesPresentation)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (false);
    int opened = 0;
    // In the compact view, a click anywhere and the accessibility press each call onOpenRequested
    // once.
    f.view->onOpenRequested = [&opened] { ++opened; };

    f.click ({ 90, 80 });
    EXPECT_EQ (opened, 1);

    ASSERT_NE (f.view->getAccessibilityHandler(), nullptr);
    EXPECT_TRUE (f.view->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (opened, 2);

    EXPECT_EQ (f.view->getTooltip(), "Click to open the EQ workspace");
    EXPECT_FALSE (f.view->getFilterControls().isVisible());

    // Expanding shows the filter controls and swaps the tooltip for editing help.
    f.view->setExpanded (true);
    EXPECT_TRUE (f.view->isExpanded());
    EXPECT_TRUE (f.view->getFilterControls().isVisible());
    EXPECT_TRUE (f.view->getTooltip().startsWith ("Drag EQ: frequency / gain."));

    // Expanded, a press edits instead; accessibility no longer opens anything.
    f.click ({ 500, 150 });
    f.view->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    EXPECT_EQ (opened, 2);

    // Compare curves draws a dashed path for character 1, and turning it off empties that path
    // while the current curve path stays.
    f.view->setCompareCurves (true);
    EXPECT_TRUE (f.view->getCompareCurves());
    EXPECT_FALSE (f.access().dashedPathEmpty (1));
    f.view->setCompareCurves (false);
    EXPECT_TRUE (f.access().dashedPathEmpty (1));
    EXPECT_FALSE (f.access().curvePathsEmpty());
}
} // namespace
