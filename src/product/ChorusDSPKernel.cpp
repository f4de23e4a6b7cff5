#include "product/ChorusDSPKernel.h"

#include "dsp/blocks/BiquadFilter.h"
#include "dsp/kernel/BufferList.h"
#include "dsp/maths/CpuDispatch.h"
#include "dsp/blocks/DelayLine.h"
#include "dsp/blocks/DelayRead.h"
#include "dsp/blocks/DelayWrite.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/blocks/DryWet.h"
#include "dsp/blocks/Gain.h"
#include "dsp/blocks/Lfo.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/maths/ScopedFlushDenormals.h"
#include "dsp/maths/SignalProcessing.h"
#include "dsp/maths/VectorLanes.h"
#include "product/ChorusLinePaths.h"
#include "product/ChorusParameterList.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if TOLVEN_DSP_DISPATCH
#include <immintrin.h>
#endif

namespace
{
using Id = ChorusParameterList::Id;

/** Non-finite input must never reach the filter history or the rings. */
inline float finiteOrZero(float x)
{
    return std::fabs(x) <= FLT_MAX ? x : 0.0f;
}

/** A ramp block is monotonic from its first to its last value, so equal ends mean a constant block. */
inline bool isConstant(const float* block, unsigned long n)
{
    return block[0] == block[n - 1];
}

enum Buffers
{
    inputCopyBuffers = 0,
    gains = 2,
    silence = 3,
    bufferCount = 4
};

// The lines run over vectors of consecutive frames: 16 lanes in one AVX-512 register, 8 in
// one AVX2 register or 4 in one SSE2 register, whichever copy suits the machine. Every copy
// does the same arithmetic lane by lane, without fused multiply-adds, so all give the same
// results.
using Lanes4 = float __attribute__((vector_size(16)));
using Lanes8 = float __attribute__((vector_size(32)));
using Lanes16 = float __attribute__((vector_size(64)));

template <class V>
constexpr unsigned long laneCount = sizeof(V) / sizeof(float);

template <class V>
TOLVEN_LANES V load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
TOLVEN_LANES void store(float* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <class V>
TOLVEN_LANES VectorLanes::IntLanes<V> laneIndex()
{
    if constexpr (laneCount<V> == 16)
        return VectorLanes::IntLanes<V> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    else if constexpr (laneCount<V> == 8)
        return VectorLanes::IntLanes<V> { 0, 1, 2, 3, 4, 5, 6, 7 };
    else
        return VectorLanes::IntLanes<V> { 0, 1, 2, 3 };
}

/** Whether every lane of a comparison is true. */
template <class I>
TOLVEN_LANES bool allLanes(I mask)
{
    using Int8 = std::int32_t __attribute__((vector_size(32)));
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    using Long2 = std::uint64_t __attribute__((vector_size(16)));
    Int4 four;
    if constexpr (sizeof(I) == 16)
    {
        four = mask;
    }
    else
    {
        Int8 eight;
        if constexpr (sizeof(I) == 64)
            eight = __builtin_shufflevector(mask, mask, 0, 1, 2, 3, 4, 5, 6, 7)
                    & __builtin_shufflevector(mask, mask, 8, 9, 10, 11, 12, 13, 14, 15);
        else
            eight = mask;
        four = __builtin_shufflevector(eight, eight, 0, 1, 2, 3) & __builtin_shufflevector(eight, eight, 4, 5, 6, 7);
    }
    const Long2 two = (Long2) four;
    return (two[0] & two[1]) == ~std::uint64_t(0);
}

/** The four neighbours x[q - 3] .. x[q] of each lane's position q: one load of four values per
    lane, then a transpose made of shuffles within 128-bit halves. */
template <class V>
TOLVEN_LANES void gatherNeighbours(const float* x, VectorLanes::IntLanes<V> q, V& y0, V& y1, V& y2, V& y3)
{
    using Four = float __attribute__((vector_size(16)));
    using Eight = float __attribute__((vector_size(32)));
    constexpr unsigned long lanes = laneCount<V>;
    alignas(64) std::int32_t index[lanes];
    std::memcpy(index, &q, sizeof index);
    Four v[lanes]; // lane l: x[q - 3], x[q - 2], x[q - 1], x[q]
    for (unsigned long l = 0; l < lanes; ++l)
        std::memcpy(&v[l], x + index[l] - 3, sizeof(Four));
    if constexpr (lanes == 4)
    {
        const Four t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 1, 5);
        const Four t1 = __builtin_shufflevector(v[0], v[1], 2, 6, 3, 7);
        const Four t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 1, 5);
        const Four t3 = __builtin_shufflevector(v[2], v[3], 2, 6, 3, 7);
        y3 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        y2 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        y1 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        y0 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
    else if constexpr (lanes == 8)
    {
        // Row m holds lanes m and m + 4, one per 128-bit half.
        Eight rows[4];
        for (int m = 0; m < 4; ++m)
            rows[m] = __builtin_shufflevector(v[m], v[m + 4], 0, 1, 2, 3, 4, 5, 6, 7);
        const Eight t0 = __builtin_shufflevector(rows[0], rows[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t1 = __builtin_shufflevector(rows[0], rows[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Eight t2 = __builtin_shufflevector(rows[2], rows[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t3 = __builtin_shufflevector(rows[2], rows[3], 2, 10, 3, 11, 6, 14, 7, 15);
        y3 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
        y2 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
        y1 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        y0 = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    }
    else
    {
        // Row m holds lanes m, m + 4, m + 8 and m + 12, one per 128-bit quarter.
        V rows[4];
        for (int m = 0; m < 4; ++m)
        {
            const Eight low = __builtin_shufflevector(v[m], v[m + 4], 0, 1, 2, 3, 4, 5, 6, 7);
            const Eight high = __builtin_shufflevector(v[m + 8], v[m + 12], 0, 1, 2, 3, 4, 5, 6, 7);
            rows[m] = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }
        const V t0 = __builtin_shufflevector(rows[0], rows[1], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
        const V t1 = __builtin_shufflevector(rows[0], rows[1], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
        const V t2 = __builtin_shufflevector(rows[2], rows[3], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
        const V t3 = __builtin_shufflevector(rows[2], rows[3], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
        y3 = __builtin_shufflevector(t0, t2, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
        y2 = __builtin_shufflevector(t0, t2, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
        y1 = __builtin_shufflevector(t1, t3, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
        y0 = __builtin_shufflevector(t1, t3, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
    }
}

constexpr int voiceCount = ChorusDSPKernel::maxLines * ChorusDSPKernel::maxChannels;

/** The ring of one line on one channel, as its reader and writer stand at the tile's start. */
struct Ring
{
    const float* x = nullptr;
    int size = 0;
    /** Ring position of the tile's first frame, less 64. */
    int first = 0;
    float lo = 64.0f;
    float hi = 64.0f;
};

/** The ring positions q of the frames from i on at whole delays k (the delay within the ring,
    so that a position wraps at most once): each frame's newest neighbour lies k + 64 samples
    before it. */
template <class V>
TOLVEN_LANES VectorLanes::IntLanes<V> positionsAt(const Ring& ring, unsigned long i, VectorLanes::IntLanes<V> k)
{
    VectorLanes::IntLanes<V> q = (ring.first + static_cast<int>(i) + laneIndex<V>()) - k;
    q += (q < 4) & ring.size;
    return q;
}

/** The neighbours y0 = x[q] .. y3 = x[q - 3] of each lane's position q. */
template <class V, class Target>
TOLVEN_LANES void neighboursAt(const float* x, int size, VectorLanes::IntLanes<V> q, V& y0, V& y1, V& y2, V& y3)
{
    // The delay moves slowly, so the positions are usually consecutive: then each neighbour is
    // one load.
    const VectorLanes::IntLanes<V> start = q - laneIndex<V>();
    if (Target::allEqual(start))
    {
        const float* p = x + start[0];
        y0 = load<V>(p);
        y1 = load<V>(p - 1);
        y2 = load<V>(p - 2);
        y3 = load<V>(p - 3);
    }
    else
    {
        Target::gather(x, size, q, y0, y1, y2, y3);
    }
}

struct LinesTile;
template <class V, int lines, int channels, class Target>
void runTile(LinesTile& t);

/** The parts of the line loop that differ between instruction sets: whether every lane holds the
    same value, and the neighbours of scattered positions. This one is portable. */
struct PortableTarget
{
    template <int lines, int channels>
    __attribute__((noinline, flatten)) static void tile(LinesTile& t)
    {
        runTile<Lanes4, lines, channels, PortableTarget>(t);
    }

    template <class I>
    static bool allEqual(I v)
    {
        return allLanes(v == v[0]);
    }

    /** Truncation toward zero of values from 0 up to 2^31. */
    template <class V>
    static V truncate(V x)
    {
        return VectorLanes::toFloat(VectorLanes::toInt(x));
    }

    /** What a ring keeps of x (as DelayWrite::write keeps it). */
    template <class V>
    static V ringSample(V x)
    {
        return VectorLanes::boundedOrZero(x, DelayWrite::maxSample);
    }

    template <class V>
    static void gather(const float* x, int, VectorLanes::IntLanes<V> q, V& y0, V& y1, V& y2, V& y3)
    {
        gatherNeighbours(x, q, y0, y1, y2, y3);
    }
};

#if TOLVEN_DSP_DISPATCH
/** AVX2: a mask of lanes in one instruction. (Not always inlined: the copy of the line loop
    built for AVX2 inlines it, and only that copy may.) */
struct Avx2Target
{
    template <int lines, int channels>
    __attribute__((noinline, flatten, target("avx2"))) static void tile(LinesTile& t)
    {
        runTile<Lanes8, lines, channels, Avx2Target>(t);
    }

    __attribute__((target("avx2"))) static bool allEqual(VectorLanes::IntLanes<Lanes8> v)
    {
        const __m256i all = _mm256_cmpeq_epi32(reinterpret_cast<__m256i>(v), _mm256_set1_epi32(v[0]));
        return _mm256_movemask_epi8(all) == -1;
    }

    __attribute__((target("avx2"))) static Lanes8 truncate(Lanes8 x)
    {
        return reinterpret_cast<Lanes8>(_mm256_round_ps(reinterpret_cast<__m256>(x), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    }

    __attribute__((target("avx2"))) static Lanes8 ringSample(Lanes8 x)
    {
        return VectorLanes::boundedOrZero(x, DelayWrite::maxSample);
    }

    __attribute__((target("avx2"))) static void gather(const float* x, int size, VectorLanes::IntLanes<Lanes8> q,
                                                       Lanes8& y0, Lanes8& y1, Lanes8& y2, Lanes8& y3)
    {
        PortableTarget::gather(x, size, q, y0, y1, y2, y3);
    }
};

/** AVX-512: a mask of lanes in one instruction; scattered positions that lie within 32 values
    of each other come from two loads and four two-register permutes. */
struct Avx512Target
{
    template <int lines, int channels>
    __attribute__((noinline, flatten, target("arch=x86-64-v4"))) static void tile(LinesTile& t)
    {
        runTile<Lanes16, lines, channels, Avx512Target>(t);
    }

    template <class Pick>
    __attribute__((target("arch=x86-64-v4"))) static int reduce(VectorLanes::IntLanes<Lanes16> v, Pick pick)
    {
        using Int8 = std::int32_t __attribute__((vector_size(32)));
        using Int4 = std::int32_t __attribute__((vector_size(16)));
        const Int8 eight = pick(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7),
                                __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
        Int4 four = pick(__builtin_shufflevector(eight, eight, 0, 1, 2, 3), __builtin_shufflevector(eight, eight, 4, 5, 6, 7));
        four = pick(four, __builtin_shufflevector(four, four, 2, 3, 0, 1));
        four = pick(four, __builtin_shufflevector(four, four, 1, 0, 3, 2));
        return four[0];
    }

    __attribute__((target("arch=x86-64-v4"))) static bool allEqual(VectorLanes::IntLanes<Lanes16> v)
    {
        return _mm512_cmpeq_epi32_mask(reinterpret_cast<__m512i>(v), _mm512_set1_epi32(v[0])) == 0xFFFF;
    }

    __attribute__((target("arch=x86-64-v4"))) static Lanes16 truncate(Lanes16 x)
    {
        const __m512 v = reinterpret_cast<__m512>(x);
        return reinterpret_cast<Lanes16>(
            _mm512_mask_roundscale_ps(v, static_cast<__mmask16>(0xFFFF), v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    }

    /** One ordered comparison of the magnitude (false for NaN), then a zeroing move. */
    __attribute__((target("arch=x86-64-v4"))) static Lanes16 ringSample(Lanes16 x)
    {
        const __m512 v = reinterpret_cast<__m512>(x);
        const __mmask16 kept = _mm512_cmp_ps_mask(_mm512_abs_ps(v), _mm512_set1_ps(DelayWrite::maxSample), _CMP_LE_OQ);
        return reinterpret_cast<Lanes16>(_mm512_maskz_mov_ps(kept, v));
    }

    __attribute__((target("arch=x86-64-v4"))) static void gather(const float* x, int size,
                                                                 VectorLanes::IntLanes<Lanes16> q, Lanes16& y0,
                                                                 Lanes16& y1, Lanes16& y2, Lanes16& y3)
    {
        const __m512i positions = reinterpret_cast<__m512i>(q);
        const int lowest = reduce(q, [](auto a, auto b) { return a < b ? a : b; }) - 3;
        const int highest = reduce(q, [](auto a, auto b) { return a > b ? a : b; });
        // The buffer holds size + 4 values; a window that would pass its end ends there instead.
        const int start = std::min(lowest, size + 4 - 32);
        if (highest - start >= 32 || start < 0)
        {
            PortableTarget::gather(x, size, q, y0, y1, y2, y3);
            return;
        }
        const __m512 low = _mm512_loadu_ps(x + start);
        const __m512 high = _mm512_loadu_ps(x + start + 16);
        const __m512i newest = _mm512_sub_epi32(positions, _mm512_set1_epi32(start));
        const __m512i one = _mm512_set1_epi32(1);
        const __m512i second = _mm512_sub_epi32(newest, one);
        const __m512i third = _mm512_sub_epi32(second, one);
        const __m512i oldest = _mm512_sub_epi32(third, one);
        y0 = reinterpret_cast<Lanes16>(_mm512_permutex2var_ps(low, newest, high));
        y1 = reinterpret_cast<Lanes16>(_mm512_permutex2var_ps(low, second, high));
        y2 = reinterpret_cast<Lanes16>(_mm512_permutex2var_ps(low, third, high));
        y3 = reinterpret_cast<Lanes16>(_mm512_permutex2var_ps(low, oldest, high));
    }
};
#endif

/** The per-frame blocks the lines read: the LFO phases, the ramped parameters and each
    channel's filtered input, from some frame on. */
struct LineBlocks
{
    const float* phases = nullptr;
    const float* linesOffset = nullptr;
    const float* width = nullptr;
    const float* delayTime = nullptr;
    const float* feedback = nullptr;
    const float* depth[ChorusDSPKernel::maxChannels] = {};
    const float* input[ChorusDSPKernel::maxChannels] = {};

    /** The same blocks from frame start on. */
    LineBlocks from(unsigned long start) const
    {
        LineBlocks b;
        b.phases = phases + start;
        b.linesOffset = linesOffset + start;
        b.width = width + start;
        b.delayTime = delayTime + start;
        b.feedback = feedback + start;
        for (int c = 0; c < ChorusDSPKernel::maxChannels; ++c)
        {
            b.depth[c] = depth[c] != nullptr ? depth[c] + start : nullptr;
            b.input[c] = input[c] != nullptr ? input[c] + start : nullptr;
        }
        return b;
    }
};

/** Everything the lines need for one tile; the blocks point at the tile's first frame and are
    read in whole vectors (the blocks hold 4096 values, so a vector never reads past them; lanes
    beyond the tile are computed and dropped). Voice v is line v % lines of channel v / lines. */
struct LinesTile : LineBlocks
{
    float stereoShift[ChorusDSPKernel::maxChannels] = {};
    float lineShift[ChorusDSPKernel::maxLines] = {};
    /** Line 0 of the left channel is LFO voice 0, the only voice without a phase offset. */
    bool hasVoiceZero = false;
    float samplesPerSecond = 0.0f;
    unsigned long frames = 0;
    Ring rings[voiceCount];
    DelayRead* readers[voiceCount] = {};
    DelayWrite* writers[voiceCount] = {};
    /** Where each voice's tile goes in its ring when it fits before the ring's end (then the
        groups of frames are stored there directly), else null. */
    float* runs[voiceCount] = {};
    /** Every delay lies inside its ring (then every position wraps at most once): the reads are
        inline; any other ring (a very low sample rate) goes through its reader. */
    bool inlineReads = true;
    /** The host's channels (a null destination is not written). */
    const float* source[ChorusDSPKernel::maxChannels] = {};
    float* destination[ChorusDSPKernel::maxChannels] = {};
    /** Per frame, or one value each when the mix is constant. */
    const float* dry = nullptr;
    const float* wet = nullptr;
    bool constantMix = true;
    float compensation = 1.0f;
};

/** The delays in samples of every voice from frame i on: the LFO voice of the line (the shared
    phase shifted by the line's offset, as a sine from -1 to 1), DelayTime x (1 + 0.2 x depth /
    100 x sine). */
template <class V, int lines, int channels, class Target>
TOLVEN_LANES VectorLanes::Pack<V, lines * channels> delaysAt(const LinesTile& t, unsigned long i)
{
    using namespace VectorLanes;
    using P = Pack<V, lines * channels>;
    const V phase = load<V>(t.phases + i);
    const V linesOffset = load<V>(t.linesOffset + i);
    const V width = load<V>(t.width + i);
    V widthShift[channels], depth[channels];
    for (int c = 0; c < channels; ++c)
    {
        widthShift[c] = width * t.stereoShift[c];
        depth[c] = load<V>(t.depth[c] + i);
    }
    P y, depths;
    for (int v = 0; v < lines * channels; ++v)
    {
        y.part[v] = (phase + (linesOffset * t.lineShift[v % lines] + widthShift[v / lines])) + 1.0f;
        depths.part[v] = depth[v / lines];
    }
    // 1 <= y < 3 (phase and offsets are never negative).
    P shifted;
    for (int v = 0; v < lines * channels; ++v)
        shifted.part[v] = y.part[v] - Target::truncate(y.part[v]);
    if (t.hasVoiceZero)
        shifted.part[0] = phase;
    const P sine = sinCosSmall<false>(shifted * 6.2831855f - 1.5707964f);
    const V delayTime = load<V>(t.delayTime + i);
    const P swing = ((sine * depths) * 0.01f) * 0.2f;
    const P milliseconds = delayTime * swing + delayTime;
    return (milliseconds * 0.001f) * t.samplesPerSecond;
}

/** Where DelayRead's third-order read of every voice from frame i on reads: the positions and
    fractions of the delays, the same arithmetic lane by lane. */
template <class V, int voices>
TOLVEN_LANES void locate(const LinesTile& t, unsigned long i, VectorLanes::Pack<V, voices> d,
                         std::int32_t (*positions)[ChorusDSPKernel::tileFrames],
                         float (*fractions)[ChorusDSPKernel::tileFrames])
{
    using namespace VectorLanes;
    using P = Pack<V, voices>;
    P lo, hi;
    for (int v = 0; v < voices; ++v)
    {
        lo.part[v] = splat<V>(t.rings[v].lo);
        hi.part[v] = splat<V>(t.rings[v].hi);
    }
    d = lesser(greater(d, lo), hi); // NaN reads at the shortest delay
    const auto whole = toInt(d);
    const P f = d - toFloat(whole);
    for (int v = 0; v < voices; ++v)
    {
        const IntLanes<V> q = positionsAt<V>(t.rings[v], i, whole.part[v]);
        std::memcpy(positions[v] + i, &q, sizeof q);
        store(fractions[v] + i, f.part[v]);
    }
}

/** The third-order reads of every voice from frame i on, at the located positions. */
template <class V, int voices, class Target>
TOLVEN_LANES VectorLanes::Pack<V, voices> readAt(const LinesTile& t, unsigned long i,
                                                 const std::int32_t (*positions)[ChorusDSPKernel::tileFrames],
                                                 const float (*fractions)[ChorusDSPKernel::tileFrames])
{
    using namespace VectorLanes;
    using P = Pack<V, voices>;
    P y0, y1, y2, y3, f;
    for (int v = 0; v < voices; ++v)
    {
        IntLanes<V> q;
        std::memcpy(&q, positions[v] + i, sizeof q);
        neighboursAt<V, Target>(t.rings[v].x, t.rings[v].size, q, y0.part[v], y1.part[v], y2.part[v], y3.part[v]);
        f.part[v] = load<V>(fractions[v] + i);
    }
    return DelayRead::interpolate(y0, y1, y2, y3, f);
}

/** Feedback into each voice's ring; per channel the saturated lines summed (line 0 first),
    scaled by activeLines^-0.75 and mixed with the untouched input. The output is written last,
    so in and out may be the same memory; only the tile's frames are read and written there. */
template <class V, int lines, int channels, class Target>
TOLVEN_LANES void finishFrames(const LinesTile& t, unsigned long i, VectorLanes::Pack<V, lines * channels> delayed)
{
    using namespace VectorLanes;
    using P = Pack<V, lines * channels>;
    constexpr unsigned long lanes = laneCount<V>;
    const unsigned long valid = std::min(lanes, t.frames - i);
    const V feedback = load<V>(t.feedback + i);
    P input;
    for (int v = 0; v < lines * channels; ++v)
        input.part[v] = load<V>(t.input[v / lines] + i);
    const P toLine = delayed * feedback + input;
    for (int v = 0; v < lines * channels; ++v)
    {
        if (t.runs[v] == nullptr)
            t.writers[v]->writeLanes(toLine.part[v], valid);
        else if (valid == lanes)
            store(t.runs[v] + i, Target::ringSample(toLine.part[v]));
        else
        {
            const V kept = Target::ringSample(toLine.part[v]);
            std::memcpy(t.runs[v] + i, &kept, valid * sizeof(float));
        }
    }
    const P saturated = tanhRational(delayed);
    const V dry = t.constantMix ? VectorLanes::splat<V>(t.dry[0]) : load<V>(t.dry + i);
    const V wet = t.constantMix ? VectorLanes::splat<V>(t.wet[0]) : load<V>(t.wet + i);
    for (int c = 0; c < channels; ++c)
    {
        V sum = saturated.part[c * lines];
        for (int j = 1; j < lines; ++j)
            sum = sum + saturated.part[c * lines + j];
        if (t.destination[c] == nullptr)
            continue;
        V source {};
        if (valid == lanes)
            source = load<V>(t.source[c] + i);
        else
            std::memcpy(&source, t.source[c] + i, valid * sizeof(float));
        const V out = source * dry + (sum * t.compensation) * wet;
        if (valid == lanes)
            store(t.destination[c] + i, out);
        else
            std::memcpy(t.destination[c] + i, &out, valid * sizeof(float));
    }
}

/** Every voice over one tile, all side by side, in two passes over the tile's frames: LFO and
    delay times; reads, feedback and writes, saturation and mix. Each pass is a short chain of
    dependent steps per group of frames, so that the processor works on several groups at
    once. Writing a group right after reading it is safe: every read reaches at least 129
    samples back. */
template <class V, int lines, int channels, class Target>
TOLVEN_LANES void runTile(LinesTile& t)
{
    constexpr int voices = lines * channels;
    constexpr unsigned long tileFrames = ChorusDSPKernel::tileFrames;
    constexpr unsigned long lanes = laneCount<V>;
    if (t.inlineReads)
    {
        alignas(64) std::int32_t positions[voices][tileFrames];
        alignas(64) float fractions[voices][tileFrames];
        for (unsigned long i = 0; i < t.frames; i += lanes)
            locate<V, voices>(t, i, delaysAt<V, lines, channels, Target>(t, i), positions, fractions);
        for (int v = 0; v < voices; ++v)
            t.runs[v] = t.writers[v]->runOf(t.frames);
        for (unsigned long i = 0; i < t.frames; i += lanes)
            finishFrames<V, lines, channels, Target>(t, i, readAt<V, voices, Target>(t, i, positions, fractions));
        for (int v = 0; v < voices; ++v)
        {
            t.readers[v]->skip(*t.writers[v], static_cast<int>(t.frames));
            if (t.runs[v] != nullptr)
                t.writers[v]->advance(t.frames);
        }
    }
    else
    {
        // A ring shorter than the delay: runs of 64 frames, each read whole before it is
        // written, as the generic delay line does.
        constexpr unsigned long runFrames = ChorusDSPKernel::subBlockSize;
        alignas(64) float delays[voices][runFrames] = {};
        alignas(64) float delayed[voices][runFrames] = {};
        for (unsigned long run = 0; run < t.frames; run += runFrames)
        {
            const unsigned long end = std::min(t.frames, run + runFrames);
            for (unsigned long i = run; i < end; i += lanes)
            {
                const VectorLanes::Pack<V, voices> d = delaysAt<V, lines, channels, Target>(t, i);
                for (int v = 0; v < voices; ++v)
                    store(delays[v] + (i - run), d.part[v]);
            }
            for (int v = 0; v < voices; ++v)
                t.readers[v]->processSamples(delays[v], delayed[v], t.writers[v], static_cast<int>(end - run));
            for (unsigned long i = run; i < end; i += lanes)
            {
                VectorLanes::Pack<V, voices> d;
                for (int v = 0; v < voices; ++v)
                    d.part[v] = load<V>(delayed[v] + (i - run));
                finishFrames<V, lines, channels, Target>(t, i, d);
            }
        }
    }
}

/** Everything the lines of one call read and write. */
struct LinesJob : LineBlocks
{
    unsigned long frames = 0;
    int channels = 0;
    int activeLines = 0;
    DelayRead* readers[ChorusDSPKernel::maxChannels][ChorusDSPKernel::maxLines] = {};
    DelayWrite* writers[ChorusDSPKernel::maxChannels][ChorusDSPKernel::maxLines] = {};
    float samplesPerSecond = 0.0f;
    float* const* in = nullptr;
    float* const* out = nullptr;
    const float* dry = nullptr;
    const float* wet = nullptr;
    bool constantMix = true;
    float compensation = 1.0f;
};

/** Every line of every channel, tile by tile, the voices of both channels side by side; the
    tiles run in the instruction set's own copy of the tile loop. */
template <class Target>
void runLines(const LinesJob& job)
{
    constexpr unsigned long tileFrames = ChorusDSPKernel::tileFrames;
    const int lines = job.activeLines;
    const int channels = job.channels;
    if (channels <= 0)
        return;

    // What holds for the whole call.
    LinesTile t;
    t.hasVoiceZero = true;
    t.samplesPerSecond = job.samplesPerSecond;
    t.constantMix = job.constantMix;
    t.compensation = job.compensation;
    // Line j sits j / (2 activeLines) of a cycle from line 0, scaled by DelayLinesOffset;
    // StereoWidth moves the right channel by up to half a cycle.
    for (int j = 0; j < lines; ++j)
        t.lineShift[j] = static_cast<float>(j * 0.5 / lines);
    for (int c = 0; c < channels; ++c)
    {
        t.stereoShift[c] = static_cast<float>(c * 0.5);
        for (int j = 0; j < lines; ++j)
        {
            const int v = c * lines + j;
            DelayRead& reader = *job.readers[c][j];
            DelayWrite& writer = *job.writers[c][j];
            const float lo = reader.getMinDelay();
            t.rings[v] = Ring { writer.getBuffer(), writer.getSize(), 0, lo,
                                std::max(lo, static_cast<float>(writer.getSize() - 68)) };
            t.readers[v] = &reader;
            t.writers[v] = &writer;
            t.inlineReads = t.inlineReads && t.rings[v].x != nullptr && t.rings[v].size > 0
                            && reader.getMode() == DelayRead::thirdOrder
                            && static_cast<float>(t.rings[v].size - 68) >= lo;
        }
    }

    for (unsigned long start = 0; start < job.frames; start += tileFrames)
    {
        t.frames = std::min(tileFrames, job.frames - start);
        static_cast<LineBlocks&>(t) = job.from(start);
        t.dry = job.constantMix ? job.dry : job.dry + start;
        t.wet = job.constantMix ? job.wet : job.wet + start;
        for (int c = 0; c < channels; ++c)
        {
            t.source[c] = job.in[c] + start;
            t.destination[c] = job.out[c] != nullptr ? job.out[c] + start : nullptr;
        }
        for (int v = 0; v < channels * lines; ++v)
            t.rings[v].first = t.readers[v]->getReadPos() - 64;
        switch (lines * 2 + channels - 1)
        {
            case 2: Target::template tile<1, 1>(t); break;
            case 3: Target::template tile<1, 2>(t); break;
            case 4: Target::template tile<2, 1>(t); break;
            case 5: Target::template tile<2, 2>(t); break;
            case 6: Target::template tile<3, 1>(t); break;
            case 7: Target::template tile<3, 2>(t); break;
            case 8: Target::template tile<4, 1>(t); break;
            default: Target::template tile<4, 2>(t); break;
        }
    }
}

using LinesRun = void (*)(const LinesJob&);

LinesRun linesRunOf(ChorusLinePaths::Path path)
{
    switch (path)
    {
#if TOLVEN_DSP_DISPATCH
        case ChorusLinePaths::Path::Avx512:
            return runLines<Avx512Target>;
        case ChorusLinePaths::Path::Avx2:
            return runLines<Avx2Target>;
#endif
        default:
            return runLines<PortableTarget>;
    }
}

bool canRun(ChorusLinePaths::Path path)
{
#if TOLVEN_DSP_DISPATCH
    __builtin_cpu_init();
    if (path == ChorusLinePaths::Path::Avx512)
        return __builtin_cpu_supports("x86-64-v4") != 0;
    if (path == ChorusLinePaths::Path::Avx2)
        return __builtin_cpu_supports("avx2") != 0;
#endif
    return path == ChorusLinePaths::Path::Portable;
}

ChorusLinePaths::Path widestPath()
{
    return ChorusLinePaths::available().back();
}

// Chosen once at load time (no cost or lock on the audio thread); only tests and benchmarks
// choose again, between calls.
std::atomic<ChorusLinePaths::Path> linePath { widestPath() };
} // namespace

ChorusDSPKernel::ChorusDSPKernel()
    : bufferList(std::make_unique<ParameterBufferList>()),
      inputFilter(std::make_unique<BiquadFilter>(BiquadFilterType::LowShelf, 1, 1)),
      lfo(std::make_unique<Lfo>()),
      dryWet(std::make_unique<TolvenDSP::DryWet>()),
      storage(static_cast<size_t>(bufferCount) * maxFrames, 0.0f)
{
    for (auto& line : delayLines)
        line = std::make_unique<DelayLine>(38.0f);

    lfo->setWaveform(Lfo::Sine);
    lfo->setMode(Lfo::FreeRunning);
    lfo->setSmoothing(false);
    lfo->setSquareDepth(true);
    lfo->setRandomEnabled(true);
    lfo->setMinRate(0.01f);
    lfo->setTempo(120.0f);
    dryWet->setEqualPower(true);
    dryWet->setUseExponent(true);

    float* base = storage.data();
    for (int c = 0; c < maxChannels; ++c)
        inputCopies[c] = base + (inputCopyBuffers + c) * maxFrames;
    gainFactors = base + gains * maxFrames;

    for (int lines = 1; lines <= maxLines; ++lines)
        compensations[lines] = static_cast<float>(1.0 / std::pow(static_cast<double>(lines), 0.75));

    allocParameters(new ChorusParameterList(), bufferList.get());
    SignalProcessing::init();
    initParameters();

    // Usable before the first activation too (44.1 kHz stereo placeholders): process() never
    // meets a missing ring.
    setup();
}

ChorusDSPKernel::~ChorusDSPKernel() = default;

void ChorusDSPKernel::clear() {}

float ChorusDSPKernel::getFineTunedRandomize(std::map<int, float>, int id, float value)
{
    switch (id)
    {
        case Id::DryWet: return 20.0f + 80.0f * DSPMath::randomUnit();
        case Id::InputFilterResonance: return -6.0f + 12.0f * DSPMath::randomUnit();
        case Id::InputFilterFrequency: return 20.0f + 1980.0f * DSPMath::randomUnit();
        case Id::EqualDepths: return 0.0f;
        default: return value;
    }
}

void ChorusDSPKernel::updateParameter(unsigned long id, float value)
{
    switch (id)
    {
        case Id::InputFilterType:
            requestedHighPass.store(std::round(value) != 0.0f, std::memory_order_relaxed);
            break;
        case Id::DelayLineCount:
        {
            // The count indexes the four lines and divides the sum: never outside 1..4 (NaN gives 4).
            const float lines = std::round(value);
            int count = maxLines; // also for NaN and above 4
            if (lines < 1.0f)
                count = 1;
            else if (lines <= static_cast<float>(maxLines))
                count = static_cast<int>(lines);
            requestedLines.store(count, std::memory_order_relaxed);
            break;
        }
        case Id::EqualDepths: requestedEqualDepths.store(value == 1.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ChorusDSPKernel::setup()
{
    inputFilter->init(channels, sampleRate);
    dryWet->init(channels, sampleRate);
    for (auto& line : delayLines)
        line->init(channels, sampleRate);

    lfo->init(getActiveLines() * channels, sampleRate);
    lfo->setRandomEnabled(false);
    lfo->clear();

    inputFilter->clear();
    inputFilter->setBlockSize(maxFrames);

    dryWet->setUseExponent(false);
}

void ChorusDSPKernel::process(unsigned long frames, unsigned long offset, long bus)
{
    // Nothing to do, and the LFO must not take its next phase from before an empty block.
    if (frames == 0)
        return;

    const ScopedFlushDenormals flushDenormals;

    const BufferList* input = inputs.empty() ? nullptr : inputs[0];
    const BufferList* output = outputs.empty() ? nullptr : outputs[0];
    const int channelCount = std::clamp(channels, 0, maxChannels);
    float* const silent = storage.data() + silence * maxFrames;

    for (unsigned long done = 0; done < frames;)
    {
        const unsigned long n = std::min(frames - done, maxFrames);
        float* in[maxChannels] = {};
        float* out[maxChannels] = {};
        for (int c = 0; c < channelCount; ++c)
        {
            float* source = input != nullptr ? (*input)[static_cast<size_t>(c)] : nullptr;
            float* destination = output != nullptr ? (*output)[static_cast<size_t>(c)] : nullptr;
            in[c] = source != nullptr ? source + done : silent;
            out[c] = destination != nullptr ? destination + done : nullptr;
        }
        processRun(in, out, channelCount, n, offset, bus);
        done += n;
    }
}

void ChorusDSPKernel::processRun(float* const* in, float* const* out, int channelCount, unsigned long n,
                                 unsigned long offset, long bus)
{
    DSPKernel::process(n, offset, bus);

    // The immediate values hold for the whole block.
    activeLines = std::clamp(requestedLines.load(std::memory_order_relaxed), 1, maxLines);
    equalDepths = requestedEqualDepths.load(std::memory_order_relaxed);
    inputFilter->setType(requestedHighPass.load(std::memory_order_relaxed) ? BiquadFilterType::HighPass
                                                                          : BiquadFilterType::LowShelf);

    parameters->checkOutBuffers(n, bufferList.get());

    prepareInput(in, channelCount, n);
    processLines(in, out, channelCount, n);
}

TOLVEN_DSP_CLONES void ChorusDSPKernel::prepareInput(float* const* in, int channelCount, unsigned long n)
{
    ParameterBufferList& b = *bufferList;
    const float* gainBlock = b[Id::InputGain];
    const float* resonance = b[Id::InputFilterResonance];

    // The filter takes its coefficients once per call, from the block's first frequency and
    // resonance, so only the first cutoff is needed. The frequency ramps as a note number.
    float cutoff = b[Id::InputFilterFrequency][0] * DSPMath::nepersPerNote;
    SignalProcessing::exp(&cutoff, &cutoff, 1);
    cutoff *= DSPMath::noteZeroHertz;
    SignalProcessing::clip(&cutoff, 20.0f, static_cast<float>(sampleRate / 2.1), &cutoff, 1);

    // One set of gain factors serves both channels.
    const bool constantGain = isConstant(gainBlock, n);
    float gainFactor = 0.0f;
    if (constantGain)
        Gain::factorsFromDecibels(gainBlock, &gainFactor, 1);
    else
        Gain::factorsFromDecibels(gainBlock, gainFactors, n);

    for (int c = 0; c < channelCount; ++c)
    {
        float* x = inputCopies[c];
        const float* source = in[c];
        if (constantGain)
            for (unsigned long i = 0; i < n; ++i)
                x[i] = finiteOrZero(source[i]) * gainFactor;
        else
            for (unsigned long i = 0; i < n; ++i)
                x[i] = finiteOrZero(source[i]) * gainFactors[i];
    }
    inputFilter->processFilterChannels(inputCopies, channelCount, n, cutoff, resonance[0], 0.0f);
}

void ChorusDSPKernel::processLines(float* const* in, float* const* out, int channelCount, unsigned long n)
{
    ParameterBufferList& b = *bufferList;
    LinesJob job;
    job.frames = n;
    job.channels = channelCount;
    job.activeLines = activeLines;
    job.linesOffset = b[Id::DelayLinesOffset];
    job.width = b[Id::StereoWidth];
    job.delayTime = b[Id::DelayTime];
    job.feedback = b[Id::Feedback];
    job.depth[0] = b[Id::ModulationDepthLeft];
    job.depth[1] = equalDepths ? job.depth[0] : b[Id::ModulationDepthRight];
    job.samplesPerSecond = static_cast<float>(sampleRate);
    job.in = in;
    job.out = out;
    for (int c = 0; c < channelCount; ++c)
    {
        job.input[c] = inputCopies[c];
        for (int j = 0; j < activeLines; ++j)
        {
            job.readers[c][j] = delayLines[j]->getReader(static_cast<unsigned long>(c));
            job.writers[c][j] = delayLines[j]->getWriter(static_cast<unsigned long>(c));
        }
    }

    // Voice 0 (line 0 of the left channel) advances the shared phase; every line of both
    // channels shifts that phase block by its own offset. The LFO's voices of inactive lines
    // are not computed: nothing reads them and only voice 0 moves the phase.
    Lfo::LfoParameters lfoParameters;
    lfoParameters.rate = b[Id::ModulationRate];
    job.phases = lfo->advancePhases(n, lfoParameters, nullptr);

    const float* mix = b[Id::DryWet];
    job.constantMix = isConstant(mix, n);
    dryWet->calculateGains(mix, job.constantMix ? 1 : n);
    job.dry = dryWet->getDry();
    job.wet = dryWet->getWet();
    job.compensation = compensations[activeLines];

    linesRunOf(linePath.load(std::memory_order_relaxed))(job);
}

std::vector<ChorusLinePaths::Path> ChorusLinePaths::available()
{
    std::vector<Path> paths;
    for (Path path : { Path::Portable, Path::Avx2, Path::Avx512 })
        if (canRun(path))
            paths.push_back(path);
    return paths;
}

bool ChorusLinePaths::use(Path path)
{
    if (!canRun(path))
        return false;
    linePath.store(path, std::memory_order_relaxed);
    return true;
}

ChorusLinePaths::Path ChorusLinePaths::current()
{
    return linePath.load(std::memory_order_relaxed);
}

const char* ChorusLinePaths::name(Path path)
{
    switch (path)
    {
        case Path::Avx512:
            return "avx512";
        case Path::Avx2:
            return "avx2";
        default:
            return "portable";
    }
}
