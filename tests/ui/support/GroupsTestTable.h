#pragma once

// A test kernel's table for the button groups, the dropdown, the double slider, the switchable
// control, the meter and the LED: a three-bit mask, a six-way choice, a frequency band, an
// amount, and display entries for a stereo level and a trigger.

#include <vector>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/support/UITestProcessor.h"

namespace UITest::Groups
{
enum Id : unsigned long
{
    Mask,
    Shape,
    Low,
    High,
    Amount,
    Levels,
    Trigger
};

inline std::vector<Entry> table()
{
    const ParameterTemplates t;
    ParameterTemplate mask;
    mask.max = 7.0f;
    mask.unit = ParameterUnit::Integer;
    return { { "Mask", mask, 5.0f },
             { "Shape", t.integerZeroToFive, 1.0f },
             { "Low", t.frequency, 100.0f },
             { "High", t.frequency, 5000.0f },
             { "Amount", t.unipolar, 0.5f },
             { "Levels", {}, 0.0f, 2, true },
             { "Trigger", {}, 0.0f, 1, true } };
}
} // namespace UITest::Groups
