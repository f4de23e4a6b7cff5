#pragma once

/**
    Element-wise and reducing vector arithmetic over contiguous float (or double)
    arrays: the engine's one door to per-sample arithmetic.

    Every operation gives the element-wise result when the output array aliases an
    input array element for element (in place). No operation allocates, locks or
    makes a system call (init() aside, which runs at set-up). n = 0 writes nothing;
    reductions over zero elements write their defined "empty" value (see each).

    [any thread] No state.
*/
class BiquadState;

struct SignalProcessing
{
    /** Seeds the C library's pseudo-random generator with the calendar time in seconds. [set-up] */
    static void init();

    static void add(const float* a, const float* b, float* out, unsigned long n);
    static void add_s(const float* a, float s, float* out, unsigned long n);
    static void add_s_D(const double* a, double s, double* out, unsigned long n);
    /** out = a - b. */
    static void sub(const float* a, const float* b, float* out, unsigned long n);
    static void mul(const float* a, const float* b, float* out, unsigned long n);
    static void mul_s(const float* a, float s, float* out, unsigned long n);
    /** out = (a + b) * c. */
    static void add_mul(const float* a, const float* b, const float* c, float* out, unsigned long n);
    /** out = a * b + c. */
    static void mul_add(const float* a, const float* b, const float* c, float* out, unsigned long n);
    /** out = a * b + s. */
    static void mul_add_s(const float* a, const float* b, float s, float* out, unsigned long n);
    /** out = a * s + b. */
    static void mul_s_add(const float* a, float s, const float* b, float* out, unsigned long n);
    /** out = a * s1 + s2. */
    static void mul_s_add_s(const float* a, float s1, float s2, float* out, unsigned long n);
    /** out = a * b + c * d. */
    static void mul_mul_add(const float* a, const float* b, const float* c, const float* d, float* out,
                            unsigned long n);
    static void div(const float* a, const float* b, float* out, unsigned long n);
    /** out = s / a. */
    static void s_div(float s, const float* a, float* out, unsigned long n);
    /** out = a / s. */
    static void div_s(const float* a, float s, float* out, unsigned long n);

    /** Truncation toward zero, as float values. */
    static void truncToInt(const float* in, float* out, unsigned long n);
    /** Nearest whole number, halfway cases to even, as float values. */
    static void roundToInt(const float* in, float* out, unsigned long n);
    static void squareRoot(const float* in, float* out, unsigned long n);
    /** a = a * a, in place. */
    static void powTwo(float* a, unsigned long n);
    /** out = base ^ e (result first, base last). */
    static void pow_s(float* out, float e, const float* base, unsigned long n);
    /** out = base ^ e, element-wise (result first, exponents second, base last). */
    static void pow(float* out, const float* e, const float* base, unsigned long n);

    static void clip(const float* a, float lo, float hi, float* out, unsigned long n);
    /** clip with hi = the largest finite float. */
    static void clipLow(const float* a, float lo, float* out, unsigned long n);
    /** clip with lo = the smallest positive normal float: zero and negatives give 1.17549435e-38. */
    static void clipHigh(const float* a, float hi, float* out, unsigned long n);

    /** out[i] = start + i * step. */
    static void ramp(float start, float step, float* out, unsigned long n);
    static void ramp(double start, double step, double* out, unsigned long n);
    /** a = a - trunc(a), in place; keeps the sign of the input. */
    static void frac(float* a, unsigned long n);
    static void abs(const float* a, float* out, unsigned long n);
    static void fill(float* out, float v, unsigned long n);
    static void fill(double* out, double v, unsigned long n);
    static void clear(float* out, unsigned long n);
    static void clear(double* out, unsigned long n);
    /** Linear interpolation into table[0..m-1] at fractional positions, clamped at both ends.
        A NaN position reads table[0]; m = 1 gives table[0] everywhere, m = 0 gives 0. */
    static void tableRead(const float* positions, const float* table, unsigned long m, float* out,
                          unsigned long n);

    /** The transcendental functions agree with the C library within a few ulp and keep its
        special values: NaN gives NaN, exp overflows to +inf and underflows to 0, log(0) = -inf,
        log of a negative is NaN, tanh saturates at exactly +-1, sin and cos stay in [-1, 1],
        pow follows std::pow on zeros, infinities, NaN and negative bases. A value's result
        depends on that value only (not on its neighbours or where a block is cut) and is
        the same on every x86-64 processor. */
    static void cos(const float* in, float* out, unsigned long n);
    static void sin(const float* in, float* out, unsigned long n);
    static void tanh(const float* in, float* out, unsigned long n);
    static void atan(const float* in, float* out, unsigned long n);
    static void exp(const float* in, float* out, unsigned long n);
    static void log(const float* in, float* out, unsigned long n);
    static void log_ten(const float* in, float* out, unsigned long n);

    /** Reductions skip NaN values (a NaN is never larger or smaller than anything).
        Largest magnitude; 0 for n = 0. */
    static void peak(const float* in, float* result, unsigned long n);
    /** Largest and smallest value; -inf and +inf for n = 0 (maximum written first). */
    static void minMax(const float* in, float* minimum, float* maximum, unsigned long n);
    /** Largest value; -inf for n = 0. */
    static void max(const float* in, float* result, unsigned long n);
    /** Smallest value; +inf for n = 0. */
    static void min(const float* in, float* result, unsigned long n);
    /** Largest value and its lowest index; -inf and index 0 for n = 0. */
    static void max_index(const float* in, float* value, unsigned long* index, unsigned long n);
    /** Smallest value and its lowest index; +inf and index 0 for n = 0. */
    static void min_index(const float* in, float* value, unsigned long* index, unsigned long n);
    /** The larger (smaller) of a and b; a NaN loses against a number (fmax, fmin). */
    static void max_compare(const float* a, const float* b, float* out, unsigned long n);
    static void min_compare(const float* a, const float* b, float* out, unsigned long n);
    /** Counts changes of the sign bit between neighbours (in[i - 1] to in[i]), stopping once
        maxCount are found; *lastIndex is the i of the last one counted, 0 if none. */
    static void zero_crossings_index(const float* in, unsigned long maxCount, unsigned long* lastIndex,
                                     unsigned long* count, unsigned long n);
    /** Root mean square (summed in double); 0 for n = 0. */
    static void rms(const float* in, float* result, unsigned long n);
    /** out = a >= t ? v : -v. */
    static void limit(const float* a, float t, float v, float* out, unsigned long n);
    /** out = a >= t ? v : 0. */
    static void booleanLimit(const float* a, float t, float v, float* out, unsigned long n);
    /** out = a >= t ? a : 0. */
    static void threshold(const float* a, float t, float* out, unsigned long n);
    /** fmod(a, b), sign of a. */
    static void mod(const float* a, const float* b, float* out, unsigned long n);
    static void mod(const double* a, const double* b, double* out, unsigned long n);
    /** out holds 2n values: left and right interleaved. */
    static void interleaveStereo(const float* left, const float* right, float* out, unsigned long n);
    static void doubleToFloat(const double* in, float* out, unsigned long n);
    static void reverse(float* a, unsigned long n);
    /** A new, silent biquad history; delete it with biquad_destroyState. [set-up] */
    static BiquadState* biquad_createState();
    /** Deletes a history made by biquad_createState; null is ignored. [set-up] */
    static void biquad_destroyState(BiquadState* state);
    /** Two-pole two-zero difference equation over n samples (n <= 4096) with the history
        kept in state; coefficients are b0, b1, b2, a1, a2 (double precision, as the
        recursion); out may be in. */
    static void biquad(const float* in, const double* coefficients, float* out, unsigned long n,
                       BiquadState* state);
};
