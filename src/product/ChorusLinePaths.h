#pragma once

#include <vector>

/**
    The copies of the chorus's line loop, one per instruction set: the portable one (SSE2
    vectors, every x86-64 processor), AVX2 and AVX-512. All do the same arithmetic lane by lane
    and give the same output bit for bit; the loader picks the widest the processor has.
    Tests and benchmarks may run the others on the same machine to compare them.
    [message thread] Never while a kernel is processing.
*/
namespace ChorusLinePaths
{
enum class Path
{
    Portable,
    Avx2,
    Avx512
};

/** The copies this build has and this processor can run, narrowest first. */
std::vector<Path> available();
/** The copy every kernel runs from now on; false (and nothing changes) when it is not available. */
bool use(Path path);
Path current();
const char* name(Path path);
} // namespace ChorusLinePaths
