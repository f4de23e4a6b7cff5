#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/** The faces a switchable control can take: per mutation name, the sub-controls it shows. */
namespace MutableConfiguration
{
/** Displayed values to parameter values (normalize) or back (denormalize), in place. */
using Conversion = void (*)(float min, float max, float* values, std::size_t count);

/** What one shown sub-control displays. */
struct Settings
{
    /** The double-click value and the value editor's default. */
    float defaultValue = 0.0f;
    /** The displayed range. */
    float min = 0.0f;
    float max = 1.0f;
    /** Appended to value texts. */
    juce::String unit;
    /** Null: min + v x (max - min). */
    Conversion denormalize = nullptr;
    Conversion normalize = nullptr;
    /** The position of a sub-control greyed while this parameter is 0; negative for none. */
    int linkedIndex = -1;
};

/** One configured sub-control. */
struct Control
{
    enum Type
    {
        slider = 0,
        knob = 1,
        onOffSwitch = 2,
        radio = 3
    };

    int type = slider;
    /** Relative height in the stack. */
    int weight = 1;
    /** The sub-control's title and the name handed to the value editor. */
    std::string name;
    /** Not owned; may be null (the defaults then apply). */
    const Settings* settings = nullptr;
};

/** Entry i of a mutation stands for parameter i. */
using Table = std::map<std::string, std::vector<Control*>>;
} // namespace MutableConfiguration
