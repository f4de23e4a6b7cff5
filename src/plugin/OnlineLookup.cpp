#include "plugin/OnlineLookup.h"

#include <exception>

OnlineLookup::OnlineLookup(juce::String baseAddressIn, std::string productIdIn, int timeoutMsIn)
    : baseAddress(std::move(baseAddressIn)), productId(std::move(productIdIn)), timeoutMs(timeoutMsIn)
{
    // Off: there is nothing to wait for.
    if (baseAddress.isEmpty())
        finished.store(true, std::memory_order_release);
}

OnlineLookup::~OnlineLookup()
{
    stop();
}

OnlineLookup::Launcher OnlineLookup::asyncLauncher()
{
    return [](std::function<void()> task) { return std::async(std::launch::async, std::move(task)); };
}

bool OnlineLookup::start(const Launcher& launcher)
{
    if (baseAddress.isEmpty() || !futures.empty() || launcher == nullptr)
        return false;

    try
    {
        futures.push_back(launcher([this] { retrieveOnlineData(); }));
        return true;
    }
    catch (const std::exception&)
    {
        // No thread for the lookup (std::system_error from std::async, or bad_alloc): the
        // plug-in works without it; the texts stay empty.
        futures.clear();
        finished.store(true, std::memory_order_release);
        return false;
    }
}

void OnlineLookup::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
        if (activeRequest != nullptr)
            activeRequest->cancel();
    }

    // Destroying the futures waits for the lookup thread; after the cancel above it only
    // has to notice that its request ended.
    while (!futures.empty())
        futures.pop_back();
}

juce::String OnlineLookup::getLatestVersion() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return latestVersion;
}

juce::String OnlineLookup::getHelpAddress() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return helpAddress;
}

void OnlineLookup::retrieveOnlineData()
{
    auto version = fetch(getVersionPath());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        latestVersion = version;
    }

    auto help = fetch(getHelpPath());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        helpAddress = help;
    }

    finished.store(true, std::memory_order_release);
}

juce::String OnlineLookup::fetch(const juce::String& path)
{
    const auto url = juce::URL(baseAddress + path)
                         .withParameter(getProductIdentifierString(), juce::String(productId));

    juce::WebInputStream stream(url, false);
    stream.withConnectionTimeout(timeoutMs);

    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (cancelled)
            return {};
        activeRequest = &stream;
    }

    juce::String body;
    if (stream.connect(nullptr))
    {
        // At most maxBodyBytes are read: a longer body (announced or not) is no answer,
        // and a service cannot make the host keep an endless one.
        juce::MemoryOutputStream received;
        bool tooLong = stream.getTotalLength() > maxBodyBytes;
        char chunk[1024];
        while (!tooLong && !stream.isExhausted())
        {
            const int n = stream.read(chunk, static_cast<int>(sizeof(chunk)));
            if (n <= 0)
                break;
            received.write(chunk, static_cast<size_t>(n));
            tooLong = received.getDataSize() > static_cast<size_t>(maxBodyBytes);
        }
        // A body cut short by the time limit or a cancel is not the service's answer.
        if (!tooLong && !stream.isError())
            body = received.toString();
    }

    const std::lock_guard<std::mutex> lock(mutex);
    activeRequest = nullptr;
    if (cancelled)
        return {};
    return body;
}
