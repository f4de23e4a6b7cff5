/*
 * Tests the SignalProcessing vector routines against plain scalar loops and the C library. A table
 * of element-wise operations, each with input generators, a call of the routine and a scalar
 * reference, is run by checkElementOp over lengths from empty to 4096, both out of place and with
 * the output aliasing each input in turn. Results are compared in units in the last place, with
 * guard values after the end. Further tests cover conversion and reordering, reductions, chosen
 * edge cases, special values of the transcendental functions and pow, dense accuracy sweeps, and
 * results that must not depend on neighbours or block length.
 */
#include <gtest/gtest.h>

#include "dsp/maths/SignalProcessing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using SP = SignalProcessing;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// The lengths include 0, 1 and 3 and straddle 64 and 4096, so both whole blocks and leftover
// elements are exercised.
constexpr unsigned long lengths[] = {0, 1, 3, 63, 64, 65, 4095, 4096};
// Guard values after the n elements: an operation must write nothing past n.
constexpr unsigned long guard = 9;
constexpr float guardValue = -12345.5f;

// Maps a float's bits to an integer that orders like the float: a negative pattern becomes
// INT32_MIN − bits, so −0.0 maps to 0 like +0.0 and the negative value next to it maps to −1.
// Working in 64 bits keeps the subtraction from overflowing.
std::int64_t orderedBits(float x)
{
    std::int32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b < 0 ? std::int64_t(INT32_MIN) - b : b;
}

// The same ordering for doubles.
std::int64_t orderedBits(double x)
{
    std::int64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b < 0 ? INT64_MIN - b : b;
}

/** Distance in units in the last place; NaN only matches NaN, +0 and -0 match. */
template <typename T>
std::int64_t ulpDistance(T got, T want)
{
    if (std::isnan(got) || std::isnan(want))
        return std::isnan(got) && std::isnan(want) ? 0 : std::numeric_limits<std::int64_t>::max();
    // Equal values, including +0 against −0, count as zero apart before any bits are compared.
    if (got == want)
        return 0;
    // Neighbouring floats map one apart, so d counts the representable steps between got and want.
    const auto d = orderedBits(got) - orderedBits(want);
    return d < 0 ? -d : d;
}

// Input generators, seeded per operation so every length sees its own values.
using Generator = std::function<float(std::mt19937&, unsigned long)>;

Generator uniform(float lo, float hi)
{
    return [lo, hi](std::mt19937& rng, unsigned long) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
}

// Mostly uniform values, every third a multiple of one half (ties for the rounding
// operations), every seventh beyond 2^23 where floats are whole numbers already.
Generator wholeAndHalves(float range)
{
    return [range](std::mt19937& rng, unsigned long i) {
        const float x = std::uniform_real_distribution<float>(-range, range)(rng);
        if (i % 7 == 3)
            return x * 1.0e6f;
        return i % 3 == 0 ? std::round(x * 2.0f) / 2.0f : x;
    };
}

Generator logUniform(float lo, float hi)
{
    return [lo, hi](std::mt19937& rng, unsigned long) {
        // Uniform in the logarithm, so every decade between lo and hi gets the same share of
        // values.
        return std::exp(std::uniform_real_distribution<float>(std::log(lo), std::log(hi))(rng));
    };
}

template <typename T>
struct ElementOp
{
    std::string name;
    std::vector<Generator> inputs; // one generator per input array
    std::function<void(const T* const* in, T* out, unsigned long n)> run;
    // The index i also serves operations without inputs, such as ramp.
    std::function<T(const T* v, unsigned long i)> reference; // v[k] = input k at element i
    // Allowed error in ulps; 0 requires the scalar result exactly.
    std::int64_t ulps = 0;
};

template <typename T>
void checkElementOp(const ElementOp<T>& op)
{
    SCOPED_TRACE(op.name);
    const auto inputCount = op.inputs.size();
    for (const unsigned long n : lengths)
    {
        SCOPED_TRACE("n = " + std::to_string(n));
        // The seed mixes the length with the length of the name, so the inputs are the same on
        // every run.
        std::mt19937 rng(static_cast<unsigned>(n * 31 + op.name.size()));
        std::vector<std::vector<T>> inputs(inputCount, std::vector<T>(n));
        for (std::size_t k = 0; k < inputCount; ++k)
            for (unsigned long i = 0; i < n; ++i)
                inputs[k][i] = static_cast<T>(op.inputs[k](rng, i));

        std::vector<T> expected(n);
        for (unsigned long i = 0; i < n; ++i)
        {
            // Four slots cover the largest input count in the table, the four arrays of
            // mul_mul_add.
            T v[4] = {};
            for (std::size_t k = 0; k < inputCount; ++k)
                v[k] = inputs[k][i];
            expected[i] = op.reference(v, i);
        }

        // Out of place (aliasing = -1), then with the output aliasing each input in turn.
        for (int aliasing = -1; aliasing < static_cast<int>(inputCount); ++aliasing)
        {
            SCOPED_TRACE(aliasing < 0 ? std::string("out of place") : "in place on input " + std::to_string(aliasing));
            // Filled with guardValue up to n + guard, so a write past n shows in the guard check.
            std::vector<T> out(n + guard, static_cast<T>(guardValue));
            // The routine reads copies, so the originals stay available for the reference, the
            // failure messages and the check that inputs are unchanged.
            std::vector<std::vector<T>> copies = inputs;
            std::vector<const T*> pointers;
            for (std::size_t k = 0; k < inputCount; ++k)
                pointers.push_back(copies[k].data());
            if (aliasing >= 0)
            {
                // In-place pass: out starts as that input and takes its pointer's place.
                std::copy(inputs[aliasing].begin(), inputs[aliasing].end(), out.begin());
                pointers[aliasing] = out.data();
            }
            op.run(pointers.data(), out.data(), n);

            int failures = 0;
            // At most five mismatches are reported per pass, so a broken routine does not flood
            // the log.
            for (unsigned long i = 0; i < n && failures < 5; ++i)
            {
                if (ulpDistance(out[i], expected[i]) > op.ulps)
                {
                    ++failures;
                    ADD_FAILURE() << "element " << i << ": got " << out[i] << ", expected " << expected[i]
                                  << " (inputs " << inputs[0][i]
                                  << (inputCount > 1 ? ", " + std::to_string(inputs[1][i]) : std::string()) << ")";
                }
            }
            for (unsigned long i = n; i < n + guard; ++i)
                ASSERT_EQ(out[i], static_cast<T>(guardValue)) << "written past n at " << i;
            for (std::size_t k = 0; k < inputCount; ++k)
            {
                // The aliased input is the output and is expected to change; n = 0 is skipped
                // because data() of an empty vector may be null, which memcmp does not accept.
                if (static_cast<int>(k) != aliasing && n > 0)
                {
                    ASSERT_EQ(0, std::memcmp(copies[k].data(), inputs[k].data(), n * sizeof(T))) << "input changed";
                }
            }
        }
    }
}

// Scalars used by the table below.
constexpr float s1 = 0.75f, s2 = -1.25f, lo = -0.5f, hi = 0.625f, t = 0.25f, v = 0.8f;
// Eleven entries with mixed signs; tableRead positions drawn from −2..12 fall below the first and
// beyond the last index.
const std::vector<float> lookupTable = {0.0f, 1.0f, -2.0f, 3.5f, 0.25f, 8.0f, -1.0f, 2.0f, 7.0f, 0.5f, -3.0f};

std::vector<ElementOp<float>> floatOps()
{
    // Most operations draw every input uniformly from −4 to 4.
    const auto g = uniform(-4.0f, 4.0f);
    using In = const float* const*;
    using V = const float*;
    // Each entry gives a name, one generator per input, the call and the scalar reference, with an
    // optional tolerance in ulps; scalar arguments come from the constants above. pow_s and pow
    // take the output first, then the exponent, then the base, which is why the pow reference is
    // pow(x[1], x[0]). The clipHigh reference also raises values below the smallest normal float,
    // 1.17549435e-38, up to it.
    return {
        {"add", {g, g}, [](In a, float* o, unsigned long n) { SP::add(a[0], a[1], o, n); },
         [](V x, unsigned long) { return x[0] + x[1]; }},
        {"add_s", {g}, [](In a, float* o, unsigned long n) { SP::add_s(a[0], s1, o, n); },
         [](V x, unsigned long) { return x[0] + s1; }},
        {"sub", {g, g}, [](In a, float* o, unsigned long n) { SP::sub(a[0], a[1], o, n); },
         [](V x, unsigned long) { return x[0] - x[1]; }},
        {"mul", {g, g}, [](In a, float* o, unsigned long n) { SP::mul(a[0], a[1], o, n); },
         [](V x, unsigned long) { return x[0] * x[1]; }},
        {"mul_s", {g}, [](In a, float* o, unsigned long n) { SP::mul_s(a[0], s1, o, n); },
         [](V x, unsigned long) { return x[0] * s1; }},
        {"add_mul", {g, g, g}, [](In a, float* o, unsigned long n) { SP::add_mul(a[0], a[1], a[2], o, n); },
         [](V x, unsigned long) { return (x[0] + x[1]) * x[2]; }},
        {"mul_add", {g, g, g}, [](In a, float* o, unsigned long n) { SP::mul_add(a[0], a[1], a[2], o, n); },
         [](V x, unsigned long) { return x[0] * x[1] + x[2]; }},
        {"mul_add_s", {g, g}, [](In a, float* o, unsigned long n) { SP::mul_add_s(a[0], a[1], s2, o, n); },
         [](V x, unsigned long) { return x[0] * x[1] + s2; }},
        {"mul_s_add", {g, g}, [](In a, float* o, unsigned long n) { SP::mul_s_add(a[0], s1, a[1], o, n); },
         [](V x, unsigned long) { return x[0] * s1 + x[1]; }},
        {"mul_s_add_s", {g}, [](In a, float* o, unsigned long n) { SP::mul_s_add_s(a[0], s1, s2, o, n); },
         [](V x, unsigned long) { return x[0] * s1 + s2; }},
        {"mul_mul_add", {g, g, g, g},
         [](In a, float* o, unsigned long n) { SP::mul_mul_add(a[0], a[1], a[2], a[3], o, n); },
         [](V x, unsigned long) { return x[0] * x[1] + x[2] * x[3]; }},
        {"div", {g, g}, [](In a, float* o, unsigned long n) { SP::div(a[0], a[1], o, n); },
         [](V x, unsigned long) { return x[0] / x[1]; }},
        {"s_div", {g}, [](In a, float* o, unsigned long n) { SP::s_div(s2, a[0], o, n); },
         [](V x, unsigned long) { return s2 / x[0]; }},
        {"div_s", {g}, [](In a, float* o, unsigned long n) { SP::div_s(a[0], s2, o, n); },
         [](V x, unsigned long) { return x[0] / s2; }},
        {"truncToInt", {wholeAndHalves(20.0f)}, [](In a, float* o, unsigned long n) { SP::truncToInt(a[0], o, n); },
         [](V x, unsigned long) { return std::trunc(x[0]); }},
        {"roundToInt", {wholeAndHalves(20.0f)}, [](In a, float* o, unsigned long n) { SP::roundToInt(a[0], o, n); },
         [](V x, unsigned long) { return std::nearbyint(x[0]); }},
        {"squareRoot", {uniform(-1.0f, 100.0f)}, [](In a, float* o, unsigned long n) { SP::squareRoot(a[0], o, n); },
         [](V x, unsigned long) { return std::sqrt(x[0]); }},
        {"powTwo", {g},
         [](In a, float* o, unsigned long n) {
             // powTwo squares in place, so the input is first copied into the output.
             std::copy(a[0], a[0] + n, o);
             SP::powTwo(o, n);
         },
         [](V x, unsigned long) { return x[0] * x[0]; }},
        {"pow_s", {uniform(0.0f, 8.0f)}, [](In a, float* o, unsigned long n) { SP::pow_s(o, 2.5f, a[0], n); },
         [](V x, unsigned long) { return std::pow(x[0], 2.5f); }, 1},
        {"pow", {uniform(-8.0f, 8.0f), uniform(0.0f, 8.0f)},
         [](In a, float* o, unsigned long n) { SP::pow(o, a[0], a[1], n); },
         [](V x, unsigned long) { return std::pow(x[1], x[0]); }, 1},
        {"clip", {g}, [](In a, float* o, unsigned long n) { SP::clip(a[0], lo, hi, o, n); },
         [](V x, unsigned long) { return std::min(std::max(x[0], lo), hi); }},
        {"clipLow", {g}, [](In a, float* o, unsigned long n) { SP::clipLow(a[0], lo, o, n); },
         [](V x, unsigned long) { return std::max(x[0], lo); }},
        {"clipHigh", {g}, [](In a, float* o, unsigned long n) { SP::clipHigh(a[0], hi, o, n); },
         [](V x, unsigned long) { return std::min(std::max(x[0], 1.17549435e-38f), hi); }},
        {"ramp", {}, [](In, float* o, unsigned long n) { SP::ramp(s2, 0.1f, o, n); },
         [](V, unsigned long i) { return s2 + static_cast<float>(i) * 0.1f; }},
        {"frac", {wholeAndHalves(20.0f)},
         [](In a, float* o, unsigned long n) {
             // frac works in place; its reference keeps the sign of x, so −1.7 gives −0.7.
             std::copy(a[0], a[0] + n, o);
             SP::frac(o, n);
         },
         [](V x, unsigned long) { return x[0] - std::trunc(x[0]); }},
        {"abs", {g}, [](In a, float* o, unsigned long n) { SP::abs(a[0], o, n); },
         [](V x, unsigned long) { return std::fabs(x[0]); }},
        {"fill", {}, [](In, float* o, unsigned long n) { SP::fill(o, s2, n); }, [](V, unsigned long) { return s2; }},
        {"clear", {}, [](In, float* o, unsigned long n) { SP::clear(o, n); }, [](V, unsigned long) { return 0.0f; }},
        {"tableRead", {uniform(-2.0f, 12.0f)},
         [](In a, float* o, unsigned long n) { SP::tableRead(a[0], lookupTable.data(), lookupTable.size(), o, n); },
         [](V x, unsigned long) {
             // Reference for tableRead: below 0 reads the first entry, at or past the last index
             // reads the last entry, and anything else is interpolated linearly, e.g. 2.5 gives −2
             // + 0.5 × (3.5 + 2) = 0.75.
             const float q = x[0];
             const auto m = lookupTable.size();
             if (q < 0.0f)
                 return lookupTable[0];
             if (q >= static_cast<float>(m - 1))
                 return lookupTable[m - 1];
             const auto k = static_cast<std::size_t>(std::floor(q));
             return lookupTable[k] + (q - static_cast<float>(k)) * (lookupTable[k + 1] - lookupTable[k]);
         }},
        {"cos", {uniform(-400.0f, 400.0f)}, [](In a, float* o, unsigned long n) { SP::cos(a[0], o, n); },
         [](V x, unsigned long) { return std::cos(x[0]); }, 2},
        {"sin", {uniform(-400.0f, 400.0f)}, [](In a, float* o, unsigned long n) { SP::sin(a[0], o, n); },
         [](V x, unsigned long) { return std::sin(x[0]); }, 2},
        {"tanh", {uniform(-12.0f, 12.0f)}, [](In a, float* o, unsigned long n) { SP::tanh(a[0], o, n); },
         [](V x, unsigned long) { return std::tanh(x[0]); }, 3},
        {"atan", {uniform(-30.0f, 30.0f)}, [](In a, float* o, unsigned long n) { SP::atan(a[0], o, n); },
         [](V x, unsigned long) { return std::atan(x[0]); }, 3},
        {"exp", {uniform(-110.0f, 95.0f)}, [](In a, float* o, unsigned long n) { SP::exp(a[0], o, n); },
         [](V x, unsigned long) { return std::exp(x[0]); }, 2},
        {"log", {logUniform(1.0e-30f, 1.0e30f)}, [](In a, float* o, unsigned long n) { SP::log(a[0], o, n); },
         [](V x, unsigned long) { return std::log(x[0]); }, 2},
        {"log_ten", {logUniform(1.0e-30f, 1.0e30f)}, [](In a, float* o, unsigned long n) { SP::log_ten(a[0], o, n); },
         [](V x, unsigned long) { return std::log10(x[0]); }, 2},
        {"max_compare", {g, g}, [](In a, float* o, unsigned long n) { SP::max_compare(a[0], a[1], o, n); },
         [](V x, unsigned long) { return std::fmax(x[0], x[1]); }},
        {"min_compare", {g, g}, [](In a, float* o, unsigned long n) { SP::min_compare(a[0], a[1], o, n); },
         [](V x, unsigned long) { return std::fmin(x[0], x[1]); }},
        {"limit", {g}, [](In a, float* o, unsigned long n) { SP::limit(a[0], t, v, o, n); },
         [](V x, unsigned long) { return x[0] >= t ? v : -v; }},
        {"booleanLimit", {g}, [](In a, float* o, unsigned long n) { SP::booleanLimit(a[0], t, v, o, n); },
         [](V x, unsigned long) { return x[0] >= t ? v : 0.0f; }},
        {"threshold", {g}, [](In a, float* o, unsigned long n) { SP::threshold(a[0], t, o, n); },
         [](V x, unsigned long) { return x[0] >= t ? x[0] : 0.0f; }},
        {"mod", {uniform(-50.0f, 50.0f), uniform(-7.0f, 7.0f)},
         [](In a, float* o, unsigned long n) { SP::mod(a[0], a[1], o, n); },
         [](V x, unsigned long) { return std::fmod(x[0], x[1]); }},
    };
}

std::vector<ElementOp<double>> doubleOps()
{
    // The float generator also feeds the double operations; its values are converted to double
    // when the inputs are filled.
    const auto g = uniform(-4.0f, 4.0f);
    using In = const double* const*;
    using V = const double*;
    return {
        {"add_s_D", {g}, [](In a, double* o, unsigned long n) { SP::add_s_D(a[0], 0.1, o, n); },
         [](V x, unsigned long) { return x[0] + 0.1; }},
        {"ramp (double)", {}, [](In, double* o, unsigned long n) { SP::ramp(-3.0, 0.1, o, n); },
         [](V, unsigned long i) { return -3.0 + static_cast<double>(i) * 0.1; }},
        {"fill (double)", {}, [](In, double* o, unsigned long n) { SP::fill(o, 0.1, n); },
         [](V, unsigned long) { return 0.1; }},
        {"clear (double)", {}, [](In, double* o, unsigned long n) { SP::clear(o, n); },
         [](V, unsigned long) { return 0.0; }},
        {"mod (double)", {uniform(-50.0f, 50.0f), uniform(-7.0f, 7.0f)},
         [](In a, double* o, unsigned long n) { SP::mod(a[0], a[1], o, n); },
         [](V x, unsigned long) { return std::fmod(x[0], x[1]); }},
    };
}

TEST(SignalProcessingDifferential, everyElementWiseFloatOperationMatchesAScalarLoop)
{
    for (const auto& op : floatOps())
        checkElementOp(op);
}

TEST(SignalProcessingDifferential, everyElementWiseDoubleOperationMatchesAScalarLoop)
{
    for (const auto& op : doubleOps())
        checkElementOp(op);
}

TEST(SignalProcessingDifferential, reorderingAndConvertingOperationsMatchAScalarLoop)
{
    for (const unsigned long n : lengths)
    {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::mt19937 rng(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> dist(-1.0e3, 1.0e3);
        std::vector<double> d(n);
        std::vector<float> left(n), right(n);
        for (unsigned long i = 0; i < n; ++i)
        {
            d[i] = dist(rng);
            left[i] = static_cast<float>(dist(rng));
            right[i] = static_cast<float>(dist(rng));
        }

        // doubleToFloat must match the C++ conversion exactly, and one guard after n must survive.
        std::vector<float> converted(n + guard, guardValue);
        SP::doubleToFloat(d.data(), converted.data(), n);
        for (unsigned long i = 0; i < n; ++i)
            ASSERT_EQ(converted[i], static_cast<float>(d[i]));
        ASSERT_EQ(converted[n], guardValue);

        std::vector<float> interleaved(2 * n + guard, guardValue);
        // Frames are written left then right, and the guard after 2n elements must survive.
        SP::interleaveStereo(left.data(), right.data(), interleaved.data(), n);
        for (unsigned long i = 0; i < n; ++i)
        {
            ASSERT_EQ(interleaved[2 * i], left[i]);
            ASSERT_EQ(interleaved[2 * i + 1], right[i]);
        }
        ASSERT_EQ(interleaved[2 * n], guardValue);

        std::vector<float> reversed = left;
        // One guard element after the n values, which reverse turns around in place.
        reversed.push_back(guardValue);
        SP::reverse(reversed.data(), n);
        for (unsigned long i = 0; i < n; ++i)
            ASSERT_EQ(reversed[i], left[n - 1 - i]);
        ASSERT_EQ(reversed[n], guardValue);
    }
}

TEST(SignalProcessingDifferential, reductionsMatchAScalarLoop)
{
    for (const unsigned long n : lengths)
    {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::mt19937 rng(static_cast<unsigned>(n + 7));
        std::uniform_real_distribution<float> dist(-3.0f, 2.0f);
        std::vector<float> x(n);
        for (auto& e : x)
            e = dist(rng);

        // Reference reductions: strict comparisons keep the first index of equal extremes, and the
        // sum of squares is taken in double.
        float hi = -inf, lo = inf, peak = 0.0f;
        unsigned long hiAt = 0, loAt = 0, crossings = 0, lastCrossing = 0;
        double squares = 0.0;
        for (unsigned long i = 0; i < n; ++i)
        {
            if (x[i] > hi)
                hi = x[i], hiAt = i;
            if (x[i] < lo)
                lo = x[i], loAt = i;
            peak = std::max(peak, std::fabs(x[i]));
            squares += double(x[i]) * x[i];
            // Crossings are sign-bit changes between neighbours, counted up to the same limit of 5
            // passed below; lastCrossing is the index of the later element of the pair.
            if (i > 0 && std::signbit(x[i]) != std::signbit(x[i - 1]) && crossings < 5)
                ++crossings, lastCrossing = i;
        }
        // An empty buffer has an RMS of 0.
        const float rms = n == 0 ? 0.0f : static_cast<float>(std::sqrt(squares / double(n)));

        // NaN and 99 preset the outputs, so a routine that writes nothing fails the comparison.
        float result = nan, minimum = nan, maximum = nan;
        unsigned long index = 99, count = 99;
        SP::max(x.data(), &result, n);
        EXPECT_EQ(result, hi);
        SP::min(x.data(), &result, n);
        EXPECT_EQ(result, lo);
        SP::minMax(x.data(), &minimum, &maximum, n);
        EXPECT_EQ(minimum, lo);
        EXPECT_EQ(maximum, hi);
        SP::peak(x.data(), &result, n);
        EXPECT_EQ(result, peak);
        SP::max_index(x.data(), &result, &index, n);
        EXPECT_EQ(result, hi);
        EXPECT_EQ(index, hiAt);
        SP::min_index(x.data(), &result, &index, n);
        EXPECT_EQ(result, lo);
        EXPECT_EQ(index, loAt);
        SP::rms(x.data(), &result, n);
        // RMS may differ by 2 ulps from the double-precision reference.
        EXPECT_LE(ulpDistance(result, rms), 2);
        SP::zero_crossings_index(x.data(), 5, &index, &count, n);
        EXPECT_EQ(count, crossings);
        EXPECT_EQ(index, lastCrossing);
    }
}


TEST(SignalProcessingEdgeCases, clippingRoundingAndLimitingFollowTheirFormulas)
{
    // clipHigh floors values at the smallest normal float as well as capping them at hi; clipLow
    // must cap infinity at the largest finite float, 3.40282347e38.
    const float in[] = {0.0f, -1.0f, 3.0e38f, inf, nan};
    float out[5];
    SP::clipHigh(in, 0.5f, out, 5);
    EXPECT_EQ(out[0], 1.17549435e-38f);
    EXPECT_EQ(out[1], 1.17549435e-38f);
    EXPECT_EQ(out[2], 0.5f);
    EXPECT_TRUE(std::isnan(out[4])) << "NaN is neither below lo nor above hi";
    SP::clipLow(in, -2.0f, out, 5);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_EQ(out[2], 3.0e38f);
    EXPECT_EQ(out[3], 3.40282347e38f);
    EXPECT_TRUE(std::isnan(out[4]));

    struct Case
    {
        float x, truncated, rounded, fractional;
    };
    // Rounding breaks ties to even (2.5 → 2, 3.5 → 4, −2.5 → −2), truncation goes toward zero, and
    // frac keeps the sign of x.
    const Case cases[] = {
        {2.5f, 2.0f, 2.0f, 0.5f},          {3.5f, 3.0f, 4.0f, 0.5f},
        {-2.5f, -2.0f, -2.0f, -0.5f},      {-1.7f, -1.0f, -2.0f, -1.7f + 1.0f},
        {-1.25f, -1.0f, -1.0f, -0.25f},    {2.75f, 2.0f, 3.0f, 0.75f},
        {0.49999997f, 0.0f, 0.0f, 0.49999997f},
        {8388607.5f, 8388607.0f, 8388608.0f, 0.5f}, // the last float with a half
        {4194304.5f, 4194304.0f, 4194304.0f, 0.5f},
        {1.0e30f, 1.0e30f, 1.0e30f, 0.0f},          {-16777217.0f, -16777216.0f, -16777216.0f, 0.0f},
    };
    // 0.49999997 must round to 0, although adding 0.5 to it in single precision gives 1.0;
    // −16777217 is not a float, so that literal is −16777216, already a whole number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        float r;
        SP::truncToInt(&c.x, &r, 1);
        EXPECT_EQ(r, c.truncated);
        SP::roundToInt(&c.x, &r, 1);
        EXPECT_EQ(r, c.rounded);
        r = c.x;
        SP::frac(&r, 1);
        EXPECT_EQ(r, c.fractional);
    }
    // NaN must pass through roundToInt, here in place.
    float r = nan;
    SP::roundToInt(&r, &r, 1);
    EXPECT_TRUE(std::isnan(r));

    // With threshold 0, 0 counts as reached and −0.1 does not; NaN compares false, so booleanLimit
    // gives 0 for it.
    const float levels[] = {0.0f, -0.1f, nan};
    float limited[3], boolean[3], thresholded[3];
    SP::limit(levels, 0.0f, 1.0f, limited, 3);
    SP::booleanLimit(levels, 0.0f, 1.0f, boolean, 3);
    SP::threshold(levels, 0.0f, thresholded, 3);
    EXPECT_EQ(limited[0], 1.0f);
    EXPECT_EQ(limited[1], -1.0f);
    EXPECT_EQ(boolean[0], 1.0f);
    EXPECT_EQ(boolean[1], 0.0f);
    EXPECT_EQ(boolean[2], 0.0f);
    EXPECT_EQ(thresholded[1], 0.0f);
}

TEST(SignalProcessingEdgeCases, modTableReadInterleaveAndIndices)
{
    const float a[] = {-7.0f}, b[] = {3.0f};
    float r;
    // mod follows fmod, whose result takes the sign of the dividend, so −7 mod 3 is −1, not 2.
    SP::mod(a, b, &r, 1);
    EXPECT_EQ(r, -1.0f);

    const float table[] = {2.0f, 4.0f, 10.0f};
    const float positions[] = {-1.0f, 0.5f, 2.5f, 2.0f, 1.25f, nan, -inf, inf};
    float out[8];
    // Positions clamp to the ends of the table: −1, NaN and −inf read the first entry, while 2.0,
    // 2.5 and inf read the last; 1.25 interpolates to 4 + 0.25 × 6 = 5.5.
    SP::tableRead(positions, table, 3, out, 8);
    const float expected[] = {2.0f, 3.0f, 10.0f, 10.0f, 5.5f, 2.0f, 2.0f, 10.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << "position " << positions[i];
    SP::tableRead(positions, table, 1, out, 3);
    EXPECT_EQ(out[2], 2.0f) << "a one-entry table reads its entry everywhere";
    SP::tableRead(positions, nullptr, 0, out, 3);
    EXPECT_EQ(out[1], 0.0f) << "an empty table reads silence";

    const float left[] = {1.0f, 2.0f}, right[] = {3.0f, 4.0f};
    float both[4];
    SP::interleaveStereo(left, right, both, 2);
    EXPECT_EQ(std::vector<float>(both, both + 4), (std::vector<float>{1.0f, 3.0f, 2.0f, 4.0f}));

    // Equal extremes report their first index (3 at index 1, not 3; −2 at index 4, not 5), and the
    // NaN at index 2 is passed over.
    const float ties[] = {1.0f, 3.0f, nan, 3.0f, -2.0f, -2.0f};
    unsigned long index = 99;
    SP::max_index(ties, &r, &index, 6);
    EXPECT_EQ(r, 3.0f);
    EXPECT_EQ(index, 1u);
    SP::min_index(ties, &r, &index, 6);
    EXPECT_EQ(r, -2.0f);
    EXPECT_EQ(index, 4u);
    SP::max(ties, &r, 6);
    EXPECT_EQ(r, 3.0f) << "NaN is skipped";

    // Empty reductions write their defined values.
    float minimum = 0.0f, maximum = 0.0f;
    SP::minMax(ties, &minimum, &maximum, 0);
    EXPECT_EQ(minimum, inf);
    EXPECT_EQ(maximum, -inf);
    SP::peak(ties, &r, 0);
    EXPECT_EQ(r, 0.0f);
    SP::rms(ties, &r, 0);
    EXPECT_EQ(r, 0.0f);
    unsigned long count = 99;
    // One element has no neighbour pair, so there is no crossing and the index is 0.
    SP::zero_crossings_index(ties, 9, &index, &count, 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(index, 0u);

    // minMax writes the maximum first, then the minimum, through the same pointer.
    SP::minMax(ties, &r, &r, 6);
    EXPECT_EQ(r, -2.0f);

    // The sign bit changes at indices 1, 3, 4, 5 and 6, where 0 to −0 counts too, for five
    // crossings; a limit of 3 stops at index 4, and a limit of 100 finds all five, the last at
    // index 6.
    const float signs[] = {1.0f, -1.0f, -2.0f, 0.0f, -0.0f, 5.0f, -5.0f};
    SP::zero_crossings_index(signs, 3, &index, &count, 7);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(index, 4u);
    SP::zero_crossings_index(signs, 100, &index, &count, 7);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(index, 6u);
}

TEST(SignalProcessingEdgeCases, powInPlaceCubesNegativeValuesToo)
{
    // The output aliases the base array; the cubes of these values are exact in float, so equality
    // is required for negative bases too.
    std::vector<float> x = {-2.0f, -0.5f, 0.0f, 1.5f, -3.0f, 2.0f, -1.0f, 4.0f, -10.0f};
    const std::vector<float> threes(x.size(), 3.0f);
    const auto original = x;
    SP::pow(x.data(), threes.data(), x.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(x[i], original[i] * original[i] * original[i]);
    x = original;
    SP::pow_s(x.data(), 3.0f, x.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(x[i], original[i] * original[i] * original[i]);
}

TEST(SignalProcessingSpecialValues, transcendentalFunctionsKeepTheCLibrarysSpecialValues)
{
    // denormal lies below the smallest normal float, and big lies near the top of the float range.
    const float denormal = 1.0e-40f, big = 3.0e38f;
    struct Case
    {
        const char* name;
        void (*run)(const float*, float*, unsigned long);
        float (*reference)(float);
        std::vector<float> inputs;
    };
    // The inputs cover NaN, the infinities, signed zeros, the arguments where exp leaves the float
    // range, denormals, values next to 1, and large arguments for sin and cos.
    const Case cases[] = {
        {"exp", SP::exp, [](float x) { return std::exp(x); },
         {nan, inf, -inf, 0.0f, -0.0f, 88.72283f, 88.7229f, 89.0f, 1000.0f, -87.33f, -103.0f, -103.97f, -104.0f,
          -1000.0f, denormal, 1.0e-8f}},
        {"log", SP::log, [](float x) { return std::log(x); },
         {nan, inf, -inf, 0.0f, -0.0f, -1.0f, 1.0f, denormal, 1.4e-45f, 1.17549435e-38f, big, 0.99999994f,
          1.0000001f}},
        {"log_ten", SP::log_ten, [](float x) { return std::log10(x); },
         {nan, inf, 0.0f, -0.0f, -1.0f, 1.0f, 10.0f, 1000.0f, 1.0e-30f, denormal, big}},
        {"tanh", SP::tanh, [](float x) { return std::tanh(x); },
         {nan, inf, -inf, 0.0f, -0.0f, 9.0f, 9.1f, -9.1f, 20.0f, 100.0f, -100.0f, big, -big, 1.0e-20f, denormal,
          0.625f, -0.6249f}},
        {"atan", SP::atan, [](float x) { return std::atan(x); },
         {nan, inf, -inf, 0.0f, -0.0f, 1.0f, -1.0f, big, 1.0e-20f, 0.41421357f, 2.4142137f}},
        {"sin", SP::sin, [](float x) { return std::sin(x); },
         {nan, inf, -inf, 0.0f, -0.0f, 1.0e-20f, 3.14159274f, 1.0e5f, 1.0e6f, 1.0e20f, big, -big, denormal}},
        {"cos", SP::cos, [](float x) { return std::cos(x); },
         {nan, inf, -inf, 0.0f, -0.0f, 1.57079637f, 1.0e5f, 1.0e6f, 1.0e20f, big, -big, denormal}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> out(c.inputs.size());
        c.run(c.inputs.data(), out.data(), out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            const float want = c.reference(c.inputs[i]);
            EXPECT_LE(ulpDistance(out[i], want), 2) << c.name << "(" << c.inputs[i] << ") = " << out[i]
                                                    << ", expected " << want;
            // Infinities, zeros and ±1 must match exactly, not merely within 2 ulps.
            if (std::isinf(want) || want == 0.0f || std::fabs(want) == 1.0f)
            {
                EXPECT_EQ(out[i], want) << "special value of " << c.name << "(" << c.inputs[i] << ")";
            }
        }
    }
}

TEST(SignalProcessingSpecialValues, powFollowsTheCLibraryOnSpecialOperands)
{
    const float bases[] = {nan, inf, -inf, 0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -0.5f, 1.0e-40f, 3.0e38f};
    // Every base meets every exponent, including integers of both parities, halves and huge
    // values; 16777217.0f is not a float and becomes 16777216.
    const float exponents[] = {nan, inf, -inf, 0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f, 0.5f, -0.5f,
                               16777216.0f, 16777217.0f, 1.0e30f, 200.0f, -200.0f, 127.5f};
    for (const float b : bases)
    {
        for (const float e : exponents)
        {
            const float want = std::pow(b, e);
            float got;
            // pow takes the output, the exponent and then the base.
            SP::pow(&got, &e, &b, 1);
            EXPECT_LE(ulpDistance(got, want), 1) << "pow(" << b << ", " << e << ") = " << got << ", expected " << want;
            // ulpDistance treats +0 and −0 as equal, so the sign of zero and infinite results is
            // checked on its own.
            if (want == 0.0f || std::isinf(want))
            {
                EXPECT_EQ(std::signbit(got), std::signbit(want)) << "sign of pow(" << b << ", " << e << ")";
            }
            SP::pow_s(&got, e, &b, 1);
            EXPECT_LE(ulpDistance(got, want), 1) << "pow_s(" << b << ", " << e << ") = " << got;
        }
    }
}

// Dense sweeps over wide ranges: the stated tolerance holds everywhere, not only at
// the values of the differential test.
TEST(SignalProcessingSpecialValues, transcendentalAccuracyOverWideRanges)
{
    struct Case
    {
        const char* name;
        void (*run)(const float*, float*, unsigned long);
        float (*reference)(float);
        float lo, hi;
        bool logarithmic;
        std::int64_t ulps;
    };
    const Case cases[] = {
        {"sin", SP::sin, [](float x) { return std::sin(x); }, -10.0f, 10.0f, false, 2},
        {"sin", SP::sin, [](float x) { return std::sin(x); }, -1.0e5f, 1.0e5f, false, 2},
        {"cos", SP::cos, [](float x) { return std::cos(x); }, -10.0f, 10.0f, false, 2},
        {"cos", SP::cos, [](float x) { return std::cos(x); }, -1.0e5f, 1.0e5f, false, 2},
        {"sin", SP::sin, [](float x) { return std::sin(x); }, 1.0e-30f, 1.0f, true, 2},
        {"tanh", SP::tanh, [](float x) { return std::tanh(x); }, -10.0f, 10.0f, false, 3},
        {"tanh", SP::tanh, [](float x) { return std::tanh(x); }, 1.0e-30f, 20.0f, true, 3},
        {"exp", SP::exp, [](float x) { return std::exp(x); }, -104.0f, 89.0f, false, 2},
        {"exp", SP::exp, [](float x) { return std::exp(x); }, -1.0f, 1.0f, false, 2},
        {"log", SP::log, [](float x) { return std::log(x); }, 1.0e-38f, 3.0e38f, true, 2},
        {"log", SP::log, [](float x) { return std::log(x); }, 0.5f, 2.0f, false, 2},
        {"log_ten", SP::log_ten, [](float x) { return std::log10(x); }, 1.0e-38f, 3.0e38f, true, 2},
        {"log_ten", SP::log_ten, [](float x) { return std::log10(x); }, 0.5f, 2.0f, false, 2},
        {"atan", SP::atan, [](float x) { return std::atan(x); }, -1.0e4f, 1.0e4f, true, 3},
        {"atan", SP::atan, [](float x) { return std::atan(x); }, -4.0f, 4.0f, false, 3},
    };
    // 2^18 = 262144 points per range.
    constexpr unsigned long count = 1 << 18;
    std::vector<float> in(count), out(count);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " over [" + std::to_string(c.lo) + ", " + std::to_string(c.hi) + "]");
        for (unsigned long i = 0; i < count; ++i)
        {
            const double f = double(i) / double(count - 1);
            // Logarithmic cases space magnitudes geometrically between |lo| and |hi| and, unless
            // lo is positive, negate every odd index; the other cases space values linearly from
            // lo to hi.
            in[i] = c.logarithmic
                        ? static_cast<float>(std::copysign(std::exp(std::log(std::fabs(double(c.lo))) * (1.0 - f)
                                                                    + std::log(std::fabs(double(c.hi))) * f),
                                                           i % 2 == 0 || c.lo > 0.0f ? 1.0 : -1.0))
                        : static_cast<float>(c.lo + (double(c.hi) - c.lo) * f);
        }
        c.run(in.data(), out.data(), count);
        std::int64_t worst = 0;
        float worstAt = 0.0f;
        for (unsigned long i = 0; i < count; ++i)
        {
            const auto d = ulpDistance(out[i], c.reference(in[i]));
            // The worst distance and its input are kept so that a failure names where it happened.
            if (d > worst)
                worst = d, worstAt = in[i];
        }
        EXPECT_LE(worst, c.ulps) << "worst at " << worstAt;
    }
}

TEST(SignalProcessingSpecialValues, powAccuracyOverWideRanges)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> exponent(-30.0f, 30.0f), logBase(-20.0f, 20.0f);
    constexpr unsigned long count = 1 << 16;
    std::vector<float> b(count), e(count), out(count);
    for (unsigned long i = 0; i < count; ++i)
    {
        // Base magnitudes span e^−20 to e^20; every fourth base is negative and gets a
        // whole-number exponent, where the real power is defined.
        b[i] = std::exp(logBase(rng)) * (i % 4 == 0 ? -1.0f : 1.0f);
        e[i] = i % 4 == 0 ? std::round(exponent(rng)) : exponent(rng);
    }
    SP::pow(out.data(), e.data(), b.data(), count);
    for (unsigned long i = 0; i < count; ++i)
        ASSERT_LE(ulpDistance(out[i], std::pow(b[i], e[i])), 1) << "pow(" << b[i] << ", " << e[i] << ")";
}


// The engine cuts blocks anywhere (blocks of 4096, 512, 100 or 1 must give the same
// audio), so a value's result may not depend on its neighbours or its position.
TEST(SignalProcessingSpecialValues, resultsDoNotDependOnNeighboursOrBlockLength)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> small(-7.0f, 7.0f), wide(-3.0e4f, 3.0e4f);
    // 203 values, which is not a round block size.
    std::vector<float> x(203);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = i % 5 == 2 ? wide(rng) : small(rng); // mixes the reduction paths in one group
    // A NaN and a very large value sit among the ordinary inputs.
    x[17] = nan;
    x[40] = 1.0e30f;
    const std::pair<const char*, void (*)(const float*, float*, unsigned long)> ops[] = {
        {"sin", SP::sin}, {"cos", SP::cos},         {"tanh", SP::tanh}, {"exp", SP::exp},
        {"log", SP::log}, {"log_ten", SP::log_ten}, {"atan", SP::atan},
    };
    for (const auto& [name, run] : ops)
    {
        SCOPED_TRACE(name);
        std::vector<float> whole(x.size());
        run(x.data(), whole.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            float alone;
            run(&x[i], &alone, 1);
            // Compared bit for bit, so NaN results and the sign of zero must also match between
            // the whole block and single calls.
            ASSERT_EQ(0, std::memcmp(&alone, &whole[i], sizeof alone)) << "at " << i << " (" << x[i] << ")";
        }
    }
    std::vector<float> whole(x.size());
    // pow_s with exponent 1.7 gets the same check.
    SP::pow_s(whole.data(), 1.7f, x.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        float alone;
        SP::pow_s(&alone, 1.7f, &x[i], 1);
        ASSERT_EQ(0, std::memcmp(&alone, &whole[i], sizeof alone)) << "pow_s at " << i;
    }
}

} // namespace
