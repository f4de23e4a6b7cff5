// The version and help lookup against a small HTTP server on the loopback address.
#include "plugin/OnlineLookup.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// What the loopback server sends back for one request.
struct Response
{
    int status = 200;
    std::string body;
    int delayMs = 0; ///< before answering
    bool announceLength = true; ///< a Content-Length header (else the body ends with the connection)
};

/** Answers each connection with handler(request target); records the targets. */
class LoopbackServer
{
public:
    explicit LoopbackServer(std::function<Response(const std::string&)> handlerIn) : handler(std::move(handlerIn))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 8);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { run(); });
    }

    // Setting stopping ends the accept loop within one 20 ms poll and cuts short any response
    // delay, so a server with a 60 s delay is destroyed without waiting for it.
    ~LoopbackServer()
    {
        stopping = true;
        thread.join();
        ::close(listener);
    }

    juce::String address() const { return "http://127.0.0.1:" + juce::String(port); }

    // Returns a copy taken under the lock, because the serving thread appends while tests read.
    std::vector<std::string> targets()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

private:
    // Serves one connection at a time, in the order accepted; the 20 ms poll timeout is what lets
    // the loop notice stopping.
    void run()
    {
        while (!stopping)
        {
            pollfd waiting { listener, POLLIN, 0 };
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            serve(connection);
            ::close(connection);
        }
    }

    // Reads until the blank line that ends the headers, giving up after 2 s without data or when
    // the peer closes; only the request line is used.
    void serve(int connection)
    {
        std::string request;
        char chunk[1024];
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            pollfd readable { connection, POLLIN, 0 };
            if (::poll(&readable, 1, 2000) <= 0)
                return;
            const auto n = ::recv(connection, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return;
            request.append(chunk, static_cast<size_t>(n));
        }

        // The target is the text between the first two spaces, so "GET /version?product=x
        // HTTP/1.1" is recorded as "GET /version?product=x".
        const auto firstSpace = request.find(' ');
        const auto secondSpace = request.find(' ', firstSpace + 1);
        const auto target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            received.push_back(request.substr(0, firstSpace) + " " + target);
        }

        const auto response = handler(target);
        // The delay is slept in 10 ms steps, so a stopping server leaves at once and sends
        // nothing.
        for (int waited = 0; waited < response.delayMs && !stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stopping)
            return;

        // Without Content-Length, the body ends only when the connection closes, which run does
        // right after serve returns; MSG_NOSIGNAL keeps a client that already hung up from raising
        // SIGPIPE.
        const auto length = response.announceLength ? "Content-Length: " + std::to_string(response.body.size()) + "\r\n"
                                                    : std::string();
        const auto text = "HTTP/1.1 " + std::to_string(response.status) + " Whatever\r\n" + length
                          + "Connection: close\r\n\r\n" + response.body;
        ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    }

    std::function<Response(const std::string&)> handler;
    int listener = -1;
    int port = 0;
    // Shared with the serving thread and set only by the destructor.
    std::atomic<bool> stopping { false };
    std::mutex mutex;
    // Each request as "METHOD target", guarded by mutex.
    std::vector<std::string> received;
    std::thread thread;
};

// Polls every 5 ms until the lookup finishes or the limit passes, then returns whether it
// finished.
bool waitUntilFinished(const OnlineLookup& lookup, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!lookup.isFinished() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return lookup.isFinished();
}

class OnlineLookupTest : public ::testing::Test
{
protected:
    // The requests go straight to the loopback server, whatever proxy the machine sets.
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }
};
} // namespace

// The version path is asked first, then help, each with the product as a query parameter. Both
// bodies are kept byte for byte, whitespace included, and start refuses a second run.
TEST_F(OnlineLookupTest, RequestsBothPathsInOrderAndKeepsTheBodiesAsTheyCome)
{
    LoopbackServer server([](const std::string& target)
                          {
                              if (target.rfind("/version", 0) == 0)
                                  return Response { 200, " 1.7.0\r\n", 0 };
                              // The status is not checked: whatever body comes is kept.
                              return Response { 404, "https://example.test/help?a=1\n", 0 };
                          });

    OnlineLookup lookup(server.address(), "tlvnchorus");
    ASSERT_TRUE(lookup.start());
    ASSERT_TRUE(waitUntilFinished(lookup));

    EXPECT_EQ(lookup.getLatestVersion(), " 1.7.0\r\n");
    EXPECT_EQ(lookup.getHelpAddress(), "https://example.test/help?a=1\n");
    const std::vector<std::string> expected { "GET /version?product=tlvnchorus", "GET /help?product=tlvnchorus" };
    EXPECT_EQ(server.targets(), expected);
    EXPECT_FALSE(lookup.start()) << "the lookup runs once";
}

TEST_F(OnlineLookupTest, ABodyBeyondTheBoundIsNoAnswer)
{
    // A body of exactly maxBodyBytes is kept and one byte more is not, whether its length is
    // announced in a header or the body ends only with the connection; a rejected version body
    // does not stop the help request.
    const auto bound = static_cast<size_t>(OnlineLookup::maxBodyBytes);
    struct Case
    {
        const char* name;
        size_t versionBytes;
        bool announced;
        bool kept;
    };
    const Case cases[] = {
        { "at the bound", bound, true, true },
        { "one byte more", bound + 1, true, false },
        { "300 kB, announced", 300000, true, false },
        { "300 kB, not announced", 300000, false, false },
        { "at the bound, not announced", bound, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string version(c.versionBytes, '7');
        // The handler captures version and c by reference; each server is destroyed at the end of
        // its iteration, before either goes out of scope.
        LoopbackServer server([&](const std::string& target)
                              {
                                  if (target.rfind("/version", 0) == 0)
                                      return Response { 200, version, 0, c.announced };
                                  return Response { 200, "https://example.test/help", 0, c.announced };
                              });
        OnlineLookup lookup(server.address(), "tlvnchorus");
        ASSERT_TRUE(lookup.start());
        ASSERT_TRUE(waitUntilFinished(lookup));
        EXPECT_EQ(lookup.getLatestVersion().toStdString(), c.kept ? version : std::string());
        EXPECT_EQ(lookup.getHelpAddress(), "https://example.test/help") << "the second request still runs";
    }
}

TEST_F(OnlineLookupTest, ServerDownLeavesBothTextsEmpty)
{
    // The server exists only to obtain a local port that had a listener a moment ago; both
    // requests then fail and leave empty texts.
    juce::String address;
    {
        LoopbackServer closed([](const std::string&) { return Response {}; });
        address = closed.address();
    } // nothing listens on that port any more

    OnlineLookup lookup(address, "tlvnchorus");
    ASSERT_TRUE(lookup.start());
    ASSERT_TRUE(waitUntilFinished(lookup));
    EXPECT_TRUE(lookup.getLatestVersion().isEmpty());
    EXPECT_TRUE(lookup.getHelpAddress().isEmpty());
}

TEST_F(OnlineLookupTest, ASlowServerIsGivenUpAfterTheTimeLimit)
{
    // Every answer waits 60 s, far past the 1000 ms limit given to the lookup; the server's
    // destructor cuts the wait short when the test ends.
    LoopbackServer server([](const std::string&) { return Response { 200, "late", 60000 }; });

    OnlineLookup lookup(server.address(), "tlvnchorus", 1000);
    ASSERT_TRUE(lookup.start());
    // Each request gives up after its time limit (whole seconds, plus a network poll).
    ASSERT_TRUE(waitUntilFinished(lookup, std::chrono::seconds(15)));
    EXPECT_TRUE(lookup.getLatestVersion().isEmpty());
    EXPECT_TRUE(lookup.getHelpAddress().isEmpty());
}

TEST_F(OnlineLookupTest, DestroyingDuringASlowRequestDoesNotWaitForTheServer)
{
    LoopbackServer server([](const std::string&) { return Response { 200, "late", 60000 }; });

    auto lookup = std::make_unique<OnlineLookup>(server.address(), "tlvnchorus", 30000);
    ASSERT_TRUE(lookup->start());
    // Waits until the first request has reached the server, so the destruction below happens
    // mid-request.
    while (server.targets().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const auto start = std::chrono::steady_clock::now();
    lookup.reset();
    // Far below the 30 s time limit of the request: the destructor cancels it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Only the version request was recorded, so cancelling stopped the lookup before the help
    // request.
    EXPECT_EQ(server.targets().size(), 1u) << "the second request never starts";
}

// An empty address turns the lookup off: start returns false, and the lookup counts as finished at
// once. With a launcher that throws, as when no thread can be created, start also returns false
// instead of letting the exception out.
TEST_F(OnlineLookupTest, OffOrWithoutAThreadNothingRunsAndNothingIsThrown)
{
    OnlineLookup off("", "tlvnchorus");
    EXPECT_FALSE(off.start());
    EXPECT_TRUE(off.isFinished());
    EXPECT_TRUE(off.getLatestVersion().isEmpty());

    OnlineLookup noThread("http://127.0.0.1:9", "tlvnchorus");
    const auto failing = [](std::function<void()>) -> std::future<void>
    { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); };
    EXPECT_NO_THROW(EXPECT_FALSE(noThread.start(failing)));
    EXPECT_TRUE(noThread.isFinished());
    EXPECT_TRUE(noThread.getHelpAddress().isEmpty());
}

namespace
{
/** The product's processor with its lookup pointed at a test server. */
class LookupProcessor : public ProbeProcessor
{
public:
    explicit LookupProcessor(const juce::String& address) { startOnlineLookup(address); }
};
} // namespace

// The help address is the second answer, so waiting for it to be non-empty waits for both; the 20
// s bound keeps a failed lookup from hanging the test.
TEST_F(OnlineLookupTest, TheProcessorsLookupAsksForItsProductAndKeepsTheAnswers)
{
    LoopbackServer server([](const std::string& target)
                          {
                              if (target.rfind("/version", 0) == 0)
                                  return Response { 200, "1.7.0", 0 };
                              return Response { 200, "https://example.test/help", 0 };
                          });
    LookupProcessor processor(server.address());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (processor.getHelpAddress().isEmpty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(processor.getLatestVersion(), "1.7.0");
    EXPECT_EQ(processor.getHelpAddress(), "https://example.test/help");
    const std::vector<std::string> expected { "GET /version?product=tlvnchorus", "GET /help?product=tlvnchorus" };
    EXPECT_EQ(server.targets(), expected);
}

// As with a bare lookup, destroying the processor during the 60 s delay must return in under 5 s,
// with only the first request made.
TEST_F(OnlineLookupTest, DestroyingTheProcessorCancelsItsLookup)
{
    LoopbackServer server([](const std::string&) { return Response { 200, "late", 60000 }; });
    auto processor = std::make_unique<LookupProcessor>(server.address());
    while (server.targets().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(processor->getLatestVersion().isEmpty());

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(server.targets().size(), 1u);
}
