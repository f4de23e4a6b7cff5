#pragma once

#include "dsp/parameters/ModulationDestination.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/**
    A small parameter table with one parameter of every kind the preset format
    treats apart: plain values, a value stored as text and a modulation-target
    selector.
*/
class TestParameterList : public ParameterList
{
public:
    TestParameterList() : ParameterList(6)
    {
        destinations = { { "None", nullptr }, { "DryWet", nullptr }, { "Feedback", nullptr } };

        setEntry(new Parameter(0, "DryWet", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent, {}, 1.0f));
        setEntry(new Parameter(1, "DelayLineCount", 1.0f, 4.0f, 4.0f, ParameterUnit::Integer,
                               { ParameterFlags::Immediate }, 1.0f));
        setEntry(new Parameter(2, "Feedback", 0.0f, 0.98f, 0.0f, ParameterUnit::None, {}, 1.0f));
        setEntry(new Parameter(3, "InputFilterResonance", -24.0f, 24.0f, -3.0f, ParameterUnit::Decibels, {}, 1.0f));
        setEntry(new Parameter(4, "Shape", 0.0f, 1.0f, 0.0f, ParameterUnit::OnOff,
                               { ParameterFlags::Immediate, ParameterFlags::TextInPresets }, 1.0f));
        auto* target = new Parameter(5, "ModTarget", 0.0f, 2.0f, 1.0f, ParameterUnit::Integer,
                                     { ParameterFlags::Immediate }, 1.0f);
        target->modulationDestinations = &destinations;
        setEntry(target);
    }

    std::vector<unsigned long> getFavourites() override { return {}; }

private:
    std::vector<ModulationDestination> destinations;
};

/** The parameter tree's state as the framework keeps it: "Parameters" with one
    "PARAM" child per entry ("id", "value"), ordered by ID. */
inline juce::ValueTree parameterState(std::vector<std::pair<juce::String, double>> entries)
{
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    juce::ValueTree state("Parameters");

    for (const auto& [id, value] : entries)
    {
        juce::ValueTree child("PARAM");
        child.setProperty("id", id, nullptr);
        child.setProperty("value", value, nullptr);
        state.appendChild(child, nullptr);
    }

    return state;
}

/** The state of list's defaults, plus extra entries. */
inline juce::ValueTree stateOf(ParameterList& list, std::vector<std::pair<juce::String, float>> extra = {})
{
    std::vector<std::pair<juce::String, double>> entries(extra.begin(), extra.end());

    for (auto* parameter : list.dspParameters)
        entries.emplace_back(juce::String(parameter->name), parameter->defaultValue);

    return parameterState(std::move(entries));
}

inline float valueOf(const juce::ValueTree& state, const juce::String& id)
{
    return static_cast<float>(state.getChildWithProperty("id", id)["value"]);
}
