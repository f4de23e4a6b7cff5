#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ParameterBase;

/** The kernel's live-value buffer of a table entry and the floats it holds. */
struct KernelBuffer
{
    float* data = nullptr;
    int size = 0;

    /** The buffer of entry in the kernel of the processor that owns tree; empty when that
        processor is no PluginProcessor, the entry is null or the kernel keeps no buffer for
        it. [message thread] */
    static KernelBuffer of(juce::AudioProcessorValueTreeState& tree, const ParameterBase* entry);
};
