/*
 * Turns per-sample mix percentages into the dry and wet gain buffers, held in member vectors of
 * maxFrames values that the caller then reads through getDry() and getWet().
 */
#include "dsp/blocks/DryWet.h"

#include "dsp/maths/SignalProcessing.h"

#include <algorithm>

namespace TolvenDSP
{
// Every exponent value is 1.5, so pow() raises each equal-power gain to 1.5.
DryWet::DryWet() : mix(maxFrames, 0.0f), dry(maxFrames, 0.0f), wet(maxFrames, 0.0f), exponent(maxFrames, 1.5f) {}

void DryWet::calculateGains(const float* mixPercent, unsigned long n)
{
    n = std::min(n, maxFrames);
    float* m = mix.data();
    float* d = dry.data();
    float* w = wet.data();
    SignalProcessing::mul_s(mixPercent, 0.01f, m, n);
    SignalProcessing::clip(m, 0.0f, 1.0f, m, n);
    if (equalPower)
    {
        SignalProcessing::mul_s(m, 2.0f, w, n);
        SignalProcessing::clip(w, 0.0f, 1.0f, w, n);
        // At mix 0.25, wet is 0.5 and dry is 2 − 0.5 = 1.5, which the next line clips to 1.
        SignalProcessing::mul_s_add_s(m, -2.0f, 2.0f, d, n);
        SignalProcessing::clip(d, 0.0f, 1.0f, d, n);
        if (useExponent)
        {
            SignalProcessing::pow(w, exponent.data(), w, n);
            SignalProcessing::pow(d, exponent.data(), d, n);
        }
    }
    else
    {
        std::copy(m, m + n, w);
        SignalProcessing::mul_s_add_s(m, -1.0f, 1.0f, d, n);
    }
}
} // namespace TolvenDSP
