/*
 * Turns on flushing of subnormal values on the current thread for the lifetime of a
 * ScopedFlushDenormals, by setting the MXCSR bits on x86 or the FPCR bit on AArch64. The whole
 * previous control word is restored afterwards. On any other target every helper is a no-op.
 */
#include "dsp/maths/ScopedFlushDenormals.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
#if defined(__SSE__) || defined(__x86_64__)
// FTZ flushes subnormal results to zero, and DAZ treats subnormal inputs as zero.
constexpr unsigned int flushBits = 0x8040; // FTZ (bit 15) and DAZ (bit 6)

std::uintptr_t readMode()
{
    return _mm_getcsr();
}
void writeMode(std::uintptr_t mode)
{
    _mm_setcsr(static_cast<unsigned int>(mode));
}
std::uintptr_t withFlush(std::uintptr_t mode)
{
    return mode | flushBits;
}
#elif defined(__aarch64__)
std::uintptr_t readMode()
{
    std::uintptr_t mode;
    asm volatile("mrs %0, fpcr" : "=r"(mode));
    return mode;
}
void writeMode(std::uintptr_t mode)
{
    asm volatile("msr fpcr, %0" : : "r"(mode));
}
std::uintptr_t withFlush(std::uintptr_t mode)
{
    // On AArch64 the single FZ bit covers both inputs and results.
    return mode | (std::uintptr_t(1) << 24); // FZ
}
#else
std::uintptr_t readMode()
{
    return 0;
}
void writeMode(std::uintptr_t) {}
std::uintptr_t withFlush(std::uintptr_t mode)
{
    return mode;
}
#endif
} // namespace

ScopedFlushDenormals::ScopedFlushDenormals() : previous(readMode())
{
    const std::uintptr_t flushing = withFlush(previous);
    // The register is written only when a bit actually changes, so nested scopes, or a thread that
    // already flushes, cost only the read.
    if (flushing != previous)
        writeMode(flushing);
}

ScopedFlushDenormals::~ScopedFlushDenormals()
{
    // The entire saved word is restored, so any other control bits changed inside the scope are
    // undone as well.
    if (readMode() != previous)
        writeMode(previous);
}
