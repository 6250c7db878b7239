/*
 * Keeps a listener on a component's whole parent chain, held through weak references so that an
 * entry deleted in the meantime is skipped or dropped rather than touched.
 */
#include "ui/widgets/AncestorWatch.h"

#include <algorithm>

namespace rwgl7304::ui
{
void stopWatchingAncestors (juce::ComponentListener& listener, WatchedAncestors& watched)
{
    for (auto& ancestor : watched)
        if (auto* component = ancestor.get())
            component->removeComponentListener (&listener);

    watched.clear();
}

void watchAncestors (juce::Component& component, juce::ComponentListener& listener, WatchedAncestors& watched)
{
    // Clearing first keeps the listener from being added twice to an ancestor that is still in the
    // chain.
    stopWatchingAncestors (listener, watched);

    for (auto* ancestor = component.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        ancestor->addComponentListener (&listener);
        watched.emplace_back (ancestor);
    }
}

void forgetAncestor (WatchedAncestors& watched, const juce::Component& deleted)
{
    // Matching by address as well as by null drops the component even while its reference still
    // resolves.
    const auto gone = [&deleted] (const juce::WeakReference<juce::Component>& ancestor) { return ancestor.get() == nullptr || ancestor.get() == &deleted; };
    watched.erase (std::remove_if (watched.begin(), watched.end(), gone), watched.end());
}
} // namespace rwgl7304::ui
