#pragma once

#include "ui/editing/ParameterEdit.h"
#include "ui/look/UiFonts.h"
#include "processor/PluginProcessorFwd.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rwgl7304::ui
{
/** The strip under the expanded analyser: on/off and a typed frequency for the input high-pass
    and low-pass filters, and the shared slope. Each change is one named undo step with a host
    gesture; the controls only mirror the parameters (see refresh). Message thread. */
class InputFilterControls : public juce::Component
{
public:
    /** A flat toggleable key drawn in the analyser's colours. Takes no focus, consumes no keys. */
    class ControlButton : public juce::TextButton
    {
    public:
        ControlButton();
        bool keyPressed (const juce::KeyPress&) override { return false; }
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        const UiFonts* fonts = nullptr;
    };

    /** A typed frequency entry whose edit box keeps the entry's look. The box opens with its whole
        text selected, also when it was opened by the first click of a double or triple click:
        the rest of those clicks keep it so instead of selecting one word. */
    class FrequencyEntry : public juce::Label
    {
    protected:
        juce::TextEditor* createEditorComponent() override;
        void editorShown (juce::TextEditor*) override;
        void editorAboutToBeHidden (juce::TextEditor*) override;

    private:
        /** Heard after the box's own handling of each click. */
        struct OpeningClicks : juce::MouseListener
        {
            void mouseDown (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void mouseDoubleClick (const juce::MouseEvent&) override;
            void selectAllIfOpening();

            juce::TextEditor* box = nullptr;
            bool opening = true;
        };

        OpeningClicks openingClicks;
    };

    /** fonts belongs to the caller and must outlive the strip. */
    InputFilterControls (RWGL7304AudioProcessor& processor, const UiFonts* fonts);
    ~InputFilterControls() override;

    /** Brings every control in line with the parameters; an entry being typed into is left alone. */
    void refresh();

    /** Closes both frequency entries, dropping what was typed. */
    void hideEditors();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Called after every change made here (also when nothing was written). */
    std::function<void()> onChange;

    ControlButton& getOnOffButton (int filter) noexcept { return onOffButtons[filter & 1]; }
    ControlButton& getSlopeButton (int slope) noexcept { return slopeButtons[slope & 1]; }
    juce::Label& getFrequencyLabel (int filter) noexcept { return frequencyLabels[filter & 1]; }

private:
    bool isWritable() const noexcept;
    /** Writes value as one undo step where it moves the parameter, then mirrors the parameters. */
    void edit (juce::RangedAudioParameter* parameter, float value, const juce::String& undoName);
    void toggleFilter (int filter);
    void selectSlope (int slope);
    void enterFrequency (int filter);
    juce::RangedAudioParameter* filterParameter (int filter) const noexcept { return filter == 0 ? hpfParam : lpfParam; }

    RWGL7304AudioProcessor* processor;
    const UiFonts* fonts;
    ParameterEdit edits;
    ControlButton onOffButtons[2];
    ControlButton slopeButtons[2];
    FrequencyEntry frequencyLabels[2];
    juce::RangedAudioParameter* hpfParam = nullptr;
    juce::RangedAudioParameter* lpfParam = nullptr;
    juce::RangedAudioParameter* slopeParam = nullptr;
    const std::atomic<float>* globalBypassValue = nullptr;
    float lastFrequency[2] { 80.0f, 12000.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputFilterControls)
};
} // namespace rwgl7304::ui
