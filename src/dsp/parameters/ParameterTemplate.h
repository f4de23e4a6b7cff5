#pragma once

#include "dsp/parameters/ParameterUnit.h"

#include <string>
#include <vector>

struct ModulationDestination;

/** Curve between the normalised 0..1 domain and a parameter's range, in place on n values. */
using ParameterCurve = void (*)(float min, float max, float* buffer, unsigned long n);
/** Custom value text from the rounded value and the value. */
using ParameterFormatter = std::string (*)(int rounded, float value);

/** A ready-made parameter shape: ParameterList::addTemplate turns it plus an id, a name and
    a default into a Parameter. A plain record, copied by value. */
struct ParameterTemplate
{
    float min = 0.0f;
    float max = 1.0f;
    ParameterUnit unit = ParameterUnit::None;
    int flags = 0;
    float scale = 1.0f;
    std::vector<float> values;
    std::vector<std::string> valueStrings;
    std::vector<ModulationDestination>* modulationDestinations = nullptr;
    ParameterCurve fromNormalised = nullptr;
    ParameterCurve toNormalised = nullptr;
    ParameterFormatter formatter = nullptr;
};
