/*
 * Runs a feedback delay on each channel, using a DelayWrite ring and a DelayRead reader per
 * channel, both created in init. process cuts a call into 64-sample runs. Each run converts the
 * delay times to seconds, reads the delayed samples, mixes in feedback with the input, writes the
 * result into the ring, and outputs the delayed signal. Channels beyond the count given to init
 * are left untouched.
 */
#include "dsp/blocks/DelayLine.h"

#include "dsp/blocks/DelayRead.h"
#include "dsp/blocks/DelayWrite.h"

#include <algorithm>

namespace
{
// The length of the fixed arrays in processRun; process never hands it a longer run.
constexpr unsigned long runLength = 64;
}

DelayLine::DelayLine(float) {}

DelayLine::~DelayLine() = default;

void DelayLine::init(int newChannels, double newSampleRate)
{
    ProcessBlock::init(newChannels, newSampleRate);
    writers.clear();
    readers.clear();
    // A negative channel count is treated as zero, which leaves no rings and no readers.
    const int count = std::max(newChannels, 0);
    for (int c = 0; c < count; ++c)
    {
        auto writer = std::make_unique<DelayWrite>();
        writer->allocate(static_cast<float>(newSampleRate), maxDelayMs);
        auto reader = std::make_unique<DelayRead>();
        reader->reset(static_cast<float>(newSampleRate));
        writers.push_back(std::move(writer));
        readers.push_back(std::move(reader));
    }
}

void DelayLine::clear()
{
    for (auto& writer : writers)
        if (writer->isReady())
            writer->clear();
}

DelayWrite* DelayLine::getWriter(unsigned long channel) const
{
    // A channel out of range gives nullptr rather than throwing.
    return channel < writers.size() ? writers[channel].get() : nullptr;
}

DelayRead* DelayLine::getReader(unsigned long channel) const
{
    return channel < readers.size() ? readers[channel].get() : nullptr;
}

void DelayLine::preFeedbackProcess(float*, unsigned long, unsigned long) {}

void DelayLine::process(float* buffer, unsigned long n, unsigned long channel, DelayLineParameters parameters)
{
    if (channel >= writers.size())
        return;
    for (unsigned long done = 0; done < n;)
    {
        const unsigned long run = std::min(n - done, runLength);
        processRun(buffer + done, run, channel, parameters, done);
        done += run;
    }
}

void DelayLine::processRun(float* buffer, unsigned long n, unsigned long channel,
                           const DelayLineParameters& parameters, unsigned long offset)
{
    float delayed[runLength];
    float signal[runLength];
    const ParameterInput& time = parameters.delayTime;
    for (unsigned long i = 0; i < n; ++i)
        signal[i] = time.at(offset + i) * 0.001f;
    // The read comes before this run's write, so the output is taken from samples written by
    // earlier runs.
    readers[channel]->process(signal, delayed, writers[channel].get(), static_cast<int>(n));

    bool feedbackApplies = false;
    bool perSampleFeedback = false;
    float constantFeedback = 0.0f;
    // With per-sample time, feedback applies whenever a feedback buffer exists and is read per
    // sample. With constant time, only feedback.at(0) is used, and 0 switches feedback off.
    if (time.useBuffer)
    {
        feedbackApplies = parameters.feedback.buffer != nullptr;
        perSampleFeedback = true;
    }
    else
    {
        constantFeedback = parameters.feedback.at(0);
        feedbackApplies = constantFeedback != 0.0f;
    }

    if (feedbackApplies)
    {
        std::copy(delayed, delayed + n, signal);
        preFeedbackProcess(signal, n, channel);
        for (unsigned long i = 0; i < n; ++i)
        {
            const float fb = perSampleFeedback ? parameters.feedback.buffer[offset + i] : constantFeedback;
            // Ring input = processed delayed signal × feedback + dry input; delayed 0.5, feedback
            // 0.4 and input 0.1 give 0.3.
            signal[i] = signal[i] * fb + buffer[i];
        }
    }
    else
    {
        // Without feedback the ring receives the dry input, or with holdWhenNoFeedback the delayed
        // signal, which recirculates what the ring already holds.
        const float* kept = parameters.holdWhenNoFeedback ? delayed : buffer;
        std::copy(kept, kept + n, signal);
    }

    if (parameters.writeToLine)
    {
        writers[channel]->write(signal, n);
        std::copy(delayed, delayed + n, buffer);
    }
    else
    {
        // Nothing enters the ring here, so the output is the mix that would have been written.
        std::copy(signal, signal + n, buffer);
    }
}
