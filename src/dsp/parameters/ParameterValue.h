#pragma once

#include <atomic>

class ParameterRamper;

/**
    The live value of one Parameter: a ramper for rampable parameters, or a plain current
    value for immediate ones.

    current: written by whichever thread requests an immediate value or reads the value
    (the cache of getDSPValue), read by any thread; an atomic float, so never torn.
*/
class ParameterValue
{
public:
    /** [set-up] With a ramper unless immediate. */
    ParameterValue(bool immediate, bool isInteger);
    ~ParameterValue();

    /** Owned; null for an immediate parameter. */
    ParameterRamper* const ramper;
    /** Ramp goals are rounded to whole numbers. */
    const bool isInteger;
    /** The value of an immediate parameter (also the cache of the last value read). */
    std::atomic<float> current { 0.0f };

    ParameterValue(const ParameterValue&) = delete;
    ParameterValue& operator=(const ParameterValue&) = delete;
};
