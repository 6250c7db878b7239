#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304::ui
{
/** The rendering engine the editor asks its window for, by its exact name. */
inline const char* const preferredRendererName = "Software Renderer";

/** The line written when the window will not use it. */
inline const char* const rendererFailureMessage = "RW-GLIDE04: Windows software renderer validation FAILED";

struct RendererChoice
{
    int indexToSelect = -1;  ///< the engine to switch to; -1 when nothing is to be switched
    bool logFailure = false; ///< the preferred engine is not offered at all
};

/** Given the engines a window offers and the one it uses: which to switch to, and whether the
    preferred engine is missing. Asked again after switching, a non-negative index means the window
    refused the switch. */
inline RendererChoice chooseRenderer (const juce::StringArray& availableEngines, int currentEngine)
{
    const int preferred = availableEngines.indexOf (preferredRendererName, false);

    if (preferred < 0)
        return { -1, true };

    return { preferred != currentEngine ? preferred : -1, false };
}
} // namespace rwgl7304::ui
