/*
 * Checks the rules that turn a snapshot of links, addresses and routes into a yes or no and into a
 * signature text, using snapshots written by hand. The middle test instead reads the machine's
 * real network and runs a live monitor. It can't know whether the machine is online, so it
 * compares the reported state with one computed from a fresh snapshot.
 */
#include <gtest/gtest.h>

#include <linux/rtnetlink.h>
#include <net/if.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include "Platform/NetlinkPathMonitor.h"

using namespace corvane;
using Snapshot = NetlinkPathMonitor::Snapshot;

namespace {

// Carries both signs of a working carrier, running and lower-up. Rows that need one without the
// other spell out their flags instead.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING | 0x10000 /* IFF_LOWER_UP */;
const Snapshot::Link kLoopback{1, kUp | IFF_LOOPBACK};
const Snapshot::Link kEth{2, kUp | IFF_BROADCAST};
// The first number in links, addresses and routes is the interface index, and it is what joins the
// three lists: kEth, kGlobal and kDefault all belong to interface 2.
const Snapshot::Address kLoopbackAddress{1, RT_SCOPE_HOST};
const Snapshot::Address kGlobal{2, RT_SCOPE_UNIVERSE};
const Snapshot::Route kDefault{2, RT_TABLE_MAIN, RTN_UNICAST};

}  // namespace

// One and the same interface must pass every condition: up with carrier, not a loopback, an
// address of site or universe scope, and a unicast route outside the local table. With the address
// on link 2 and the route on link 3 the answer is false, though both links are up.
TEST(NetlinkPathMonitor, SatisfiedNeedsAnUpInterfaceWithAddressAndRoute) {
    struct Case {
        const char* name;
        Snapshot snapshot;
        bool satisfied;
    } cases[] = {
        {"nothing", {}, false},
        {"loopback only", {{kLoopback}, {kLoopbackAddress}, {{1, RT_TABLE_MAIN, RTN_UNICAST}}}, false},
        {"wired with address and route", {{kLoopback, kEth}, {kLoopbackAddress, kGlobal}, {kDefault}}, true},
        {"site-scoped address", {{kEth}, {{2, RT_SCOPE_SITE}}, {kDefault}}, true},
        {"policy routing table", {{kEth}, {kGlobal}, {{2, 100, RTN_UNICAST}}}, true},
        {"no route", {{kEth}, {kGlobal}, {}}, false},
        {"only the local table", {{kEth}, {kGlobal}, {{2, RT_TABLE_LOCAL, RTN_UNICAST}}}, false},
        {"unreachable route", {{kEth}, {kGlobal}, {{2, RT_TABLE_MAIN, RTN_UNREACHABLE}}}, false},
        {"no address", {{kEth}, {}, {kDefault}}, false},
        {"link-local address only", {{kEth}, {{2, RT_SCOPE_LINK}}, {kDefault}}, false},
        {"administratively down", {{{2, IFF_BROADCAST}}, {kGlobal}, {kDefault}}, false},
        {"up without carrier", {{{2, IFF_UP | IFF_BROADCAST}}, {kGlobal}, {kDefault}}, false},
        {"carrier reported as lower-up only", {{{2, IFF_UP | 0x10000}}, {kGlobal}, {kDefault}}, true},
        {"address on one link, route on another", {{kEth, {3, kUp}}, {kGlobal}, {{3, RT_TABLE_MAIN, RTN_UNICAST}}}, false},
        {"route through the loopback", {{kLoopback, kEth}, {{1, RT_SCOPE_UNIVERSE}}, {{1, RT_TABLE_MAIN, RTN_UNICAST}}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(NetlinkPathMonitor::isSatisfied(c.snapshot), c.satisfied) << c.name;
}

TEST(NetlinkPathMonitor, StartReportsTheCurrentStateAndCancelStopsCalls) {
    const auto snapshot = NetlinkPathMonitor::currentSnapshot();
    ASSERT_TRUE(snapshot);
    // Every machine has the loopback, its host-scoped address and its routes in the local table.
    int loopback = 0;
    // The loopback is found by its flag, not by assuming index 1. Interface indexes start at 1, so
    // 0 can stand for "not found".
    for (const auto& link : snapshot->links) {
        if (link.flags & IFF_LOOPBACK) loopback = link.index;
    }
    ASSERT_NE(loopback, 0);
    EXPECT_TRUE(std::ranges::any_of(snapshot->addresses, [&](const auto& a) {
        return a.link == loopback && a.scope == RT_SCOPE_HOST;
    }));
    EXPECT_TRUE(std::ranges::any_of(snapshot->routes, [&](const auto& r) {
        return r.link == loopback && r.table == RT_TABLE_LOCAL;
    }));

    NetlinkPathMonitor monitor;
    std::promise<bool> first;
    std::atomic<int> calls{0};
    monitor.start([&](bool satisfied) {
        // The monitor may report again when the network changes, and a promise throws if it is set
        // twice, so only the call that finds the counter at 0 sets it.
        if (calls++ == 0) first.set_value(satisfied);
    });
    auto reported = first.get_future();
    ASSERT_EQ(reported.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The expected value is read after the report, so this holds only while the network stays
    // unchanged between the two.
    EXPECT_EQ(reported.get(), NetlinkPathMonitor::isSatisfied(*NetlinkPathMonitor::currentSnapshot()));
    monitor.cancel();
    // Taken after the first cancel, so a later call to the handler would make the count differ.
    const int afterCancel = calls;
    monitor.cancel();  // twice is harmless
    EXPECT_EQ(calls, afterCancel);
}

TEST(NetlinkPathMonitor, SignatureNamesTheUsableInterfacesAndTheirGateways) {
    const Snapshot::Link wifi{3, kUp | IFF_BROADCAST, "wlan0"};
    const Snapshot::Link cable{2, kUp | IFF_BROADCAST, "eth0"};
    const Snapshot::Link loopback{1, kUp | IFF_LOOPBACK, "lo"};
    struct Case {
        const char* name;
        Snapshot snapshot;
        std::string signature;
    } cases[] = {
        {"nothing", {}, "|"},
        {"wi-fi", {{loopback, wifi}, {kLoopbackAddress, {3, RT_SCOPE_UNIVERSE}}, {{3, RT_TABLE_MAIN, RTN_UNICAST, "192.168.1.1"}}},
         "wlan0|192.168.1.1"},
        {"cable", {{loopback, cable}, {kLoopbackAddress, kGlobal}, {{2, RT_TABLE_MAIN, RTN_UNICAST, "10.0.0.1"}}},
         "eth0|10.0.0.1"},
        {"both, gateways sorted",
         {{cable, wifi},
          {kGlobal, {3, RT_SCOPE_UNIVERSE}},
          {{3, RT_TABLE_MAIN, RTN_UNICAST, "192.168.1.1"}, {2, RT_TABLE_MAIN, RTN_UNICAST, "10.0.0.1"}}},
         "eth0,wlan0|10.0.0.1,192.168.1.1"},
        {"link-local only", {{cable}, {{2, RT_SCOPE_LINK}}, {{2, RT_TABLE_MAIN, RTN_UNICAST, "10.0.0.1"}}}, "|"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetlinkPathMonitor::signature(c.snapshot), c.signature) << c.name;
}
