#pragma once

#include "dsp/maths/VectorLanes.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

/**
    One ring buffer of a delay line and its write position. The ring occupies indices
    4 .. size + 3 of the buffer; indices 0..3 mirror size .. size + 3, so that an
    interpolating reader can take the three samples before any ring position without
    wrapping. [audio thread]; allocate() runs while the audio is stopped.
*/
class DelayWrite
{
public:
    /** The largest magnitude a ring keeps: far above any signal, and far enough below the
        largest float that an interpolating read's weighted sums of four neighbours (at most
        fourteen times the largest of them) stay finite. */
    static constexpr float maxSample = 0x1p100f;

    /** Makes a silent ring for maxDelayMs at sampleRate: m = (int)(maxDelayMs x rate x 0.001)
        samples, at least 1, rounded up to a multiple of 4, plus 64. */
    void allocate(float newSampleRate, float newMaxDelayMs);

    /** Appends n samples (any n). Non-finite samples and samples beyond maxSample enter the
        ring as 0, so that one bad value cannot poison the line for good nor overflow a read. */
    void write(const float* in, unsigned long n);

    /** write() of the first n values of a vector of floats (n at most its lanes), for a caller
        that keeps its samples in registers: the same ring and position afterwards. */
    template <class V>
    void writeLanes(V values, unsigned long n)
    {
        if (!ready)
            return;
        values = VectorLanes::boundedOrZero(values, maxSample);
        float* ring = buffer.data();
        const auto start = static_cast<unsigned long>(writePos);
        const auto end = static_cast<unsigned long>(size) + 4;
        const unsigned long run = std::min(n, end - start);
        if (run == sizeof(V) / sizeof(float))
            std::memcpy(ring + start, &values, sizeof values);
        else
            std::memcpy(ring + start, &values, run * sizeof(float));
        if (run < n)
            std::memcpy(ring + 4, reinterpret_cast<const float*>(&values) + run, (n - run) * sizeof(float));
        writePos = start + n < end ? static_cast<int>(start + n) : static_cast<int>(4 + n - run);
        refreshMirrorAfter(start, n);
    }

    /** For a caller that stores a run of n samples itself (within maxSample only, as write()
        would make them): where they go when they fit before the ring's end, else null. After
        storing them, advance(n). */
    float* runOf(unsigned long n)
    {
        const auto start = static_cast<unsigned long>(writePos);
        return ready && start + n <= static_cast<unsigned long>(size) + 4 ? buffer.data() + start : nullptr;
    }

    /** Moves the position on by a run stored through runOf(n), as write() would. */
    void advance(unsigned long n)
    {
        const auto start = static_cast<unsigned long>(writePos);
        writePos = start + n < static_cast<unsigned long>(size) + 4 ? static_cast<int>(start + n) : 4;
        refreshMirrorAfter(start, n);
    }

    /** Zeroes the ring without moving the position. */
    void clear();

    int getSize() const { return size; }
    int getWritePos() const { return writePos; }
    const float* getBuffer() const { return buffer.data(); }
    unsigned long getCapacity() const { return capacity; }
    bool isReady() const { return ready; }
    float getSampleRate() const { return sampleRate; }

private:
    /** The mirror follows whenever a write from start on reached it. */
    void refreshMirrorAfter(unsigned long start, unsigned long n)
    {
        if (start + n > static_cast<unsigned long>(size))
            std::memcpy(buffer.data(), buffer.data() + size, 4 * sizeof(float));
    }

    float sampleRate = 44100.0f;
    float maxDelayMs = 38.0f;
    int size = 0;
    std::vector<float> buffer;
    int writePos = 4;
    unsigned long capacity = 0;
    bool ready = false;
};
