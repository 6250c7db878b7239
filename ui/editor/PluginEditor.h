#pragma once

#include "processor/PluginProcessorFwd.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace rwgl7304
{
/** The plug-in window: holds the main panel, laid out at 1584 x 840 and scaled as a whole to the
    window's width, keeps the window at the panel's aspect within 75..200 % and stores the scale in
    the processor. Message thread. */
class RWGL7304AudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit RWGL7304AudioProcessorEditor (RWGL7304AudioProcessor& processor);
    ~RWGL7304AudioProcessorEditor() override;

    /** Asks the window for the software renderer; logs once when it is missing or refused. */
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    /** Notes the end of the first paint that covered the whole editor. */
    void paintOverChildren (juce::Graphics&) override;
    /** Corrects the height to the aspect (more than one pixel off), then scales the panel. */
    void resized() override;

    /** The clock of the rule that keeps the chosen scale in a host's window; none for the system's. */
    void setMillisecondClock (std::function<juce::uint32()> clock);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    RWGL7304AudioProcessor& audioProcessor;
    bool isCorrectingAspect = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RWGL7304AudioProcessorEditor)
};
} // namespace rwgl7304

using RWGL7304AudioProcessorEditor = rwgl7304::RWGL7304AudioProcessorEditor;
