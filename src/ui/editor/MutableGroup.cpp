/*
 * Builds a mutable group from its parameter index and option lists, and returns the list its
 * current value chooses.
 */
#include "ui/editor/MutableGroup.h"

#include <utility>

MutableGroup::MutableGroup(int parameterIndex_, std::vector<std::vector<int>> options_)
    : parameterIndex(parameterIndex_), options(std::move(options_))
{
}

std::vector<int> MutableGroup::currentOption() const
{
    const int index = current.load(std::memory_order_relaxed);
    // A negative or too-large index gives an empty list.
    if (index < 0 || static_cast<std::size_t>(index) >= options.size())
        return {};
    return options[static_cast<std::size_t>(index)];
}
