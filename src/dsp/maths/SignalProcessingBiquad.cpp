/*
 * Creates, runs and deletes biquad filter state. Every state passed to biquad must come from
 * biquad_createState and is released by biquad_destroyState.
 */
#include "dsp/maths/AccelerateBiquadState.h"
#include "dsp/maths/SignalProcessing.h"

BiquadState* SignalProcessing::biquad_createState()
{
    return new AccelerateBiquadState();
}

void SignalProcessing::biquad_destroyState(BiquadState* state)
{
    delete state;
}

void SignalProcessing::biquad(const float* in, const double* coefficients, float* out, unsigned long n,
                              BiquadState* state)
{
    // The library creates no other kind of state.
    static_cast<AccelerateBiquadState*>(state)->run(in, coefficients, out, n);
}
