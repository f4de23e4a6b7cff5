#pragma once

#include "dsp/blocks/BiquadState.h"

/**
    The two-pole two-zero difference equation
    y[i] = b0 x[i] + b1 x[i-1] + b2 x[i-2] - a1 y[i-1] - a2 y[i-2]
    with its history of two inputs and two outputs. [audio thread]
*/
class AccelerateBiquadState : public BiquadState
{
public:
    void clear() override;
    void clearBadStateValue() override;

    /** Filters n samples; coefficients are b0, b1, b2, a1, a2; out may be in. */
    void run(const float* in, const float* coefficients, float* out, unsigned long n);

    /** run() on two channels at once (two independent recursions interleave, which halves the
        time of the serial chain); the results are those of two separate runs. */
    static void runPair(AccelerateBiquadState& first, float* firstBuffer, AccelerateBiquadState& second,
                        float* secondBuffer, const float* coefficients, unsigned long n);

    float getInput1() const { return x1; }
    float getInput2() const { return x2; }
    float getOutput1() const { return y1; }
    float getOutput2() const { return y2; }

    /** Sets the history (x[n-1], x[n-2], y[n-1], y[n-2]). */
    void setHistory(float input1, float input2, float output1, float output2);

private:
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};
