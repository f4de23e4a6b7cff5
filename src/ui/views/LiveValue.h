#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ParameterBase;

/** The views' access to the kernel's live values (the per-id feedback buffers). */
namespace LiveValue
{
/** The kernel's live-value buffer of parameter, the kernel being the one of the processor that
    owns tree; null when that processor is no PluginProcessor, when parameter is null or when the
    kernel keeps no buffer for it. [message thread] */
float* bufferFor(juce::AudioProcessorValueTreeState& tree, const ParameterBase* parameter);

/** The first value of a live-value buffer. The audio thread writes the buffers while the
    message thread polls them: each float is read as one atomic load. [message thread] */
float read(float* buffer);
} // namespace LiveValue
