/*
 * Filters each channel in place through a cascade of identical biquad stages that share one
 * coefficient set, recomputed only when an input, the type or the sample rate changes. init
 * rebuilds channels × maxOrder states through SignalProcessing and marks the coefficients dirty on
 * a new rate. process cuts a call into runs, and each run goes through processFilter, which
 * updates the coefficients and then feeds the buffer through every active stage's state in order.
 * setOrder and setType silence histories, so stages that are switched back on or retyped start
 * from silence.
 */
#include "dsp/blocks/BiquadFilter.h"

#include "dsp/maths/AccelerateBiquadState.h"
#include "dsp/maths/SignalProcessing.h"

#include <algorithm>

BiquadFilter::BiquadFilter(BiquadFilterType filterType, int filterOrder, int filterMaxOrder)
    : type(filterType), maxOrder(std::max(filterMaxOrder, 0))
{
    // Only the stages init() makes are ever run, whatever order was asked for.
    order = std::clamp(filterOrder, 0, maxOrder);
    coefficients.sampleRate = 44100.0;
}

BiquadFilter::~BiquadFilter()
{
    // Each state is released from its unique_ptr and handed to biquad_destroyState, so the library
    // that created it also destroys it.
    for (auto& state : states)
        SignalProcessing::biquad_destroyState(state.release());
}

void BiquadFilter::init(int newChannels, double newSampleRate)
{
    ProcessBlock::init(newChannels, newSampleRate);
    // Only a changed rate forces a recomputation; otherwise the cached coefficients survive init.
    if (newSampleRate != coefficients.sampleRate)
    {
        dirty = true;
        coefficients.sampleRate = newSampleRate;
    }
    for (auto& state : states)
        SignalProcessing::biquad_destroyState(state.release());
    states.clear();
    // With maxOrder 0 no states exist. order is then also 0, so processFilter runs no stage and
    // the buffer passes through unchanged.
    if (newChannels > 0 && maxOrder > 0)
    {
        // The layout is index = channel + channels × stage, the same as getState uses; with 2
        // channels, stage 1 of channel 0 sits at index 2.
        states.resize(static_cast<size_t>(newChannels) * static_cast<size_t>(maxOrder));
        for (auto& state : states)
            state.reset(SignalProcessing::biquad_createState());
    }
}

void BiquadFilter::clear()
{
    for (auto& state : states)
        state->clear();
}

void BiquadFilter::setType(BiquadFilterType newType)
{
    if (newType == type)
        return;
    type = newType;
    clear();
}

bool BiquadFilter::setOrder(int newOrder)
{
    if (newOrder < 0 || newOrder > maxOrder)
        return false;
    // Only stages newOrder .. order-1 are silenced; for example, going from order 4 to order 2
    // clears stages 2 and 3 on every channel.
    if (!states.empty() && newOrder < order)
        for (int stage = newOrder; stage < order; ++stage)
            for (int channel = 0; channel < channels; ++channel)
                getState(static_cast<unsigned long>(channel), stage).clear();
    order = newOrder;
    return true;
}

BiquadState& BiquadFilter::getState(unsigned long channel, int stage) const
{
    // at() throws std::out_of_range on a bad channel or stage instead of reading past the vector.
    return *states.at(channel + static_cast<unsigned long>(channels) * static_cast<unsigned long>(stage));
}

void BiquadFilter::process(float* buffer, unsigned long n, unsigned long channel, BiquadFilterParameters parameters)
{
    const bool perSample = parameters.frequency.useBuffer && parameters.resonance.useBuffer;
    // Runs are cut only when frequency and resonance both come per sample (gain alone does not
    // count). For example, n = 512 with blockSize 128 gives four runs that read the parameters at
    // 0, 128, 256 and 384. Otherwise one run covers all n samples.
    const unsigned long runLength = perSample ? std::max(1ul, std::min(blockSize, n)) : n;
    for (unsigned long h = 0; h < n;)
    {
        const unsigned long run = std::min(runLength, n - h);
        processFilter(buffer + h, run, channel, parameters.frequency.at(h), parameters.resonance.at(h),
                      parameters.gain.at(h));
        h += run;
    }
}

void BiquadFilter::process(float* buffer, unsigned long n, unsigned long channel, float* frequencies,
                           float* resonances, float* gains)
{
    BiquadFilterParameters parameters;
    // useBuffer follows the pointer, so a null pointer reads as the constant 0.0f.
    parameters.frequency = { 0.0f, frequencies, frequencies != nullptr };
    parameters.resonance = { 0.0f, resonances, resonances != nullptr };
    parameters.gain = { 0.0f, gains, gains != nullptr };
    process(buffer, n, channel, parameters);
}

void BiquadFilter::updateCoefficients(float frequency, float resonance, float gain)
{
    // A NaN input compares unequal and so forces a recomputation every time.
    if (dirty || frequency != lastFrequency || resonance != lastResonance || gain != lastGain || type != lastType)
    {
        coefficients.calculateParams(frequency, resonance, gain, type);
        lastFrequency = frequency;
        lastResonance = resonance;
        lastGain = gain;
        lastType = type;
        dirty = false;
    }
}

void BiquadFilter::processFilterChannels(float* const* buffers, int channelCount, unsigned long n, float frequency,
                                         float resonance, float gain)
{
    // Only exactly two channels take the paired path; any other count, including 0, falls back to
    // one processFilter per channel.
    if (channelCount != 2)
    {
        for (int c = 0; c < channelCount; ++c)
            processFilter(buffers[c], n, static_cast<unsigned long>(c), frequency, resonance, gain);
        return;
    }
    updateCoefficients(frequency, resonance, gain);
    // This is the order SignalProcessing's biquad routines take: b0, b1, b2, a1, a2.
    const double packed[5] = { coefficients.b0, coefficients.b1, coefficients.b2, coefficients.a1, coefficients.a2 };
    for (int stage = 0; stage < order; ++stage)
    {
        // Every state comes from SignalProcessing::biquad_createState.
        auto& first = static_cast<AccelerateBiquadState&>(getState(0, stage));
        auto& second = static_cast<AccelerateBiquadState&>(getState(1, stage));
        // Both channels of one stage are filtered together. Stages run in ascending order in
        // place, so stage s filters stage s-1's output.
        AccelerateBiquadState::runPair(first, buffers[0], second, buffers[1], packed, n);
        first.clearBadStateValue();
        second.clearBadStateValue();
    }
}

void BiquadFilter::processFilter(float* buffer, unsigned long n, unsigned long channel, float frequency,
                                 float resonance, float gain)
{
    updateCoefficients(frequency, resonance, gain);
    const double packed[5] = { coefficients.b0, coefficients.b1, coefficients.b2, coefficients.a1, coefficients.a2 };
    for (int stage = 0; stage < order; ++stage)
    {
        BiquadState& state = getState(channel, stage);
        // Runs are cut to the state's capacity so that any n is safe.
        for (unsigned long done = 0; done < n;)
        {
            const unsigned long run = std::min(n - done, maxFrames);
            SignalProcessing::biquad(buffer + done, packed, buffer + done, run, &state);
            done += run;
        }
        // The history is scrubbed after every stage so that denormal or non-finite values never
        // carry into the next call.
        state.clearBadStateValue();
    }
}
