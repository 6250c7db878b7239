/*
 * Builds the factory preset bank once, as two cached lists. The base list holds "Default" and then
 * the base presets. The full list copies the base list and appends the artist presets. The display
 * order and the neighbour lookup come from the sizes of these two lists, so they rely on the
 * artist entries coming after the base ones.
 */
#include "FactoryPresets.h"

#include "FactoryPresetValues.h"

#include <algorithm>

namespace rwgl7304
{
const std::vector<FactoryPreset>& getBaseFactoryPresets()
{
    // This is a function-local static, so the lambda runs only on the first call, and C++ makes
    // that first initialisation thread-safe.
    static const std::vector<FactoryPreset> list = [] {
        std::vector<FactoryPreset> presets;
        presets.push_back (factory_preset_values::makeDefaultPreset());
        factory_preset_values::appendBasePresets (presets);
        return presets;
    }();

    return list;
}

const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> list = [] {
        // Copying the base list keeps its indices valid in the full list, so the artist presets
        // start at index baseSize.
        std::vector<FactoryPreset> presets (getBaseFactoryPresets());
        factory_preset_values::appendArtistPresets (presets);
        return presets;
    }();

    return list;
}

bool isFactoryPresetIndex (int index) noexcept
{
    // The cast to unsigned turns a negative index into a huge value, so one comparison rejects
    // both negative indices and those past the end.
    return static_cast<unsigned> (index) < getFactoryPresets().size();
}

const std::vector<int>& getFactoryPresetDisplayOrder()
{
    static const std::vector<int> order = [] {
        const auto baseSize = static_cast<int> (getBaseFactoryPresets().size());
        const auto fullSize = static_cast<int> (getFactoryPresets().size());

        // "Default" first, then the artist presets, then the base presets in list order.
        std::vector<int> indices { 0 };

        // Example with sizes 29 and 39: the order is 0, then 29 to 38, then 1 to 28.
        for (int i = baseSize; i < fullSize; ++i)
            indices.push_back (i);

        for (int i = 1; i < baseSize; ++i)
            indices.push_back (i);

        return indices;
    }();

    return order;
}

int getAdjacentFactoryPreset (int currentIndex, int direction)
{
    if (direction != -1 && direction != 1)
        return -1;

    const auto& order = getFactoryPresetDisplayOrder();
    const auto found = std::find (order.begin(), order.end(), currentIndex);

    if (found == order.end())
        return -1;

    const auto position = static_cast<int> (std::distance (order.begin(), found));
    // Example: index 38 is at position 10 of that order, and direction +1 gives position 11, which
    // holds index 1. From position 0, direction -1 gives -1 and returns -1, so there is no
    // wrap-around.
    const auto next = position + direction;

    if (next < 0 || next >= static_cast<int> (order.size()))
        return -1;

    return order[static_cast<size_t> (next)];
}
} // namespace rwgl7304
