#pragma once
// Stands in for the system's path monitor (NWPathMonitor).
// NetworkPathMonitor over the kernel's routing messages (NETLINK_ROUTE): links, addresses and
// routes. The path is satisfied when an interface that is up and not the loopback has a usable
// address (not host- or link-scoped) and a route out through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
            std::string name{};  // "eth0", "wlan0"
        };
        struct Address {
            int link = 0;
            std::uint8_t scope = 0;  // RT_SCOPE_*
        };
        struct Route {
            int link = 0;             // the output interface (each next hop of a multipath route)
            std::uint32_t table = 0;  // RT_TABLE_*
            std::uint8_t type = 0;    // RTN_*
            std::string gateway{};    // the next hop's address as text; empty for a direct route
        };
        std::vector<Link> links;
        std::vector<Address> addresses;
        std::vector<Route> routes;
    };

    static bool isSatisfied(const Snapshot& snapshot);
    // Which network the path goes through: the names of the usable interfaces in the kernel's
    // order joined by ",", then "|", then the gateways of their routes, sorted, joined by ",".
    // Another Wi-Fi network or a switch to a cable changes it while the path stays satisfied.
    static std::string signature(const Snapshot& snapshot);
    // The kernel's tables now; nullopt when they cannot be read.
    static std::optional<Snapshot> currentSnapshot();

    NetlinkPathMonitor();
    ~NetlinkPathMonitor() override;
    NetlinkPathMonitor(const NetlinkPathMonitor&) = delete;
    NetlinkPathMonitor& operator=(const NetlinkPathMonitor&) = delete;

    // Reports the current state, then each change. One start per monitor; later ones are ignored.
    // cancel() may be called from the handler; the monitor must not be destroyed there.
    void start(PathHandler handler) override;
    // Like start(), with the path's signature: reports the current state, then each change of
    // either. One start or watch per monitor.
    using PathUpdateHandler = std::function<void(bool satisfied, const std::string& signature)>;
    void watch(PathUpdateHandler handler);
    void cancel() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
