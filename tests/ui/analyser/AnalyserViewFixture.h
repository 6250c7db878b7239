/*
 * Holds the shared setup for analyser view tests. Free functions read and write parameters in
 * plain units, a listener tallies host gestures, and an analyser subclass tallies its paints. The
 * fixture owns the processor, a desktop window and the view. It turns the view's clock and timer
 * by hand through tick(), feeds audio through processBlock with feed(), and fakes a user's pointer
 * with timestamps it advances itself. Tests reach the view's internals through access(), which
 * builds a fresh accessor on each call.
 */
#pragma once

// An analyser view on the desktop with a prepared processor, a clock the test turns by hand, and a
// pointer that sends its events through the window's peer so that JUCE orders them as for a user.

#include "EqAnalyzerTestAccess.h"
#include "processor/PluginProcessor.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace analysertest
{
// Runs the message loop for ms milliseconds so queued window and visibility messages are handled.
inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Writes a plain value through its normalised form and notifies the host, as a user edit would; an
// unknown id fails the test.
inline void setParameter (RWGL7304AudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Reads the value back in plain units and expects the id to exist.
inline float valueOf (RWGL7304AudioProcessor& processor, const char* id)
{
    auto* parameter = processor.parameterState.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

/** Counts the host gestures each parameter index opened and closed. */
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    // Looking up an index that was never seen inserts it and counts 0.
    int beginsOf (RWGL7304AudioProcessor& p, const char* id) { return begins[p.parameterState.getParameter (id)->getParameterIndex()]; }
    int endsOf (RWGL7304AudioProcessor& p, const char* id) { return ends[p.parameterState.getParameter (id)->getParameterIndex()]; }
    // Sums begins over all parameters, so a test can check that an action opened no gesture at
    // all.
    int totalBegins() const
    {
        int n = 0;
        for (const auto& [index, count] : begins)
            n += count;
        return n;
    }

    std::map<int, int> begins, ends;
};

/** An analyser that counts its paints. */
class CountingAnalyser : public rwgl7304::ui::EqAnalyzer
{
public:
    using EqAnalyzer::EqAnalyzer;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        EqAnalyzer::paint (g);
    }
    int paints = 0;
};

struct ViewFixture
{
    // A width or height of 0 picks the default size for the presentation: 1032×370 expanded,
    // 185×165 compact.
    explicit ViewFixture (bool expanded, double sampleRate = 48000.0, int width = 0, int height = 0)
    {
        // The play config is set before prepareToPlay so the processor is prepared with two
        // channels at the chosen rate.
        processor.setPlayConfigDetails (2, 2, sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        window.setSize (width > 0 ? width : (expanded ? 1032 : 185), height > 0 ? height : (expanded ? 370 : 165));
        view = std::make_unique<CountingAnalyser> (processor);
        // The view reads time from clockMs, which only tick() advances. The lambda captures this,
        // so the view must not outlive the fixture.
        view->clock = [this] { return clockMs; };
        view->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*view);

        if (expanded)
            view->setExpanded (true);

        // Putting the window on the desktop and pumping the loop makes the view showing, which
        // switches its analyser on.
        window.addToDesktop (0);
        window.setTopLeftPosition (300, 200);
        window.setVisible (true);
        pump (40);
        // The test drives the ticks itself.
        view->stopTimer();
    }

    ~ViewFixture()
    {
        // The view is destroyed before the processor it was built on.
        processor.removeListener (&gestures);
        view.reset();
    }

    rwgl7304::ui::EqAnalyzerTestAccess access() { return rwgl7304::ui::EqAnalyzerTestAccess (*view); }

    // The clock moves first so timerCallback sees the elapsed time; tick(33) is one 33 ms step.
    void tick (double advanceMs)
    {
        clockMs += advanceMs;
        view->timerCallback();
    }

    /** Runs the chain on a stereo sine. */
    void feed (int samples, float amplitude, double hz)
    {
        // Works in 512-sample blocks, so samples is rounded up to a multiple of 512. fed carries
        // the phase across calls, so successive feeds form one continuous sine.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int done = 0; done < samples; done += 512)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto x = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (fed + i) / processor.getSampleRate());
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }

            fed += 512;
            processor.processBlock (buffer, midi);
        }
    }

    // Peak of the shown spectrum in dB; -120 means nothing is above the floor.
    float peakDb() { return *std::max_element (std::begin (access().spectrum().displayDb), std::end (access().spectrum().displayDb)); }

    // Pointer events through the peer, in the view's coordinates (the view fills the window).
    juce::ComponentPeer& peer() { return *window.getPeer(); }

    // Every event moves eventTime forward, by 16 ms by default, so JUCE sees increasing
    // timestamps.
    void send (juce::Point<float> p, juce::ModifierKeys mods, int64_t advanceMs = 16)
    {
        eventTime += advanceMs;
        // JUCE takes the keyboard modifiers of mouse events from its global state.
        juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons();
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, eventTime);
    }

    void move (juce::Point<float> p) { send (p, {}); }
    /** A press long after the last one, so it is never taken for a double click. */
    void press (juce::Point<float> p, juce::ModifierKeys extra = {})
    {
        // A move 1000 ms after the previous event comes before the press.
        send (p, {}, 1000);
        send (p, extra.withFlags (juce::ModifierKeys::leftButtonModifier));
    }
    void dragTo (juce::Point<float> p, juce::ModifierKeys extra = {}) { send (p, extra.withFlags (juce::ModifierKeys::leftButtonModifier)); }
    void release (juce::Point<float> p) { send (p, {}); }
    void click (juce::Point<float> p)
    {
        press (p);
        release (p);
    }
    void doubleClick (juce::Point<float> p)
    {
        click (p);
        // The second press follows the first release by 60 ms, close enough to count as the second
        // click.
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 60);
        release (p);
    }
    void wheel (juce::Point<float> p, float deltaY, bool inertial = false)
    {
        // Wheel events carry their own time too; inertial marks an event as platform momentum.
        eventTime += 16;
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isInertial = inertial;
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, eventTime, details);
    }

    RWGL7304AudioProcessor processor;
    GestureCounter gestures;
    juce::Component window;
    std::unique_ptr<CountingAnalyser> view;
    double clockMs = 100000.0;
    // Starts at the current wall time and then moves only by what each event adds.
    int64_t eventTime = juce::Time::currentTimeMillis();
    int64_t fed = 0;
};
} // namespace analysertest
