/*
 * Tests PanelMeters' tick on its own, without an editor or panel. MetersRig prepares a processor
 * at 48 kHz with 512-sample blocks and hands bare meter widgets to a PanelMeters. Each test runs
 * blocks through processBlock and then calls tick, so the widgets show what the processor reported
 * since the last tick. One test checks that a switched-out gate or compressor section reads as
 * inactive while its engine still reports reduction. The other checks that each clip lamp latches
 * on its own bus and stays dark after a clear until a new loud block arrives.
 */
#include "ui/panel/PanelMeters.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

/** The meters' tick on its own: a prepared processor and bare meter widgets, no panel. */
struct MetersRig
{
    // The processor is prepared before any processBlock call, and the destructor releases it.
    MetersRig() { processor.prepareToPlay (48000.0, 512); }
    ~MetersRig() { processor.releaseResources(); }

    void set (const char* id, float value)
    {
        // The dereference assumes the id names an existing parameter. convertTo0to1 maps the plain
        // value through the parameter's range, so callers pass dB or switch values directly.
        auto& parameter = *processor.parameterState.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    /** One block of a +/- square wave at `amplitude` on both channels. */
    void processLevel (float amplitude)
    {
        // Alternating +amplitude and -amplitude makes every sample's magnitude equal amplitude, so
        // the block's peak is exactly amplitude, and 1.0 is a full-scale peak.
        juce::AudioBuffer<float> buffer (2, 512);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (i & 1) != 0 ? amplitude : -amplitude);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    RWGL7304AudioProcessor processor;
    FilmstripMeter needle;
    GrStepLamps stepLamps;
    GateKeyMeter gateMeter;
    LevelBars levelBars;
    ClipLamp inputClipLamp, outputClipLamp;
    // The widgets are declared before meters, so they are already constructed when it is given
    // references to them.
    PanelMeters meters { processor, { needle, stepLamps, gateMeter, levelBars, inputClipLamp, outputClipLamp } };
};

TEST (PanelMeters, ASectionSwitchedOutShowsNoReductionWhateverItsEngineLastSaid)
{
    const struct
    {
        const char* what;
        bool gateIn, compressorIn;
    } cases[] = {
        { "both in", true, true },
        { "gate in, compressor out", true, false },
        { "both out", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh rig for each case, so one case's reduction and bypass settings don't carry into
        // the next.
        MetersRig rig;
        // A -60 dB threshold under a 0.9 square wave, about -0.9 dBFS, forces heavy reduction
        // within the 20 blocks.
        rig.set (ParameterIds::compThresholdDb, -60.0f);
        rig.set (ParameterIds::gateBypass, c.gateIn ? 0.0f : 1.0f);

        // Compressed hard first, so the engine has a reduction to report.
        for (int block = 0; block < 20; ++block)
        {
            rig.processLevel (0.9f);
            rig.meters.tick();
        }

        ASSERT_TRUE (rig.stepLamps.isLampLit (0));
        // Bypass changes after the reduction has built up and before any new block. The next tick
        // must then go by the bypass state rather than by the engine's still-high reduction, which
        // the ASSERT_GT confirms.
        rig.set (ParameterIds::compBypass, c.compressorIn ? 0.0f : 1.0f);
        rig.meters.tick(); // no block since: the engine still reports its reduction
        ASSERT_GT (rig.processor.getCompressorPeakGainReductionDb(), 1.0f);

        EXPECT_EQ (rig.gateMeter.isActive(), c.gateIn);
        EXPECT_EQ (rig.stepLamps.isLampLit (0), c.compressorIn);
    }
}

TEST (PanelMeters, EachClipLampLatchesOnItsOwnBusAndOnlyANewLoudBlockRelightsItAfterAClear)
{
    MetersRig rig;
    // With the output trimmed down 12 dB, a full-scale input lights only the input lamp.
    rig.set (ParameterIds::outputTrimDb, -12.0f);
    rig.processLevel (1.0f);
    rig.meters.tick();
    EXPECT_TRUE (rig.inputClipLamp.isLit());
    EXPECT_FALSE (rig.outputClipLamp.isLit());

    // Clearing one lamp by hand must not be undone by later ticks, because they read no new peak.
    rig.inputClipLamp.setLit (false); // as a click does
    rig.meters.tick();
    rig.meters.tick();
    EXPECT_FALSE (rig.inputClipLamp.isLit()) << "ticks without blocks read no peak";

    // A 0.5 peak, about -6 dBFS, stays below the clip level.
    rig.processLevel (0.5f);
    rig.meters.tick();
    EXPECT_FALSE (rig.inputClipLamp.isLit());

    // A +12 dB trim pushes the output over full scale, so both lamps relight on the same block.
    rig.set (ParameterIds::outputTrimDb, 12.0f);
    rig.processLevel (1.0f);
    rig.meters.tick();
    EXPECT_TRUE (rig.inputClipLamp.isLit());
    EXPECT_TRUE (rig.outputClipLamp.isLit());
}
} // namespace
