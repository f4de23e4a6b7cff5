#pragma once

/**
    The small base of every signal block: sample rate, channel count and the block size
    that a block may use to cut its work into runs. Blocks are built at 44.1 kHz stereo with
    a block size of 64 and get their real format from init() on each activation.

    [audio thread] after construction; init() runs while the audio is stopped.
*/
class ProcessBlock
{
public:
    /** Largest run any block handles in one step: the size of every work buffer. */
    static constexpr unsigned long maxFrames = 4096;

    ProcessBlock() = default;
    virtual ~ProcessBlock() = default;

    ProcessBlock(const ProcessBlock&) = delete;
    ProcessBlock& operator=(const ProcessBlock&) = delete;

    virtual void init(int newChannels, double newSampleRate)
    {
        channels = newChannels;
        sampleRate = newSampleRate;
    }

    virtual void clear() {}

    double getSampleRate() const { return sampleRate; }
    int getChannels() const { return channels; }
    unsigned long getBlockSize() const { return blockSize; }
    void setBlockSize(unsigned long size) { blockSize = size; }

protected:
    double sampleRate = 44100.0;
    int channels = 2;
    unsigned long blockSize = 64;
};
