/*
 * Holds a ParameterRamper only for non-immediate values, allocating it on construction and
 * deleting it on destruction.
 */
#include "dsp/ParameterValue.h"

#include "dsp/ParameterRamper.h"

ParameterValue::ParameterValue(bool immediate, bool integer)
    : ramper(immediate ? nullptr : new ParameterRamper()), isInteger(integer)
{
}

ParameterValue::~ParameterValue()
{
    delete ramper;
}
