#pragma once
// Watches whether the machine has a usable network path (an interface up with an address and
// a route). On Linux it listens to the kernel's netlink address and route messages.
#include <functional>

namespace corvane {

class NetworkPathMonitor {
public:
    virtual ~NetworkPathMonitor() = default;

    // Starts watching: the handler gets the current state soon after start and then every
    // change. It runs on the monitor's own thread, never on the caller's.
    using PathHandler = std::function<void(bool satisfied)>;
    virtual void start(PathHandler handler) = 0;
    // Stops watching; no handler call begins after it returns.
    virtual void cancel() = 0;
};

}  // namespace corvane
