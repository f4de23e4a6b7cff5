#pragma once

// Running damaged input in bounded time and on a small stack: a hang ends the test program
// at once (instead of stalling CTest until its timeout), and work can be given the stack a
// host's loading thread might have. Plus a way to read a file as a user who may not, even
// when the tests run as root.

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "support/Watchdog.h"

#if defined(__linux__)
    #include <linux/capability.h>
    #include <sys/syscall.h>
    #include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
    #define TOLVEN_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define TOLVEN_TEST_ADDRESS_SANITIZER 1
    #endif
#endif

namespace TestSupport
{
/** The stack a host's loading thread may have: 1 MB. Under AddressSanitizer every frame
    is about six times larger than in an optimised build (the parser's nesting level
    measured about 1.9 KB against 320 bytes), so there the same work gets a stack scaled
    alike. */
#if TOLVEN_TEST_ADDRESS_SANITIZER
constexpr size_t smallHostStack = 8u << 20;
#else
constexpr size_t smallHostStack = 1u << 20;
#endif

/** Runs work on a thread of its own with a stack of stackBytes and waits for it
    (std::thread cannot choose its stack). False when no such thread could be made. */
inline bool runOnStack(size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;

    const bool sized = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    pthread_t thread {};
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started = sized && pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);

    if (started)
        pthread_join(thread, nullptr);

    return started;
}

/** Gives up, for the calling thread only, the capabilities that let a privileged user
    read and search files regardless of their permissions, so that a file's mode bits
    apply to it as to any user (Linux keeps capabilities per thread). Nothing to give up
    for an ordinary user. False when it could not be done. */
inline bool dropFileAccessOverrideOnThisThread()
{
#if defined(__linux__)
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};

    if (syscall(SYS_capget, &header, data) != 0)
        return false;

    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);

    return syscall(SYS_capset, &header, data) == 0;
#else
    return false;
#endif
}
} // namespace TestSupport
