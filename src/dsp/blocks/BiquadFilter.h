#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/BiquadFilterParameters.h"
#include "dsp/blocks/MultiChannelProcessBlock.h"

#include <memory>
#include <vector>

class BiquadState;

/**
    A cascade of identical biquad sections per channel, filtering in place. The
    coefficients are recomputed only when an input or the type changes.

    [audio thread] init() runs while the audio is stopped and is the only place that
    allocates.
*/
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    BiquadFilter(BiquadFilterType type, int order, int maxOrder);
    ~BiquadFilter() override;

    /** Drops the history: new, silent states for channels x maxOrder stages. */
    void init(int newChannels, double newSampleRate) override;
    void clear() override;

    /** A new type drops the history; the same type keeps it. */
    void setType(BiquadFilterType newType);
    BiquadFilterType getType() const { return type; }

    /** Lowering the order silences the stages switched off, so that raising it again
        starts them from silence. An order below 0 or above the stages the filter was
        built for is refused here (false, the order unchanged), so that process never
        meets a stage without a state. */
    bool setOrder(int newOrder);
    int getOrder() const { return order; }

    /** With both frequency and resonance per sample the coefficients follow them once per
        block size; otherwise the first values of the call are used for the whole call. */
    void process(float* buffer, unsigned long n, unsigned long channel, BiquadFilterParameters parameters) override;

    /** A null pointer means a constant 0 for that input. */
    void process(float* buffer, unsigned long n, unsigned long channel, float* frequencies, float* resonances,
                 float* gains);

    /** One run with constant inputs. */
    void processFilter(float* buffer, unsigned long n, unsigned long channel, float frequency, float resonance,
                       float gain);

    /** processFilter on channels 0 .. channelCount - 1 (buffers[c] for channel c) with one
        coefficient update; the results are those of one processFilter call per channel. */
    void processFilterChannels(float* const* buffers, int channelCount, unsigned long n, float frequency,
                               float resonance, float gain);

    const BiquadCoefficients& getCoefficients() const { return coefficients; }

    /** The state of stage s on channel c, at index c + channels x s (bounds-checked). */
    BiquadState& getState(unsigned long channel, int stage) const;

private:
    void updateCoefficients(float frequency, float resonance, float gain);

    std::vector<std::unique_ptr<BiquadState>> states;
    BiquadFilterType type;
    int order;
    int maxOrder;
    float lastFrequency = 0.0f;
    float lastResonance = 0.0f;
    float lastGain = 0.0f;
    bool dirty = false;
    BiquadFilterType lastType = BiquadFilterType::LowPass;
    BiquadCoefficients coefficients;
};
