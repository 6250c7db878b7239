#pragma once

namespace rwgl7304
{
/** The saturation drive's travel: 0 to 24 dB with 9 dB at the middle of the knob. The engine's
    curves and the parameter's range are both built from these. */
inline constexpr float driveMaxDb = 24.0f;
inline constexpr float driveCentreDb = 9.0f;
} // namespace rwgl7304
