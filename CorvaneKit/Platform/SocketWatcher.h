#pragma once
// Watches sockets that a C library owns (curl's multi interface, c-ares) for readiness on an Asio
// strand, so that the library's work needs no thread of its own. The library says which sockets
// to watch and for what; the owner sends the waits with arm() and is called back, on the strand,
// once for each wait that ends while its socket is still watched. The sockets stay the library's:
// the watcher never closes one, it only lets go of it.
#include <asio/posix/stream_descriptor.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <system_error>

#include "Support/Strand.h"

namespace corvane {

class SocketWatcher {
public:
    enum class Readiness { readable, writable };
    // `error` is set when the wait itself failed (the socket broke or was closed under it).
    using ReadyHandler = std::function<void(int socket, Readiness readiness, std::error_code error)>;

    SocketWatcher(Strand strand, ReadyHandler onReady);
    // Lets go of every socket still watched.
    ~SocketWatcher();
    SocketWatcher(const SocketWatcher&) = delete;
    SocketWatcher& operator=(const SocketWatcher&) = delete;

    // Watches `socket` for what is asked (possibly nothing for now), replacing what it was
    // watched for; a wait already out stays out. False when Asio cannot take the socket: it is
    // not watched then.
    bool watch(int socket, bool readable, bool writable);
    // Lets go of `socket`; a wait still out on it ends without a call.
    void forget(int socket);
    void forgetAll();
    // Sends a wait for each readiness `socket` is watched for that has none out. The waits hold
    // `keepAlive` until they end: it must keep this watcher (and what the handler reaches) alive.
    void arm(int socket, const std::shared_ptr<void>& keepAlive);
    // arm() for every watched socket.
    void armAll(const std::shared_ptr<void>& keepAlive);

private:
    struct Watch {
        std::unique_ptr<asio::posix::stream_descriptor> descriptor;
        bool readable = false;
        bool writable = false;
        // Tells a wait on a socket let go of from one on a later socket under the same number.
        std::uint64_t generation = 0;
        bool readPending = false;
        bool writePending = false;
    };

    void wait(int socket, Watch& watch, Readiness readiness, const std::shared_ptr<void>& keepAlive);

    Strand strand_;
    ReadyHandler onReady_;
    std::map<int, Watch> sockets_;
    std::uint64_t nextGeneration_ = 0;
};

}  // namespace corvane
