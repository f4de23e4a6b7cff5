/*
 * Runs the biquad recursion in double precision over float buffers and carries the last two inputs
 * and outputs across calls. run filters one buffer. runPair filters two buffers in place with
 * shared coefficients and stores each history back through setHistory. clear zeroes the history,
 * and clearBadStateValue zeroes any history value that is tiny, huge or not finite, so that a
 * blown-up or decaying state cannot go on feeding the recursion.
 */
#include "dsp/maths/AccelerateBiquadState.h"

#include <cmath>

namespace
{
double flushed(double value)
{
    const double magnitude = std::fabs(value);
    // NaN fails both comparisons and infinities fail the upper bound, so both give 0. For example,
    // 1e-20 gives 0 and 3.0 stays 3.0.
    return (magnitude > 1e-15 && magnitude < 1e15) ? value : 0.0;
}
} // namespace

void AccelerateBiquadState::clear()
{
    x1 = x2 = y1 = y2 = 0.0;
}

void AccelerateBiquadState::clearBadStateValue()
{
    x1 = flushed(x1);
    x2 = flushed(x2);
    y1 = flushed(y1);
    y2 = flushed(y2);
}

void AccelerateBiquadState::setHistory(double input1, double input2, double output1, double output2)
{
    x1 = input1;
    x2 = input2;
    y1 = output1;
    y2 = output2;
}

void AccelerateBiquadState::run(const float* in, const double* coefficients, float* out, unsigned long n)
{
    const double b0 = coefficients[0];
    const double b1 = coefficients[1];
    const double b2 = coefficients[2];
    const double a1 = coefficients[3];
    const double a2 = coefficients[4];
    // The history is worked on in local copies and written back after the loop. With n == 0 the
    // state is left as it was.
    double xm1 = x1, xm2 = x2, ym1 = y1, ym2 = y2;
    for (unsigned long i = 0; i < n; ++i)
    {
        const double x = static_cast<double>(in[i]);
        // Direct form I: past inputs and past outputs are kept separately, so changing
        // coefficients between blocks only alters the arithmetic, never the stored history.
        const double y = b0 * x + b1 * xm1 + b2 * xm2 - a1 * ym1 - a2 * ym2;
        xm2 = xm1;
        xm1 = x;
        ym2 = ym1;
        ym1 = y;
        // in[i] has already been read into x before out[i] is written, which is why out may be the
        // same buffer as in.
        out[i] = static_cast<float>(y);
    }
    x1 = xm1;
    x2 = xm2;
    y1 = ym1;
    y2 = ym2;
}

void AccelerateBiquadState::runPair(AccelerateBiquadState& first, float* firstBuffer, AccelerateBiquadState& second,
                                    float* secondBuffer, const double* coefficients, unsigned long n)
{
    const double b0 = coefficients[0];
    const double b1 = coefficients[1];
    const double b2 = coefficients[2];
    const double a1 = coefficients[3];
    const double a2 = coefficients[4];
    double px1 = first.x1, px2 = first.x2, py1 = first.y1, py2 = first.y2;
    double qx1 = second.x1, qx2 = second.x2, qy1 = second.y1, qy2 = second.y2;
    // The two channels share nothing but the coefficients. Each sample is read before it is
    // overwritten, so both buffers are filtered in place.
    for (unsigned long i = 0; i < n; ++i)
    {
        const double px = static_cast<double>(firstBuffer[i]);
        const double qx = static_cast<double>(secondBuffer[i]);
        const double py = b0 * px + b1 * px1 + b2 * px2 - a1 * py1 - a2 * py2;
        const double qy = b0 * qx + b1 * qx1 + b2 * qx2 - a1 * qy1 - a2 * qy2;
        px2 = px1;
        px1 = px;
        py2 = py1;
        py1 = py;
        qx2 = qx1;
        qx1 = qx;
        qy2 = qy1;
        qy1 = qy;
        firstBuffer[i] = static_cast<float>(py);
        secondBuffer[i] = static_cast<float>(qy);
    }
    // The history is stored back only after the whole block, and each state keeps its own history.
    first.setHistory(px1, px2, py1, py2);
    second.setHistory(qx1, qx2, qy1, qy2);
}
