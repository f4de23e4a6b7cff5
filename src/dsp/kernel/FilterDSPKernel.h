#pragma once

#include "dsp/kernel/MidiKernel.h"

#include <vector>

struct BufferList;

/** The base of audio-effect kernels: per-bus input and output channel lists; the MIDI
    layer stays inert (acceptsMidi() is false). */
class FilterDSPKernel : public MidiKernel
{
public:
    FilterDSPKernel();
    ~FilterDSPKernel() override;

    bool acceptsMidi() override;

    /** [audio thread] Copies both lists of bus channel pointers for the coming process()
        calls (the lists stay the caller's). Reuses the vectors' storage, so it does not
        allocate for up to reservedBuses buses. */
    void setBuffers(const std::vector<BufferList*>& inputs, const std::vector<BufferList*>& outputs);
    using MidiKernel::setBuffers;

    static constexpr std::size_t reservedBuses = 16;

protected:
    std::vector<BufferList*> inputs;
    std::vector<BufferList*> outputs;
};
