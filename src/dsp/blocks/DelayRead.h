#pragma once

#include "dsp/blocks/DelayWrite.h"

/**
    One reader of a delay ring: reads a block at per-sample delays with third-order
    (Lagrange) interpolation, d + 65 samples behind the writer's position at the start of the
    block (d + 64 in linear mode), where d is the delay in samples limited to
    minDelay .. size - 68.

    Read a block before writing it: with blocks of at most 64 samples every read position is
    already written. Longer blocks are safe (every position wraps into the ring) but reach
    samples that are not yet written, so the generic delay line cuts its work into runs of
    64. [audio thread]
*/
class DelayRead
{
public:
    static constexpr int thirdOrder = 2;
    static constexpr int linear = 1;

    /** Sets the rate and starts at the writer's start position. */
    void reset(float newSampleRate);

    /** n delays in seconds to n samples in out; n <= 4096. */
    void process(const float* delaySeconds, float* out, const DelayWrite* writer, int n);

    /** The same with the delays already in samples (delaySeconds x sampleRate). */
    void processSamples(const float* delaySamples, float* out, const DelayWrite* writer, int n);

    /** Moves on as a read of n samples does, for a caller that reads the ring itself (the
        chorus kernel fuses its reads with the steps around them). */
    void skip(const DelayWrite& writer, int n)
    {
        skipInRing(writer.getSize(), n);
    }

    /** The third-order (Lagrange) interpolation at fraction f between y1 and y2, of the four
        neighbours y0 = x[q], y1 = x[q - 1], y2 = x[q - 2], y3 = x[q - 3], in the one order of
        evaluation every read uses. T is float or a GCC vector of floats. */
    template <class T>
    static T interpolate(T y0, T y1, T y2, T y3, T f)
    {
        const T a = f * -0.1666667f + 0.1666667f;
        const T d21 = y2 - y1;
        const T c = (2.0f * y0 - 3.0f * y1) + y3;
        const T e = (y3 - y0) - 3.0f * d21;
        return y1 + f * (d21 - a * (c + f * e));
    }

    void setMode(int newMode) { mode = newMode; }
    int getMode() const { return mode; }
    int getReadPos() const { return readPos; }
    float getSampleRate() const { return sampleRate; }
    float getMinDelay() const { return minDelay; }

private:
    void readRun(const float* delaySamples, float* out, const DelayWrite& writer, int n);

    /** readPos moved on by n in a ring of size values (nothing without a ring). */
    void skipInRing(int size, int n)
    {
        if (size <= 0)
            return;
        const int moved = readPos + n;
        readPos = moved >= 0 && moved < 2 * size ? (moved >= size ? moved - size : moved) : moved % size;
    }

    int readPos = 4;
    int mode = thirdOrder;
    float sampleRate = 44100.0f;
    float minDelay = 64.0f;
};
