/*
 * Array routines over float, plus a few over double: element-wise arithmetic with arrays and
 * scalars, rounding, clipping, ramps, linear table lookup, per-element wrappers of <cmath>
 * functions, and reductions such as peak, extrema, RMS and zero crossings. Each routine takes its
 * pointers and a length n and keeps no state between calls; only init touches shared state, by
 * seeding std::rand. Reductions return their results through pointer arguments.
 */
#include "dsp/SignalProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

// Element-wise loops carry `#pragma GCC ivdep`: the only overlap the callers may
// create is exact aliasing (out == an input), which is no loop-carried dependence,
// so the vectoriser can skip its run-time overlap checks.

namespace
{
// These are the bounds used by clipLow and clipHigh: the largest finite float, which no finite
// value exceeds, and the smallest positive normal float.
constexpr float largestFloat = 3.40282347e38f;
constexpr float smallestNormalFloat = 1.17549435e-38f;
// At 2^23 the spacing between floats is 1. Adding and then removing 2^23 therefore rounds any
// smaller magnitude to a whole number, while larger magnitudes are already whole.
constexpr float two23 = 8388608.0f;

// Ties to even independent of magnitude; needs round-to-nearest, the default mode.
inline float roundEven(float x)
{
    // Works on the magnitude and restores the sign, so -0.4 gives -0. Example: 2.5 + 8388608 falls
    // halfway between 8388610 and 8388611, goes to the even 8388610, and leaves 2; 3.5 leaves 4.
    // NaN and infinities fail the comparison and come back unchanged.
    const float ax = std::fabs(x);
    const float r = (ax + two23) - two23;
    return ax < two23 ? std::copysign(r, x) : x;
}

// Rounds to nearest, then steps back by one when that went up, which truncates the magnitude
// toward zero. For example, 2.7 rounds to 3, which is above 2.7, so it gives 2; 3.5 rounds to 4
// and steps back to 3; -2.7 gives -2.
inline float truncate(float x)
{
    const float ax = std::fabs(x);
    float r = (ax + two23) - two23;
    r = r > ax ? r - 1.0f : r;
    return ax < two23 ? std::copysign(r, x) : x;
}

// A NaN fails both comparisons and passes through unchanged.
inline float clipOne(float a, float lo, float hi)
{
    return a < lo ? lo : (a > hi ? hi : a);
}
} // namespace

void SignalProcessing::init()
{
    // Seeds from the wall clock in whole seconds, so two runs started within the same second share
    // a sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void SignalProcessing::add(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void SignalProcessing::add_s(const float* a, float s, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::add_s_D(const double* a, double s, double* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::sub(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

void SignalProcessing::mul(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void SignalProcessing::mul_s(const float* a, float s, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s;
}

// add_mul adds, then multiplies: (a+b)*c. mul_add below multiplies, then adds: a*b+c.
void SignalProcessing::add_mul(const float* a, const float* b, const float* c, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * c[i];
}

void SignalProcessing::mul_add(const float* a, const float* b, const float* c, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void SignalProcessing::mul_add_s(const float* a, const float* b, float s, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + s;
}

void SignalProcessing::mul_s_add(const float* a, float s, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s + b[i];
}

void SignalProcessing::mul_s_add_s(const float* a, float s1, float s2, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s1 + s2;
}

// Sum of two products, a*b + c*d; for example, 2*3 + 4*5 = 26.
void SignalProcessing::mul_mul_add(const float* a, const float* b, const float* c, const float* d, float* out,
                                   unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i] * d[i];
}

// Zero divisors follow IEEE arithmetic: x/0 gives an infinity and 0/0 gives NaN.
void SignalProcessing::div(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / b[i];
}

void SignalProcessing::s_div(float s, const float* a, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s / a[i];
}

void SignalProcessing::div_s(const float* a, float s, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / s;
}

// Results stay float; for example, -3.7 becomes -3 and 3.7 becomes 3.
void SignalProcessing::truncToInt(const float* in, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = truncate(in[i]);
}

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, and -2.5 gives -2.
void SignalProcessing::roundToInt(const float* in, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = roundEven(in[i]);
}

void SignalProcessing::squareRoot(const float* in, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sqrt(in[i]);
}

void SignalProcessing::powTwo(float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] * a[i];
}

// The exponent comes before the base in the argument list, so out[i] = base[i]^e; for example, e =
// 2 with base 3 gives 9. pow below has the same order.
void SignalProcessing::pow_s(float* out, float e, const float* base, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow(base[i], e);
}

void SignalProcessing::pow(float* out, const float* e, const float* base, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow(base[i], e[i]);
}

void SignalProcessing::clip(const float* a, float lo, float hi, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = clipOne(a[i], lo, hi);
}

void SignalProcessing::clipLow(const float* a, float lo, float* out, unsigned long n)
{
    clip(a, lo, largestFloat, out, n);
}

void SignalProcessing::clipHigh(const float* a, float hi, float* out, unsigned long n)
{
    // The lower bound is the smallest positive normal float, so zero and negative inputs come out
    // as 1.17549435e-38 rather than being kept.
    clip(a, smallestNormalFloat, hi, out, n);
}

// Each value is computed from its index rather than by adding step repeatedly, so rounding does
// not accumulate. For example, start 1, step 0.5 and n 3 give 1, 1.5, 2.
void SignalProcessing::ramp(float start, float step, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = start + static_cast<float>(i) * step;
}

void SignalProcessing::ramp(double start, double step, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = start + static_cast<double>(i) * step;
}

// Keeps the sign of the input because truncation goes toward zero: 1.25 gives 0.25 and -1.25 gives
// -0.25.
void SignalProcessing::frac(float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] - truncate(a[i]);
}

void SignalProcessing::abs(const float* a, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fabs(a[i]);
}

void SignalProcessing::fill(float* out, float v, unsigned long n)
{
    std::fill(out, out + n, v);
}

void SignalProcessing::fill(double* out, double v, unsigned long n)
{
    std::fill(out, out + n, v);
}

void SignalProcessing::clear(float* out, unsigned long n)
{
    std::fill(out, out + n, 0.0f);
}

void SignalProcessing::clear(double* out, unsigned long n)
{
    std::fill(out, out + n, 0.0);
}

// Linear interpolation, with positions in table-index units and clamped to the first and last
// entries. Example: with table {1, 1, 1, 3}, position 2.25 gives k = 2 and reads 1 + 0.25*(3 - 1)
// = 1.5.
void SignalProcessing::tableRead(const float* positions, const float* table, unsigned long m, float* out,
                                 unsigned long n)
{
    if (m < 2)
    {
        // An empty table has nothing to read: silence rather than a read before it.
        fill(out, m == 1 ? table[0] : 0.0f, n);
        return;
    }
    // Positions at or beyond m - 1 take the last entry, so in the interpolating branch k is at
    // most m - 2 and k + 1 stays inside the table.
    const float last = static_cast<float>(m - 1);
    for (unsigned long i = 0; i < n; ++i)
    {
        const float q = positions[i];
        // A NaN position reads the first entry instead of indexing with garbage.
        if (! (q >= 0.0f))
            out[i] = table[0];
        else if (q >= last)
            out[i] = table[m - 1];
        else
        {
            const auto k = static_cast<unsigned long>(q);
            const float t0 = table[k];
            out[i] = t0 + (q - static_cast<float>(k)) * (table[k + 1] - t0);
        }
    }
}

void SignalProcessing::cos(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::cos(in[i]);
}

void SignalProcessing::sin(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sin(in[i]);
}

void SignalProcessing::tanh(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::tanh(in[i]);
}

void SignalProcessing::atan(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::atan(in[i]);
}

void SignalProcessing::exp(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::exp(in[i]);
}

void SignalProcessing::log(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::log(in[i]);
}

void SignalProcessing::log_ten(const float* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::log10(in[i]);
}

// Starts from zero, so an empty block reports 0; NaN samples lose every comparison and are
// skipped.
void SignalProcessing::peak(const float* in, float* result, unsigned long n)
{
    float m = 0.0f;
    for (unsigned long i = 0; i < n; ++i)
    {
        const float v = std::fabs(in[i]);
        m = v > m ? v : m;
    }
    *result = m;
}

// With n = 0 the minimum stays +inf and the maximum stays -inf; NaNs are skipped, as in peak.
void SignalProcessing::minMax(const float* in, float* minimum, float* maximum, unsigned long n)
{
    float lo = std::numeric_limits<float>::infinity();
    float hi = -lo;
    for (unsigned long i = 0; i < n; ++i)
    {
        lo = in[i] < lo ? in[i] : lo;
        hi = in[i] > hi ? in[i] : hi;
    }
    *maximum = hi;
    *minimum = lo;
}

void SignalProcessing::max(const float* in, float* result, unsigned long n)
{
    float hi = -std::numeric_limits<float>::infinity();
    for (unsigned long i = 0; i < n; ++i)
        hi = in[i] > hi ? in[i] : hi;
    *result = hi;
}

void SignalProcessing::min(const float* in, float* result, unsigned long n)
{
    float lo = std::numeric_limits<float>::infinity();
    for (unsigned long i = 0; i < n; ++i)
        lo = in[i] < lo ? in[i] : lo;
    *result = lo;
}

// The strict comparison keeps the first index of a repeated maximum, so {2, 5, 5} gives 5 at index
// 1. An empty or all-NaN block gives -inf at index 0.
void SignalProcessing::max_index(const float* in, float* value, unsigned long* index, unsigned long n)
{
    float hi = -std::numeric_limits<float>::infinity();
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (in[i] > hi)
        {
            hi = in[i];
            at = i;
        }
    }
    *value = hi;
    *index = at;
}

void SignalProcessing::min_index(const float* in, float* value, unsigned long* index, unsigned long n)
{
    float lo = std::numeric_limits<float>::infinity();
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (in[i] < lo)
        {
            lo = in[i];
            at = i;
        }
    }
    *value = lo;
    *index = at;
}

// fmax here and fmin below return the other operand when one of them is NaN.
void SignalProcessing::max_compare(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmax(a[i], b[i]);
}

void SignalProcessing::min_compare(const float* a, const float* b, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmin(a[i], b[i]);
}

// A crossing is a change of sign bit between neighbours, so a step from +0 to -0 counts too, and
// scanning stops once maxCount crossings are found. lastIndex is the later sample of the last
// crossing, or 0 when there is none. Example: {1, -1, 2} gives count 2 and lastIndex 2, or count 1
// and lastIndex 1 when maxCount is 1.
void SignalProcessing::zero_crossings_index(const float* in, unsigned long maxCount, unsigned long* lastIndex,
                                            unsigned long* count, unsigned long n)
{
    unsigned long found = 0;
    unsigned long last = 0;
    for (unsigned long i = 1; i < n && found < maxCount; ++i)
    {
        if (std::signbit(in[i]) != std::signbit(in[i - 1]))
        {
            ++found;
            last = i;
        }
    }
    *lastIndex = last;
    *count = found;
}

void SignalProcessing::rms(const float* in, float* result, unsigned long n)
{
    if (n == 0)
    {
        *result = 0.0f;
        return;
    }
    // Squares are summed in double; for example, {3, 4} gives sqrt(25 / 2), about 3.536.
    double sum = 0.0;
    for (unsigned long i = 0; i < n; ++i)
        sum += static_cast<double>(in[i]) * static_cast<double>(in[i]);
    *result = static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

// Values at or above t give v, the rest give -v, and NaN gives -v.
void SignalProcessing::limit(const float* a, float t, float v, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? v : -v;
}

// Uses the same test, but values below t and NaN give 0.
void SignalProcessing::booleanLimit(const float* a, float t, float v, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? v : 0.0f;
}

void SignalProcessing::threshold(const float* a, float t, float* out, unsigned long n)
{
#pragma GCC ivdep
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? a[i] : 0.0f;
}

// fmod keeps the sign of the dividend: fmod(-5, 3) is -2 and fmod(5, -3) is 2.
void SignalProcessing::mod(const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

void SignalProcessing::mod(const double* a, const double* b, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

// out must hold 2n floats, written as left0, right0, left1, right1 and so on.
void SignalProcessing::interleaveStereo(const float* left, const float* right, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

void SignalProcessing::doubleToFloat(const double* in, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = static_cast<float>(in[i]);
}

void SignalProcessing::reverse(float* a, unsigned long n)
{
    std::reverse(a, a + n);
}
