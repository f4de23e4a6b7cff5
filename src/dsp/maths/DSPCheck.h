#pragma once

#include <cstdio>
#include <cstdlib>

/** An always-on check for programming errors at set-up time (never per sample): release
    builds define NDEBUG, but a kernel built in the wrong order must still stop at once
    with a message that names the broken rule. Prints the expression text and aborts. */
#define TOLVEN_DSP_CHECK(expression)                                                          \
    do                                                                                         \
    {                                                                                          \
        if (!(expression))                                                                     \
        {                                                                                      \
            std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", #expression, __FILE__,      \
                         __LINE__);                                                            \
            std::fflush(stderr);                                                               \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
