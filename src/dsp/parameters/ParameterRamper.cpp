#include "dsp/parameters/ParameterRamper.h"

#include "dsp/maths/DSPMath.h"
#include "dsp/maths/SignalProcessing.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace
{
// Layout of the request word: the target's float bits, the ramp length, the flag that
// a jump came before this ramp, the rounding flag and the pending bit. One word, so a
// request can never be seen half-written. The jump word holds a jump's float bits and
// the pending bit.
constexpr std::uint64_t targetMask = 0xFFFFFFFFull;
constexpr int durationShift = 32;
constexpr std::uint64_t durationMask = ParameterRamper::maxDuration;
constexpr std::uint64_t afterJumpBit = 1ull << 61;
constexpr std::uint64_t roundBit = 1ull << 62;
constexpr std::uint64_t pendingBit = 1ull << 63;
static_assert((durationMask << durationShift) < afterJumpBit, "the ramp length must fit below the flags");

float targetOf(std::uint64_t word)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(word & targetMask));
}
} // namespace

ParameterRamper::ParameterRamper()
    : buffer(static_cast<float*>(std::calloc(capacity, sizeof(float))))
{
}

ParameterRamper::~ParameterRamper()
{
    std::free(buffer);
}

void ParameterRamper::startRamp(float value, unsigned long duration, bool round)
{
    const unsigned long d = std::min(duration, maxDuration);
    // A jump makes target and goal the same (rounded) value; a ramp keeps the target as
    // requested, so that getDSPValue reports what was asked for.
    const float stored = (d == 0 && round) ? DSPMath::roundHalfAway(value) : value;
    const auto bits = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(stored));
    std::uint64_t word = bits | (static_cast<std::uint64_t>(d) << durationShift) | (round ? roundBit : 0) | pendingBit;

    if (d == 0)
    {
        // Kept apart as well, so that a ramp requested before the audio thread takes this
        // jump still starts from it.
        jumpRequest.store(bits | pendingBit, std::memory_order_release);
    }
    else if ((jumpRequest.load(std::memory_order_acquire) & pendingBit) != 0)
    {
        word |= afterJumpBit;
    }
    request.store(word, std::memory_order_release);
}

void ParameterRamper::takePendingRequest()
{
    if ((request.load(std::memory_order_relaxed) & pendingBit) == 0)
        return;
    // fetch_and takes the request and clears its pending bit in one step: a request that
    // arrives right after is left pending for the next block, never lost.
    const std::uint64_t word = request.fetch_and(~pendingBit, std::memory_order_acq_rel);
    if ((word & pendingBit) == 0)
        return;

    const auto duration = static_cast<unsigned long>((word >> durationShift) & durationMask);
    if (duration == 0)
    {
        // The jump is taken here; its copy in the jump word is done with, unless a newer
        // jump has replaced it (that one's request follows).
        auto expected = (word & targetMask) | pendingBit;
        jumpRequest.compare_exchange_strong(expected, word & targetMask, std::memory_order_acq_rel);
    }
    else if ((word & afterJumpBit) != 0)
    {
        // A jump came before this ramp within the same hand-off: the ramp starts from it.
        const std::uint64_t pendingJump = jumpRequest.fetch_and(~pendingBit, std::memory_order_acq_rel);
        if ((pendingJump & pendingBit) != 0)
            applyRamp(targetOf(pendingJump), 0, false);
    }
    applyRamp(targetOf(word), duration, (word & roundBit) != 0);
}

void ParameterRamper::applyRamp(float value, unsigned long duration, bool round)
{
    if (round)
        value = DSPMath::roundHalfAway(value);

    if (duration == 0)
    {
        goal = value;
        increment = 0.0f;
        remaining = 0;
        constantFilled = false;
        return;
    }

    // Turn from where the running ramp stands now: no jump.
    increment = (static_cast<float>(remaining) * increment + goal - value) / static_cast<float>(duration);
    remaining = duration;
    goal = value;
}

float* ParameterRamper::getAndStep(unsigned long frames, bool& changed)
{
    takePendingRequest();
    frames = std::min(frames, capacity);

    if (remaining > 0)
    {
        const float start = static_cast<float>(remaining) * increment + goal;
        SignalProcessing::ramp(start, -increment, buffer, frames);
        // The part of the block after the ramp's end holds exactly goal.
        SignalProcessing::clip(buffer, std::min(start, goal), std::max(start, goal), buffer, frames);
        changed = true;
        remaining = frames >= remaining ? 0 : remaining - frames;
        constantFilled = false;
    }
    else if (!constantFilled || constantFrames != frames)
    {
        SignalProcessing::fill(buffer, goal, frames);
        constantFilled = true;
        constantFrames = frames;
        changed = true;
    }
    return buffer;
}

void ParameterRamper::jump()
{
    takePendingRequest();
    remaining = 0;
    increment = 0.0f;
    constantFilled = false;
}

void ParameterRamper::prepare(unsigned long frames)
{
    takePendingRequest();
    const std::int32_t counter = changeCounter.load(std::memory_order_acquire);
    if (counter != seenCounter.load(std::memory_order_relaxed))
    {
        seenCounter.store(counter, std::memory_order_relaxed);
        applyRamp(getTarget(), frames, false);
    }
}

void ParameterRamper::resetCounters()
{
    seenCounter.store(0, std::memory_order_relaxed);
    changeCounter.exchange(0, std::memory_order_acq_rel);
}

void ParameterRamper::bumpChangeCounter()
{
    changeCounter.fetch_add(1, std::memory_order_acq_rel);
}

float ParameterRamper::getTarget() const
{
    return targetOf(request.load(std::memory_order_acquire));
}
