#pragma once

// A deadline for code that may hang: when the guarded section has not ended in time, the
// test program prints what hung and exits with a failure, so that a hang fails the run
// instead of stopping it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace TestSupport
{
class Watchdog
{
public:
    Watchdog(std::string what, std::chrono::milliseconds limit) : description(std::move(what))
    {
        guard = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            if (condition.wait_for(lock, limit, [this] { return finished; }))
                return;
            std::fprintf(stderr, "\nHANG: %s did not return within %lld ms\n", description.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        });
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        condition.notify_one();
        guard.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string description;
    std::mutex mutex;
    std::condition_variable condition;
    bool finished = false;
    std::thread guard;
};
} // namespace TestSupport
