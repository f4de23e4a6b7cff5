#include "dsp/maths/GenericTemplates.h"

#include "dsp/maths/DSPMath.h"
#include "dsp/maths/SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr unsigned long exponentLength = 4096;

// The exponent arrays only cover 4096 values; longer inputs are cut into such chunks.
template <typename Step>
void inChunks(float* buffer, unsigned long n, Step step)
{
    for (unsigned long done = 0; done < n; done += exponentLength)
        step(buffer + done, std::min(exponentLength, n - done));
}

// One value (the host's conversions, the randomiser, the UI feedback) takes the same steps in
// scalar maths: a vector pass costs a whole group of lanes and a partial copy for it, and on
// a thread without flush-to-zero its unused lanes can run into slow denormal arithmetic.
float clipped(float x, float lo, float hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}
} // namespace

// Filled at program start, before any audio thread runs: a first use there must neither
// allocate nor wait on the initialisation guard.
[[maybe_unused]] const bool exponentArraysFilled = (GenericTemplates::three(), GenericTemplates::invertThree(), true);

const Buffer<float>& GenericTemplates::three()
{
    static const Buffer<float> values(exponentLength, 3.0f);
    return values;
}

const Buffer<float>& GenericTemplates::invertThree()
{
    static const Buffer<float> values(exponentLength, 0.33333334f);
    return values;
}

void GenericTemplates::powThree(float min, float max, float* buffer, unsigned long n)
{
    if (n == 1)
    {
        buffer[0] = std::pow(clipped(buffer[0], 0.0f, 1.0f), 3.0f) * (max - min) + min;
        return;
    }
    const float* exponents = three().data;
    inChunks(buffer, n, [&](float* b, unsigned long count) {
        SignalProcessing::clip(b, 0.0f, 1.0f, b, count);
        SignalProcessing::pow(b, exponents, b, count);
        SignalProcessing::mul_s_add_s(b, max - min, min, b, count);
    });
}

void GenericTemplates::invertPowThree(float min, float max, float* buffer, unsigned long n)
{
    if (n == 1)
    {
        buffer[0] = std::pow((clipped(buffer[0], min, max) - min) / (max - min), 0.33333334f);
        return;
    }
    const float* exponents = invertThree().data;
    inChunks(buffer, n, [&](float* b, unsigned long count) {
        SignalProcessing::clip(b, min, max, b, count);
        SignalProcessing::add_s(b, -min, b, count);
        SignalProcessing::div_s(b, max - min, b, count);
        SignalProcessing::pow(b, exponents, b, count);
    });
}

void GenericTemplates::ratioToFrequencies(float min, float max, float* buffer, unsigned long n)
{
    const float noteMin = DSPMath::noteFromFrequency(min);
    const float noteMax = DSPMath::noteFromFrequency(max);
    if (n == 1)
    {
        const float note = clipped(buffer[0], 0.0f, 1.0f) * (noteMax - noteMin) + noteMin;
        buffer[0] = std::exp(note * DSPMath::nepersPerNote) * DSPMath::noteZeroHertz;
        return;
    }
    SignalProcessing::clip(buffer, 0.0f, 1.0f, buffer, n);
    SignalProcessing::mul_s_add_s(buffer, noteMax - noteMin, noteMin, buffer, n);
    SignalProcessing::mul_s(buffer, DSPMath::nepersPerNote, buffer, n);
    SignalProcessing::exp(buffer, buffer, n);
    SignalProcessing::mul_s(buffer, DSPMath::noteZeroHertz, buffer, n);
}

void GenericTemplates::frequenciesToRatio(float min, float max, float* buffer, unsigned long n)
{
    const float noteMin = DSPMath::noteFromFrequency(min);
    const float noteMax = DSPMath::noteFromFrequency(max);
    if (n == 1)
    {
        const float note = std::log(clipped(buffer[0], min, max) * DSPMath::inverseNoteZeroHertz) * DSPMath::notesPerNeper;
        buffer[0] = (note - noteMin) / (noteMax - noteMin);
        return;
    }
    SignalProcessing::clip(buffer, min, max, buffer, n);
    SignalProcessing::mul_s(buffer, DSPMath::inverseNoteZeroHertz, buffer, n);
    SignalProcessing::log(buffer, buffer, n);
    SignalProcessing::mul_s(buffer, DSPMath::notesPerNeper, buffer, n);
    SignalProcessing::add_s(buffer, -noteMin, buffer, n);
    SignalProcessing::div_s(buffer, noteMax - noteMin, buffer, n);
}
