/*
 * Owns a malloc'd array of count copies of a value, frees it on destruction, and cannot be copied.
 */
#pragma once

#include <cstdlib>

/** A malloc'd array of values that frees itself. */
template <typename T>
struct Buffer
{
    T* data = nullptr;
    unsigned long size = 0;

    Buffer() = default;
    explicit Buffer(unsigned long count, T fillValue = T())
        : data(static_cast<T*>(std::malloc(sizeof(T) * (count > 0 ? count : 1)))), size(count)
    {
        for (unsigned long i = 0; i < count; ++i)
            data[i] = fillValue;
    }
    ~Buffer() { std::free(data); }

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};
