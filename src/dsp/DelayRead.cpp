#include "dsp/DelayRead.h"

#include "dsp/DelayWrite.h"

#include <algorithm>
#include <cmath>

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

    for (int i = 0; i < n; ++i)
    {
        float d = delaySamples[i];
        d = d >= lo ? (d <= hi ? d : hi) : lo; // NaN gives lo
        if (mode == thirdOrder)
        {
            const int k = static_cast<int>(d);
            const float f = d - static_cast<float>(k);
            const float a = f * -0.1666667f + 0.1666667f;
            int q = readPos + i - 64 - k;
            if (oneWrap)
                q += q < 4 ? size : 0;
            else
                q = wrapped(q, size);
            const float y0 = x[q];
            const float y1 = x[q - 1];
            const float y2 = x[q - 2];
            const float y3 = x[q - 3];
            const float d21 = y2 - y1;
            const float c = (2.0f * y0 - 3.0f * y1) + y3;
            const float e = (y3 - y0) - 3.0f * d21;
            out[i] = y1 + f * (d21 - a * (c + f * e));
        }
        else
        {
            const float position = static_cast<float>(readPos + i - 64) - d;
            const float whole = std::floor(position);
            const float t = position - whole;
            const int j0 = wrapped(static_cast<int>(whole), size);
            const int j1 = j0 + 1 < size + 4 ? j0 + 1 : 4;
            out[i] = x[j0] + t * (x[j1] - x[j0]);
        }
    }
    readPos = (readPos + n) % size;
}
