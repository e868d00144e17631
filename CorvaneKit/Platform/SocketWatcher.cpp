/*
 * Keeps one Asio descriptor per watched socket and turns its one-shot waits into handler calls.
 * watch() only records what is wanted and arm() sends the waits, so the owner must arm again after
 * a call to hear more. The wait handlers share the map without a lock, so calls belong on the
 * strand.
 */
#include "Platform/SocketWatcher.h"

#include <asio/bind_executor.hpp>

#include <utility>

namespace corvane {

SocketWatcher::SocketWatcher(Strand strand, ReadyHandler onReady)
    : strand_(std::move(strand)), onReady_(std::move(onReady)) {}

SocketWatcher::~SocketWatcher() { forgetAll(); }

bool SocketWatcher::watch(int socket, bool readable, bool writable) {
    auto [found, inserted] = sockets_.try_emplace(socket);
    Watch& watch = found->second;
    if (inserted) {
        watch.descriptor = std::make_unique<asio::posix::stream_descriptor>(strand_);
        std::error_code error;
        watch.descriptor->assign(socket, error);
        if (error) {
            watch.descriptor->release();
            sockets_.erase(found);
            return false;
        }
        // If socket 7 is watched as generation 1, forgotten and watched again as 2, the first
        // wait's late end finds 2 and is dropped.
        watch.generation = ++nextGeneration_;
    }
    watch.readable = readable;
    watch.writable = writable;
    return true;
}

void SocketWatcher::forget(int socket) {
    if (const auto found = sockets_.find(socket); found != sockets_.end()) {
        // Cancels the waits still out and gives the socket up unclosed; erasing alone would close
        // it.
        found->second.descriptor->release();
        sockets_.erase(found);
    }
}

void SocketWatcher::forgetAll() {
    // Never let a descriptor close a socket that belongs to the library.
    for (auto& [socket, watch] : sockets_) watch.descriptor->release();
    sockets_.clear();
}

void SocketWatcher::arm(int socket, const std::shared_ptr<void>& keepAlive) {
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) return;
    Watch& watch = found->second;
    // The pending flags allow one wait per direction, so arming repeatedly adds none.
    if (watch.readable && !watch.readPending) wait(socket, watch, Readiness::readable, keepAlive);
    if (watch.writable && !watch.writePending) wait(socket, watch, Readiness::writable, keepAlive);
}

void SocketWatcher::armAll(const std::shared_ptr<void>& keepAlive) {
    // async_wait never runs its handler inline, so the map cannot change during this loop.
    for (const auto& [socket, watch] : sockets_) arm(socket, keepAlive);
}

void SocketWatcher::wait(int socket, Watch& watch, Readiness readiness, const std::shared_ptr<void>& keepAlive) {
    const bool read = readiness == Readiness::readable;
    (read ? watch.readPending : watch.writePending) = true;
    const std::uint64_t generation = watch.generation;
    watch.descriptor->async_wait(
        read ? asio::posix::descriptor_base::wait_read : asio::posix::descriptor_base::wait_write,
        asio::bind_executor(strand_, [this, keepAlive, socket, generation, readiness](std::error_code error) {
            const auto again = sockets_.find(socket);
            // A socket let go of since (or taken again under the same number).
            if (again == sockets_.end() || again->second.generation != generation) return;
            (readiness == Readiness::readable ? again->second.readPending : again->second.writePending) = false;
            // The flag is cleared first so that the handler may arm this socket again; it may also
            // forget it, so `again` is not used afterwards.
            onReady_(socket, readiness, error);
        }));
}

}  // namespace corvane
