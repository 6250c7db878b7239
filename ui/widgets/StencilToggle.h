#pragma once

#include "ui/look/UiFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** An on/off button drawn from three bitmaps or, without an off and an on bitmap, as a labelled key
    with an optional lamp. Never takes keyboard focus or consumes a key. Message thread. */
class StencilToggle : public juce::Button
{
public:
    /** `fonts` is not owned and may be null. */
    StencilToggle (const juce::String& buttonText, bool showsLamp, const UiFonts* fonts);
    ~StencilToggle() override;

    /** Faces of image mode, which is in force while both the off and the on image are valid;
        the pressed face is optional. */
    void setImages (juce::Image off, juce::Image on, juce::Image pressed);
    /** The warning look: red outline and, in key mode, a red lit lamp. */
    void setWarning (bool shouldWarn);

    bool isWarning() const noexcept { return warning; }
    bool isImageMode() const noexcept { return offImage.isValid() && onImage.isValid(); }
    const juce::Image& getPressedImage() const noexcept { return pressedImage; }

    /** Lets every key through to the host. */
    bool keyPressed (const juce::KeyPress&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paintImageFace (juce::Graphics&, bool isDown);
    void paintKey (juce::Graphics&, bool isHighlighted, bool isDown);

    const bool showsLamp;
    bool warning = false;
    const UiFonts* fonts = nullptr;
    juce::Image offImage, onImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StencilToggle)
};
} // namespace rwgl7304::ui
