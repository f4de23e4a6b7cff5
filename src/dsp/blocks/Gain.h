#pragma once

#include "dsp/blocks/GainParameters.h"
#include "dsp/blocks/MonoProcessBlock.h"

#include <vector>

/** Decibel gain applied in place, constant or per sample. [audio thread] */
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    Gain();

    void process(float* buffer, unsigned long n, GainParameters parameters) override;

    /** Per-sample gains in dB; a null pointer means a constant 0 dB. */
    void process(float* buffer, unsigned long n, float* gains);

    /** Linear factors of n gains in dB, each rounded once through g + 100 like process()
        does; out may be gains. n <= maxFrames. */
    static void factorsFromDecibels(const float* gains, float* out, unsigned long n);

    /** The linear factor of a constant gain in dB (rounded once through g + 100). */
    static float factorFromDecibels(float gain);

private:
    std::vector<float> work;
};
