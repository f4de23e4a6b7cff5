#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

class Parameter;

/** What a control hands to the value editor on a right click: the name to show, the
    parameter, and optionally a displayed range of its own with the conversions between
    displayed and parameter values. */
struct ControlParameter
{
    /** Turns values in place: displayed to parameter values (normalize) or back (denormalize). */
    using Conversion = void (*)(float min, float max, float* values, std::size_t count);

    ControlParameter() = default;
    ControlParameter(juce::String name, Parameter* parameter);
    ControlParameter(juce::String name, Parameter* parameter, float defaultValue, juce::String unit, float min,
                     float max, Conversion normalize, Conversion denormalize);

    juce::String name;
    /** Not owned; null when the control's parameter is not a Parameter. */
    Parameter* parameter = nullptr;
    bool customRange = false;
    float defaultValue = 0.0f;
    juce::String unit;
    float min = 0.0f;
    float max = 0.0f;
    /** Null: (v - min) / (max - min). */
    Conversion normalize = nullptr;
    /** Null: min + v x (max - min). */
    Conversion denormalize = nullptr;
};
