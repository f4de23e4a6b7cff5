#pragma once

/** The history of one biquad section on one channel. [audio thread] */
class BiquadState
{
public:
    BiquadState() = default;
    virtual ~BiquadState() = default;

    BiquadState(const BiquadState&) = delete;
    BiquadState& operator=(const BiquadState&) = delete;

    /** Forgets the history (silence). */
    virtual void clear() = 0;

    /** Sets each history value to 0 unless 1e-15 < |value| < 1e15, so that the recursion
        never runs on denormal, overflowing or non-finite values. */
    virtual void clearBadStateValue() = 0;
};
