#pragma once
// The parameters of the wavetable and table waveshaper display tests: position, shape and the
// symmetry switch, by table index.
#include <vector>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/support/UITestProcessor.h"

namespace UITest
{
enum TableId : unsigned long
{
    Position = 0,
    Shape = 1,
    Symmetry = 2,
};

inline std::vector<Entry> tableEntries()
{
    ParameterTemplate position;
    position.min = 0.0f;
    position.max = 100.0f;
    ParameterTemplate shape;
    shape.min = -100.0f;
    shape.max = 100.0f;
    const ParameterTemplates t;
    return {
        { "WavePosition", position, 0.0f, 1 },
        { "WaveShape", shape, 0.0f, 1 },
        { "WaveSymmetry", t.onOff, 0.0f },
    };
}
} // namespace UITest
