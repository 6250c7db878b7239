#pragma once

// The layout tables' boxes as JUCE rectangles; apart from PanelLayout.h, which stays free of JUCE
// for the artwork generator.

#include "ui/look/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::ui
{
inline juce::Rectangle<int> rectangleOf (const LayoutBox& box)
{
    return { box.x, box.y, box.width, box.height };
}
} // namespace rwgl7304::ui
