// The MCP socket as a peer sees it: raw connections to a listener in a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/redirect_error.hpp>

#include "AIAccess/core/MCPSocketListener.h"
#include "MCP/MCPServerDelegate.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::ScratchFolder;

// Admits everyone; initialize waits while `holdInitialize` is set.
class ListenerTestDelegate : public MCPServerDelegate {
public:
    explicit ListenerTestDelegate(std::atomic<bool>& hold) : hold_(hold) {}
    asio::awaitable<MCPAdmission> clientDidInitialize(MCPClientInfo) override {
        asio::steady_timer timer(co_await asio::this_coro::executor);
        while (hold_) {
            timer.expires_after(std::chrono::milliseconds(5));
            std::error_code ignored;
            co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        }
        co_return true;
    }
    asio::awaitable<std::vector<MCPToolDefinition>> tools(MCPClientInfo) override { co_return std::vector<MCPToolDefinition>{}; }
    asio::awaitable<MCPToolResult> callTool(std::string, MCPJSON::Object, MCPClientInfo) override {
        co_return MCPToolResult::error("no tools");
    }

private:
    std::atomic<bool>& hold_;
};

class MCPSocketListenerTest : public ::testing::Test {
protected:
    void SetUp() override { thread_ = std::thread([this] { context_.run(); }); }
    void TearDown() override {
        for (auto& listener : listeners_) listener->stop();
        listeners_.clear();
        work_.reset();
        context_.stop();
        thread_.join();
        for (int fd : fds_) ::close(fd);
    }

    std::shared_ptr<MCPSocketListener> makeListener(std::filesystem::path path = {},
                                                    std::chrono::milliseconds initializeDeadline =
                                                        MCPSocketListener::defaultInitializeDeadline) {
        if (path.empty()) path = socketPath();
        auto listener = MCPSocketListener::make(
            context_.get_executor(),
            {.path = path,
             .version = "1.0",
             .makeDelegate = [this](const Uuid&, const MCPClientIdentity&) {
                 ++delegates_;
                 return std::make_shared<ListenerTestDelegate>(hold_);
             },
             .onClose = [this](const Uuid&) { ++closed_; },
             .isTrustedRelay = [this](pid_t) { return trusted_.load(); },
             .identify = [](pid_t) { return MCPClientIdentity::unidentified("test"); },
             .initializeDeadline = initializeDeadline});
        listeners_.push_back(listener);
        return listener;
    }

    std::filesystem::path socketPath() const { return scratch_.path() / "run" / "mcp.sock"; }

    int connectPeer() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath().string();
        std::memcpy(address.sun_path, path.data(), path.size());
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        fds_.push_back(fd);
        return fd;
    }

    // A peer the listener refuses may be closed before its line is written: that write fails
    // (never with SIGPIPE), and the test then reads the end of the stream.
    static void send(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return;
            ASSERT_GT(n, 0) << std::strerror(errno);
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // The next line, or nullopt at the end of the stream. The deadline only bounds a hang.
    static std::optional<std::string> readLine(int fd, std::string& buffer) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            if (const auto end = buffer.find('\n'); end != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return line;
            }
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 100) == 0) {
                if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Polls until `done`; false when it didn't come within a generous bound.
    static bool waitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    static std::string initialize(int id) {
        return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
               R"(,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t"}}})"
               "\n";
    }
    static std::string ping(int id) { return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})"; }
    static std::string pong(int id) { return R"({"id":)" + std::to_string(id) + R"(,"jsonrpc":"2.0","result":{}})"; }

    ScratchFolder scratch_;
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(context_);
    std::thread thread_;
    std::vector<std::shared_ptr<MCPSocketListener>> listeners_;
    std::vector<int> fds_;
    std::atomic<int> delegates_ = 0;
    std::atomic<int> closed_ = 0;
    std::atomic<bool> trusted_ = true;
    std::atomic<bool> hold_ = false;
};

TEST_F(MCPSocketListenerTest, LinesUpToFourMebibytesReachTheSessionAndLongerOnesAreRefused) {
    ASSERT_TRUE(makeListener()->start());
    struct stat st {};
    ASSERT_EQ(::stat(socketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const int fd = connectPeer();
    std::string buffer;
    // Exactly the limit: padded with blanks, which the framer trims.
    std::string fits = ping(1);
    fits.append(4 * 1024 * 1024 - fits.size(), ' ');
    send(fd, fits + "\n");
    EXPECT_EQ(readLine(fd, buffer), pong(1));

    std::string tooLong = ping(2);
    tooLong.append(4 * 1024 * 1024 + 1 - tooLong.size(), ' ');
    send(fd, tooLong + "\r\n" + ping(3) + "\r\n\n   \n" + ping(4));
    EXPECT_EQ(readLine(fd, buffer), R"({"error":{"code":-32600,"message":"Message too large"},"id":null,"jsonrpc":"2.0"})");
    EXPECT_EQ(readLine(fd, buffer), pong(3));
    // The unterminated last line is dropped at the end of the stream.
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(readLine(fd, buffer), std::nullopt);
    EXPECT_EQ(buffer, "");
}

TEST_F(MCPSocketListenerTest, PeersThatAreNotOurBridgeGetNoByteAndTheNinthBridgeIsToldWhy) {
    auto listener = makeListener();
    ASSERT_TRUE(listener->start());
    trusted_ = false;
    std::string buffer;
    const int stranger = connectPeer();
    send(stranger, ping(1) + "\n");
    EXPECT_EQ(readLine(stranger, buffer), std::nullopt);
    EXPECT_EQ(delegates_, 0);

    trusted_ = true;
    std::vector<int> admitted;
    for (int i = 0; i < 8; ++i) {
        admitted.push_back(connectPeer());
        send(admitted.back(), ping(i) + "\n");
        EXPECT_EQ(readLine(admitted.back(), buffer), pong(i));
    }
    // The ninth bridge's first request is answered with the reason; a stranger still gets nothing.
    const int ninth = connectPeer();
    send(ninth, R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n" + ping(9) + "\n");
    EXPECT_EQ(readLine(ninth, buffer),
              R"({"error":{"code":-32000,"message":"Too many AI apps are connected to Corvane (8 at most). Close one of them, then try again."},"id":9,"jsonrpc":"2.0"})");
    EXPECT_EQ(readLine(ninth, buffer), std::nullopt);
    trusted_ = false;
    const int strangerWhileFull = connectPeer();
    send(strangerWhileFull, ping(11) + "\n");
    EXPECT_EQ(readLine(strangerWhileFull, buffer), std::nullopt);
    trusted_ = true;
    EXPECT_EQ(delegates_, 8);

    // Once one ends, a new peer is admitted.
    ::close(admitted.front());
    std::erase(fds_, admitted.front());
    while (closed_ == 0) std::this_thread::yield();
    while (listener->connectionCount() != 7) std::this_thread::yield();
    const int tenth = connectPeer();
    send(tenth, ping(10) + "\n");
    EXPECT_EQ(readLine(tenth, buffer), pong(10));
}

TEST_F(MCPSocketListenerTest, APeerThatGoesEndsItsConnectionAtOnceAndOneThatOnlyStopsSendingIsStillAnswered) {
    auto listener = makeListener();
    ASSERT_TRUE(listener->start());
    hold_ = true;
    // Gone while its initialize waits for the person: the connection ends now, not when the
    // answer comes, so that whatever waits for that answer can be withdrawn.
    const int gone = connectPeer();
    send(gone, initialize(1));
    ASSERT_TRUE(waitUntil([&] { return delegates_ == 1; }));
    ::close(gone);
    std::erase(fds_, gone);
    EXPECT_TRUE(waitUntil([&] { return closed_ == 1; }));
    EXPECT_TRUE(waitUntil([&] { return listener->connectionCount() == 0; }));

    // Done sending, still reading: the answer reaches it.
    std::string buffer;
    const int halfClosed = connectPeer();
    send(halfClosed, initialize(2));
    ::shutdown(halfClosed, SHUT_WR);
    ASSERT_TRUE(waitUntil([&] { return delegates_ == 2; }));
    hold_ = false;
    const auto answer = readLine(halfClosed, buffer);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with(R"({"id":2,"jsonrpc":"2.0","result":{)")) << *answer;
    EXPECT_EQ(readLine(halfClosed, buffer), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return closed_ == 2; }));
}

TEST_F(MCPSocketListenerTest, ABridgeThatDoesntInitializeInTimeGivesUpItsSlot) {
    auto listener = makeListener({}, std::chrono::milliseconds(300));
    ASSERT_TRUE(listener->start());
    std::string buffer;
    const int silent = connectPeer();
    const int pinging = connectPeer();
    send(pinging, ping(1) + "\n");
    EXPECT_EQ(readLine(pinging, buffer), pong(1));
    const int introduced = connectPeer();
    send(introduced, initialize(2));
    ASSERT_TRUE(readLine(introduced, buffer));
    // Only the two that never sent initialize are let go.
    EXPECT_EQ(readLine(silent, buffer), std::nullopt);
    EXPECT_EQ(readLine(pinging, buffer), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return closed_ == 2 && listener->connectionCount() == 1; }));
    send(introduced, ping(3) + "\n");
    EXPECT_EQ(readLine(introduced, buffer), pong(3));
}

TEST_F(MCPSocketListenerTest, ReadingPausesWhileTheSessionIsBehind) {
    ASSERT_TRUE(makeListener()->start());
    hold_ = true;
    const int fd = connectPeer();
    send(fd, R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t"}}})"
             "\n");
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // While initialize waits, the app takes a bounded number of lines; after that the socket
    // fills and stays full. Without the bound the app would drain all of it.
    const std::string line = ping(1) + "\n";
    std::size_t written = 0;
    int stalls = 0;
    while (written < 64u * 1024 * 1024 && stalls < 3) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            if (static_cast<std::size_t>(n) < line.size()) {
                // Finish the line later: keep the stream well-formed.
                std::string rest = line.substr(static_cast<std::size_t>(n));
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                send(fd, rest);
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            }
            continue;
        }
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, 300) == 0) ++stalls;
    }
    EXPECT_EQ(stalls, 3) << written << " bytes taken";
    EXPECT_LT(written, 16u * 1024 * 1024);
    hold_ = false;
}

TEST_F(MCPSocketListenerTest, TheLockBesideTheSocketKeepsASecondCopyFromReplacingIt) {
    auto first = makeListener();
    ASSERT_TRUE(first->start());
    auto second = makeListener();
    const auto refused = second->start();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(), "Another copy of Corvane is already serving AI apps.");
    std::string buffer;
    const int fd = connectPeer();
    send(fd, ping(1) + "\n");
    EXPECT_EQ(readLine(fd, buffer), pong(1));

    // A starting copy that holds the lock but hasn't bound yet: the socket file isn't touched.
    first->stop();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    { std::ofstream stale(socketPath()); }
    const int lock = ::open((socketPath().string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(makeListener()->start());
    EXPECT_TRUE(std::filesystem::is_regular_file(socketPath()));
    ::close(lock);
    // The stale file of a crashed run is replaced.
    ASSERT_TRUE(makeListener()->start());
    EXPECT_TRUE(std::filesystem::is_socket(socketPath()));
}

TEST_F(MCPSocketListenerTest, StoppingEndsEveryConnectionOnceAndStartingAgainOpensANewSocket) {
    auto listener = makeListener();
    ASSERT_TRUE(listener->start());
    ASSERT_TRUE(listener->start());
    std::string buffer;
    const int a = connectPeer();
    const int b = connectPeer();
    send(a, ping(1) + "\n");
    send(b, ping(2) + "\n");
    EXPECT_EQ(readLine(a, buffer), pong(1));
    EXPECT_EQ(readLine(b, buffer), pong(2));
    listener->stop();
    EXPECT_EQ(readLine(a, buffer), std::nullopt);
    EXPECT_EQ(readLine(b, buffer), std::nullopt);
    while (closed_ < 2) std::this_thread::yield();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    ASSERT_TRUE(listener->start());
    const int c = connectPeer();
    send(c, ping(3) + "\n");
    EXPECT_EQ(readLine(c, buffer), pong(3));
    EXPECT_EQ(closed_, 2);
}

TEST_F(MCPSocketListenerTest, APathTooLongForASocketAddressFailsBeforeTouchingTheDisk) {
    const auto folder = scratch_.path() / std::string(120, 'x');
    auto listener = makeListener(folder / "mcp.sock");
    const auto failed = listener->start();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, MCPSocketListener::ListenerError::Kind::pathTooLong);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace corvane
