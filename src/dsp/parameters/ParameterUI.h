#pragma once

#include "dsp/parameters/ParameterBase.h"

/** A UI-only entry: no host parameter and no value, only a live-value buffer views poll. */
class ParameterUI : public ParameterBase
{
public:
    ParameterUI(int id, std::string name, int bufferSize);
    ~ParameterUI() override;
};
