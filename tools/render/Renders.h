#pragma once

// rwgl_renders: pictures of the widgets and the analyser, drawn by the product's own code, for
// looking at. Nothing compares them; they are not tests.

#include <juce_gui_basics/juce_gui_basics.h>

namespace renders
{
/** Where the renders go, and what has been written so far. */
struct RenderLog
{
    juce::File folder;
    juce::StringArray written;
    int failures = 0;

    /** Writes `image` as <folder>/<name>.png, replacing what was there; `name` may hold a subfolder. */
    void save (const juce::Image& image, const juce::String& name);
};

/** Every widget in every state, and the popup menu's item kinds, as PNG sheets in gallery/. */
void renderWidgetGallery (RenderLog& log);

/** The analyser as a user sees it, compact and expanded, in screens/; needs a display. */
void renderAnalyserScreens (RenderLog& log);
} // namespace renders
