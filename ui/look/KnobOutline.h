#pragma once

namespace rwgl7304::ui
{
/** The hover outline a knob draws around its cap. */
enum class KnobOutline
{
    circle,
    roundedRectangle, ///< for a cap that is not round
};
} // namespace rwgl7304::ui
