#pragma once

#include "dsp/parameters/ParameterInput.h"

/** The gain in decibels, constant or per sample. */
struct GainParameters
{
    ParameterInput gain;
};
