#pragma once

/** One input of a processing block's parameter record: a constant (useBuffer false) or one
    value per sample read from buffer (useBuffer true). The buffer is never owned. */
struct ParameterInput
{
    float value = 0.0f;
    float* buffer = nullptr;
    bool useBuffer = false;

    /** The input's value at sample i. */
    float at(unsigned long i) const { return useBuffer ? buffer[i] : value; }
};
