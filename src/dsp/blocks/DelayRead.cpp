#include "dsp/blocks/DelayRead.h"

#include "dsp/blocks/DelayWrite.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TOLVEN_DELAY_READ_AVX2 1
#endif

namespace
{
constexpr int runLength = 64;

/** The ring index of position q (any integer) in 4 .. size + 3. */
inline int wrapped(int q, int size)
{
    int r = (q - 4) % size;
    if (r < 0)
        r += size;
    return r + 4;
}

/** The delay limited to lo..hi; NaN gives lo. */
inline float limitedDelay(float d, float lo, float hi)
{
    return d >= lo ? (d <= hi ? d : hi) : lo;
}

/** The Lagrange formula at fraction f over the neighbours x[q - 3] .. x[q] (the eight-lane
    path below computes exactly the same). */
inline float thirdOrderAt(const float* x, int q, float f)
{
    return DelayRead::interpolate(x[q], x[q - 1], x[q - 2], x[q - 3], f);
}

/** One third-order read with the ring position wrapped once. */
inline float readOne(float d, int base, int size, const float* x, float lo, float hi)
{
    d = limitedDelay(d, lo, hi);
    const int k = static_cast<int>(d);
    int q = base - k;
    q += q < 4 ? size : 0;
    return thirdOrderAt(x, q, d - static_cast<float>(k));
}

#ifdef TOLVEN_DELAY_READ_AVX2
// Decided once at load time (no lock on the audio thread). No fused multiply-adds: both
// paths give the same results bit for bit.
const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

/** readOne for eight samples at a time; returns how many samples it did. */
__attribute__((target("avx2"))) int readEightAtATime(const float* delays, float* out, int first, int n, int size,
                                                    const float* x, float lo, float hi)
{
    const __m256 vlo = _mm256_set1_ps(lo);
    const __m256 vhi = _mm256_set1_ps(hi);
    const __m256 sixth = _mm256_set1_ps(0.1666667f);
    const __m256 minusSixth = _mm256_set1_ps(-0.1666667f);
    const __m256 two = _mm256_set1_ps(2.0f);
    const __m256 three = _mm256_set1_ps(3.0f);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i four = _mm256_set1_epi32(4);
    const __m256i vsize = _mm256_set1_epi32(size);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256 d = _mm256_loadu_ps(delays + i);
        const __m256 inRange = _mm256_cmp_ps(d, vlo, _CMP_GE_OQ);
        d = _mm256_blendv_ps(vlo, _mm256_min_ps(d, vhi), inRange);
        const __m256i k = _mm256_cvttps_epi32(d);
        const __m256 f = _mm256_sub_ps(d, _mm256_cvtepi32_ps(k));
        const __m256 a = _mm256_add_ps(_mm256_mul_ps(f, minusSixth), sixth);
        __m256i q = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(first + i), lanes), k);
        q = _mm256_add_epi32(q, _mm256_and_si256(_mm256_cmpgt_epi32(four, q), vsize));
        __m256 y0, y1, y2, y3;
        // The delay moves slowly, so the eight positions are usually consecutive: then each
        // neighbour is one unaligned load.
        const __m256i start = _mm256_sub_epi32(q, lanes);
        const __m256i startOfLane0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(start));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(start, startOfLane0)) == -1)
        {
            const float* p = x + _mm256_cvtsi256_si32(start);
            y0 = _mm256_loadu_ps(p);
            y1 = _mm256_loadu_ps(p - 1);
            y2 = _mm256_loadu_ps(p - 2);
            y3 = _mm256_loadu_ps(p - 3);
        }
        else
        {
            // The four neighbours of a sample are contiguous (q - 3 .. q): one 4-float load per
            // sample and a transpose are much cheaper than four gathers.
            alignas(32) int index[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), q);
            const __m256 v0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(x + index[0] - 3)),
                                                   _mm_loadu_ps(x + index[4] - 3), 1);
            const __m256 v1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(x + index[1] - 3)),
                                                   _mm_loadu_ps(x + index[5] - 3), 1);
            const __m256 v2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(x + index[2] - 3)),
                                                   _mm_loadu_ps(x + index[6] - 3), 1);
            const __m256 v3 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(x + index[3] - 3)),
                                                   _mm_loadu_ps(x + index[7] - 3), 1);
            const __m256 t0 = _mm256_unpacklo_ps(v0, v1);
            const __m256 t1 = _mm256_unpackhi_ps(v0, v1);
            const __m256 t2 = _mm256_unpacklo_ps(v2, v3);
            const __m256 t3 = _mm256_unpackhi_ps(v2, v3);
            y3 = _mm256_shuffle_ps(t0, t2, 0x44);
            y2 = _mm256_shuffle_ps(t0, t2, 0xEE);
            y1 = _mm256_shuffle_ps(t1, t3, 0x44);
            y0 = _mm256_shuffle_ps(t1, t3, 0xEE);
        }
        const __m256 d21 = _mm256_sub_ps(y2, y1);
        const __m256 c = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(two, y0), _mm256_mul_ps(three, y1)), y3);
        const __m256 e = _mm256_sub_ps(_mm256_sub_ps(y3, y0), _mm256_mul_ps(three, d21));
        const __m256 inner = _mm256_add_ps(c, _mm256_mul_ps(f, e));
        const __m256 result = _mm256_add_ps(y1, _mm256_mul_ps(f, _mm256_sub_ps(d21, _mm256_mul_ps(a, inner))));
        _mm256_storeu_ps(out + i, result);
    }
    return i;
}
#endif
} // namespace

void DelayRead::reset(float newSampleRate)
{
    sampleRate = newSampleRate;
    readPos = 4;
}

void DelayRead::process(const float* delaySeconds, float* out, const DelayWrite* writer, int n)
{
    float samples[runLength];
    for (int done = 0; done < n;)
    {
        const int run = std::min(n - done, runLength);
        for (int i = 0; i < run; ++i)
            samples[i] = delaySeconds[done + i] * sampleRate;
        readRun(samples, out + done, *writer, run);
        done += run;
    }
}

void DelayRead::processSamples(const float* delaySamples, float* out, const DelayWrite* writer, int n)
{
    for (int done = 0; done < n;)
    {
        const int run = std::min(n - done, runLength);
        readRun(delaySamples + done, out + done, *writer, run);
        done += run;
    }
}

void DelayRead::readRun(const float* delaySamples, float* out, const DelayWrite& writer, int n)
{
    const int size = writer.getSize();
    const float* x = writer.getBuffer();
    if (size <= 0 || x == nullptr)
    {
        std::fill(out, out + n, 0.0f);
        return;
    }
    const float lo = minDelay;
    // Four samples short of the ring so that the oldest neighbour is never overwritten
    // before it is read.
    const float hi = std::max(lo, static_cast<float>(size - 68));
    // With the delay inside the ring every position needs at most one wrap; only a ring
    // shorter than the minimum delay needs the general one.
    const bool oneWrap = static_cast<float>(size - 68) >= lo;

    // Sample i sits at readPos + i; its newest neighbour is 64 + k samples behind that.
    const int first = readPos - 64;
    if (mode == thirdOrder && oneWrap)
    {
        int i = 0;
#ifdef TOLVEN_DELAY_READ_AVX2
        if (hasAvx2)
            i = readEightAtATime(delaySamples, out, first, n, size, x, lo, hi);
#endif
        for (; i < n; ++i)
            out[i] = readOne(delaySamples[i], first + i, size, x, lo, hi);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const float d = limitedDelay(delaySamples[i], lo, hi);
            if (mode == thirdOrder)
            {
                const int k = static_cast<int>(d);
                out[i] = thirdOrderAt(x, wrapped(first + i - k, size), d - static_cast<float>(k));
            }
            else
            {
                const float position = static_cast<float>(first + i) - d;
                const float whole = std::floor(position);
                const float t = position - whole;
                const int j0 = wrapped(static_cast<int>(whole), size);
                const int j1 = j0 + 1 < size + 4 ? j0 + 1 : 4;
                out[i] = x[j0] + t * (x[j1] - x[j0]);
            }
        }
    }
    readPos = (readPos + n) % size;
}
