#pragma once
// Each connection (MCPConnection) is one admitted peer.
// The app's end of the MCP transport: a unix stream socket that the corvane-mcp bridge connects
// to. Each admitted peer gets one connection with its own MCP session; the connection cuts the
// byte stream into lines (4 MiB at most), hands them to the session one at a time and writes
// each reply back as one line. Peers that are not this user's bridge are closed without a byte.
//
// Everything runs on one executor (a single thread: the listener's queue). start() and stop()
// may be called from any other thread; they run on that executor and wait for it.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <asio/any_io_executor.hpp>

#include "MCP/MCPClientIdentity.h"
#include "Support/Uuid.h"

namespace corvane {

class MCPServerDelegate;

class MCPSocketListener : public std::enable_shared_from_this<MCPSocketListener> {
public:
    struct ListenerError {
        enum class Kind { posix, pathTooLong, inUse };
        Kind kind = Kind::posix;
        std::string call;  // posix: the failing call
        int number = 0;    // posix: errno
        // "<call> failed: <message>", or the sentence of the other two cases.
        std::string description() const;
        friend bool operator==(const ListenerError&, const ListenerError&) = default;
    };

    struct Options {
        std::filesystem::path path;
        std::string version;
        // Builds the delegate of a new connection's session; called on the listener's executor.
        std::function<std::shared_ptr<MCPServerDelegate>(const Uuid&, const MCPClientIdentity&)> makeDelegate;
        // Once per connection that got a delegate, when it has ended; on the listener's executor.
        std::function<void(const Uuid&)> onClose;
        // Whether the peer process is this app's own bridge.
        std::function<bool(pid_t)> isTrustedRelay;
        // The AI app behind the bridge; never fails (an unidentified identity says why).
        std::function<MCPClientIdentity(pid_t)> identify;
        // A connection that hasn't sent initialize by then is closed, so that bridges that say
        // nothing can't hold the connection slots.
        std::chrono::milliseconds initializeDeadline = defaultInitializeDeadline;
    };

    static constexpr std::size_t maxConnections = 8;
    static constexpr std::chrono::milliseconds defaultInitializeDeadline{10'000};
    // What a bridge of ours is told when every connection slot is taken: its first request gets
    // this error (at most maxConnections such answers at once; more are closed without a byte).
    static constexpr std::int64_t busyCode = -32000;
    static constexpr std::string_view busyMessage =
        "Too many AI apps are connected to Corvane (8 at most). Close one of them, then try again.";
    static constexpr int backlog = 8;
    // While a connection holds this many received lines (or bytes) that the session hasn't taken
    // yet, reading from it pauses: a peer that sends faster than requests are answered is slowed
    // down, not buffered.
    static constexpr std::size_t maxPendingLines = 64;
    static constexpr std::size_t maxPendingBytes = 4 * 1024 * 1024;
    // Replies waiting to be written; the session takes no further line meanwhile.
    static constexpr std::size_t maxQueuedReplies = 16;

    static std::shared_ptr<MCPSocketListener> make(asio::any_io_executor executor, Options options);
    ~MCPSocketListener();

    // Opens the socket; does nothing while open. Holds an exclusive lock on "<path>.lock" while
    // open, so that two starting copies never remove each other's socket.
    std::expected<void, ListenerError> start();
    // Closes the socket, removes its file and ends every connection (each reports onClose). May
    // be called when closed.
    void stop();

    bool isListening() const;
    std::size_t connectionCount() const;

    // Whether something accepts connections at `path`.
    static bool isInUse(const std::filesystem::path& path);

    class Connection;

private:
    MCPSocketListener(asio::any_io_executor executor, Options options);
    std::expected<void, ListenerError> startHere();
    void stopHere();
    void acceptPending();
    void admit(int fd);
    void refuseBusy(int fd);
    void connectionEnded(const Uuid& id);
    template <class F>
    auto runHere(F&& work) const;

    asio::any_io_executor executor_;
    Options options_;
    struct Socket;
    std::unique_ptr<Socket> socket_;  // on the executor
    int lockFD_ = -1;
    std::map<Uuid, std::shared_ptr<Connection>> connections_;
    std::size_t busyAnswers_ = 0;  // refused connections being told why
};

}  // namespace corvane
