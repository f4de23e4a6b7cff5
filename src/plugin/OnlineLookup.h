#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

/**
    The version and help lookup of one processor: two GET requests to the maker's web
    service, each the base address, a fixed path and one query parameter carrying the
    product identifier; the two response bodies are kept as they come (no trimming, no
    status check), up to maxBodyBytes: a longer body counts as no answer. The second
    request starts after the first has ended.

    The lookup runs once on a thread of its own. Each request has a short time limit, and
    stop() (also run by the destructor) cancels a request in flight, so destroying the
    owner never waits much longer than one network poll.

    An empty base address turns the lookup off: nothing is started and both texts stay
    empty.

    Threads
    - start(), stop(), destruction: the owner's thread (the message thread).
    - retrieveOnlineData(): the lookup thread.
    - getLatestVersion(), getHelpAddress(), isFinished(): any thread.
*/
class OnlineLookup
{
public:
    /** Starts a task running the given function on a thread of its own. May throw, as
        std::async does when no thread can be created. */
    using Launcher = std::function<std::future<void>(std::function<void()>)>;

    /** baseAddress: the web service (empty = off); productId: the value of the query
        parameter; timeoutMs: the time limit of each request. */
    OnlineLookup(juce::String baseAddress, std::string productId, int timeoutMs = defaultTimeoutMs);
    /** Cancels a request in flight and waits for the lookup thread to end. */
    ~OnlineLookup();

    /** [message thread] Starts the lookup once. False when it is off, already started, or
        the thread could not be started (the texts then stay empty; nothing is thrown). */
    bool start(const Launcher& launcher = asyncLauncher());
    /** [message thread] Cancels a request in flight, then waits for the lookup thread. */
    void stop();

    /** [lookup thread] Performs both requests and stores the results. */
    void retrieveOnlineData();

    /** [any thread] The first response body, or empty (not yet, failed, or off). */
    juce::String getLatestVersion() const;
    /** [any thread] The second response body, or empty. */
    juce::String getHelpAddress() const;
    /** [any thread] Both requests have ended (or the lookup will never run). */
    bool isFinished() const { return finished.load(std::memory_order_acquire); }

    /** The name of the query parameter that carries the product identifier. */
    static juce::String getProductIdentifierString() { return "product"; }
    /** The path of the latest-version request. */
    static juce::String getVersionPath() { return "/version"; }
    /** The path of the help-address request. */
    static juce::String getHelpPath() { return "/help"; }
    /** The launcher of std::async with the asynchronous launch policy. */
    static Launcher asyncLauncher();

    static constexpr int defaultTimeoutMs = 3000;
    /** The longest body kept: a version text or an address fits many times over. */
    static constexpr int maxBodyBytes = 4096;

private:
    /** [lookup thread] The body of one request, or empty on failure or cancellation. */
    juce::String fetch(const juce::String& path);

    const juce::String baseAddress;
    const std::string productId;
    const int timeoutMs;

    // Guards the two texts and the request in flight. Written by the lookup thread,
    // read by any thread; cancel() is called under it by stop(). Never taken on the audio
    // thread.
    mutable std::mutex mutex;
    juce::String latestVersion;
    juce::String helpAddress;
    juce::WebInputStream* activeRequest = nullptr;
    bool cancelled = false;

    // Set by the lookup thread when it has ended; read by any thread.
    std::atomic<bool> finished { false };
    // The lookup task; only the owner's thread touches it.
    std::vector<std::future<void>> futures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnlineLookup)
};
