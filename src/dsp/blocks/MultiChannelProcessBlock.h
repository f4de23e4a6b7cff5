#pragma once

#include "dsp/blocks/ProcessBlock.h"

/** A block that keeps state per channel and processes one channel in place per call with a
    parameter record of type P. */
template <typename P>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process(float* buffer, unsigned long n, unsigned long channel, P parameters) = 0;
};
