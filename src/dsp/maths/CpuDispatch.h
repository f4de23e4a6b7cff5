#pragma once

/**
    TOLVEN_DSP_CLONES marks a hot per-sample function for an AVX2 copy beside the baseline
    one; the loader picks the copy once, at start-up (no cost or lock on the audio thread).
    AVX2 without FMA: both copies give the same results bit for bit.
    TOLVEN_DSP_WIDE_CLONES adds an AVX-512 copy (x86-64-v4). That level has fused
    multiply-adds, so a file using it is compiled with -ffp-contract=off: then every copy
    rounds exactly as the baseline does.
    TOLVEN_DSP_DISPATCH is 1 where such copies are built; code that picks among copies of
    its own (written for different vector widths) does so only then.
    Sanitizer builds keep the baseline only (the loader's resolvers run before the sanitizer
    runtime), and so does a build with TOLVEN_NO_CPU_DISPATCH defined (to test the baseline
    on AVX2 machines).
*/
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) \
    && !defined(__SANITIZE_ADDRESS__) && !defined(TOLVEN_NO_CPU_DISPATCH)
#define TOLVEN_DSP_DISPATCH 1
#define TOLVEN_DSP_CLONES __attribute__((target_clones("avx2", "default")))
#define TOLVEN_DSP_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define TOLVEN_DSP_DISPATCH 0
#define TOLVEN_DSP_CLONES
#define TOLVEN_DSP_WIDE_CLONES
#endif
