#pragma once

class DelayWrite;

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

    void setMode(int newMode) { mode = newMode; }
    int getMode() const { return mode; }
    int getReadPos() const { return readPos; }
    float getSampleRate() const { return sampleRate; }
    float getMinDelay() const { return minDelay; }

private:
    void readRun(const float* delaySamples, float* out, const DelayWrite& writer, int n);

    int readPos = 4;
    int mode = thirdOrder;
    float sampleRate = 44100.0f;
    float minDelay = 64.0f;
};
