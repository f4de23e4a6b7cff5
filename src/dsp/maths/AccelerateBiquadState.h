#pragma once

#include "dsp/blocks/BiquadState.h"

/**
    The two-pole two-zero difference equation
    y[i] = b0 x[i] + b1 x[i-1] + b2 x[i-2] - a1 y[i-1] - a2 y[i-2]
    with its history of two inputs and two outputs. The recursion and its history are in
    double precision: with poles close to z = 1 (a low corner at a high rate) a single-
    precision recursion misses the response by tens of decibels. [audio thread]
*/
class AccelerateBiquadState : public BiquadState
{
public:
    void clear() override;
    void clearBadStateValue() override;

    /** Filters n samples; coefficients are b0, b1, b2, a1, a2; out may be in. */
    void run(const float* in, const double* coefficients, float* out, unsigned long n);

    /** run() on two channels at once (two independent recursions interleave, which halves the
        time of the serial chain); the results are those of two separate runs. */
    static void runPair(AccelerateBiquadState& first, float* firstBuffer, AccelerateBiquadState& second,
                        float* secondBuffer, const double* coefficients, unsigned long n);

    double getInput1() const { return x1; }
    double getInput2() const { return x2; }
    double getOutput1() const { return y1; }
    double getOutput2() const { return y2; }

    /** Sets the history (x[n-1], x[n-2], y[n-1], y[n-2]). */
    void setHistory(double input1, double input2, double output1, double output2);

private:
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};
