#pragma once

#include <atomic>

/**
    Atomic access to the kernel's live values (DSPKernel::feedbackBuffers and feedbackFlags).

    The buffers are plain heap floats and bytes shared by the audio thread, which writes the
    modulated values, and the message thread, which polls them and (a knob's activity dot)
    writes 0 back. Every access on either side goes through these, so each value is read and
    written whole without a lock. Relaxed order: each value stands alone and only drawing
    reads it. [any thread]
*/
namespace LiveValues
{
inline float load(float* value)
{
    return std::atomic_ref<float>(*value).load(std::memory_order_relaxed);
}

inline void store(float* value, float newValue)
{
    std::atomic_ref<float>(*value).store(newValue, std::memory_order_relaxed);
}

/** Replaces expected with replacement unless another thread wrote the value since it was
    read; false (and nothing written) when it did. */
inline bool replace(float* value, float expected, float replacement)
{
    return std::atomic_ref<float>(*value).compare_exchange_strong(expected, replacement, std::memory_order_relaxed);
}

inline bool load(bool* flag)
{
    return std::atomic_ref<bool>(*flag).load(std::memory_order_relaxed);
}

inline void store(bool* flag, bool newValue)
{
    std::atomic_ref<bool>(*flag).store(newValue, std::memory_order_relaxed);
}
} // namespace LiveValues
