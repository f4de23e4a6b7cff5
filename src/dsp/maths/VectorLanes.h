#pragma once

#include <cstdint>
#include <type_traits>

/**
    Lane functions over GCC vector extensions (float vectors of 16, 32 or 64 bytes), shared
    by the vector maths and by the kernels that fuse several steps into one loop of their
    own. Each lane computes the same branch-free arithmetic whatever the vector width, so a
    kernel that calls them on its own vectors gets exactly what the vector maths gives for
    the same values. No fused multiply-adds: the results are the same on every machine.

    The functions also take a Pack: a few independent vectors that every operation runs on
    side by side, one after the other, so that their chains of dependent operations overlap
    in the processor instead of waiting on each other (a long chain on one vector leaves most
    of the machine idle). A Pack gives each of its vectors exactly what the vector alone would
    give.

    Every function is always inlined: the vectors never cross a call, so the calling
    function's instruction set decides the code. [any thread] No state.
*/
#define TOLVEN_LANES inline __attribute__((always_inline))
#define TOLVEN_LANES_LAMBDA __attribute__((always_inline))

namespace VectorLanes
{
template <int bytes>
struct LaneTypes;

template <>
struct LaneTypes<16>
{
    using Float = float __attribute__((vector_size(16)));
    using Int = std::int32_t __attribute__((vector_size(16)));
    using UInt = std::uint32_t __attribute__((vector_size(16)));
};

template <>
struct LaneTypes<32>
{
    using Float = float __attribute__((vector_size(32)));
    using Int = std::int32_t __attribute__((vector_size(32)));
    using UInt = std::uint32_t __attribute__((vector_size(32)));
};

template <>
struct LaneTypes<64>
{
    using Float = float __attribute__((vector_size(64)));
    using Int = std::int32_t __attribute__((vector_size(64)));
    using UInt = std::uint32_t __attribute__((vector_size(64)));
};

/** The float, 32-bit integer and unsigned vectors with as many lanes as the vector V. */
template <class V>
using FloatLanes = typename LaneTypes<sizeof(V)>::Float;
template <class V>
using IntLanes = typename LaneTypes<sizeof(V)>::Int;
template <class V>
using UIntLanes = typename LaneTypes<sizeof(V)>::UInt;

// --- single vectors ----------------------------------------------------------------------

/** Every lane (of every vector of a Pack) the same value. */
template <class V>
TOLVEN_LANES V splat(float value)
{
    return V {} + value;
}

/** a where the mask is set, b elsewhere. */
template <class V>
TOLVEN_LANES V select(IntLanes<V> mask, V a, V b)
{
    return mask ? a : b;
}

/** a < b ? a : b, and a > b ? a : b: b where either is NaN, as x86's MINPS and MAXPS do,
    which is what the compiler makes of them. */
template <class V>
TOLVEN_LANES V lesser(V a, V b)
{
    return a < b ? a : b;
}

template <class V>
TOLVEN_LANES V greater(V a, V b)
{
    return a > b ? a : b;
}

template <class V>
TOLVEN_LANES UIntLanes<V> bitsOf(V x)
{
    return (UIntLanes<V>) x;
}

template <class U>
TOLVEN_LANES FloatLanes<U> floatsOf(U bits)
{
    return (FloatLanes<U>) bits;
}

/** x where its magnitude is at most bound, 0 elsewhere (NaN included). */
template <class V>
TOLVEN_LANES V boundedOrZero(V x, float bound)
{
    return select(floatsOf(bitsOf(x) & 0x7fffffffu) <= bound, x, V {});
}

/** x where it is finite, 0 elsewhere. */
template <class V>
TOLVEN_LANES V finiteOrZero(V x)
{
    return boundedOrZero(x, 3.40282347e38f);
}

/** Truncation toward zero (x within the int range). */
template <class V>
TOLVEN_LANES IntLanes<V> toInt(V x)
{
    return __builtin_convertvector(x, IntLanes<V>);
}

template <class I>
TOLVEN_LANES FloatLanes<I> toFloat(I x)
{
    return __builtin_convertvector(x, FloatLanes<I>);
}

// --- packs of independent vectors --------------------------------------------------------

/** count vectors that every operation handles one after the other; a single vector V as an
    operand stands for count copies of itself. */
template <class V, int count>
struct Pack
{
    V part[count];
};

#define TOLVEN_PACK_OPERATOR(op)                                                                              \
    template <class V, int count>                                                                             \
    TOLVEN_LANES auto operator op(const Pack<V, count>& a, const Pack<V, count>& b)                           \
    {                                                                                                         \
        Pack<decltype(a.part[0] op b.part[0]), count> r;                                                      \
        for (int k = 0; k < count; ++k)                                                                       \
            r.part[k] = a.part[k] op b.part[k];                                                               \
        return r;                                                                                             \
    }                                                                                                         \
    template <class V, int count>                                                                             \
    TOLVEN_LANES auto operator op(const Pack<V, count>& a, const V& b)                                        \
    {                                                                                                         \
        Pack<decltype(a.part[0] op b), count> r;                                                              \
        for (int k = 0; k < count; ++k)                                                                       \
            r.part[k] = a.part[k] op b;                                                                       \
        return r;                                                                                             \
    }                                                                                                         \
    template <class V, int count>                                                                             \
    TOLVEN_LANES auto operator op(const V& b, const Pack<V, count>& a)                                        \
    {                                                                                                         \
        Pack<decltype(b op a.part[0]), count> r;                                                              \
        for (int k = 0; k < count; ++k)                                                                       \
            r.part[k] = b op a.part[k];                                                                       \
        return r;                                                                                             \
    }                                                                                                         \
    template <class V, int count, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                 \
    TOLVEN_LANES auto operator op(const Pack<V, count>& a, S s)                                               \
    {                                                                                                         \
        Pack<decltype(a.part[0] op s), count> r;                                                              \
        for (int k = 0; k < count; ++k)                                                                       \
            r.part[k] = a.part[k] op s;                                                                       \
        return r;                                                                                             \
    }                                                                                                         \
    template <class V, int count, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                 \
    TOLVEN_LANES auto operator op(S s, const Pack<V, count>& a)                                               \
    {                                                                                                         \
        Pack<decltype(s op a.part[0]), count> r;                                                              \
        for (int k = 0; k < count; ++k)                                                                       \
            r.part[k] = s op a.part[k];                                                                       \
        return r;                                                                                             \
    }

TOLVEN_PACK_OPERATOR(+)
TOLVEN_PACK_OPERATOR(-)
TOLVEN_PACK_OPERATOR(*)
TOLVEN_PACK_OPERATOR(/)
TOLVEN_PACK_OPERATOR(&)
TOLVEN_PACK_OPERATOR(|)
TOLVEN_PACK_OPERATOR(^)
TOLVEN_PACK_OPERATOR(<<)
TOLVEN_PACK_OPERATOR(<)
TOLVEN_PACK_OPERATOR(>)
TOLVEN_PACK_OPERATOR(<=)
TOLVEN_PACK_OPERATOR(>=)
TOLVEN_PACK_OPERATOR(==)
TOLVEN_PACK_OPERATOR(!=)
#undef TOLVEN_PACK_OPERATOR

/** f applied to the k-th vector of every pack, for each k. */
template <class F, class P, class... Rest>
TOLVEN_LANES auto eachPart(F f, const P& first, const Rest&... rest)
{
    constexpr int count = sizeof(first.part) / sizeof(first.part[0]);
    Pack<decltype(f(first.part[0], rest.part[0]...)), count> r;
    for (int k = 0; k < count; ++k)
        r.part[k] = f(first.part[k], rest.part[k]...);
    return r;
}

template <class M, class V, int count>
TOLVEN_LANES Pack<V, count> select(const Pack<M, count>& mask, const Pack<V, count>& a, const Pack<V, count>& b)
{
    return eachPart([](M m, V x, V y) TOLVEN_LANES_LAMBDA { return select(m, x, y); }, mask, a, b);
}

template <class V, int count>
TOLVEN_LANES Pack<V, count> lesser(const Pack<V, count>& a, const Pack<V, count>& b)
{
    return eachPart([](V x, V y) TOLVEN_LANES_LAMBDA { return lesser(x, y); }, a, b);
}

template <class V, int count>
TOLVEN_LANES Pack<V, count> greater(const Pack<V, count>& a, const Pack<V, count>& b)
{
    return eachPart([](V x, V y) TOLVEN_LANES_LAMBDA { return greater(x, y); }, a, b);
}

template <class V, int count>
TOLVEN_LANES Pack<UIntLanes<V>, count> bitsOf(const Pack<V, count>& x)
{
    return eachPart([](V v) TOLVEN_LANES_LAMBDA { return bitsOf(v); }, x);
}

template <class U, int count>
TOLVEN_LANES Pack<FloatLanes<U>, count> floatsOf(const Pack<U, count>& bits)
{
    return eachPart([](U v) TOLVEN_LANES_LAMBDA { return floatsOf(v); }, bits);
}

template <class V, int count>
TOLVEN_LANES Pack<IntLanes<V>, count> toInt(const Pack<V, count>& x)
{
    return eachPart([](V v) TOLVEN_LANES_LAMBDA { return toInt(v); }, x);
}

template <class I, int count>
TOLVEN_LANES Pack<FloatLanes<I>, count> toFloat(const Pack<I, count>& x)
{
    return eachPart([](I v) TOLVEN_LANES_LAMBDA { return toFloat(v); }, x);
}

// --- functions ---------------------------------------------------------------------------

/** The two polynomials of sine and cosine on [-pi/4, pi/4] and the quadrant's choice and sign. */
template <class V, class U>
TOLVEN_LANES V sinCosPolynomials(V r, U quadrant)
{
    const V z = r * r;
    const V s = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
    const V c = ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z
                + 1.0f;
    const V y = select((quadrant & 1u) != 0u, c, s);
    return floatsOf(bitsOf(y) ^ ((quadrant << 30) & 0x80000000u));
}

/** Sine (or cosine) of arguments within +-1024: the nearest multiple j of pi/2 taken away in
    float with pi/2 in four parts, the first three short enough (8, 11 and 11 bits) that j
    times them is exact, which keeps the remainder accurate even next to the zeros (2 ulp at
    most, checked over every float of the range). */
template <bool cosine, class V>
TOLVEN_LANES V sinCosSmall(V x)
{
    constexpr float roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to a whole number
    const V shifted = x * 0.636619772367581343f + roundingShift;
    const V j = shifted - roundingShift;
    const auto quadrant = bitsOf(shifted) + (cosine ? 1u : 0u);
    const V r = (((x - j * 1.5703125f) - j * 4.837512969970703125e-4f) - j * 7.549533620476723e-8f)
                - j * 2.5633440682570896e-12f;
    return sinCosPolynomials(r, quadrant);
}

/** tanh as one rational function, x P(x^2) / Q(x^2) on |x| <= 8 and the value at 8 beyond:
    within 6e-7 of tanh everywhere (a few ulp of 1), for a saturation that needs no more.
    NaN stays NaN. Cheaper than the full-precision tanh of the vector maths by more than
    half; the two are different functions and give different low bits. */
template <class V>
TOLVEN_LANES V tanhRational(V x)
{
    const V c = greater(splat<V>(-8.0f), lesser(splat<V>(8.0f), x)); // NaN stays NaN
    const V z = c * c;
    const V p = ((1.1356194145207783e-5f * z + 2.9436314687814772e-3f) * z + 1.2918401839266401e-1f) * z
                + 9.9999956263204024e-1f;
    const V q = (((2.4374822112625101e-7f * z + 2.3767115415896744e-4f) * z + 2.3784274941217387e-2f) * z
                 + 4.6251548455939816e-1f)
                    * z
                + 1.0f;
    return (c * p) / q;
}
} // namespace VectorLanes
