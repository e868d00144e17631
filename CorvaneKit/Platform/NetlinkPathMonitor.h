#pragma once
// NetworkPathMonitor over the kernel's routing messages (NETLINK_ROUTE): links, addresses and
// routes. The path is satisfied when an interface that is up and not the loopback has a usable
// address (not host- or link-scoped) and a route out through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/NetworkPathMonitor.h"

namespace corvane {

class NetlinkPathMonitor final : public NetworkPathMonitor {
public:
    // What the kernel reports, as far as the judgement needs it.
    struct Snapshot {
        struct Link {
            int index = 0;
            unsigned flags = 0;  // IFF_UP, IFF_RUNNING, IFF_LOWER_UP, IFF_LOOPBACK, ...
        };
        struct Address {
            int link = 0;
            std::uint8_t scope = 0;  // RT_SCOPE_*
        };
        struct Route {
            int link = 0;             // the output interface (each next hop of a multipath route)
            std::uint32_t table = 0;  // RT_TABLE_*
            std::uint8_t type = 0;    // RTN_*
        };
        std::vector<Link> links;
        std::vector<Address> addresses;
        std::vector<Route> routes;
    };

    static bool isSatisfied(const Snapshot& snapshot);
    // The kernel's tables now; nullopt when they cannot be read.
    static std::optional<Snapshot> currentSnapshot();

    NetlinkPathMonitor();
    ~NetlinkPathMonitor() override;
    NetlinkPathMonitor(const NetlinkPathMonitor&) = delete;
    NetlinkPathMonitor& operator=(const NetlinkPathMonitor&) = delete;

    // Reports the current state, then each change. One start per monitor; later ones are ignored.
    // cancel() may be called from the handler; the monitor must not be destroyed there.
    void start(PathHandler handler) override;
    void cancel() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
