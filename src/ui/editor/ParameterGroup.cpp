/*
 * Decides whether a parameter group's controls are shown. Each StateParameter tests its atomically
 * held current value against its accepted values. isShown then combines the states: any_of in
 * any-mode, all_of in all-mode. The editor's tick calls isShown after reading the group's dirty
 * flag.
 */
#include "ui/editor/ParameterGroup.h"

#include <algorithm>
#include <utility>

ParameterGroup::StateParameter::StateParameter(int parameterIndex_, std::vector<int> values_)
    : parameterIndex(parameterIndex_), values(std::move(values_))
{
}

// std::atomic cannot be copied, so this copy (which std::vector needs) reads current with a
// relaxed load. The copy is a snapshot and is not ordered against a concurrent writer.
ParameterGroup::StateParameter::StateParameter(const StateParameter& other)
    : parameterIndex(other.parameterIndex), values(other.values), current(other.current.load(std::memory_order_relaxed))
{
}

// Copies field by field for the same reason. Self-assignment is harmless because each field is
// rewritten with its own value.
ParameterGroup::StateParameter& ParameterGroup::StateParameter::operator=(const StateParameter& other)
{
    parameterIndex = other.parameterIndex;
    values = other.values;
    current.store(other.current.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

bool ParameterGroup::StateParameter::allows(bool anyMode) const
{
    const int value = current.load(std::memory_order_relaxed);
    if (values.empty())
        return anyMode ? value > 0 : value != 0;
    // With accepted values, only an exact match counts. For example, current 2 against {1, 3}
    // denies in either mode.
    return std::find(values.begin(), values.end(), value) != values.end();
}

ParameterGroup::ParameterGroup(std::vector<StateParameter> states_, std::vector<int> controlledIndices_, bool anyMode_)
    : states(std::move(states_)), controlledIndices(std::move(controlledIndices_)), anyMode(anyMode_)
{
}

bool ParameterGroup::isShown() const
{
    const auto allows = [this](const StateParameter& s) { return s.allows(anyMode); };
    if (anyMode)
        return std::any_of(states.begin(), states.end(), allows);
    return std::all_of(states.begin(), states.end(), allows);
}
