/*
 * Resolves a table entry's live-value buffer by going from the tree's processor to its kernel, and
 * takes the buffer's length from the kernel's own parameter list at the same id.
 */
#include "ui/kit/KernelBuffer.h"

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/ParameterBase.h"
#include "dsp/parameters/ParameterList.h"
#include "plugin/PluginProcessor.h"

KernelBuffer KernelBuffer::of(juce::AudioProcessorValueTreeState& tree, const ParameterBase* entry)
{
    auto* processor = dynamic_cast<PluginProcessor*>(&tree.processor);
    if (processor == nullptr || processor->kernel == nullptr || entry == nullptr || entry->id < 0)
        return {};
    const auto& buffers = processor->kernel->feedbackBuffers;
    // The cast happens only after the negative-id check, so a negative id cannot wrap to a huge
    // index.
    const auto id = static_cast<std::size_t>(entry->id);
    if (id >= buffers.size() || buffers[id] == nullptr)
        return {};
    // The kernel sizes each buffer from the entry of the same id.
    const auto* list = processor->kernel->getParameters();
    const ParameterBase* owner = list != nullptr && id < list->parameters.size() ? list->parameters[id] : nullptr;
    // A buffer whose owner reports no positive size counts as absent, so a caller never gets
    // non-null data with size 0.
    if (owner == nullptr || owner->bufferSize <= 0)
        return {};
    return { buffers[id], owner->bufferSize };
}
