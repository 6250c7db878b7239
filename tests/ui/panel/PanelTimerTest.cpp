/*
 * Tests what the canvas's timer refreshes on an open editor: input and output levels with their
 * hold and fall, clip lamps, the needle and step lamps, mono layouts, the external-key warning,
 * and the preset row following host changes. The fixture prepares the processor at 48 kHz with
 * 512-sample blocks, opens the editor and stops the canvas timer. tick() then calls timerCallback
 * by hand, so each call is exactly one refresh. processLevel feeds one square-wave block whose
 * peak equals its amplitude. That gives known dB readings, such as 0 dB for 1.0 and -120 dB for
 * 1e-6.
 */
#include "CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "ui/panel/MeterBallistics.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using rwgl7304::ui::panel::CanvasTestAccess;

/** An open editor whose timer the test runs by hand. */
class PanelTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        rig.processor.prepareToPlay (48000.0, 512);
        rig.open();
        // Stopped so the number of refreshes between blocks is counted exactly by tick().
        rig.canvas().stopTimer();
    }

    void TearDown() override
    {
        rig.close();
        rig.processor.releaseResources();
    }

    /** Processes one block holding the same level on every channel: a +/- square wave. */
    void processLevel (float amplitude, int channels = 2)
    {
        // The channel count lets a mono layout take a one-channel block. Every sample's magnitude
        // is amplitude, so the peak is exact.
        juce::AudioBuffer<float> buffer (channels, 512);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (i & 1) != 0 ? amplitude : -amplitude);

        juce::MidiBuffer midi;
        rig.processor.processBlock (buffer, midi);
    }

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            rig.canvas().timerCallback();
    }

    EditorRig rig;
    CanvasTestAccess access() { return CanvasTestAccess { rig.canvas() }; }
};

TEST_F (PanelTimer, LoudBlockLatchesTheClipLampsAndIdleLevelsFallThreeDecibelsATick)
{
    // A +12 dB output trim makes a full-scale input read above 0 dB at the output.
    rig.parameter ("output.trimDb").setValueNotifyingHost (rig.parameter ("output.trimDb").convertTo0to1 (12.0f));
    processLevel (1.0f);
    tick();

    EXPECT_FLOAT_EQ (access().inputLevelDb (0), 0.0f);
    EXPECT_FLOAT_EQ (access().inputLevelDb (1), 0.0f);
    EXPECT_GT (access().outputLevelDb (0), 0.0f);
    EXPECT_TRUE (access().inputClipLamp().isLit()) << "a peak of exactly 1.0 lights the lamp";
    EXPECT_TRUE (access().outputClipLamp().isLit());
    EXPECT_FLOAT_EQ (access().levelBars().getLevelDb (0), 0.0f);

    const float output = access().outputLevelDb (0);

    // Three ticks without blocks keep the levels; from the fourth they fall 3 dB a tick.
    tick (3);
    // After three idle ticks, the levels still hold their last block's readings.
    EXPECT_FLOAT_EQ (access().inputLevelDb (0), 0.0f);
    EXPECT_FLOAT_EQ (access().outputLevelDb (1), output);

    for (int fall = 1; fall <= 3; ++fall)
    {
        tick();
        // The fall starts on the fourth idle tick, at 3 dB a tick: 0 to -3, -6, then -9 for falls
        // 1 to 3.
        EXPECT_FLOAT_EQ (access().inputLevelDb (0), -3.0f * (float) fall);
        EXPECT_FLOAT_EQ (access().inputLevelDb (1), -3.0f * (float) fall);
        EXPECT_FLOAT_EQ (access().outputLevelDb (0), output - 3.0f * (float) fall);
    }

    // Sixty more falls from -9 dB would reach -189 dB, so the reading is expected to stop at the
    // -120 dB floor.
    tick (60);
    EXPECT_EQ (access().inputLevelDb (0), -120.0f);
    EXPECT_TRUE (access().inputClipLamp().isLit()) << "the lamps stay lit until clicked";
    EXPECT_TRUE (access().outputClipLamp().isLit());
}

TEST_F (PanelTimer, QuietBlocksReadTheFloorAndLoudOnesMoveTheNeedleWhichRestsWhenIdle)
{
    // 20·log10(1e-6) is exactly -120 dB, the floor itself, and far below the clip level.
    processLevel (1.0e-6f);
    tick();
    EXPECT_EQ (access().inputLevelDb (0), -120.0f);
    EXPECT_FALSE (access().inputClipLamp().isLit());

    // Hard compression: the needle and the step lamps show it.
    rig.parameter ("comp.thresholdDb").setValueNotifyingHost (0.0f);

    // A normalised threshold of 0 is the bottom of its range. Forty blocks at 0.9 build up more
    // than 3 dB of reduction.
    for (int block = 0; block < 40; ++block)
    {
        processLevel (0.9f);
        tick();
    }

    EXPECT_GT (rig.processor.compressorEngine.getGainReductionDb(), 3.0f);
    EXPECT_GT (access().needlePosition(), 30.0f);
    // The needle's frame is derived from its position through needleFrameIndex, so the two must
    // stay in step.
    EXPECT_EQ (access().needle().frameIndex, rwgl7304::ui::panel::needleFrameIndex (access().needlePosition()));
    EXPECT_TRUE (access().stepLamps().isLampLit (0));

    // The transport stops: the needle returns to rest and the lamps go dark.
    tick (40);
    // Forty idle ticks bring the needle fully back to rest at frame 0.
    EXPECT_EQ (access().needlePosition(), 0.0f);
    EXPECT_EQ (access().needle().frameIndex, 0);
    EXPECT_FALSE (access().stepLamps().isLampLit (0));
}

TEST_F (PanelTimer, MonoInputShowsOneLevelOnBothBars)
{
    // Resources are released before the layout changes and prepared again after, so the processor
    // runs in mono.
    rig.processor.releaseResources();
    auto layout = rig.processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (rig.processor.setBusesLayout (layout));
    rig.processor.prepareToPlay (48000.0, 512);

    processLevel (0.5f, 1);
    tick();
    // 20·log10(0.5) ≈ -6.0206 dB. The single channel's reading is shown on both bars.
    EXPECT_NEAR (access().inputLevelDb (0), -6.0206f, 1e-3f);
    EXPECT_EQ (access().inputLevelDb (1), access().inputLevelDb (0));
    EXPECT_EQ (access().outputLevelDb (1), access().outputLevelDb (0));
}

TEST_F (PanelTimer, ExternalKeyWithoutAKeyBusWarnsOnTheToggle)
{
    tick();
    EXPECT_EQ (access().externalKeyToggle().getButtonText(), "Ext SC");
    EXPECT_FALSE (access().externalKeyToggle().isWarning());

    // External sidechain selected while the key-input bus is disabled. The next tick turns the
    // toggle into a warning with its own text and description.
    rig.parameter ("comp.externalSc").setValueNotifyingHost (1.0f);
    tick();
    EXPECT_EQ (access().externalKeyToggle().getButtonText(), "NO KEY");
    EXPECT_TRUE (access().externalKeyToggle().isWarning());
    EXPECT_EQ (access().externalKeyToggle().getDescription(),
               "External sidechain is selected, but this host instance has no key-input bus.");

    rig.processor.releaseResources();
    // Input bus 1 is enabled between release and prepare. The next tick then drops the warning and
    // restores the normal text.
    ASSERT_TRUE (rig.processor.getBus (true, 1)->enable (true));
    rig.processor.prepareToPlay (48000.0, 512);
    tick();
    EXPECT_EQ (access().externalKeyToggle().getButtonText(), "Ext SC");
    EXPECT_FALSE (access().externalKeyToggle().isWarning());
    EXPECT_EQ (access().externalKeyToggle().getDescription(), "Use the host key-input bus as the compressor sidechain.");
}

TEST_F (PanelTimer, PresetRowFollowsHostProgramChangesAndEditsWithinATick)
{
    auto& combo = access().presetCombo();
    const auto& presets = rig.processor.getFactoryPresetList();

    rig.processor.setCurrentProgram (3);
    // A program change from the host is awaited until the processor reports index 3, then one tick
    // updates the row.
    editortest::runUntil ([&] { return rig.processor.factoryPresetIndex.load() == 3; });
    tick();
    EXPECT_EQ (combo.getSelectedId(), 4);
    EXPECT_EQ (combo.getText(), presets[3].name);
    EXPECT_EQ (combo.getTooltip(), presets[3].description);
    EXPECT_TRUE (access().undoButton().isEnabled());
    EXPECT_EQ (access().undoButton().getDescription(), "Undo: Load " + presets[3].name);

    // An edit leaves no item selected, and the preset's name is shown with " *" appended.
    rig.parameter ("comp.thresholdDb").setValueNotifyingHost (0.1f);
    tick();
    EXPECT_EQ (combo.getSelectedId(), 0);
    EXPECT_EQ (combo.getTextWhenNothingSelected(), presets[3].name + " *");

    rig.processor.setUiScalePercent (110);
    tick();
    EXPECT_EQ (rig.canvas().getScaleCombo().getText(), "110%");
    // Selected id 0 together with the text "110%" shows a scale that is displayed without
    // selecting any combo item.
    EXPECT_EQ (rig.canvas().getScaleCombo().getSelectedId(), 0);
}
} // namespace
