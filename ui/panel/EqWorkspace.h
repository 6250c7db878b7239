#pragma once

#include "ui/panel/ParameterBindings.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"
#include "ui/look/UiFonts.h"
#include "processor/PluginProcessorFwd.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace rwgl7304::ui::panel
{
/** The expanded equaliser panel laid over the main panel's lower part: ten band knobs with their
    value texts, the character selector with its description, and the "Back to strip", "Compare
    curves" and "EQ In" buttons, all drawn 5.5 % larger about the workspace centre. The main panel
    shows and hides it and moves the analyser into it. Message thread. */
class EqWorkspace : public juce::Component
{
public:
    /** A band knob: shows gains signed with one decimal, Q with two, frequencies as the parameter. */
    class BandKnob : public FilmstripKnob
    {
    public:
        BandKnob (juce::Image strip, int numFrames, std::vector<int> framesByPosition, juce::RangedAudioParameter* parameter,
                  juce::String shortLabel);
        ~BandKnob() override;

        juce::String getTextFromValue (double value) override;

        juce::RangedAudioParameter* const parameter;
        const juce::String shortLabel;
    };

    using ImageLoader = std::function<juce::Image (const char* resourceName)>;

    /** `fonts` is the main panel's and must outlive the workspace. */
    EqWorkspace (RWGL7304AudioProcessor& processor, const UiFonts* fonts, const ImageLoader& loadImage);
    ~EqWorkspace() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    /** Ends every knob drag in progress, with its host gesture. */
    void endKnobDrags();

    /** The zoom of everything inside: 1.055 about the workspace centre. */
    static juce::AffineTransform zoom();

    std::function<void()> onBackToStrip;
    std::function<void (int)> onCharacterSelected;
    std::function<void (bool)> onCompareChanged;

    int getCurrentCharacter() const noexcept { return currentCharacter; }
    BandKnob& getKnob (size_t index) { return *knobs[index]; }
    SegmentSwitch& getCharacterSwitch() noexcept { return characterSwitch; }
    StencilToggle& getEqInButton() noexcept { return eqInButton; }
    StencilToggle& getCompareButton() noexcept { return compareButton; }
    StencilToggle& getBackButton() noexcept { return backButton; }

private:
    void showCharacter (float value);
    void repaintScaled (juce::Rectangle<int> area);

    RWGL7304AudioProcessor& processor;
    const UiFonts* fonts = nullptr;
    ImageLoader loadPanelImage;
    juce::Image panelImage;
    juce::Path panelClip;
    SegmentSwitch characterSwitch;
    StencilToggle backButton;
    StencilToggle compareButton;
    StencilToggle eqInButton;
    int32_t currentCharacter = 0;
    std::unique_ptr<juce::ParameterAttachment> modeAttachment;
    std::unique_ptr<panel::ButtonBinding> bypassBinding;
    std::array<std::unique_ptr<BandKnob>, 10> knobs;
    std::array<std::unique_ptr<panel::KnobBinding>, 10> knobBindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqWorkspace)
};
} // namespace rwgl7304::ui::panel
