/*
 * Finds the kernel's per-parameter feedback buffer for a view, and reads its first float with a
 * single relaxed atomic load.
 */
#include "ui/views/LiveValue.h"

#include <atomic>

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/ParameterBase.h"
#include "plugin/PluginProcessor.h"

namespace LiveValue
{
float* bufferFor(juce::AudioProcessorValueTreeState& tree, const ParameterBase* parameter)
{
    auto* processor = dynamic_cast<PluginProcessor*>(&tree.processor);
    // A negative id would wrap to a huge index when cast, so it is rejected here.
    if (processor == nullptr || processor->kernel == nullptr || parameter == nullptr || parameter->id < 0)
        return nullptr;
    const auto& buffers = processor->kernel->feedbackBuffers;
    const auto id = static_cast<std::size_t>(parameter->id);
    // An id past the end gives null; an entry that is itself null is returned as it is.
    return id < buffers.size() ? buffers[id] : nullptr;
}

float read(float* buffer)
{
    // Relaxed order makes each float read whole, but gives no ordering against other values in the
    // buffer.
    return std::atomic_ref<float>(*buffer).load(std::memory_order_relaxed);
}
} // namespace LiveValue
