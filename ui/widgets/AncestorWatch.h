#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace rwgl7304::ui
{
/** The ancestors a component listens to, so that it hears when any of them is shown, hidden,
    moved or deleted: its own visibilityChanged misses a hidden window or a removed parent. */
using WatchedAncestors = std::vector<juce::WeakReference<juce::Component>>;

/** Removes the listener from every entry that still exists and clears the list. */
void stopWatchingAncestors (juce::ComponentListener& listener, WatchedAncestors& watched);

/** Stops the old watch, then adds the listener to each ancestor of the component, from its parent
    up to the top-level component, remembering each in order. */
void watchAncestors (juce::Component& component, juce::ComponentListener& listener, WatchedAncestors& watched);

/** Drops a component being deleted (and entries already gone); the others keep their order. */
void forgetAncestor (WatchedAncestors& watched, const juce::Component& deleted);
} // namespace rwgl7304::ui
