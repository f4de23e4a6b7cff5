#pragma once

#include <atomic>
#include <cstdint>

/**
    Turns each requested value of one parameter into a linear ramp and hands out one block
    of per-sample values per audio block.

    Threads: startRamp() may be called from any thread (the message thread for the editor
    and presets, a host thread, or the audio thread for automation) while getAndStep() runs
    on the audio thread. A request is packed into one 64-bit atomic word (target bits, ramp
    length, rounding flag and a pending bit), so it is published and taken as one
    consistent set without a lock: the audio thread takes it with one atomic fetch-and at
    the start of its next block and only then computes the new increment from where the ramp
    stands there. The word keeps the last request after it is taken, so getTarget() returns
    the last requested value on any thread without a torn read.

    A later request replaces one the audio thread has not taken yet; only a jump is not
    lost that way: it is also kept in a jump word of its own, and a ramp requested while a
    jump is pending is marked to start from it, so jump-then-ramp before a block ramps
    from the jump's value, as it would with a block between them. (Two threads requesting
    at the same moment end at the later request's value; where that ramp starts from is
    then either one.) Every other field is owned by the audio thread.
*/
class ParameterRamper
{
public:
    /** Longest block getAndStep hands out (the size of the block buffer). */
    static constexpr unsigned long capacity = 4096;
    /** Longest ramp a request can carry (samples); longer requests are shortened to it. */
    static constexpr unsigned long maxDuration = (1ul << 29) - 1;

    /** [set-up] Allocates and zeroes the block buffer; idle at 0. */
    ParameterRamper();
    ~ParameterRamper();

    /** [any thread] Requests a ramp towards value over duration samples (0 = jump). With
        round, the ramp ends at value rounded half away from zero; the target keeps the
        value as given (unless duration is 0, where both become the rounded value). */
    void startRamp(float value, unsigned long duration, bool round);

    /** [audio thread] The block for the next frames samples (frames <= capacity), after
        taking any pending request. Sets changed when the block was newly written. */
    float* getAndStep(unsigned long frames, bool& changed);

    /** [set-up, not while the audio thread runs] Takes any pending request and jumps to its
        end at once (no ramp). */
    void jump();

    /** [audio thread] Takes any pending request; then, when the change counter differs from
        the seen counter, restarts the ramp towards the target over frames samples. */
    void prepare(unsigned long frames);

    /** [any thread] Seen counter to 0 and change counter exchanged with 0. */
    void resetCounters();

    /** [any thread] Advances the change counter (no caller in this system but the tests). */
    void bumpChangeCounter();

    /** [any thread] The last requested value, before rounding. */
    float getTarget() const;

    /** [audio thread] Ramp state, for tests and diagnostics. */
    float getGoal() const { return goal; }
    float getIncrement() const { return increment; }
    unsigned long getRemaining() const { return remaining; }

    ParameterRamper(const ParameterRamper&) = delete;
    ParameterRamper& operator=(const ParameterRamper&) = delete;

private:
    void takePendingRequest();
    void applyRamp(float value, unsigned long duration, bool round);

    // Written by any requesting thread (store), taken by the audio thread (fetch_and of the
    // pending bit); read by any thread for the target. One word: never torn.
    std::atomic<std::uint64_t> request { 0 };
    // The last jump's value bits and pending bit: written by a requesting thread before its
    // request word, taken by the audio thread with the ramp that follows it or cleared
    // with the jump's own request.
    std::atomic<std::uint64_t> jumpRequest { 0 };

    // Change-counter hand-off: written with atomic exchange by resetCounters/bump on any
    // thread, read on the audio thread in prepare().
    std::atomic<std::int32_t> changeCounter { 0 };
    std::atomic<std::int32_t> seenCounter { 0 };

    // [audio thread] the running ramp.
    float goal = 0.0f;
    float increment = 0.0f;
    unsigned long remaining = 0;
    bool constantFilled = false;
    unsigned long constantFrames = 0;
    float* buffer = nullptr;
};
