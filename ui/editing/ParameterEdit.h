#pragma once

// A user's edits of parameters from the editor: each one undo step, begun before its first write,
// with the host gesture around its writes, and a write only where it moves the parameter.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>

namespace rwgl7304::ui
{
/** Whether value (in the parameter's units) would move the parameter by more than 1e-6 of its
    travel; false without a parameter. */
bool wouldChange (const juce::RangedAudioParameter* parameter, float value) noexcept;

/** Sets value, telling the host, where it would move the parameter; inside a gesture its caller
    holds. Returns whether it wrote. */
bool writeIfChanged (juce::RangedAudioParameter* parameter, float value);

/** The edits of one part of the editor. A complete edit is one undo step and one host gesture; a
    run of steps on one parameter (the mouse wheel's) is one edit until another edit, another
    parameter or a pause of more than 500 ms ends it. At most one run is open. Message thread. */
class ParameterEdit
{
public:
    /** Begins an undo step of this name: the processor's beginUndoTransaction. */
    using BeginUndoStep = std::function<void (const juce::String& name)>;
    using MillisecondClock = std::function<juce::uint32()>;

    /** A step more than this long after the previous one starts a new run, ms. */
    static constexpr uint32_t runPauseMs = 500;

    /** Without a clock, juce::Time's millisecond counter. */
    explicit ParameterEdit (BeginUndoStep beginUndoStep, MillisecondClock clock = {});
    /** Ends the open run. */
    ~ParameterEdit();

    /** For an edit written elsewhere (a knob's drag or reset, a switch's click): ends the run and
        begins the undo step. */
    void beginStep (const juce::String& name);
    /** beginStep as a callback, for the bindings whose edits go through here. */
    BeginUndoStep stepsHere();

    /** Where value moves the parameter: ends the run, begins the undo step and writes value as one
        complete host gesture. Returns whether it wrote; nothing is begun when it did not. */
    bool writeAsCompleteGesture (juce::RangedAudioParameter* parameter, float value, const juce::String& name);

    /** One step of a run, where value moves the parameter: the first step, one on another parameter
        or one after a pause ends the open run and begins a new one (its undo step, named as the
        parameter, and its host gesture); then writes value. Returns whether it wrote. */
    bool writeInRun (juce::RangedAudioParameter& parameter, float value);

    /** Ends the open run's host gesture; does nothing without one. */
    void endRun();
    /** Ends the open run if it is on this parameter (one whose control is being rebound). */
    void endRunOf (const juce::RangedAudioParameter& parameter);
    /** Ends the open run once its last step is more than 500 ms old (the panel's tick). */
    void endPausedRun();

    /** The open run's parameter, or null. */
    const juce::RangedAudioParameter* runParameter() const noexcept { return running; }

private:
    juce::uint32 now() const;

    BeginUndoStep beginUndoStep;
    MillisecondClock clock;
    juce::RangedAudioParameter* running = nullptr;
    juce::uint32 lastStepMs = 0;

    JUCE_DECLARE_NON_COPYABLE (ParameterEdit)
};
} // namespace rwgl7304::ui
