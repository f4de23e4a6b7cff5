#pragma once

#include "dsp/parameters/ParameterInput.h"

/** Frequency in Hz, resonance in dB, gain in dB. */
struct BiquadFilterParameters
{
    ParameterInput frequency;
    ParameterInput resonance;
    ParameterInput gain;
};
