#include "dsp/blocks/DelayWrite.h"
#include "dsp/maths/CpuDispatch.h"

#include <algorithm>
#include <cmath>

void DelayWrite::allocate(float newSampleRate, float newMaxDelayMs)
{
    sampleRate = newSampleRate;
    maxDelayMs = newMaxDelayMs;
    float samples = maxDelayMs * sampleRate * 0.001f;
    // A NaN or absurd rate still gets a small, valid ring.
    if (!(samples >= 1.0f))
        samples = 1.0f;
    samples = std::min(samples, 16777216.0f);
    const int m = std::max(1, static_cast<int>(samples));
    const int rounded = (m + 3) / 4 * 4;
    size = rounded + 64;
    capacity = static_cast<unsigned long>(size) + 4;
    buffer.assign(capacity, 0.0f);
    writePos = 4;
    ready = true;
}

TOLVEN_DSP_CLONES void DelayWrite::write(const float* in, unsigned long n)
{
    if (!ready)
        return;
    float* ring = buffer.data();
    const int end = size + 4;
    while (n > 0)
    {
        const unsigned long room = static_cast<unsigned long>(end - writePos);
        const unsigned long run = std::min(n, room);
        float* destination = ring + writePos;
        for (unsigned long i = 0; i < run; ++i)
        {
            const float x = in[i];
            destination[i] = std::fabs(x) <= maxSample ? x : 0.0f;
        }
        in += run;
        n -= run;
        writePos += static_cast<int>(run);
        if (writePos >= end)
            writePos = 4;
    }
    // Refreshed after every write, so the mirror is never stale when a write ends exactly
    // at the end of the ring.
    std::copy(ring + size, ring + size + 4, ring);
}

void DelayWrite::clear()
{
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}
