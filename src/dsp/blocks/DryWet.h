#pragma once

#include "dsp/blocks/ProcessBlock.h"

#include <vector>

namespace TolvenDSP
{
/**
    The dry/wet law and its buffers. For a mix m in percent: mix = clip(m / 100, 0, 1); with
    equalPower wet = clip(2 mix, 0, 1) and dry = clip(2 - 2 mix, 0, 1) (both 1 at 50 %),
    raised to the exponent (1.5) when useExponent; without equalPower wet = mix and
    dry = 1 - mix. The user mixes dry signal x dry + wet signal x wet. [audio thread]
*/
class DryWet : public ProcessBlock
{
public:
    DryWet();

    /** Fills the mix, dry and wet buffers for n mix values in percent; n <= maxFrames. */
    void calculateGains(const float* mixPercent, unsigned long n);

    const float* getDry() const { return dry.data(); }
    const float* getWet() const { return wet.data(); }

    void setEqualPower(bool on) { equalPower = on; }
    bool isEqualPower() const { return equalPower; }
    void setUseExponent(bool on) { useExponent = on; }
    bool isUsingExponent() const { return useExponent; }

private:
    std::vector<float> mix;
    std::vector<float> dry;
    std::vector<float> wet;
    std::vector<float> exponent;
    bool equalPower = true;
    bool useExponent = true;
};
} // namespace TolvenDSP
