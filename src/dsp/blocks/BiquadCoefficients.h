#pragma once

#include "dsp/blocks/BiquadFilterType.h"

/**
    The five coefficients of one second-order section,
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2),
    with the formulas for the eight response types and the magnitude response.

    Everything is in double precision: at a low corner and a high rate (20 Hz at
    384 kHz) the coefficients differ from 1 and 2 by less than single precision can
    hold, and in single precision the response loses its gain by several decibels.

    [any thread] Keeps no hidden state: the filter views compute their own copies on the
    message thread while the audio thread uses the filter's.
*/
struct BiquadCoefficients
{
    double sampleRate = 44100.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;

    /** frequency in Hz; resonance in dB (Q = 10^(resonance / 20); the shelf gain for the
        shelves); gain in dB (the peak type only). A type outside the enumeration writes
        nothing. */
    void calculateParams(float frequency, float resonance, float gain, BiquadFilterType type);

    /** |H| at x times half the sample rate (x = 1 is the Nyquist frequency), in double
        precision. */
    double magnitudeForFrequency(double x) const;
};
