/*
 * Serves AI apps over a Unix socket that one running copy at a time may own. start() takes a lock
 * file, replaces a leftover socket and listens; each accepted peer is checked in admit() and then
 * gets a Connection, or a short busy answer when the slots are full. A Connection passes lines
 * from reader to session to writer through two bounded queues, and slow stages hold back the
 * earlier ones. The listener's state is touched on its executor, which the public calls reach
 * through runHere().
 */
#include "AIAccess/core/MCPSocketListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/dispatch.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "MCP/JSONRPC.h"
#include "MCP/LineFramer.h"
#include "MCP/MCPServerDelegate.h"
#include "MCP/MCPServerSession.h"
#include "MCP/MCPSocketLocation.h"
#include "Platform/SecureFileSystem.h"

namespace corvane {

namespace {

using LocalSocket = asio::local::stream_protocol::socket;
using LocalAcceptor = asio::local::stream_protocol::acceptor;

// The size of one read, not a limit on a line: the framer joins lines that span several reads.
constexpr std::size_t kListenerReadSize = 65536;
constexpr auto kListenerWriteTimeout = std::chrono::seconds(10);

// Takes the error number as an argument because callers save errno before clean-up calls such as
// close() can change it.
std::unexpected<MCPSocketListener::ListenerError> posixFailure(const char* call, int number) {
    return std::unexpected(MCPSocketListener::ListenerError{MCPSocketListener::ListenerError::Kind::posix, call, number});
}

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed struct and the byte held back keep the path terminated. A longer path would be
    // cut short, so startHere() turns it away before coming here.
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

// A timer used as a condition: waiters sleep until notify() cancels the wait.
class Signal {
public:
    explicit Signal(const asio::any_io_executor& executor) : timer_(executor) {}
    asio::awaitable<void> wait() {
        // Never expires by itself, so only a cancel ends the wait. A notify() with nobody waiting
        // is not remembered: callers test their condition in a loop before each wait. Setting the
        // expiry also cancels earlier waits, so each Signal is meant for one waiter.
        timer_.expires_at(asio::steady_timer::time_point::max());
        std::error_code ignored;
        co_await timer_.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
    void notify() { timer_.cancel(); }

private:
    asio::steady_timer timer_;
};

}  // namespace

std::string MCPSocketListener::ListenerError::description() const {
    switch (kind) {
    case Kind::pathTooLong:
        return "The support folder path is too long for a local socket.";
    case Kind::inUse:
        return "Another copy of Corvane is already serving AI apps.";
    case Kind::posix:
        break;
    }
    // Only system call failures get here; the other kinds carry no call or error number.
    return call + " failed: " + std::strerror(number);
}

// One admitted peer. The reader feeds received lines into `pending`; the handler gives them to
// the session one at a time; the writer sends replies in order. All three run on the listener's
// executor, so the connection needs no lock.
class MCPSocketListener::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Uuid id, LocalSocket socket, std::shared_ptr<MCPServerSession> session, std::function<void()> onFinish,
               std::chrono::milliseconds initializeDeadline)
        : id_(id),
          socket_(std::move(socket)),
          session_(std::move(session)),
          onFinish_(std::move(onFinish)),
          readerWake_(socket_.get_executor()),
          handlerWake_(socket_.get_executor()),
          writerWake_(socket_.get_executor()),
          writeTimer_(socket_.get_executor()),
          initializeTimer_(socket_.get_executor()),
          initializeDeadline_(initializeDeadline) {}

    void start() {
        auto self = shared_from_this();
        // Each coroutine holds a reference, so the connection lives until all three have returned,
        // even after the listener has dropped it from its map.
        asio::co_spawn(socket_.get_executor(), [self]() { return self->read(); }, asio::detached);
        asio::co_spawn(socket_.get_executor(), [self]() { return self->handle(); }, asio::detached);
        asio::co_spawn(socket_.get_executor(), [self]() { return self->write(); }, asio::detached);
        // A peer that hasn't introduced itself by the deadline is let go.
        initializeTimer_.expires_after(initializeDeadline_);
        initializeTimer_.async_wait([weak = weak_from_this()](std::error_code error) {
            auto self = weak.lock();
            if (error || !self || self->finished_ || self->session_->hasAskedToInitialize()) return;
            self->abandon();
        });
    }

    // The listener stops: the socket is shut down at once; replies still being worked out are
    // dropped.
    void abandon() {
        // Tells the coroutines woken by shutDown() to leave their loops instead of working through
        // what is still queued.
        abandoned_ = true;
        shutDown();
        finish();
    }

private:
    asio::awaitable<void> read() {
        std::vector<std::uint8_t> buffer(kListenerReadSize);
        for (;;) {
            // Back-pressure: while lines or replies pile up nothing more is read, and the peer's
            // writes fill the socket buffer and stall. The limits are tested before a read, not
            // per line, so one read may go past them.
            while (!abandoned_ && (pending_.size() >= maxPendingLines || pendingBytes_ >= maxPendingBytes ||
                                   replies_.size() >= maxQueuedReplies))
                co_await readerWake_.wait();
            if (abandoned_) break;
            std::error_code error;
            const std::size_t count =
                co_await socket_.async_read_some(asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, error));
            if (error || count == 0) break;
            for (auto& item : framer_.append(std::span<const std::uint8_t>(buffer.data(), count))) {
                if (item.kind == LineFramer::Item::Kind::oversized) {
                    // Around the session: the rest of the line is dropped as it arrives.
                    queueReply(JSONRPC::errorResponse(std::nullopt, JSONRPC::invalidRequest, "Message too large"));
                } else {
                    pendingBytes_ += item.text.size();
                    pending_.push_back(std::move(item.text));
                }
            }
            handlerWake_.notify();
        }
        // Lets the handler finish the lines already queued and then stop, rather than wait for
        // more.
        inputEnded_ = true;
        handlerWake_.notify();
        // The end of the peer's input may be only its half (the bridge shuts down its writing
        // side when the AI app's input ends, and still reads the replies), or the peer itself
        // going: then nobody is left to answer, and whatever it asked for (an approval panel
        // included) is given up.
        while (!finished_ && !abandoned_) {
            if (peerHasGone()) {
                abandon();
                break;
            }
            std::error_code error;
            co_await socket_.async_wait(LocalSocket::wait_error, asio::redirect_error(asio::use_awaitable, error));
            // Once the writer has closed the socket this wait ends with an error, and the reader
            // returns.
            if (error && !peerHasGone()) break;
        }
    }

    // Both directions are shut: the peer closed its end (a half-closed peer still reads).
    bool peerHasGone() {
        if (!socket_.is_open()) return false;
        // A peer that only stopped writing shows POLLRDHUP alone, which wakes the poll but gives
        // false below. POLLHUP and POLLERR are reported without being asked for. The zero timeout
        // keeps the executor from blocking.
        pollfd entry{socket_.native_handle(), POLLRDHUP, 0};
        if (::poll(&entry, 1, 0) != 1) return false;
        return (entry.revents & (POLLHUP | POLLERR)) != 0;
    }

    asio::awaitable<void> handle() {
        for (;;) {
            while (!abandoned_ && pending_.empty() && !inputEnded_) co_await handlerWake_.wait();
            while (!abandoned_ && replies_.size() >= maxQueuedReplies) co_await handlerWake_.wait();
            // An empty queue at this point means that the input has ended and every line was
            // handled.
            if (abandoned_ || pending_.empty()) break;
            std::string line = std::move(pending_.front());
            pending_.pop_front();
            // Counted from the moved-out line, since the queue's entry is gone; it must match what
            // read() added, or the byte limit would drift.
            pendingBytes_ -= line.size();
            readerWake_.notify();
            // The next line waits until this one is answered, which keeps replies in the order of
            // the requests.
            auto handling = session_->handle(std::move(line));
            std::vector<std::string> replies = co_await std::move(handling);
            // The connection may have been given up while the session was working.
            if (abandoned_) break;
            for (auto& reply : replies) queueReply(std::move(reply));
        }
        // The writer may now end, but only after sending the replies still queued.
        handlerDone_ = true;
        writerWake_.notify();
    }

    asio::awaitable<void> write() {
        for (;;) {
            while (replies_.empty() && !handlerDone_ && !abandoned_) co_await writerWake_.wait();
            // Without an abandon, an empty queue here means the handler is done too, so the
            // connection closes only after its last reply.
            if (replies_.empty() || abandoned_) break;
            std::string line = std::move(replies_.front());
            replies_.pop_front();
            line += '\n';
            // A peer that takes nothing for 10 s is shut down; the reader then sees the end.
            writeTimer_.expires_after(kListenerWriteTimeout);
            writeTimer_.async_wait([weak = weak_from_this()](std::error_code error) {
                // A cancelled timer, the normal case after a finished write, arrives here as an
                // error.
                if (error) return;
                if (auto self = weak.lock()) self->shutDown();
            });
            std::error_code error;
            co_await asio::async_write(socket_, asio::buffer(line), asio::redirect_error(asio::use_awaitable, error));
            writeTimer_.cancel();
            // Both may be waiting for the reply queue to shrink: the reader to take more input,
            // the handler to work on its next line.
            readerWake_.notify();
            handlerWake_.notify();
            // The loop goes on after a failure instead of ending: clearing the queue frees a
            // handler held up by it, which can then reach its end and release the writer.
            if (error) {
                shutDown();
                // Replies that can't be delivered are dropped; the reader ends the connection.
                replies_.clear();
            }
        }
        finish();
    }

    void queueReply(std::string reply) {
        replies_.push_back(std::move(reply));
        writerWake_.notify();
    }

    void shutDown() {
        std::error_code ignored;
        // Shuts down without closing, so reads and writes under way end by themselves while the
        // descriptor stays valid. Closing is left to finish().
        socket_.shutdown(LocalSocket::shutdown_both, ignored);
        readerWake_.notify();
        handlerWake_.notify();
        writerWake_.notify();
    }

    void finish() {
        // Both abandon() and the end of the writer lead here; the flag makes the second call do
        // nothing, so the listener hears of the end once.
        if (finished_) return;
        finished_ = true;
        initializeTimer_.cancel();
        std::error_code ignored;
        socket_.close(ignored);
        if (auto done = std::exchange(onFinish_, nullptr)) done();
    }

    Uuid id_;
    LocalSocket socket_;
    std::shared_ptr<MCPServerSession> session_;
    std::function<void()> onFinish_;
    LineFramer framer_{LineFramer::defaultMaxLineBytes};
    std::deque<std::string> pending_;
    std::size_t pendingBytes_ = 0;
    std::deque<std::string> replies_;
    Signal readerWake_;
    Signal handlerWake_;
    Signal writerWake_;
    asio::steady_timer writeTimer_;
    asio::steady_timer initializeTimer_;
    std::chrono::milliseconds initializeDeadline_;
    bool inputEnded_ = false;
    bool handlerDone_ = false;
    bool abandoned_ = false;
    bool finished_ = false;
};

// Exists only while the listener is serving: a null socket_ is what isListening() and the accept
// loop take as stopped.
struct MCPSocketListener::Socket {
    explicit Socket(const asio::any_io_executor& executor) : acceptor(executor) {}
    LocalAcceptor acceptor;
};

std::shared_ptr<MCPSocketListener> MCPSocketListener::make(asio::any_io_executor executor, Options options) {
    return std::shared_ptr<MCPSocketListener>(new MCPSocketListener(std::move(executor), std::move(options)));
}

MCPSocketListener::MCPSocketListener(asio::any_io_executor executor, Options options)
    : executor_(std::move(executor)), options_(std::move(options)) {}

MCPSocketListener::~MCPSocketListener() {
    // Closing the descriptor also gives up the lock.
    if (lockFD_ >= 0) ::close(lockFD_);
}

template <class F>
auto MCPSocketListener::runHere(F&& work) const {
    using Result = decltype(work());
    // Posts the work and blocks until it has run, so calling this from the only thread that runs
    // the executor would wait forever. An exception thrown by the work comes out of get().
    std::packaged_task<Result()> task(std::forward<F>(work));
    auto result = task.get_future();
    asio::post(executor_, [&task] { task(); });
    return result.get();
}

std::expected<void, MCPSocketListener::ListenerError> MCPSocketListener::start() {
    return runHere([this] { return startHere(); });
}

void MCPSocketListener::stop() {
    runHere([this] { stopHere(); });
}

bool MCPSocketListener::isListening() const {
    return runHere([this] { return socket_ != nullptr; });
}

std::size_t MCPSocketListener::connectionCount() const {
    return runHere([this] { return connections_.size(); });
}

bool MCPSocketListener::isInUse(const std::filesystem::path& path) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const sockaddr_un address = socketAddress(path.string());
    // A socket file left by a process that ended refuses the connection and a missing file fails
    // too, so only a live server counts as in use.
    const bool answered = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return answered;
}

std::expected<void, MCPSocketListener::ListenerError> MCPSocketListener::startHere() {
    // Starting while already serving succeeds and changes nothing.
    if (socket_) return {};
    const std::string path = options_.path.string();
    if (!MCPSocketLocation::fitsSocketAddress(path))
        return std::unexpected(ListenerError{ListenerError::Kind::pathTooLong, {}, 0});
    // Owner-only, and never reached through a link in the app's folders.
    auto folder = SecureFileSystem::openPrivateDirectory(options_.path.parent_path());
    if (!folder) return posixFailure("mkdir", folder.error().value());

    // Whoever holds the lock owns the socket: probing and replacing happen only under it.
    if (lockFD_ < 0) {
        // A file of its own, since the socket file is removed and made anew: x.sock is guarded by
        // x.sock.lock. The system drops the lock when its holder exits, even by a crash, so a lock
        // file left on disk blocks nobody.
        const std::string lockName = options_.path.filename().string() + ".lock";
        const int lock = ::openat(folder->fd(), lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0) return posixFailure("open", errno);
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            ::close(lock);
            // Held by another process, which is an expected outcome with its own message rather
            // than a system failure.
            if (number == EWOULDBLOCK) return std::unexpected(ListenerError{ListenerError::Kind::inUse, {}, 0});
            return posixFailure("flock", number);
        }
        lockFD_ = lock;
    }
    const auto release = [this] {
        ::close(lockFD_);
        lockFD_ = -1;
    };
    // Catches a server that answers without holding the lock. If none answers, the file is a
    // leftover, and it is removed below because bind() fails on a path that exists.
    if (isInUse(options_.path)) {
        release();
        return std::unexpected(ListenerError{ListenerError::Kind::inUse, {}, 0});
    }
    ::unlink(path.c_str());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        const int number = errno;
        release();
        return posixFailure("socket", number);
    }
    const sockaddr_un address = socketAddress(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int number = errno;
        ::close(fd);
        release();
        return posixFailure("bind", number);
    }
    // The mode is set before listen(): until then connections are refused, so nobody gets in under
    // the wider mode that bind() may have given the file.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, backlog) != 0) {
        const int number = errno;
        ::close(fd);
        ::unlink(path.c_str());
        release();
        return posixFailure("listen", number);
    }
    auto socket = std::make_unique<Socket>(executor_);
    std::error_code error;
    // On success the acceptor owns the descriptor; only on failure does it have to be closed by
    // hand.
    socket->acceptor.assign(asio::local::stream_protocol(), fd, error);
    if (error) {
        ::close(fd);
        ::unlink(path.c_str());
        release();
        return posixFailure("listen", error.value());
    }
    // Lets the loop in acceptPending() end when no peer is left, instead of blocking the executor
    // in accept4().
    socket->acceptor.non_blocking(true, error);
    socket_ = std::move(socket);
    acceptPending();
    return {};
}

void MCPSocketListener::acceptPending() {
    if (!socket_) return;
    // One wait reports once, so the handler takes every waiting peer and then waits again. Closing
    // the acceptor ends the chain through the error.
    socket_->acceptor.async_wait(LocalAcceptor::wait_read, [weak = weak_from_this()](std::error_code error) {
        auto self = weak.lock();
        if (!self || error || !self->socket_) return;
        for (;;) {
            const int fd = ::accept4(self->socket_->acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) break;
            self->admit(fd);
        }
        self->acceptPending();
    });
}

void MCPSocketListener::admit(int fd) {
    // In this order: the connection limit before anything is asked of the peer, then the peer's
    // user, then whether it is our bridge. A peer that isn't ours is closed without a byte; our
    // bridge turned away for want of a slot is told so, within the same bounds.
    const bool full = connections_.size() >= maxConnections;
    // At most maxConnections peers are served and as many again are being told that it is busy;
    // beyond that, peers are closed unanswered.
    if (full && busyAnswers_ >= maxConnections) {
        ::close(fd);
        return;
    }
    ucred peer{};
    socklen_t length = sizeof(peer);
    // The credentials are the kernel's record of the peer, not something it sends. The tests run
    // left to right, so the relay check is reached only for a process of the same user, and
    // without a relay check set everybody is refused.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer) ||
        peer.uid != ::getuid() || peer.pid <= 0 || !options_.isTrustedRelay || !options_.isTrustedRelay(peer.pid)) {
        ::close(fd);
        return;
    }
    if (full) {
        refuseBusy(fd);
        return;
    }
    const MCPClientIdentity identity =
        options_.identify ? options_.identify(peer.pid) : MCPClientIdentity::unidentified("No identification.");
    // Ties together the delegate, the entry in connections_ and the later onClose call.
    const Uuid id = Uuid::random();
    auto delegate = options_.makeDelegate(id, identity);
    auto session = std::make_shared<MCPServerSession>(executor_, std::move(delegate), options_.version);
    LocalSocket socket(executor_);
    std::error_code error;
    socket.assign(asio::local::stream_protocol(), fd, error);
    if (error) {
        ::close(fd);
        // The delegate for this id already exists, so its owner is told of the end although no
        // connection was ever started.
        if (options_.onClose) options_.onClose(id);
        return;
    }
    auto connection = std::make_shared<Connection>(
        id, std::move(socket), std::move(session),
        [weak = weak_from_this(), id] {
            if (auto self = weak.lock()) self->connectionEnded(id);
        },
        options_.initializeDeadline);
    // Registered before it starts, so that connectionEnded() finds an entry to remove however soon
    // the connection ends.
    connections_.emplace(id, connection);
    connection->start();
}

// Reads the turned-away peer's lines until its first request, answers that with the busy error
// and closes; a peer that sends no request by the initialize deadline is closed without one.
void MCPSocketListener::refuseBusy(int fd) {
    auto socket = std::make_shared<LocalSocket>(executor_);
    std::error_code error;
    socket->assign(asio::local::stream_protocol(), fd, error);
    if (error) {
        ::close(fd);
        return;
    }
    // Paired with the decrement in the completion handler below, which also runs if the coroutine
    // ends by an exception.
    ++busyAnswers_;
    auto deadline = std::make_shared<asio::steady_timer>(executor_, options_.initializeDeadline);
    // Closing the socket makes the pending read fail, which ends the coroutine's loop without an
    // answer.
    deadline->async_wait([socket](std::error_code waited) {
        if (waited) return;
        std::error_code ignored;
        socket->close(ignored);
    });
    asio::co_spawn(
        executor_,
        [socket, deadline]() -> asio::awaitable<void> {
            // Enough for any initialize; a longer first line isn't one.
            LineFramer framer(64 * 1024);
            std::vector<std::uint8_t> buffer(kListenerReadSize);
            std::optional<std::string> answer;
            while (!answer) {
                std::error_code error;
                const std::size_t count = co_await socket->async_read_some(
                    asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, error));
                if (error || count == 0) break;
                for (auto& item : framer.append(std::span<const std::uint8_t>(buffer.data(), count))) {
                    if (item.kind == LineFramer::Item::Kind::oversized) {
                        // A line too long to be parsed has no known id, so the error goes out
                        // without one.
                        answer = JSONRPC::errorResponse(std::nullopt, busyCode, busyMessage);
                        break;
                    }
                    const JSONRPC::ParseResult parsed = JSONRPC::parse(item.text);
                    if (const auto* invalid = std::get_if<JSONRPC::Invalid>(&parsed)) {
                        answer = JSONRPC::errorResponse(invalid->id, busyCode, busyMessage, std::nullopt, invalid->idText);
                    } else if (const auto* request = std::get_if<JSONRPC::Request>(&std::get<JSONRPC::Message>(parsed))) {
                        answer = JSONRPC::errorResponse(request->id, busyCode, busyMessage, std::nullopt, request->idText);
                    }
                    // Messages that are neither invalid nor requests, such as notifications, leave
                    // the answer empty and reading goes on; lines after the first answered one are
                    // ignored.
                    if (answer) break;
                }
            }
            if (answer) {
                *answer += '\n';
                std::error_code ignored;
                co_await asio::async_write(*socket, asio::buffer(*answer), asio::redirect_error(asio::use_awaitable, ignored));
            }
            deadline->cancel();
            std::error_code ignored;
            socket->shutdown(LocalSocket::shutdown_both, ignored);
            socket->close(ignored);
        },
        [weak = weak_from_this()](std::exception_ptr) {
            if (auto self = weak.lock()) --self->busyAnswers_;
        });
}

void MCPSocketListener::connectionEnded(const Uuid& id) {
    // Deferred: the connection may still be on the stack.
    asio::post(executor_, [weak = weak_from_this(), id] {
        auto self = weak.lock();
        // Only the call that removes the entry goes on to report it, so onClose is called once per
        // connection.
        if (!self || self->connections_.erase(id) == 0) return;
        if (self->options_.onClose) self->options_.onClose(id);
    });
}

void MCPSocketListener::stopHere() {
    if (socket_) {
        std::error_code ignored;
        // The socket file is removed while the lock is still held. With the lock released first,
        // another copy could start in between and have its new socket file deleted.
        socket_->acceptor.close(ignored);
        socket_.reset();
        ::unlink(options_.path.c_str());
    }
    if (lockFD_ >= 0) {
        ::close(lockFD_);
        lockFD_ = -1;
    }
    auto live = connections_;
    // Abandoning only posts the removal, so connections_ empties in later turns, and
    // connectionCount() may still be above zero just after stop() returns.
    for (auto& [id, connection] : live) connection->abandon();
}

}  // namespace corvane
