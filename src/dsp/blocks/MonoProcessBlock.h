#pragma once

#include "dsp/blocks/ProcessBlock.h"

/** A block that processes one signal in place with a parameter record of type P. */
template <typename P>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process(float* buffer, unsigned long n, P parameters) = 0;
};
