/*
 * Writes parameters for the editor, beginning the undo step and holding the host gesture, and
 * skips any write that would not move the parameter. writeAsCompleteGesture wraps a single write.
 * writeInRun keeps one gesture open across steps on the same parameter until another parameter, a
 * pause over runPauseMs or endRun closes it. beginStep ends any open run before it starts an undo
 * step.
 */
#include "ui/editing/ParameterEdit.h"

#include <cmath>
#include <utility>

namespace rwgl7304::ui
{
bool wouldChange (const juce::RangedAudioParameter* parameter, float value) noexcept
{
    // The values are compared after conversion to 0..1, so the threshold is a share of the
    // parameter's travel.
    return parameter != nullptr && std::abs (parameter->getValue() - parameter->convertTo0to1 (value)) > 1.0e-6f;
}

bool writeIfChanged (juce::RangedAudioParameter* parameter, float value)
{
    if (! wouldChange (parameter, value))
        return false;

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return true;
}

//==============================================================================
ParameterEdit::ParameterEdit (BeginUndoStep begin, MillisecondClock millisecondClock)
    : beginUndoStep (std::move (begin)), clock (std::move (millisecondClock))
{
}

ParameterEdit::~ParameterEdit()
{
    endRun();
}

juce::uint32 ParameterEdit::now() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounter();
}

void ParameterEdit::beginStep (const juce::String& name)
{
    // The open run's gesture is closed before the new undo step begins, so its writes stay in the
    // earlier step.
    endRun();

    if (beginUndoStep != nullptr)
        beginUndoStep (name);
}

ParameterEdit::BeginUndoStep ParameterEdit::stepsHere()
{
    return [this] (const juce::String& name) { beginStep (name); };
}

bool ParameterEdit::writeAsCompleteGesture (juce::RangedAudioParameter* parameter, float value, const juce::String& name)
{
    if (! wouldChange (parameter, value))
        return false;

    beginStep (name);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
    return true;
}

bool ParameterEdit::writeInRun (juce::RangedAudioParameter& parameter, float value)
{
    if (! wouldChange (&parameter, value))
        return false;

    // The counter wraps: the difference is taken as unsigned.
    const auto time = now();

    // Unsigned subtraction survives a wrap: with lastStepMs at 0xFFFFFF00 and time at 0x64, the
    // gap is 356 ms, and the run goes on.
    if (running != &parameter || static_cast<juce::uint32> (time - lastStepMs) > runPauseMs)
    {
        beginStep (parameter.getName (64));
        // running is set after beginStep, because beginStep's endRun would clear it.
        running = &parameter;
        parameter.beginChangeGesture();
    }

    lastStepMs = time;
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    return true;
}

void ParameterEdit::endRun()
{
    if (running == nullptr)
        return;

    // Cleared first: the host's answer to the gesture's end may bring another edit here.
    auto* parameter = std::exchange (running, nullptr);
    parameter->endChangeGesture();
}

void ParameterEdit::endRunOf (const juce::RangedAudioParameter& parameter)
{
    if (running == &parameter)
        endRun();
}

void ParameterEdit::endPausedRun()
{
    // The same unsigned gap as in writeInRun, compared with runPauseMs.
    if (running != nullptr && static_cast<juce::uint32> (now() - lastStepMs) > runPauseMs)
        endRun();
}
} // namespace rwgl7304::ui
