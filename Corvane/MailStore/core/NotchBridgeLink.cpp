/*
 * Runs the client end of a Unix stream socket on one io_context thread. The public methods post
 * their work there, so the connection, the server state and the set of live ids need no lock.
 * ensureConnected opens and checks the socket, exchanges greetings with waits bounded by a
 * deadline, and starts the read loop. Delivered ids collect in live_; startReading decodes frames
 * and passes them to handle, which takes ids out as their events arrive. A failed write or read
 * ends in drop, which reports the ids still live as lost.
 */
#include "MailStore/core/NotchBridgeLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include <asio/post.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include "Codes/BridgeFrame.h"
#include "Codes/BridgeFrameReader.h"
#include "Codes/BridgeProtocol.h"
#include "Platform/ProcessExecutable.h"

namespace corvane {

namespace {

using NotchClock = std::chrono::steady_clock;

// The largest read, the largest payload a frame may carry.
constexpr std::size_t notchReadBytes = BridgeProtocol::maxFrameBytes;

// Waits until `fd` is ready for `events` (or failed or hung up) or the deadline passes.
bool notchWaitReady(int fd, short events, NotchClock::time_point deadline) {
    for (;;) {
        // Measured anew each round, so signals that interrupt poll don't lengthen the wait.
        // Rounding up keeps a last 0.4 ms from becoming a poll of 0 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - NotchClock::now());
        if (left.count() <= 0) return false;
        pollfd entry{.fd = fd, .events = events, .revents = 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        // An error or hang-up counts as ready, so the caller's next call on the socket gets the
        // actual result.
        if (ready > 0) return (entry.revents & (events | POLLERR | POLLHUP)) != 0;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Owned by this user and closed to everyone else: the socket 0600 at most, its folder 0700.
bool notchOwnPrivate(const std::string& path, bool folder) {
    struct stat info {};
    // lstat doesn't follow a symbolic link, so a link at this path fails the type check below.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISSOCK(info.st_mode)) return false;
    // 077 covers the group and other bits: mode 0600 passes, 0640 doesn't.
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// A connected, non-blocking, close-on-exec socket to the notch app's file, or -1. The file and its
// folder are never made or removed here: the notch app owns them.
int notchConnectSocket(const std::filesystem::path& path, NotchClock::time_point deadline) {
    const std::string text = path.string();
    sockaddr_un address{};
    // The path must leave room for the closing zero byte, which the zeroed address supplies: with
    // the 108 bytes of Linux, 107 is the longest accepted.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) return -1;
    if (!notchOwnPrivate(text, false) || !notchOwnPrivate(path.parent_path().string(), true)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.data(), text.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if ((errno == EINPROGRESS || errno == EAGAIN) && notchWaitReady(fd, POLLOUT, deadline)) {
        int error = 0;
        socklen_t length = sizeof error;
        // Writable alone doesn't mean connected: SO_ERROR holds the outcome of a connect that
        // finished later.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    ::close(fd);
    return -1;
}

// The listener runs as this user and is the pinned program: the kernel's record of who opened
// the other end, and that process's executable.
bool notchPeerIsPinned(int fd, const std::filesystem::path& pinned) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) return false;
    return peer.uid == ::getuid() && ProcessExecutable::runs(peer.pid, pinned);
}

// A plain memset on a buffer that isn't read again may be optimized away; explicit_bzero is not.
void notchWipe(char* bytes, std::size_t size) { ::explicit_bzero(bytes, size); }

}  // namespace

// One socket with its frame decoder. The stream owns the descriptor and closes it; fd is the same
// number, kept for the direct poll, read and send calls, and must not be closed separately.
struct NotchBridgeLink::Connection {
    Connection(asio::io_context& io, int descriptor) : fd(descriptor), stream(io, descriptor) {}
    ~Connection() { close(); }

    // Once only: the buffered bytes wiped, any wait cancelled, the socket closed.
    void close() {
        if (closed) return;
        // Set before the cancel, so a wait handler that runs later sees it and leaves the
        // descriptor alone.
        closed = true;
        reader.reset();
        std::error_code ignored;
        stream.cancel(ignored);
        stream.close(ignored);
    }

    int fd;
    asio::posix::stream_descriptor stream;
    BridgeFrameReader reader;
    bool closed = false;
};

NotchBridgeLink::NotchBridgeLink(Setup setup)
    : setup_(std::move(setup)), work_(asio::make_work_guard(io_)), idleTimer_(io_) {
    // Started in the body, once the members the thread uses are built. The work guard keeps run()
    // from returning while nothing is queued.
    thread_ = std::thread([this] { io_.run(); });
}

NotchBridgeLink::~NotchBridgeLink() {
    asio::post(io_, [this] {
        idleTimer_.cancel();
        if (connection_) connection_->close();
        connection_.reset();
    });
    // Without the guard, run() returns when the queue is empty. Tasks posted earlier still run
    // first, then the cleanup above ends the timer and the read wait that would hold it up. The
    // join means the link must not be destroyed on its own thread.
    work_.reset();
    thread_.join();
}

std::optional<std::filesystem::path> NotchBridgeLink::defaultSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') return std::nullopt;
    return BridgeProtocol::socketURL(runtime);
}

bool NotchBridgeLink::peerRunning(const std::filesystem::path& executable) {
    std::error_code error;
    const auto uid = ::getuid();
    // If /proc can't be opened, the iterator is already at its end and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, bad] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Only a name that is a number to its last character is a process: "self" fails to parse,
        // and "12a" stops before its end.
        if (name.empty() || bad != std::errc() || end != name.data() + name.size()) continue;
        struct stat info {};
        // A process that ended since the listing fails the stat and is passed over.
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != uid) continue;
        if (ProcessExecutable::runs(pid, executable)) return true;
    }
    return false;
}

void NotchBridgeLink::send(BridgeMessage message, Completion completion) {
    asio::post(io_, [this, message = std::move(message), completion = std::move(completion)] {
        // The connection is checked again because ensureConnected also handles frames that came
        // right after the greeting, and a bad one among them drops the connection though it
        // returns true.
        if (!ensureConnected() || serverState_ != BridgeState::paired || !connection_) {
            completion(false);
            // A connection that is open but not paired would otherwise stay open with nothing
            // live.
            armIdleClose();
            return;
        }
        if (!write(*connection_, message)) {
            // The write may have stopped inside a frame, after which the other end couldn't find
            // the next one, so the connection can't be used again. A new id isn't in live_ yet and
            // is reported through the completion alone.
            drop();
            completion(false);
            return;
        }
        if (const auto* code = std::get_if<BridgeCode>(&message.value)) live_.insert(code->id);
        if (const auto* link = std::get_if<BridgeLink>(&message.value)) live_.insert(link->id);
        completion(true);
    });
}

void NotchBridgeLink::revoke(std::string id) {
    asio::post(io_, [this, id = std::move(id)] {
        // The id is erased even without a connection, so a second revoke does nothing and handle
        // ignores a late event for it.
        if (live_.erase(id) == 0 || !connection_) return;
        (void)write(*connection_, BridgeMessage{BridgeMessage::Revoke{id}});
        armIdleClose();
    });
}

void NotchBridgeLink::connectNow() {
    asio::post(io_, [this] {
        (void)ensureConnected();
        armIdleClose();
    });
}

// Blocks the link's thread while it connects and greets, so other queued work waits. connection_
// is set only once the greeting was accepted: a failed try leaves it empty, and the next request
// tries again.
bool NotchBridgeLink::ensureConnected() {
    if (connection_) return true;
    if (!setup_.socket) return false;
    // One deadline covers both the connect and the wait for the greeting; the write of the hello
    // between them has its own.
    const auto deadline = NotchClock::now() + setup_.connectDeadline;
    const int fd = notchConnectSocket(*setup_.socket, deadline);
    if (fd < 0) return false;
    // Checked before the first byte goes out, so a listener that is turned away receives nothing.
    if (!notchPeerIsPinned(fd, setup_.peerExecutable)) {
        ::close(fd);
        return false;
    }
    // From here on the Connection closes the descriptor on each early return.
    auto connection = std::make_shared<Connection>(io_, fd);
    BridgeHello hello{.app = "corvane", .appVersion = setup_.appVersion, .features = {}, .state = std::nullopt};
    for (const auto feature : BridgeProtocol::features) hello.features.emplace_back(feature);
    if (!write(*connection, BridgeMessage{std::move(hello)})) return false;

    // The greeting, within the connect deadline. A payload that doesn't decode is skipped; a bad
    // header can't be read past, so it ends the wait.
    std::optional<BridgeMessage> reply;
    char buffer[notchReadBytes];
    while (!reply) {
        const auto before = connection->reader.buffer().size();
        auto next = connection->reader.next();
        if (next && *next) {
            reply = std::move(**next);
            break;
        }
        // next() gives an error in both cases, and the buffer size tells them apart: if it
        // changed, the bad payload was taken out and the next frame can be tried.
        if (!next && connection->reader.buffer().size() != before) continue;
        if (!next) break;
        // No error and no message means the frame isn't complete yet, so more bytes are needed.
        if (!notchWaitReady(connection->fd, POLLIN, deadline)) break;
        const ssize_t got = ::read(connection->fd, buffer, sizeof buffer);
        if (got > 0) {
            connection->reader.append(std::string_view(buffer, static_cast<std::size_t>(got)));
            notchWipe(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            break;
        }
    }
    const auto* greeting = reply ? std::get_if<BridgeHello>(&reply->value) : nullptr;
    if (greeting == nullptr || greeting->app != "pellory") return false;
    // A greeting without a state counts as pending, so send delivers nothing until a paired status
    // arrives.
    serverState_ = greeting->state.value_or(BridgeState::pending);
    onState(serverState_);
    // Set before startReading, whose loop stops after one frame when its connection isn't the
    // current one.
    connection_ = connection;
    startReading(connection);
    return true;
}

// Sends one frame, waiting for room when the socket is full. The deadline is for the whole frame,
// not for each send, so a slow reader can't hold the thread by taking a few bytes at a time.
bool NotchBridgeLink::write(Connection& connection, const BridgeMessage& message) {
    if (connection.closed) return false;
    auto frame = BridgeFrame::encode(message);
    if (!frame) return false;
    const auto deadline = NotchClock::now() + setup_.writeDeadline;
    std::size_t written = 0;
    bool whole = true;
    while (written < frame->size()) {
        // MSG_NOSIGNAL: a notch app that went away mid-write is an error here, not a SIGPIPE
        // that ends the app.
        const ssize_t sent = ::send(connection.fd, frame->data() + written, frame->size() - written,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // A send may take only a part: after 300 of 1000 bytes, the next round sends the
            // remaining 700.
            written += static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!notchWaitReady(connection.fd, POLLOUT, deadline)) {
                whole = false;
                break;
            }
        } else {
            whole = false;
            break;
        }
    }
    // The encoded copy is wiped whether or not it went out.
    notchWipe(frame->data(), frame->size());
    return whole;
}

// Handles the frames already buffered, then arms a single wait; its handler reads once and calls
// this again, so one connection never has two waits.
void NotchBridgeLink::startReading(const std::shared_ptr<Connection>& connection) {
    // Whole frames that came with the greeting or the last read are handled first.
    for (;;) {
        auto next = connection->reader.next();
        if (!next) {
            connection->close();
            // drop works on connection_, so an old connection must not set it off for a newer one.
            if (connection == connection_) drop();
            return;
        }
        if (!*next) break;
        handle(**next);
        if (connection->closed || connection != connection_) return;
    }
    // Held weakly: the wait belongs to the connection's own stream, and a strong reference would
    // let it keep the connection alive.
    std::weak_ptr<Connection> weak = connection;
    connection->stream.async_wait(asio::posix::descriptor_base::wait_read, [this, weak](const std::error_code& error) {
        const auto connection = weak.lock();
        if (!connection || connection->closed || error) return;
        char buffer[notchReadBytes];
        const ssize_t got = ::read(connection->fd, buffer, sizeof buffer);
        if (got < 1) {
            // Nothing to read after all, so it waits again; a read of 0 means the other end
            // closed.
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) return startReading(connection);
            connection->close();
            if (connection == connection_) drop();
            return;
        }
        connection->reader.append(std::string_view(buffer, static_cast<std::size_t>(got)));
        notchWipe(buffer, static_cast<std::size_t>(got));
        startReading(connection);
    });
}

void NotchBridgeLink::handle(const BridgeMessage& message) {
    if (const auto* event = std::get_if<BridgeMessage::Event>(&message.value)) {
        if (!live_.contains(event->id)) return;
        // An id stays live after shown, as a later event may still follow; any other event ends
        // it, so a repeat is ignored above.
        if (event->event != BridgeEvent::shown) live_.erase(event->id);
        onEvent(event->id, event->event);
        armIdleClose();
    } else if (const auto* status = std::get_if<BridgeMessage::Status>(&message.value)) {
        serverState_ = status->state;
        onState(status->state);
        if (status->state == BridgeState::off) takeAllLive();
    }
}

void NotchBridgeLink::takeAllLive() {
    if (live_.empty()) return;
    // Copied out and cleared before the callback, so each id is reported lost only once.
    const std::vector<std::string> lost(live_.begin(), live_.end());
    live_.clear();
    onLost(lost);
}

void NotchBridgeLink::drop() {
    if (connection_) connection_->close();
    connection_.reset();
    idleTimer_.cancel();
    takeAllLive();
    onState(std::nullopt);
}

// Starts the idle time afresh, or leaves the timer stopped while an id is live or nothing is
// connected.
void NotchBridgeLink::armIdleClose() {
    idleTimer_.cancel();
    if (!live_.empty() || !connection_) return;
    idleTimer_.expires_after(setup_.idleClose);
    idleTimer_.async_wait([this](const std::error_code& error) {
        // Cancelling can't recall a handler that is already queued, so the conditions are checked
        // again before the close.
        if (error || !live_.empty() || !connection_) return;
        connection_->close();
        connection_.reset();
    });
}

}  // namespace corvane
