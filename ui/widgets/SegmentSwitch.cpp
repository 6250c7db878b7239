/*
 * Implements the segmented selector. Mouse clicks and accessibility actions all go through
 * setSelectedIndex, which clamps the index and hands it to select. select stores the index,
 * repaints, posts an accessibility value change and, when asked, calls onChange. paint draws
 * either the selected segment's bitmap face or a light well with dividers, dimmed labels and a
 * dark cap carrying the selected label. The accessibility handler presents the switch as a combo
 * box whose value is the selected index and whose value text comes from accessibilityLabels.
 */
#include "SegmentSwitch.h"

#include "ui/look/PanelDrawing.h"
#include "SegmentHit.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
// The handler and its value interface keep references to the switch; the switch creates the
// handler in createAccessibilityHandler.
class SegmentSwitchAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit SegmentSwitchAccessibilityHandler (SegmentSwitch& switchToWrap)
        : juce::AccessibilityHandler (switchToWrap, juce::AccessibilityRole::comboBox,
                                      juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                              [&switchToWrap] { pressNext (switchToWrap); }),
                                      { std::make_unique<ValueInterface> (switchToWrap) }),
          owner (switchToWrap)
    {
    }

    juce::String getTitle() const override { return owner.getName(); }

private:
    // A press steps forward and wraps: on a three-way switch, index 2 goes to 0. jmax keeps the
    // modulus at 1 or more when there are no labels.
    static void pressNext (SegmentSwitch& s)
    {
        const auto count = juce::jmax (s.getNumSegments(), 1);
        s.setSelectedIndex ((s.getSelectedIndex() + 1) % count, true);
    }

    class ValueInterface : public juce::AccessibilityValueInterface
    {
    public:
        explicit ValueInterface (SegmentSwitch& s) : owner (s) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return owner.getSelectedIndex(); }

        juce::String getCurrentValueAsString() const override
        {
            const auto& texts = owner.getAccessibilityLabels();
            // jlimit keeps the lookup inside the list, and an empty list gives an empty string.
            return texts.isEmpty() ? juce::String() : texts[juce::jlimit (0, texts.size() - 1, owner.getSelectedIndex())];
        }

        void setValue (double newValue) override
        {
            // The value is clamped to the segments and rounded to the nearest index. On a
            // three-way switch, 1.6 selects 2 and 7.0 also selects 2. A non-finite value changes
            // nothing.
            if (const auto index = segmentForValue (newValue, owner.getNumSegments()))
                owner.setSelectedIndex (*index, true);
        }

        void setValueAsString (const juce::String& newValue) override
        {
            // The match is case-sensitive; a text that is not in the list changes nothing.
            const auto index = owner.getAccessibilityLabels().indexOf (newValue, false);

            if (index >= 0)
                owner.setSelectedIndex (index, true);
        }

        AccessibleValueRange getRange() const override
        {
            // One segment has no range: the range type insists on min < max.
            const auto count = owner.getNumSegments();
            // For example, three segments give the range 0 to 2 with a step of 1.
            return count > 1 ? AccessibleValueRange ({ 0.0, static_cast<double> (count - 1) }, 1.0) : AccessibleValueRange();
        }

    private:
        SegmentSwitch& owner;
    };

    SegmentSwitch& owner;
};

juce::Font boldFont (const UiFonts* fonts, float height)
{
    return fonts != nullptr ? makeUiFont (*fonts, height, true) : makeEmbeddedUiFont (height, true);
}
} // namespace

// accessibilityLabels starts as a copy of labels, so spoken values match the printed ones until
// setAccessibilityLabels replaces them.
SegmentSwitch::SegmentSwitch (const juce::StringArray& labelsToUse, const UiFonts* fontsToUse)
    : labels (labelsToUse), accessibilityLabels (labelsToUse), fonts (fontsToUse)
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setName (labels.joinIntoString (" / "));
}

SegmentSwitch::~SegmentSwitch() = default;

void SegmentSwitch::setSelectedIndex (int index, bool notify)
{
    // jmax keeps the upper bound at 0 when there are no labels, so jlimit never gets an inverted
    // range.
    select (juce::jlimit (0, juce::jmax (labels.size() - 1, 0), index), notify);
}

void SegmentSwitch::select (int index, bool notify)
{
    // An unchanged index returns early, so clicking the selected segment again neither repaints
    // nor calls onChange.
    if (index == selectedIndex)
        return;

    selectedIndex = index;
    repaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    if (notify && onChange != nullptr)
        onChange (index);
}

void SegmentSwitch::setAccessibilityLabels (const juce::StringArray& texts)
{
    // A list of the wrong length is dropped, so every valid index also has a value text.
    if (texts.size() != labels.size())
        return;

    accessibilityLabels = texts;

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void SegmentSwitch::setImages (std::vector<juce::Image> faces)
{
    images = std::move (faces);
    repaint();
}

void SegmentSwitch::mouseDown (const juce::MouseEvent& e)
{
    const auto length = static_cast<float> (vertical ? getHeight() : getWidth());

    // The axis follows `vertical`. On a 90 px wide three-way switch, a click at x = 45 selects
    // segment 1, and a click left of the start selects segment 0.
    if (const auto index = segmentAt (vertical ? e.position.y : e.position.x, length, labels.size()))
        setSelectedIndex (*index, true);
}

// Returning false lets every key pass on to the parent.
bool SegmentSwitch::keyPressed (const juce::KeyPress&)
{
    return false;
}

bool SegmentSwitch::keyStateChanged (bool)
{
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> SegmentSwitch::createAccessibilityHandler()
{
    return std::make_unique<SegmentSwitchAccessibilityHandler> (*this);
}

void SegmentSwitch::paint (juce::Graphics& g)
{
    // The bitmap face is used only when there is one image per label, the index is in range and
    // that image is valid. Otherwise the drawn well is used.
    if (images.size() == static_cast<size_t> (labels.size()) && juce::isPositiveAndBelow (selectedIndex, labels.size())
        && images[static_cast<size_t> (selectedIndex)].isValid())
    {
        g.drawImage (images[static_cast<size_t> (selectedIndex)], getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto bx = bounds.getX(), by = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    juce::Rectangle<float> well;

    if (vertical)
    {
        well = { bx + 2.0f, by + 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f) };
    }
    else
    {
        // The horizontal well is at most maxCapHeight tall and is centred vertically. With h = 40
        // and the default of 26, it starts 7 px down.
        const auto wellHeight = juce::jmin (h - 4.0f, maxCapHeight);
        well = { bx + 2.0f, by + 0.5f * (h - wellHeight), w - 4.0f, wellHeight };
    }

    drawLightWell (g, well);

    const auto x = well.getX(), y = well.getY(), ww = well.getWidth(), wh = well.getHeight();
    // n is at least 1, so the segment length m never divides by zero.
    const auto n = juce::jmax (labels.size(), 1);
    const auto m = (vertical ? wh : ww) / static_cast<float> (n);
    // The font height is 52% of one segment's height when vertical, or of the well's height when
    // horizontal, held between 10 and 15 px. A 26 px horizontal well gives 13.52 px.
    g.setFont (boldFont (fonts, juce::jlimit (10.0f, 15.0f, 0.52f * (vertical ? wh / static_cast<float> (n) : wh))));

    const auto segment = [&] (int i) {
        const auto offset = static_cast<float> (i) * m;
        return vertical ? juce::Rectangle<float> (x, y + offset, ww, m) : juce::Rectangle<float> (x + offset, y, m, wh);
    };

    for (int i = 0; i < n; ++i)
    {
        if (i > 0)
        {
            // Divider positions are rounded to whole pixels. Each divider is a dark line followed
            // by a light line one pixel further along.
            const auto edge = static_cast<float> (juce::roundToInt ((vertical ? y : x) + static_cast<float> (i) * m));

            for (const auto& [shift, colour] : { std::pair { 0.0f, juce::Colours::black.withAlpha (0.2f) },
                                                 std::pair { 1.0f, UiPalette::creamRim.withAlpha (0.45f) } })
            {
                g.setColour (colour);

                if (vertical)
                    g.drawLine (x + 4.0f, edge + shift, x + ww - 4.0f, edge + shift);
                else
                    g.drawLine (edge + shift, y + 4.0f, edge + shift, y + wh - 4.0f);
            }
        }

        // The selected segment's label is skipped here because it is drawn on the cap below.
        if (i != selectedIndex)
        {
            g.setColour (UiPalette::inkBrown.withAlpha (0.72f));
            g.drawText (labels[i].toUpperCase(), segment (i), juce::Justification::centred, true);
        }
    }

    // The cap is drawn after the loop, so it covers the dividers on either side of the selected
    // segment. It is inset 1.6 px across and 1.2 px down.
    const auto selected = segment (selectedIndex);
    const juce::Rectangle<float> cap (selected.getX() + 1.6f, selected.getY() + 1.2f, juce::jmax (selected.getWidth() - 3.2f, 0.0f),
                                      juce::jmax (selected.getHeight() - 2.4f, 0.0f));
    drawDarkCap (g, cap);
    g.setColour (UiPalette::cream);
    g.drawText (labels[selectedIndex].toUpperCase(), cap, juce::Justification::centred, true);

    // The focus ring is drawn only while this switch or a child holds keyboard focus.
    if (hasKeyboardFocus (true))
    {
        g.setColour (UiPalette::amber.withAlpha (0.92f));
        g.drawRoundedRectangle (bx + 0.8f, by + 0.8f, juce::jmax (w - 1.6f, 0.0f), juce::jmax (h - 1.6f, 0.0f), 5.5f, 1.5f);
    }
}
} // namespace rwgl7304::ui
