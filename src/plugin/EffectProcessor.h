#pragma once

#include "plugin/MidiProcessor.h"

#include <vector>

class FilterDSPKernel;
struct BufferList;

/**
    The processor layer for audio effects: points the kernel's per-bus buffer lists at
    the host's channels (processing is in place) and runs the kernel once per output bus.
    [audio thread] except construction and destruction.
*/
class EffectProcessor : public MidiProcessor
{
public:
    /** Takes ownership of kernel and presetManager. [message thread] */
    EffectProcessor(FilterDSPKernel* kernel, std::string productId, PresetManager* presetManager,
                    const juce::AudioProcessor::BusesProperties& buses);
    ~EffectProcessor() override;

    bool supportsMPE() const override { return false; }
    bool hasKeyboard() override { return false; }

    /** [audio thread] The lists point at the host's channels from offset on, so the kernel
        (which does not apply an offset of its own) sees the frames of this chunk; it is
        called with offset 0. */
    void process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override;

protected:
    FilterDSPKernel* filterKernel = nullptr;
    /** One list per input and per output bus, sized from the bus counts at construction;
        owned. Written by process() on the audio thread only. */
    std::vector<BufferList*> inputBuffers;
    std::vector<BufferList*> outputBuffers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectProcessor)
};
