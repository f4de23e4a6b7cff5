#pragma once

#include "dsp/blocks/DelayLineParameters.h"
#include "dsp/blocks/MultiChannelProcessBlock.h"

#include <memory>
#include <vector>

class DelayRead;
class DelayWrite;

/**
    A modulated delay with feedback: one ring (DelayWrite) and one reader (DelayRead) per
    channel, 38 ms long. [audio thread]; init() runs while the audio is stopped and is the
    only place that allocates.
*/
class DelayLine : public MultiChannelProcessBlock<DelayLineParameters>
{
public:
    /** The length is fixed at 38 ms; the argument is kept for the library's interface. */
    explicit DelayLine(float maxDelayMs);
    ~DelayLine() override;

    /** Drops the old rings and starts silent ones. */
    void init(int newChannels, double newSampleRate) override;

    /** Silences the rings without moving the positions. */
    void clear() override;

    /** Delays one channel in place, in runs of 64 samples (read, feedback, write) so that
        every delay of at least 64 samples reads only written samples, whatever n. */
    void process(float* buffer, unsigned long n, unsigned long channel, DelayLineParameters parameters) override;

    /** Applied to the delayed signal before the feedback; nothing here. */
    virtual void preFeedbackProcess(float* buffer, unsigned long n, unsigned long channel);

    DelayWrite* getWriter(unsigned long channel) const;
    DelayRead* getReader(unsigned long channel) const;
    float getMaxDelayMs() const { return maxDelayMs; }

private:
    void processRun(float* buffer, unsigned long n, unsigned long channel, const DelayLineParameters& parameters,
                    unsigned long offset);

    float maxDelayMs = 38.0f;
    std::vector<std::unique_ptr<DelayWrite>> writers;
    std::vector<std::unique_ptr<DelayRead>> readers;
};
