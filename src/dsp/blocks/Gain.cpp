/*
 * Applies a decibel gain in place: one linear factor for a constant gain, or per-sample factors
 * built in the work buffer and multiplied in runs.
 */
#include "dsp/blocks/Gain.h"

#include "dsp/maths/SignalProcessing.h"

#include <algorithm>
#include <cmath>

Gain::Gain() : work(maxFrames, 0.0f) {}

void Gain::factorsFromDecibels(const float* gains, float* out, unsigned long n)
{
    // (g + 100) - 100 rounds the gain the same way the constant path does.
    for (unsigned long i = 0; i < n; ++i)
        out[i] = ((gains[i] + 100.0f) - 100.0f) * 0.115129254758358f;
    // The scale 0.1151… is ln(10)/20, so exp gives 10^(g/20): 6 dB becomes about 1.995 and -20 dB
    // becomes 0.1.
    SignalProcessing::exp(out, out, n);
}

float Gain::factorFromDecibels(float gain)
{
    return static_cast<float>(std::exp((static_cast<double>(gain + 100.0f) - 100.0) * 0.11512925464970002));
}

void Gain::process(float* buffer, unsigned long n, GainParameters parameters)
{
    if (!parameters.gain.useBuffer)
    {
        SignalProcessing::mul_s(buffer, factorFromDecibels(parameters.gain.value), buffer, n);
        return;
    }
    for (unsigned long done = 0; done < n;)
    {
        // Runs are at most maxFrames because work holds only that many factors.
        const unsigned long run = std::min(n - done, maxFrames);
        factorsFromDecibels(parameters.gain.buffer + done, work.data(), run);
        SignalProcessing::mul(buffer + done, work.data(), buffer + done, run);
        done += run;
    }
}

void Gain::process(float* buffer, unsigned long n, float* gains)
{
    GainParameters parameters;
    // A null pointer takes the constant path of process() instead of reading gains.
    parameters.gain.useBuffer = gains != nullptr;
    parameters.gain.buffer = gains;
    process(buffer, n, parameters);
}
