/*
 * Watches the kernel's links, addresses and routes and reports whether a usable network path
 * exists and which one it is. A worker thread listens for routing messages, but uses them only as
 * a hint: after any of them it dumps all three tables afresh, judges the snapshot and calls the
 * handler if the result differs from the last one. An eventfd wakes the thread for cancelling. The
 * handler and the cancelled flag are shared between threads under one lock, which is held while
 * the handler runs.
 */
#include "Platform/NetlinkPathMonitor.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <arpa/inet.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Logger.h"

namespace corvane {

namespace {

// Sole owner of a descriptor, closed on destruction; a negative value means none. Deleting the
// copies also rules out moves, so no descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

using Snapshot = NetlinkPathMonitor::Snapshot;

// IFF_LOWER_UP (carrier) from <linux/if.h>, which cannot be included beside <net/if.h>.
constexpr unsigned kLowerUp = 0x10000;

// The length test comes first because the fixed part is read without further checks. A link
// without a name attribute is still recorded, with an empty name.
void parseLink(const nlmsghdr* header, Snapshot& snapshot) {
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    std::string name;
    int length = static_cast<int>(IFLA_PAYLOAD(header));
    // RTA_NEXT also reduces length by the aligned size of the attribute, and RTA_OK stops the walk
    // when the remainder cannot hold another one.
    for (auto* attribute = IFLA_RTA(info); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFLA_IFNAME)
            name.assign(static_cast<const char*>(RTA_DATA(attribute)),
                        ::strnlen(static_cast<const char*>(RTA_DATA(attribute)), RTA_PAYLOAD(attribute)));
    }
    snapshot.links.push_back({info->ifi_index, info->ifi_flags, std::move(name)});
}

// Gives an empty string for an unknown family or too few bytes, which later code takes as "no
// gateway". The size test keeps inet_ntop from reading past the attribute.
std::string addressText(std::uint8_t family, const void* data, std::size_t size) {
    char text[INET6_ADDRSTRLEN] = {};
    if ((family == AF_INET && size >= 4) || (family == AF_INET6 && size >= 16))
        if (::inet_ntop(family, data, text, sizeof text)) return text;
    return {};
}

void parseAddress(const nlmsghdr* header, Snapshot& snapshot) {
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) return;
    const auto* info = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
    snapshot.addresses.push_back({static_cast<int>(info->ifa_index), info->ifa_scope});
}

// Adds one snapshot route per output interface, so a multipath route over two interfaces becomes
// two entries and a route that names no interface adds none.
void parseRoute(const nlmsghdr* header, Snapshot& snapshot) {
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return;
    const auto* info = static_cast<const rtmsg*>(NLMSG_DATA(header));
    // The header field is one byte wide and cannot hold an id such as 1000; the RTA_TABLE
    // attribute carries all 32 bits and replaces it when present.
    std::uint32_t table = info->rtm_table;
    std::vector<int> links;
    std::string gateway;
    int length = static_cast<int>(RTM_PAYLOAD(header));
    for (auto* attribute = RTM_RTA(info); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == RTA_TABLE && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t)) {
            std::memcpy(&table, RTA_DATA(attribute), sizeof table);
        } else if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int)) {
            int link = 0;
            std::memcpy(&link, RTA_DATA(attribute), sizeof link);
            links.push_back(link);
        } else if (attribute->rta_type == RTA_GATEWAY) {
            gateway = addressText(info->rtm_family, RTA_DATA(attribute), RTA_PAYLOAD(attribute));
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            auto* hop = static_cast<rtnexthop*>(RTA_DATA(attribute));
            int left = static_cast<int>(RTA_PAYLOAD(attribute));
            while (RTNH_OK(hop, left)) {
                links.push_back(hop->rtnh_ifindex);
                // The length must be taken from the current hop before moving on; next hops are
                // padded to four bytes, hence the alignment.
                left -= NLMSG_ALIGN(hop->rtnh_len);
                hop = RTNH_NEXT(hop);
            }
        }
    }
    // Done after the loop, so the result does not depend on whether the table, interface or
    // gateway attribute came first.
    for (const int link : links) snapshot.routes.push_back({link, table, info->rtm_type, gateway});
}

// One dump request on its own socket; false when the kernel could not be asked or answered
// with an error.
bool dump(std::uint16_t type, std::uint8_t family, Snapshot& snapshot) {
    // A socket per request means replies of an abandoned dump cannot mix with the next one, so the
    // sequence number need not be compared.
    Fd socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (socket.get() < 0) return false;
    struct {
        nlmsghdr header;
        rtgenmsg message;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.message.rtgen_family = family;
    // A zero port id, left by the initialiser, addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket.get(), &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) < 0) {
        return false;
    }
    // Aligned because the bytes are read in place as nlmsghdr.
    alignas(nlmsghdr) char buffer[32768];
    // A dump arrives as many messages over several reads; only NLMSG_DONE marks it complete. On
    // failure the snapshot may already be partly filled, so the caller must discard it.
    for (;;) {
        const ssize_t received = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (received < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (received == 0) return false;
        auto length = static_cast<unsigned>(received);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE) return true;
            if (header->nlmsg_type == NLMSG_ERROR) return false;
            if (header->nlmsg_type == RTM_NEWLINK) parseLink(header, snapshot);
            if (header->nlmsg_type == RTM_NEWADDR) parseAddress(header, snapshot);
            if (header->nlmsg_type == RTM_NEWROUTE) parseRoute(header, snapshot);
        }
    }
}

}  // namespace

namespace {

// The interfaces that are up, not the loopback, and have an address that reaches beyond the link.
std::set<int> addressedLinks(const Snapshot& snapshot) {
    // With lo as link 1 and a running eth0 as link 2 holding a global address (scope 0) and an
    // fe80:: one (scope 253), the result is {2}. Smaller scope values reach further, and
    // RT_SCOPE_LINK is 253.
    std::set<int> candidates;
    for (const auto& link : snapshot.links) {
        // Being switched on is not enough: IFF_UP stays set with the cable unplugged, so a running
        // or carrier flag is required too.
        const bool up = (link.flags & IFF_UP) && (link.flags & (IFF_RUNNING | kLowerUp));
        if (up && !(link.flags & IFF_LOOPBACK)) candidates.insert(link.index);
    }
    std::set<int> addressed;
    for (const auto& address : snapshot.addresses) {
        // Host- and link-scoped addresses (fe80::/10 on every interface) reach nothing beyond.
        if (address.scope < RT_SCOPE_LINK && candidates.contains(address.link)) addressed.insert(address.link);
    }
    return addressed;
}

// The local table holds the machine's own addresses, and types such as blackhole or unreachable
// carry no traffic. Destinations are not in the snapshot, so a route to the interface's own subnet
// counts just like a default route.
bool leadsOut(const Snapshot::Route& route, const std::set<int>& addressed) {
    return route.type == RTN_UNICAST && route.table != RT_TABLE_LOCAL && addressed.contains(route.link);
}

}  // namespace

bool NetlinkPathMonitor::isSatisfied(const Snapshot& snapshot) {
    const auto addressed = addressedLinks(snapshot);
    return std::ranges::any_of(snapshot.routes, [&](const auto& route) { return leadsOut(route, addressed); });
}

std::string NetlinkPathMonitor::signature(const Snapshot& snapshot) {
    const auto addressed = addressedLinks(snapshot);
    std::string text;
    std::set<int> named;
    for (const auto& link : snapshot.links) {
        // An interface listed twice in the snapshot is named once.
        if (!addressed.contains(link.index) || !named.insert(link.index).second) continue;
        if (!text.empty()) text += ",";
        text += link.name;
    }
    // The set sorts and removes duplicates, so a mere reordering of the routes does not look like
    // another network.
    std::set<std::string> gateways;
    for (const auto& route : snapshot.routes)
        if (leadsOut(route, addressed) && !route.gateway.empty()) gateways.insert(route.gateway);
    text += "|";
    bool first = true;
    for (const auto& gateway : gateways) {
        if (!first) text += ",";
        text += gateway;
        first = false;
    }
    return text;
}

// The three dumps are not one atomic view. When a table changes between them, the resulting
// message makes the monitor's thread look again.
std::optional<Snapshot> NetlinkPathMonitor::currentSnapshot() {
    Snapshot snapshot;
    if (!dump(RTM_GETLINK, AF_UNSPEC, snapshot) || !dump(RTM_GETADDR, AF_UNSPEC, snapshot) ||
        !dump(RTM_GETROUTE, AF_UNSPEC, snapshot)) {
        return std::nullopt;
    }
    return snapshot;
}

struct NetlinkPathMonitor::Impl {
    std::mutex lock;  // guards handler calls against cancel
    bool cancelled = false;
    PathUpdateHandler handler;
    std::thread thread;
    // Set by the first watch() and never cleared, so a monitor cannot be started again after
    // cancel().
    std::atomic<bool> running{false};
    // Written once by cancel() and never read back, so it stays readable and the thread cannot
    // miss it, even when busy elsewhere.
    Fd wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    Logger log{"NetworkPath"};

    // The flag is tested and the handler called under one lock: once cancel() on another thread
    // has returned, no further call comes.
    void report(bool satisfied, const std::string& signature) {
        std::lock_guard hold(lock);
        if (!cancelled && handler) handler(satisfied, signature);
    }

    bool isCancelled() {
        std::lock_guard hold(lock);
        return cancelled;
    }

    void run() {
        Fd events(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                          RTMGRP_IPV6_ROUTE;
        // A failure here is only logged; the current state is still reported once below, but later
        // changes go unnoticed.
        if (events.get() < 0 ||
            ::bind(events.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) < 0) {
            log.error(std::string("cannot listen to routing messages: ") + std::strerror(errno));
        }
        // Subscribed before the first dump, so no change falls between the two.
        std::optional<std::pair<bool, std::string>> last;
        const auto judge = [&] {
            const auto snapshot = currentSnapshot();
            // Unreadable tables count as no path, with the same "|" that an empty network gives,
            // so the two are not reported as different states.
            std::pair<bool, std::string> state{snapshot && isSatisfied(*snapshot), snapshot ? signature(*snapshot) : "|"};
            // last starts out empty and so differs from any state, which makes the first judgement
            // always reported.
            if (last != state) {
                last = state;
                report(state.first, state.second);
            }
        };
        judge();
        alignas(nlmsghdr) char buffer[32768];
        while (!isCancelled()) {
            pollfd fds[2] = {{wake.get(), POLLIN, 0}, {events.get(), POLLIN, 0}};
            // Without a socket only the wake descriptor is polled; there is no timeout, so the
            // thread sleeps until something happens.
            const int ready = ::poll(fds, events.get() < 0 ? 1 : 2, -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[0].revents) return;
            // Any event bit counts, not just POLLIN: an overflowed socket shows up as POLLERR, and
            // reading it below clears the error.
            if (!fds[1].revents) continue;
            // Any link, address or route message (or a lost one: ENOBUFS) means a fresh look.
            bool changed = false;
            // Empties the non-blocking socket before judging, so a burst of messages costs one set
            // of dumps. The contents are not parsed, so a message cut off by the buffer does no
            // harm.
            for (;;) {
                const ssize_t received = ::recv(events.get(), buffer, sizeof buffer, 0);
                if (received < 0) {
                    if (errno == ENOBUFS) changed = true;
                    if (errno == EINTR || errno == ENOBUFS) continue;
                    break;
                }
                changed = changed || received > 0;
            }
            if (changed) judge();
        }
    }
};

NetlinkPathMonitor::NetlinkPathMonitor() : impl_(std::make_unique<Impl>()) {}

NetlinkPathMonitor::~NetlinkPathMonitor() {
    cancel();
}

void NetlinkPathMonitor::start(PathHandler handler) {
    // Only the satisfied state's changes; the monitor's thread alone touches `last`.
    watch([handler = std::move(handler), last = std::optional<bool>()](bool satisfied, const std::string&) mutable {
        // Signature changes arrive here too and are dropped while the satisfied state is
        // unchanged; the empty initial value lets the first report through.
        if (last == satisfied) return;
        last = satisfied;
        handler(satisfied);
    });
}

void NetlinkPathMonitor::watch(PathUpdateHandler handler) {
    // The exchange lets exactly one caller through, even when several threads call at once.
    if (impl_->running.exchange(true)) return;
    {
        std::lock_guard hold(impl_->lock);
        impl_->handler = std::move(handler);
        impl_->cancelled = false;
    }
    // The thread holds a plain pointer to impl_, so it must be joined before the monitor is
    // destroyed; the destructor's cancel() does this.
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

void NetlinkPathMonitor::cancel() {
    // Taking the lock waits for a handler call in progress on another thread.
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        // Locking again on the same thread would be undefined for std::mutex.
        impl_->cancelled = true;  // the lock is held by the running report
    } else {
        std::lock_guard hold(impl_->lock);
        impl_->cancelled = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(impl_->wake.get(), &one, sizeof one);
    // A thread cannot join itself. After a cancel() from the handler the loop ends by itself, and
    // the join is left to a later cancel() or the destructor on another thread.
    if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id()) impl_->thread.join();
}

}  // namespace corvane
