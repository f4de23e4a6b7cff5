#pragma once

#include <cstdint>

/**
    Sets flush-to-zero and denormals-are-zero on the calling thread for its lifetime and
    restores the previous mode after, so that subnormal values in feedback paths never slow
    the audio thread. [audio thread]
*/
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals();
    ~ScopedFlushDenormals();

    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    std::uintptr_t previous = 0;
};
