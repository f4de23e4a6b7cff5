// Counts every heap allocation made while the kernel processes: the global operator new
// family is replaced, and on glibc so are malloc, calloc, realloc and their aligned
// relatives (forwarding to the C library's own entry points).
#include "ChorusTestRig.h"

// The replaced operator delete frees what the replaced operator new took from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// counting gates the tally, so only allocations made while it is set are recorded; the hooks can
// run on any thread, hence atomics.
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

// Relaxed ordering suffices because only the total is read.
void noteAllocation()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if defined(__GLIBC__)
// On glibc these replace the C allocation functions; each records the call and forwards to glibc's
// __libc_ entry point, so memory still comes from the C library.
extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size)
{
    noteAllocation();
    *result = __libc_memalign(alignment, size);
    // Returns 0 on success and ENOMEM when no block came back, as posix_memalign callers expect.
    return *result != nullptr ? 0 : ENOMEM;
}
}
#endif

// Zero-byte requests become one byte so a distinct non-null pointer comes back; failure throws
// bad_alloc.
void* operator new(std::size_t size)
{
    noteAllocation();
    if (void* p = std::malloc(size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Array forms forward to the scalar forms, which do the counting.
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc(size > 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ::operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    // Taken through posix_memalign so the matching deletes can release it with plain free.
    if (posix_memalign(&p, static_cast<size_t>(alignment), size > 0 ? size : 1) != 0)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}
// Every delete overload calls free, since all the new overloads here take memory from malloc or
// posix_memalign.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace
{
using Id = ChorusParameterList::Id;

TEST(ChorusRealtime, TheCounterSeesAllocations)
{
    counting = true;
    void* p = std::malloc(16);
    auto* q = new int(3);
    counting = false;
    std::free(p);
    delete q;
    // At least 2 rather than exactly 2, since on glibc the malloc inside operator new is counted
    // too; exchange(0) also resets the tally.
    EXPECT_GE(allocations.exchange(0), 2);
}

TEST(ChorusRealtime, ProcessDoesNotAllocate)
{
    ChorusTestRig rig;
    // 9000 samples per channel covers the largest block of 5000.
    ChorusTestRig::Stereo signal = ChorusTestRig::noise(9000);
    // Cycles through single samples, odd lengths, blocks above 4096 and an empty block.
    const unsigned long sizes[] = { 1, 64, 100, 512, 4096, 5000, 0, 37 };
    allocations = 0;
    for (int block = 0; block < 400; ++block)
    {
        // Parameter changes of every kind between the blocks: ramps, immediate switches
        // outside their range, clear requests.
        const float t = static_cast<float>(block % 7) / 6.0f;
        rig.kernel->setParameter(Id::DryWet, 100.0f * t);
        rig.kernel->setParameter(Id::InputGain, -30.0f + 42.0f * t);
        rig.kernel->setParameter(Id::InputFilterResonance, -24.0f + 48.0f * t);
        rig.kernel->setParameter(Id::InputFilterFrequency, 20.0f + 19980.0f * t);
        rig.kernel->setParameter(Id::InputFilterType, static_cast<float>(block % 2));
        rig.kernel->setParameter(Id::DelayTime, 1.0f + 29.0f * t);
        rig.kernel->setParameter(Id::DelayLineCount, static_cast<float>(block % 6));
        rig.kernel->setParameter(Id::DelayLinesOffset, t);
        rig.kernel->setParameter(Id::StereoWidth, 1.0f - t);
        rig.kernel->setParameter(Id::Feedback, 0.98f * t);
        rig.kernel->setParameter(Id::ModulationRate, 0.025f + 9.975f * t);
        rig.kernel->setParameter(Id::EqualDepths, static_cast<float>((block / 3) % 2));
        rig.kernel->setParameter(Id::ModulationDepthLeft, 100.0f * t);
        rig.kernel->setParameter(Id::ModulationDepthRight, 100.0f - 100.0f * t);
        // A clear is requested every 50 blocks, starting with block 0.
        if (block % 50 == 0)
            rig.kernel->requestClear();

        const unsigned long n = sizes[block % 8];
        float* l = signal[0].data();
        float* r = signal[1].data();
        // Input and output share buffers, so processing runs in place.
        rig.input.channels[0] = l;
        rig.input.channels[1] = r;
        rig.output.channels[0] = l;
        rig.output.channels[1] = r;
        // setBuffers runs before counting starts, so only process is measured.
        rig.kernel->setBuffers(rig.inputs, rig.outputs);
        counting = true;
        rig.kernel->process(n, 0, 0);
        counting = false;
    }
    // Any allocation inside process in any of the 400 blocks fails the test.
    EXPECT_EQ(allocations.load(), 0);
}
} // namespace
