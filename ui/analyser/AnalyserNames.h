#pragma once

namespace rwgl7304::ui
{
/** The short names the analyser shows its bands and filters by, also in its undo steps' names. */
inline constexpr const char* analyserBandNames[4] = { "LF", "LMF", "HMF", "HF" };
inline constexpr const char* analyserFilterNames[2] = { "HPF", "LPF" };
} // namespace rwgl7304::ui
