#pragma once

#include "dsp/maths/Buffer.h"

/**
    The curves between the normalised 0..1 domain (the host's and the randomiser's) and a
    parameter's range. All work in place on n <= 4096 values in single precision.
    [any thread] No state but the two constant exponent arrays.
*/
struct GenericTemplates
{
    /** Cubic: clip to 0..1, cube, scale onto min..max. */
    static void powThree(float min, float max, float* buffer, unsigned long n);
    /** Inverse of powThree. */
    static void invertPowThree(float min, float max, float* buffer, unsigned long n);
    /** 0..1 linear in note numbers between note(min) and note(max), then to Hz. */
    static void ratioToFrequencies(float min, float max, float* buffer, unsigned long n);
    /** Inverse of ratioToFrequencies. */
    static void frequenciesToRatio(float min, float max, float* buffer, unsigned long n);

    /** 4096 values of 3.0 and of 0.33333334: the exponent arrays of the cubic curve. */
    static const Buffer<float>& three();
    static const Buffer<float>& invertThree();
};
