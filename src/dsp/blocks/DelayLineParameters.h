#pragma once

#include "dsp/parameters/ParameterInput.h"

/** delayTime in ms; feedback as a factor; writeToLine: the block writes into its ring;
    holdWhenNoFeedback: without feedback the ring receives the delayed signal instead of the
    input. */
struct DelayLineParameters
{
    ParameterInput delayTime;
    ParameterInput feedback;
    bool writeToLine = true;
    bool holdWhenNoFeedback = false;
};
