/*
 * Float buffer maths for the kernels. Element-wise arithmetic runs as plain loops. The
 * transcendental functions, clip, rounding, ramps and lane-wise min/max run in eight-lane GCC
 * vector kernels with per-CPU clones, where polynomials do the work and special cases are chosen
 * by per-lane selects. Reductions, table reads and conversions are scalar loops. Every function
 * takes pointers and a count n. An output may be exactly one of the inputs but must not partly
 * overlap one. Nothing keeps state between calls, apart from the C generator seeded by init.
 */
#include "dsp/maths/SignalProcessing.h"

#include "dsp/maths/CpuDispatch.h"
#include "dsp/maths/VectorLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

// Element-wise loops carry TOLVEN_IVDEP: the only overlap the callers may create is
// exact aliasing (out == an input), which is no loop-carried dependence, so the
// vectoriser can skip its run-time overlap checks.
#if defined(__clang__)
    #define TOLVEN_IVDEP
#else
    #define TOLVEN_IVDEP _Pragma("GCC ivdep")
#endif

namespace
{
// clipLow uses this as the upper bound of the range.
constexpr float largestFloat = 3.40282347e38f;
// clipHigh uses this as the lower bound of the range.
constexpr float smallestNormalFloat = 1.17549435e-38f;
constexpr float two23 = 8388608.0f;

// Rounding to whole numbers adds and subtracts 2^23 (ties to even independent of
// magnitude; needs round-to-nearest, the default mode); from 2^23 on floats are whole.

// ---------------------------------------------------------------------------
// Transcendental kernels over eight lanes (GCC vector extensions: two SSE2
// registers on any x86-64, one AVX2 register in the clones built for it).
// Every lane runs the same branch-free code; the few cases a polynomial cannot
// serve are chosen by selects, so a value's result never depends on its
// neighbours, its position in the block or the block length (the tail runs
// the same code on a zero-padded vector). No fused multiply-adds: results are
// the same on every machine.
// ---------------------------------------------------------------------------
#define TOLVEN_LAMBDA_INLINE __attribute__((always_inline))

using VF = float __attribute__((vector_size(32)));
using VI = std::int32_t __attribute__((vector_size(32)));
using VU = std::uint32_t __attribute__((vector_size(32)));
using VF4 = float __attribute__((vector_size(16)));
using VI4 = std::int32_t __attribute__((vector_size(16)));
using VU4 = std::uint32_t __attribute__((vector_size(16)));
using VD4 = double __attribute__((vector_size(32)));
using VL4 = std::uint64_t __attribute__((vector_size(32)));
// Eight floats fill the 32-byte VF type.
constexpr unsigned long lanes = 8;

TOLVEN_LANES VF splat(float v)
{
    return VF{v, v, v, v, v, v, v, v};
}

TOLVEN_LANES VD4 splat4(double v)
{
    return VD4{v, v, v, v};
}

// Clears the sign bit. withSignOf below copies only the sign bit of signSource, so NaN payloads
// and -0 keep their bits.
TOLVEN_LANES VF magnitude(VF x)
{
    return (VF) ((VU) x & 0x7fffffffu);
}

TOLVEN_LANES VF withSignOf(VF magnitudeValue, VF signSource)
{
    return (VF) (((VU) magnitudeValue & 0x7fffffffu) | ((VU) signSource & 0x80000000u));
}

// pow and the wide sin/cos reduction widen each four-lane half to double, then join the halves
// again.
TOLVEN_LANES VF4 lowHalf(VF x)
{
    return __builtin_shufflevector(x, x, 0, 1, 2, 3);
}

TOLVEN_LANES VF4 highHalf(VF x)
{
    return __builtin_shufflevector(x, x, 4, 5, 6, 7);
}

TOLVEN_LANES VF join(VF4 lo, VF4 hi)
{
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}

/** Runs a lane kernel over n values; in place is safe (each group is read before it is written). */
template <typename Kernel>
TOLVEN_LANES void forEachGroup(const float* in, float* out, unsigned long n, Kernel kernel)
{
    // Full groups are copied in and out directly. The tail runs the same kernel on a zero-padded
    // vector, and only the n - i real values are copied back, so nothing past out[n - 1] is
    // written.
    unsigned long i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        VF x;
        std::memcpy(&x, in + i, sizeof x);
        const VF y = kernel(x);
        std::memcpy(out + i, &y, sizeof y);
    }
    if (i < n)
    {
        VF x = {};
        std::memcpy(&x, in + i, (n - i) * sizeof(float));
        const VF y = kernel(x);
        std::memcpy(out + i, &y, (n - i) * sizeof(float));
    }
}

template <typename Kernel>
TOLVEN_LANES void forEachGroup2(const float* a, const float* b, float* out, unsigned long n, Kernel kernel)
{
    // Same as forEachGroup, but for two inputs, whose tails are both zero-padded.
    unsigned long i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        VF x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        const VF r = kernel(x, y);
        std::memcpy(out + i, &r, sizeof r);
    }
    if (i < n)
    {
        VF x = {}, y = {};
        std::memcpy(&x, a + i, (n - i) * sizeof(float));
        std::memcpy(&y, b + i, (n - i) * sizeof(float));
        const VF r = kernel(x, y);
        std::memcpy(out + i, &r, (n - i) * sizeof(float));
    }
}

// e^c = p 2^k for c within the float exponent range: k = c / ln2 rounded to a whole number,
// r = c - k ln2 (ln2 in two parts) with |r| <= ln2 / 2, and p a degree-7 polynomial for e^r.
TOLVEN_LANES VF expReduced(VF c, VI& k)
{
    constexpr float roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to a whole number
    const VF shifted = c * 1.44269504088896341f + roundingShift;
    const VF kf = shifted - roundingShift;
    // Adding 1.5 * 2^23 leaves the rounded quotient in the low mantissa bits, so subtracting the
    // bit pattern of 12582912.0f yields k as an integer. For c = 1: shifted is 12582913, k = 1, r
    // = 1 - ln2 = 0.30685, p = e^r = 1.35914, and p * 2 = 2.71828.
    k = (VI) ((VU) shifted - 0x4B400000u);
    // 0.693359375 has only a few significant bits, so kf times it is exact for the k that occur,
    // and the small second term corrects it to ln2.
    const VF r = (c - kf * 0.693359375f) - kf * -2.12194440e-4f;
    const VF z = r * r;
    return (((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r + 4.1665795894e-2f) * r
              + 1.6666665459e-1f)
                 * r
             + 5.0000001201e-1f)
                * z
            + r + 1.0f;
}

// e^x: 2^k applied in two halves so that results down in the subnormal range round once.
TOLVEN_LANES VF expLanes(VF x)
{
    VF c = x > 89.0f ? splat(89.0f) : x; // overflows to +inf below
    c = c < -104.0f ? splat(-104.0f) : c; // underflows to 0 below
    VI ki;
    const VF p = expReduced(c, ki);
    // k is split into k1 = k >> 1 and k2 = k - k1, so each factor 2^k1 and 2^k2 is a normal float.
    // With c = 89, k = 128 and 2^128 would overflow as one factor, but 2^64 * 2^64 does not. With
    // k = -150, the factors are 2^-75 and 2^-75.
    const VI k1 = ki >> 1;
    const VU k2 = (VU) ki - (VU) k1;
    const VF scale1 = (VF) (((VU) k1 + 127u) << 23);
    const VF scale2 = (VF) ((k2 + 127u) << 23);
    const VF y = (p * scale1) * scale2;
    // NaN compares unequal to itself, so a NaN input is returned as it is.
    return x == x ? y : x;
}

// tanh: an odd polynomial near zero, 1 - 2 / (e^2|x| + 1) elsewhere, which rounds
// to exactly 1 from |x| of about 9 on.
TOLVEN_LANES VF tanhLanes(VF x)
{
    const VF ax = magnitude(x);
    const VF z = x * x;
    const VF small = ((((-5.70498872745e-3f * z + 2.06390887954e-2f) * z - 5.37397155531e-2f) * z + 1.33314422036e-1f) * z
                      - 3.33332819422e-1f)
                         * z * x
                     + x;
    // e^2|x| for 2|x| in [0, 40] (NaN passes): no overflow or underflow to guard.
    VI k;
    // 2|x| is clamped to 40 so that 2^k stays a normal float. For x = 1, e = e^2 = 7.389 and 1 - 2
    // / 8.389 = 0.76159.
    const VF p = expReduced(2.0f * (ax > 20.0f ? splat(20.0f) : ax), k);
    const VF e = p * (VF) (((VU) k + 127u) << 23);
    const VF large = withSignOf(1.0f - 2.0f / (e + 1.0f), x);
    // Below 0.625 the large-argument form would lose precision to cancellation in 1 - 2/(e+1), so
    // the polynomial is used instead, lane by lane.
    return ax < 0.625f ? small : large;
}

/** Splits positive finite (or zero) x into m in [sqrt(1/2), sqrt(2)) - 1 and the exponent e. */
TOLVEN_LANES void splitLog(VF x, VF& m, VF& e)
{
    // A subnormal is scaled by 2^23 first, and the tiny mask (all ones) then takes 23 off the
    // exponent.
    const VI tiny = x < 1.17549435e-38f;
    const VF xs = tiny ? x * 8388608.0f : x; // subnormals: scale by 2^23 first
    const VU bits = (VU) xs;
    const VI exponent = (VI) ((bits >> 23) & 0xffu) - 126 - (tiny & 23);
    // The exponent bits of 0.5 put the mantissa in [0.5, 1). Below sqrt(1/2) it is doubled, and
    // the -1 mask lowers e by one. For x = 8: exponent field 130 gives 4, the mantissa 0.5 is
    // doubled to 1, e = 3 and m = 0, so log 8 = 3 ln2.
    VF mantissa = (VF) ((bits & 0x007fffffu) | 0x3f000000u); // [0.5, 1)
    const VI below = mantissa < 0.707106781186547524f;
    e = __builtin_convertvector(exponent + below, VF);
    mantissa = below ? mantissa + mantissa : mantissa;
    m = mantissa - 1.0f;
}

TOLVEN_LANES VF logPolynomial(VF m, VF z)
{
    // Returns m^3 times the polynomial. The caller adds -m^2/2, m and e ln2.
    return ((((((((7.0376836292e-2f * m - 1.1514610310e-1f) * m + 1.1676998740e-1f) * m - 1.2420140846e-1f) * m
                + 1.4249322787e-1f)
                   * m
               - 1.6668057665e-1f)
                  * m
              + 2.0000714765e-1f)
                 * m
             - 2.4999993993e-1f)
                * m
            + 3.3333331174e-1f)
           * m * z;
}

TOLVEN_LANES VF logSpecials(VF x, VF y)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The later selects take precedence: +inf stays +inf, zero of either sign gives -inf, a
    // negative value gives NaN, and a NaN input is passed through.
    y = x == inf ? x : y;
    y = x == 0.0f ? splat(-inf) : y;
    y = x < 0.0f ? splat(std::numeric_limits<float>::quiet_NaN()) : y;
    return x == x ? y : x;
}

TOLVEN_LANES VF logLanes(VF x)
{
    VF m, e;
    splitLog(x, m, e);
    const VF z = m * m;
    VF y = logPolynomial(m, z);
    // ln2 in two parts, as in expReduced, with the small part added before m so that it is not
    // lost.
    y = y + e * -2.12194440e-4f;
    y = y - 0.5f * z;
    VF r = m + y;
    r = r + e * 0.693359375f;
    return logSpecials(x, r);
}

TOLVEN_LANES VF logTenLanes(VF x)
{
    VF m, e;
    splitLog(x, m, e);
    const VF z = m * m;
    VF y = logPolynomial(m, z);
    y = y - 0.5f * z;
    // log10(e) and log10(2) in two parts each, the small parts summed first.
    VF r = y * 7.00731903251827651129e-4f;
    r = r + m * 7.00731903251827651129e-4f;
    r = r + e * 2.48745663981195213739e-4f;
    r = r + y * 4.3359375e-1f;
    r = r + m * 4.3359375e-1f;
    r = r + e * 3.0078125e-1f;
    return logSpecials(x, r);
}

TOLVEN_LANES VF atanLanes(VF x)
{
    const VF ax = magnitude(x);
    // The three ranges are split at tan(3pi/8) and tan(pi/8). Above the first, atan uses pi/2 +
    // atan(-1/|x|). Between them, it uses pi/4 + atan((|x|-1)/(|x|+1)). For x = 1 this gives xr =
    // 0 and y = pi/4. An infinite x gives xr = -0 and pi/2, and NaN propagates.
    const VI big = ax > 2.414213562373095f;
    const VI mid = ax > 0.4142135623730950f;
    const VF num = big ? splat(-1.0f) : (mid ? ax - 1.0f : ax);
    const VF den = big ? ax : (mid ? ax + 1.0f : splat(1.0f));
    const VF xr = num / den;
    const VF y0 = big ? splat(1.5707963267948966f) : (mid ? splat(0.7853981633974483f) : splat(0.0f));
    const VF z = xr * xr;
    const VF y = y0 + (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * xr
                 + xr;
    // atan is odd, so the sign of x is put back at the end.
    return withSignOf(y, x);
}

// pow: the logarithm and the exponential run in double, so that a large y * log(x)
// still gives the float result to within one rounding.
TOLVEN_LANES VD4 logHalf(VF4 ax)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const VI4 tiny = ax < 1.17549435e-38f;
    const VF4 xs = tiny ? ax * 8388608.0f : ax;
    const VU4 bits = (VU4) xs;
    VI4 e = (VI4) ((bits >> 23) & 0xffu) - 127 - (tiny & 23);
    // Here the mantissa is taken in [1, 2) and halved above sqrt 2, with e raised by one, so m
    // lies in [0.707, 1.414] and the atanh series converges fast.
    VF4 m = (VF4) ((bits & 0x007fffffu) | 0x3f800000u); // [1, 2)
    const VI4 above = m > 1.41421356f;
    m = above ? m * 0.5f : m;
    e = e - above; // a mask is -1 where set
    const VD4 md = __builtin_convertvector(m, VD4);
    const VD4 t = (md - 1.0) / (md + 1.0); // log m = 2 atanh t, |t| < 0.172
    const VD4 t2 = t * t;
    const VD4 series =
        t2 * (1.0 / 3.0 + t2 * (1.0 / 5.0 + t2 * (1.0 / 7.0 + t2 * (1.0 / 9.0 + t2 * (1.0 / 11.0 + t2 * (1.0 / 13.0))))));
    VD4 l = __builtin_convertvector(e, VD4) * 0.69314718055994530942 + (2.0 * t + 2.0 * t * series);
    const VD4 axd = __builtin_convertvector(ax, VD4);
    // log|x| of 0 is -inf and of inf is inf, and NaN passes through. These carry into y * log
    // through exp to give 0, inf or NaN.
    l = axd == 0.0 ? splat4(-inf) : l;
    l = axd == inf ? splat4(inf) : l;
    return axd == axd ? l : axd;
}

TOLVEN_LANES VF4 expHalf(VD4 z)
{
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52
    // Clamping keeps 2^k inside the double exponent range. The clamped values still convert to
    // float inf or 0.
    z = z > 100.0 ? splat4(100.0) : z; // beyond the float range either way
    z = z < -120.0 ? splat4(-120.0) : z;
    const VD4 shifted = z * 1.4426950408889634 + roundingShift;
    const VD4 k = shifted - roundingShift;
    const VD4 r = (z - k * 0.6931471803691238) - k * 1.9082149292705877e-10;
    VD4 p = r * (1.0 / 3628800.0) + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    // Taylor series of e^r up to r^10 / 10!, with |r| <= ln2 / 2.
    p = p * r + 1.0;
    // The low bits of shifted hold k. After adding 1023, only the low 12 bits survive the shift by
    // 52, and they form the exponent of 2^k. For the clamped range of z, that exponent field lies
    // between about 849 and 1168.
    const VD4 scale = (VD4) (((VL4) shifted + 1023u) << 52);
    return __builtin_convertvector(p * scale, VF4);
}

TOLVEN_LANES VF powLanes(VF y, VF x)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const VF ax = magnitude(x);
    // The exponent y is widened to double before multiplying, so a large y times log|x| keeps its
    // precision.
    const VD4 zl = __builtin_convertvector(lowHalf(y), VD4) * logHalf(lowHalf(ax));
    const VD4 zh = __builtin_convertvector(highHalf(y), VD4) * logHalf(highHalf(ax));
    VF r = join(expHalf(zl), expHalf(zh));

    // Whole and odd exponents decide the sign for negative bases (and -0).
    const VF ay = magnitude(y);
    const VI large = ay >= 8388608.0f; // every float from 2^23 on is whole
    const VF shifted = ay + 8388608.0f; // below 2^23: rounds to whole, its last bit the parity
    // Below 2^23, ay + 2^23 rounds to a whole number, so it equals ay only for whole ay, and its
    // last mantissa bit is the parity. Every float from 2^24 upward is even, so odd also requires
    // ay < 2^24. For (-2)^3: shifted is 8388611, whole and odd, so r = -8.
    const VI whole = large | ((shifted - 8388608.0f) == ay);
    const VU parityBits = large ? (VU) ay : (VU) shifted;
    const VI odd = whole & ((parityBits & 1u) != 0u) & (ay < 16777216.0f);
    // The sign bit is tested rather than x < 0, so that -0 raised to an odd power keeps its sign.
    const VI negative = (VI) x < 0;
    r = (negative & odd) ? -r : r;
    // A finite negative base with a finite non-whole exponent, such as (-2)^0.5, gives NaN.
    const VI invalid = (x < 0.0f) & (x > -inf) & ~whole & (ay < inf);
    r = invalid ? splat(std::numeric_limits<float>::quiet_NaN()) : r;
    // These results are forced to 1 even when the other operand is NaN: y == 0, x == 1, and |x| ==
    // 1 with an infinite exponent, so (-1)^inf = 1.
    const VI one = (y == 0.0f) | (x == 1.0f) | ((ax == 1.0f) & (ay == inf));
    return one ? splat(1.0f) : r;
}

// sin and cos: the nearest multiple j of pi/2 is found in float, the remainder
// x - j pi/2 in double (pi/2 in two parts: the first has 33 bits, so j times it is
// exact), which keeps a few ulp even next to the zeros of large arguments.
// Beyond the reach of that reduction the C library takes over for the lane.
constexpr float reducibleLimit = 65536.0f;

// Out of line and cold, so that the lane loop keeps one branch per group.
__attribute__((noinline, cold)) void libraryLanes(const float* x, float* y, bool cosine)
{
    for (unsigned long k = 0; k < lanes; ++k)
        if (! (std::fabs(x[k]) <= reducibleLimit))
            y[k] = cosine ? std::cos(x[k]) : std::sin(x[k]);
}

// Groups whose arguments all lie within +-1024 (the LFO's phases among them) reduce in
// float (VectorLanes::sinCosSmall).
constexpr float floatReducibleLimit = 1024.0f;

template <bool cosine>
TOLVEN_LANES VF sinCosLanes(VF x)
{
    // Each lane takes the path its own argument selects, so a result never depends on
    // the other values of its group; the wider reduction only runs when a lane needs it.
    const VF smallResult = VectorLanes::sinCosSmall<cosine>(x);
    // The float-reduced result is computed for every lane. If the AND over both halves of the mask
    // is all ones, every lane is within ±1024 and the wider reduction is skipped.
    const VI small = magnitude(x) <= floatReducibleLimit;
    {
        using VL2 = std::uint64_t __attribute__((vector_size(16)));
        const VL2 all = (VL2) (__builtin_shufflevector(small, small, 0, 1, 2, 3)
                               & __builtin_shufflevector(small, small, 4, 5, 6, 7));
        if ((all[0] & all[1]) == ~std::uint64_t(0))
            return smallResult;
    }
    constexpr float roundingShift = 12582912.0f;
    const VF ax = magnitude(x);
    const VI inRange = ax <= reducibleLimit;
    // Lanes beyond ±65536 are reduced as 0 to keep the arithmetic finite. Their results are
    // replaced by the library values later.
    const VF xr = inRange ? x : splat(0.0f);
    const VF shifted = xr * 0.636619772367581343f + roundingShift;
    const VF j = shifted - roundingShift;
    // j is x * 2/pi rounded to a whole number, and its low bits give the quadrant. Cosine adds one
    // quarter turn, because cos x = sin(x + pi/2). For x = 3, j = 2 and r = 3 - pi = -0.14159.
    const VU quadrant = (VU) shifted + (cosine ? 1u : 0u);

    // j stays below 2^16 within ±65536, and halfPiHigh has 33 bits, so j * halfPiHigh fits in a
    // double's 53 bits exactly.
    constexpr double halfPiHigh = 1.5707963267341256e+00;
    constexpr double halfPiLow = 6.0771005065061922e-11;
    const VD4 xl = __builtin_convertvector(lowHalf(xr), VD4);
    const VD4 xh = __builtin_convertvector(highHalf(xr), VD4);
    const VD4 jl = __builtin_convertvector(lowHalf(j), VD4);
    const VD4 jh = __builtin_convertvector(highHalf(j), VD4);
    const VD4 rl = (xl - jl * halfPiHigh) - jl * halfPiLow;
    const VD4 rh = (xh - jh * halfPiHigh) - jh * halfPiLow;
    const VF r = join(__builtin_convertvector(rl, VF4), __builtin_convertvector(rh, VF4));

    VF y = VectorLanes::sinCosPolynomials(r, quadrant);

    // Rare: NaN, infinities and huge arguments go to the C library lane by lane.
    const VI outside = ~inRange;
    using VL2 = std::uint64_t __attribute__((vector_size(16)));
    const VL2 any = (VL2) (__builtin_shufflevector(outside, outside, 0, 1, 2, 3)
                           | __builtin_shufflevector(outside, outside, 4, 5, 6, 7));
    if (__builtin_expect((any[0] | any[1]) != 0u, 0))
    {
        float xs[lanes], ys[lanes];
        std::memcpy(xs, &x, sizeof xs);
        std::memcpy(ys, &y, sizeof ys);
        libraryLanes(xs, ys, cosine);
        std::memcpy(&y, ys, sizeof ys);
    }
    // Each lane within ±1024 takes the float result, and the other lanes take the double-reduced
    // or library result.
    return small ? smallResult : y;
}
} // namespace

namespace
{
TOLVEN_DSP_CLONES void sinKernel(const float* in, float* out, unsigned long n)
{
    // The lambdas are forced inline, so the lane code is compiled inside each CPU clone with that
    // clone's instruction set.
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return sinCosLanes<false>(x); });
}

TOLVEN_DSP_CLONES void cosKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return sinCosLanes<true>(x); });
}

TOLVEN_DSP_CLONES void tanhKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return tanhLanes(x); });
}

TOLVEN_DSP_CLONES void expKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return expLanes(x); });
}

TOLVEN_DSP_CLONES void logKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return logLanes(x); });
}

TOLVEN_DSP_CLONES void logTenKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return logTenLanes(x); });
}

TOLVEN_DSP_CLONES void powKernel(float* out, const float* e, const float* base, unsigned long n)
{
    forEachGroup2(e, base, out, n, [](VF y, VF x) TOLVEN_LAMBDA_INLINE { return powLanes(y, x); });
}

TOLVEN_DSP_CLONES void powScalarKernel(float* out, float e, const float* base, unsigned long n)
{
    const VF y = splat(e);
    // The exponent is broadcast once, outside the group loop.
    forEachGroup(base, out, n, [y](VF x) TOLVEN_LAMBDA_INLINE { return powLanes(y, x); });
}

// Elementary kernels the engine runs per sample on the audio thread.
TOLVEN_DSP_CLONES void clipKernel(const float* a, float lo, float hi, float* out, unsigned long n)
{
    const VF l = splat(lo), h = splat(hi);
    // A NaN input fails both comparisons and is passed through unclipped. For example, 1.5 clipped
    // to 0..1 gives 1.
    forEachGroup(a, out, n, [l, h](VF x) TOLVEN_LAMBDA_INLINE { return x < l ? l : (x > h ? h : x); });
}

TOLVEN_LANES VF truncateLanes(VF x)
{
    const VF ax = magnitude(x);
    // Adding and subtracting 2^23 rounds |x| to the nearest whole number, and subtracting 1 when
    // the result overshoots turns it into the floor of |x|. Restoring the sign then truncates
    // toward zero: -2.7 gives -2, and -0.3 gives -0. Values of 2^23 and above are already whole,
    // so they and NaN are returned as they are.
    VF r = (ax + two23) - two23;
    r = r > ax ? r - 1.0f : r;
    return ax < two23 ? withSignOf(r, x) : x;
}

TOLVEN_DSP_CLONES void truncKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return truncateLanes(x); });
}

TOLVEN_DSP_CLONES void fracKernel(float* a, unsigned long n)
{
    // The fractional part keeps the sign of x, so -2.7 gives about -0.7.
    forEachGroup(a, a, n, [](VF x) TOLVEN_LAMBDA_INLINE { return x - truncateLanes(x); });
}

TOLVEN_DSP_CLONES void roundKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE {
        const VF ax = magnitude(x);
        // Ties round to even here, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. This differs
        // from DSPMath::roundHalfAway.
        return ax < two23 ? withSignOf((ax + two23) - two23, x) : x;
    });
}

TOLVEN_DSP_CLONES void maxCompareKernel(const float* a, const float* b, float* out, unsigned long n)
{
    // A NaN in b yields a's value, and a NaN in a alone yields b's value. Only when both are NaN
    // is the result NaN.
    forEachGroup2(a, b, out, n, [](VF x, VF y) TOLVEN_LAMBDA_INLINE { return ((x > y) | (y != y)) ? x : y; });
}

TOLVEN_DSP_CLONES void minCompareKernel(const float* a, const float* b, float* out, unsigned long n)
{
    forEachGroup2(a, b, out, n, [](VF x, VF y) TOLVEN_LAMBDA_INLINE { return ((x < y) | (y != y)) ? x : y; });
}

// out[i] = start + i * step with i counted in float, exact up to 2^24 values.
TOLVEN_DSP_CLONES void rampKernel(float start, float step, float* out, unsigned long n)
{
    VF index = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    // A float index counts exactly only up to 2^24. Past that point, the scalar loop converts i
    // each time, and the conversion rounds.
    const unsigned long exactEnd = std::min(n, 1ul << 24);
    unsigned long i = 0;
    for (; i + lanes <= exactEnd; i += lanes)
    {
        const VF y = start + index * step;
        std::memcpy(out + i, &y, sizeof y);
        index = index + 8.0f;
    }
    for (; i < n; ++i)
        out[i] = start + static_cast<float>(i) * step;
}

TOLVEN_DSP_CLONES void rampKernel(double start, double step, double* out, unsigned long n)
{
    // A double counts exactly far beyond any buffer size, so no limit is needed.
    VD4 index = {0.0, 1.0, 2.0, 3.0};
    unsigned long i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const VD4 y = start + index * step;
        std::memcpy(out + i, &y, sizeof y);
        index = index + 4.0;
    }
    for (; i < n; ++i)
        out[i] = start + static_cast<double>(i) * step;
}

TOLVEN_DSP_CLONES void atanKernel(const float* in, float* out, unsigned long n)
{
    forEachGroup(in, out, n, [](VF x) TOLVEN_LAMBDA_INLINE { return atanLanes(x); });
}
} // namespace

void SignalProcessing::init()
{
    // Seeds the C generator that DSPMath::randomUnit draws from.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void SignalProcessing::add(const float* a, const float* b, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void SignalProcessing::add_s(const float* a, float s, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::add_s_D(const double* a, double s, double* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::sub(const float* a, const float* b, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

void SignalProcessing::mul(const float* a, const float* b, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void SignalProcessing::mul_s(const float* a, float s, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s;
}

void SignalProcessing::add_mul(const float* a, const float* b, const float* c, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * c[i];
}

void SignalProcessing::mul_add(const float* a, const float* b, const float* c, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void SignalProcessing::mul_add_s(const float* a, const float* b, float s, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + s;
}

void SignalProcessing::mul_s_add(const float* a, float s, const float* b, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s + b[i];
}

void SignalProcessing::mul_s_add_s(const float* a, float s1, float s2, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s1 + s2;
}

void SignalProcessing::mul_mul_add(const float* a, const float* b, const float* c, const float* d, float* out,
                                   unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i] * d[i];
}

void SignalProcessing::div(const float* a, const float* b, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / b[i];
}

void SignalProcessing::s_div(float s, const float* a, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s / a[i];
}

void SignalProcessing::div_s(const float* a, float s, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / s;
}

void SignalProcessing::truncToInt(const float* in, float* out, unsigned long n)
{
    truncKernel(in, out, n);
}

void SignalProcessing::roundToInt(const float* in, float* out, unsigned long n)
{
    roundKernel(in, out, n);
}

void SignalProcessing::squareRoot(const float* in, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sqrt(in[i]);
}

void SignalProcessing::powTwo(float* a, unsigned long n)
{
    // Squares each value in place.
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] * a[i];
}

void SignalProcessing::pow_s(float* out, float e, const float* base, unsigned long n)
{
    powScalarKernel(out, e, base, n);
}

void SignalProcessing::pow(float* out, const float* e, const float* base, unsigned long n)
{
    powKernel(out, e, base, n);
}

void SignalProcessing::clip(const float* a, float lo, float hi, float* out, unsigned long n)
{
    clipKernel(a, lo, hi, out, n);
}

void SignalProcessing::clipLow(const float* a, float lo, float* out, unsigned long n)
{
    // +inf becomes the largest finite float, and NaN passes through.
    clip(a, lo, largestFloat, out, n);
}

void SignalProcessing::clipHigh(const float* a, float hi, float* out, unsigned long n)
{
    // The lower bound is the smallest normal float, so zero and negative values become
    // 1.17549435e-38.
    clip(a, smallestNormalFloat, hi, out, n);
}

void SignalProcessing::ramp(float start, float step, float* out, unsigned long n)
{
    rampKernel(start, step, out, n);
}

void SignalProcessing::ramp(double start, double step, double* out, unsigned long n)
{
    rampKernel(start, step, out, n);
}

void SignalProcessing::frac(float* a, unsigned long n)
{
    fracKernel(a, n);
}

void SignalProcessing::abs(const float* a, float* out, unsigned long n)
{
    TOLVEN_IVDEP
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

void SignalProcessing::tableRead(const float* positions, const float* table, unsigned long m, float* out,
                                 unsigned long n)
{
    // With one entry every output is that entry. With none, the outputs are zeros and the table is
    // never read.
    if (m < 2)
    {
        // An empty table has nothing to read: silence rather than a read before it.
        fill(out, m == 1 ? table[0] : 0.0f, n);
        return;
    }
    // Positions below 0, and NaN, read entry 0. Positions at or beyond m - 1 read the last entry.
    // Anything between is interpolated linearly: with table {0, 10, 20} and q = 1.25, k = 1 and
    // the result is 10 + 0.25 * 10 = 12.5.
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
    cosKernel(in, out, n);
}

void SignalProcessing::sin(const float* in, float* out, unsigned long n)
{
    sinKernel(in, out, n);
}

void SignalProcessing::tanh(const float* in, float* out, unsigned long n)
{
    tanhKernel(in, out, n);
}

void SignalProcessing::atan(const float* in, float* out, unsigned long n)
{
    atanKernel(in, out, n);
}

void SignalProcessing::exp(const float* in, float* out, unsigned long n)
{
    expKernel(in, out, n);
}

void SignalProcessing::log(const float* in, float* out, unsigned long n)
{
    logKernel(in, out, n);
}

void SignalProcessing::log_ten(const float* in, float* out, unsigned long n)
{
    logTenKernel(in, out, n);
}

void SignalProcessing::peak(const float* in, float* result, unsigned long n)
{
    // The running maximum starts at 0, so n == 0 gives 0. A NaN sample fails the comparison and is
    // skipped.
    float m = 0.0f;
    for (unsigned long i = 0; i < n; ++i)
    {
        const float v = std::fabs(in[i]);
        m = v > m ? v : m;
    }
    *result = m;
}

void SignalProcessing::minMax(const float* in, float* minimum, float* maximum, unsigned long n)
{
    // With n == 0 the minimum is +inf and the maximum is -inf. NaN samples never win a comparison.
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

void SignalProcessing::max_index(const float* in, float* value, unsigned long* index, unsigned long n)
{
    // The comparison is strict, so the first of several equal maxima keeps its index. With n == 0,
    // or all samples NaN, the results are -inf and 0.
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
    // Mirrors max_index: the first minimum wins, and no candidate gives +inf at index 0.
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

void SignalProcessing::max_compare(const float* a, const float* b, float* out, unsigned long n)
{
    maxCompareKernel(a, b, out, n);
}

void SignalProcessing::min_compare(const float* a, const float* b, float* out, unsigned long n)
{
    minCompareKernel(a, b, out, n);
}

void SignalProcessing::zero_crossings_index(const float* in, unsigned long maxCount, unsigned long* lastIndex,
                                            unsigned long* count, unsigned long n)
{
    unsigned long found = 0;
    unsigned long last = 0;
    // A change of sign bit counts as a crossing, including +0 to -0. Counting stops after maxCount
    // crossings. lastIndex is the later sample of the last crossing found, or 0 if there was none.
    // For {1, -1, 2}, the count is 2 and lastIndex is 2.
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
    // The squares are summed in double so that long blocks do not lose small samples. For {3, -4}:
    // 25 / 2 = 12.5, and the square root is 3.5355.
    double sum = 0.0;
    for (unsigned long i = 0; i < n; ++i)
        sum += static_cast<double>(in[i]) * static_cast<double>(in[i]);
    *result = static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

void SignalProcessing::limit(const float* a, float t, float v, float* out, unsigned long n)
{
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? v : -v;
}

void SignalProcessing::booleanLimit(const float* a, float t, float v, float* out, unsigned long n)
{
    // The same test as limit, but values below t give 0 instead of -v.
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? v : 0.0f;
}

void SignalProcessing::threshold(const float* a, float t, float* out, unsigned long n)
{
    // Values at or above t are kept and the rest become 0.
    TOLVEN_IVDEP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? a[i] : 0.0f;
}

void SignalProcessing::mod(const float* a, const float* b, float* out, unsigned long n)
{
    // The result takes the sign of a. A zero divisor gives NaN.
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

void SignalProcessing::mod(const double* a, const double* b, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

void SignalProcessing::interleaveStereo(const float* left, const float* right, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        // out must hold 2n values, with left at even indices and right at odd ones.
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
    // Reverses the order of the n values in place.
    std::reverse(a, a + n);
}
