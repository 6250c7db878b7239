#pragma once

#include "ui/look/UiFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace rwgl7304::ui
{
/** A two- or three-way selector: a light well with engraved dividers and a dark cap on the selected
    segment, or one bitmap face per segment. Never takes keyboard focus or consumes a key; speaks as
    a combo box to assistive technology. Message thread. */
class SegmentSwitch : public juce::Component
{
public:
    /** One label per segment; the component name is the labels joined by " / ". `fonts` is not owned
        and may be null. */
    SegmentSwitch (const juce::StringArray& labels, const UiFonts* fonts);
    ~SegmentSwitch() override;

    /** Clamps to the segments; an unchanged index does nothing. Otherwise repaints, tells
        accessibility clients and, when `notify` is set, calls onChange. */
    void setSelectedIndex (int index, bool notify);
    /** Value texts for assistive technology; a list whose length differs from the labels' is ignored. */
    void setAccessibilityLabels (const juce::StringArray& texts);
    /** One face per segment; drawn instead of the well when every label has one. */
    void setImages (std::vector<juce::Image> faces);

    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getNumSegments() const noexcept { return labels.size(); }
    const juce::StringArray& getLabels() const noexcept { return labels; }
    const juce::StringArray& getAccessibilityLabels() const noexcept { return accessibilityLabels; }
    const std::vector<juce::Image>& getImages() const noexcept { return images; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

    /** Called with the new index when the user or an accessibility client changes the selection. */
    std::function<void (int)> onChange;
    /** Height limit of the horizontal well. */
    float maxCapHeight = 26.0f;
    /** Segments stacked top to bottom instead of left to right. */
    bool vertical = false;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void select (int index, bool notify);

    juce::StringArray labels;
    juce::StringArray accessibilityLabels;
    int32_t selectedIndex = 0;
    const UiFonts* fonts = nullptr;
    std::vector<juce::Image> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentSwitch)
};
} // namespace rwgl7304::ui
