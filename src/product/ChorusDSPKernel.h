#pragma once

#include "dsp/kernel/FilterDSPKernel.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class BiquadFilter;
class DelayLine;
class DelayRead;
class DelayWrite;
class Lfo;
class ParameterBufferList;
namespace TolvenDSP
{
class DryWet;
}

/**
    The product's audio engine, a stereo chorus: each input channel gets an input gain and an
    input filter (low shelf or high-pass); the filtered signal feeds up to four delay lines
    per channel whose delay times one shared sine LFO swings around DelayTime, with the lines
    and the two channels spread in LFO phase; each line has feedback; the line outputs are
    soft-saturated (tanh), summed with a level compensation of activeLines^-0.75 and mixed
    with the untouched input by the dry/wet law.

    Use: construct (every default applied), init(channels, rate) and setup() on each
    activation, setBuffers() and process() per block. At most 2 channels; blocks of any
    length (longer than 4096 frames are cut into runs of 4096).

    The lines of both channels run side by side, a tile of frames at a time, in vectors of
    consecutive frames (16 with AVX-512, 8 with AVX2, 4 with SSE2, the copy chosen once at
    load time): the LFO voices' sines, delay times and third-order reads compute exactly
    what the library's LFO and delay reader give (the same operations in the same order,
    without fused multiply-adds, so on every machine alike); the saturation is a rational
    tanh within 6e-7 of the vector maths' tanh.

    Threads
    - process, setup: the audio thread (setup while the audio is stopped).
    - setParameter/startRamp, requestClear, randomize: any thread (DSPKernel hands them over).
    - The three immediate parameters (InputFilterType, DelayLineCount, EqualDepths) are
      stored by updateParameter in atomics (written by whichever thread delivers them) and
      read once at the start of each block by process(), so a block never sees them change
      half-way.
    - process() runs with flush-to-zero and denormals-are-zero set, and restores the
      caller's mode at the end.
    After construction and setup(), process() does not allocate, lock or call the system.
*/
class ChorusDSPKernel : public FilterDSPKernel
{
public:
    static constexpr int maxLines = 4;
    static constexpr int maxChannels = 2;
    static constexpr unsigned long maxFrames = 4096;
    /** Frames of one pass of every line: at most 129, so that every position a tile reads lies
        within one wrap of its ring, and every sample it reads (at least 129 behind) was
        written, mirror included, before the tile began. */
    static constexpr unsigned long tileFrames = 128;
    /** Frames a line reads before it writes them when its ring is shorter than its delay (a very
        low sample rate). */
    static constexpr unsigned long subBlockSize = 64;

    ChorusDSPKernel();
    ~ChorusDSPKernel() override;

    /** Does nothing: the delay lines, the filter history and the LFO phase survive a clear
        request. */
    void clear() override;

    /** Narrows the random ranges of DryWet (20..100 %), InputFilterResonance (-6..6 dB) and
        InputFilterFrequency (20..2000 Hz) and switches EqualDepths off. [message thread] */
    float getFineTunedRandomize(std::map<int, float> chosen, int id, float value) override;

    /** [set-up] After init(): fresh silent rings, filter history and LFO phase. */
    void setup() override;

    /** [audio thread] Processes frames of bus 0's input into bus 0's output (which may be
        the same memory); bus and offset are not used. */
    void process(unsigned long frames, unsigned long offset, long bus) override;

    /** The immediate parameters: InputFilterType, DelayLineCount (kept within 1..4),
        EqualDepths. [any thread] */
    void updateParameter(unsigned long id, float value) override;

    /** Lines the next block will use (1..4). [any thread] */
    int getActiveLines() const { return requestedLines.load(std::memory_order_relaxed); }
    /** Whether the next block's right channel follows ModulationDepthLeft. [any thread] */
    bool getEqualDepths() const { return requestedEqualDepths.load(std::memory_order_relaxed); }

private:
    void processRun(float* const* in, float* const* out, int channelCount, unsigned long n, unsigned long offset,
                    long bus);
    void prepareInput(float* const* in, int channelCount, unsigned long n);
    void processLines(float* const* in, float* const* out, int channelCount, unsigned long n);

    /** Owned; per-block parameter blocks by id. */
    std::unique_ptr<ParameterBufferList> bufferList;
    std::unique_ptr<BiquadFilter> inputFilter;
    std::unique_ptr<DelayLine> delayLines[maxLines];
    std::unique_ptr<Lfo> lfo;
    std::unique_ptr<TolvenDSP::DryWet> dryWet;

    std::vector<float> storage;
    float* inputCopies[maxChannels] = {};
    float* gainFactors = nullptr;

    // Immediate values: written by updateParameter on whichever thread delivers them, read
    // by process() once per block (and by setup()).
    std::atomic<int> requestedLines { 4 };
    std::atomic<bool> requestedEqualDepths { false };
    std::atomic<bool> requestedHighPass { false };

    // The values of the running block [audio thread].
    int activeLines = 4;
    bool equalDepths = false;

    /** The sum's level compensation for 1..4 lines, (float)(1 / lines^0.75) in double
        precision, worked out at construction. */
    float compensations[maxLines + 1] = {};
};
