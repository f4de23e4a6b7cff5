/*
 * Creates the owned ramper only for non-immediate parameters and deletes it together with the
 * value.
 */
#include "dsp/parameters/ParameterValue.h"

#include "dsp/parameters/ParameterRamper.h"

ParameterValue::ParameterValue(bool immediate, bool integer)
    : ramper(immediate ? nullptr : new ParameterRamper()), isInteger(integer)
{
}

ParameterValue::~ParameterValue()
{
    delete ramper;
}
