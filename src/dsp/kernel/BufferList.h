#pragma once

#include <cstddef>

/** The channel pointers of one bus for one kernel call: index 0 left, 1 right; a pointer
    is null when the bus has no such channel. Filled by the processor layers before each
    call [audio thread]; the kernel never owns the memory. */
struct BufferList
{
    static constexpr std::size_t maxChannels = 2;

    float* channels[maxChannels] = { nullptr, nullptr };

    float*& operator[](std::size_t channel) { return channels[channel]; }
    float* operator[](std::size_t channel) const { return channels[channel]; }
};
