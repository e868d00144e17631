// The link to the notch app over a real socket, with a real peer process at the other end: whom
// it accepts, what the greeting must be, and what a peer that goes away or sends a broken frame
// does to it.
#include <gtest/gtest.h>


#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "MailStore/core/NotchBridgeLink.h"
#include "MailStore/tests/NotchPeer.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::NotchPeer;
using testing::notchPeerProgram;

// What the link reported, from its thread.
struct LinkRecord {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::string, BridgeEvent>> events;
    std::vector<std::vector<std::string>> lost;
    std::vector<std::optional<BridgeState>> states;

    void wire(NotchBridgeLink& link) {
        link.onEvent = [this](const std::string& id, BridgeEvent event) { note([&] { events.emplace_back(id, event); }); };
        link.onLost = [this](const std::vector<std::string>& ids) { note([&] { lost.push_back(ids); }); };
        link.onState = [this](std::optional<BridgeState> state) { note([&] { states.push_back(state); }); };
    }
    template <typename Change> void note(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
    template <typename Done> bool waitFor(Done done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), done);
    }
};

BridgeMessage notchCode(const std::string& id) {
    return {BridgeCode{.id = id, .code = "482913", .display = "482 913", .sender = "Bank", .account = std::nullopt,
                       .accountColor = std::nullopt, .expiresAt = 4102444800, .verified = true, .newSender = false,
                       .clearAfter = std::nullopt}};
}

bool sendAndWait(NotchBridgeLink& link, BridgeMessage message) {
    auto promise = std::make_shared<std::promise<bool>>();
    auto answer = promise->get_future();
    link.send(std::move(message), [promise](bool delivered) { promise->set_value(delivered); });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return answer.get();
}

// A slow machine gets more than the app's 0.3 s for the greeting; only "silent" waits it out.
NotchBridgeLink::Setup setupFor(const NotchPeer& peer, std::filesystem::path pinned) {
    return {.socket = peer.socket(),
            .peerExecutable = std::move(pinned),
            .appVersion = "1.0",
            .connectDeadline = std::chrono::seconds(3)};
}

// A link to a peer answering in `mode`, pinned to the peer's program, its reports recorded. The
// link goes first, before the record its callbacks write to.
struct LinkedPeer {
    explicit LinkedPeer(const std::string& mode) : peer(mode), link(setupFor(peer, notchPeerProgram())) {
        record.wire(link);
    }
    NotchPeer peer;
    LinkRecord record;
    NotchBridgeLink link;
};

TEST(NotchBridgeLinkTest, ACodeGoesOnlyToThePinnedProgramGreetingAsThePairedNotchApp) {
    struct Case {
        const char* what;
        const char* mode;
        bool openFolder;
        bool pinThePeer;
        bool delivered;
        std::optional<BridgeState> state;  // the first state the link reported
    };
    const Case cases[] = {
        {"the pinned program, paired", "paired", false, true, true, BridgeState::paired},
        {"another program at the socket", "paired", false, false, false, std::nullopt},
        {"a socket in a folder others can enter", "paired", true, true, false, std::nullopt},
        {"a greeting from another app", "wrong-app", false, true, false, std::nullopt},
        {"no greeting at all", "silent", false, true, false, std::nullopt},
        {"a greeting without a state", "pending", false, true, false, BridgeState::pending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotchPeer peer(c.mode, c.openFolder);
        LinkRecord record;
        NotchBridgeLink link(setupFor(peer, c.pinThePeer ? notchPeerProgram() : std::filesystem::path("/usr/bin/true")));
        record.wire(link);
        EXPECT_EQ(sendAndWait(link, notchCode("0123456789abcdef")), c.delivered);
        std::lock_guard lock(record.mutex);
        if (c.state) {
            ASSERT_FALSE(record.states.empty());
            EXPECT_EQ(record.states.front(), c.state);
        } else {
            EXPECT_TRUE(record.states.empty());
        }
    }
}

// The pinned program is told by its file, not by the path its process shows: a copy bound over
// that path in a mount namespace of the peer's own shows the same path and gets nothing.
TEST(NotchBridgeLinkTest, AnotherProgramBoundOverThePinnedPathGetsNoCode) {
    testing::ScratchFolder scratch;
    const auto installed = scratch.path() / "pellory";
    std::filesystem::copy_file(notchPeerProgram(), installed);
    std::filesystem::permissions(installed, std::filesystem::perms::owner_all);
    struct Case {
        const char* what;
        std::filesystem::path boundOver;
        bool delivered;
    };
    for (const Case& c : {Case{"the installed program", {}, true}, Case{"a copy bound over it", installed, false}}) {
        SCOPED_TRACE(c.what);
        NotchPeer peer("paired", false, installed, c.boundOver);
        NotchBridgeLink link(setupFor(peer, installed));
        EXPECT_EQ(sendAndWait(link, notchCode("0123456789abcdef")), c.delivered);
        EXPECT_EQ(NotchBridgeLink::peerRunning(installed), c.delivered);
    }
}

TEST(NotchBridgeLinkTest, NoListenerAnswersFalse) {
    char folder[] = "/tmp/notch-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(folder);
    NotchBridgeLink link({.socket = root / "Pellory" / "bridge.sock", .peerExecutable = notchPeerProgram(),
                          .appVersion = std::nullopt});
    EXPECT_FALSE(sendAndWait(link, notchCode("0123456789abcdef")));
    NotchBridgeLink noFolder({.socket = std::nullopt, .peerExecutable = notchPeerProgram(), .appVersion = std::nullopt});
    EXPECT_FALSE(sendAndWait(noFolder, notchCode("0123456789abcdef")));
    std::filesystem::remove_all(root);
}

// The peer stops reading after its greeting: the next write meets a socket nobody reads. Without
// care that write raises SIGPIPE, which ends this test program as it would end the app.
TEST(NotchBridgeLinkTest, APeerThatStopsReadingMidWriteLeavesTheAppRunningAndTheSendFalse) {
    LinkedPeer linked("stop-reading");
    auto& link = linked.link;
    auto& record = linked.record;
    EXPECT_FALSE(sendAndWait(link, notchCode("0123456789abcdef")));
    ASSERT_TRUE(record.waitFor([&] { return record.states.size() >= 2; }));
    EXPECT_EQ(record.states.front(), BridgeState::paired);
    EXPECT_EQ(record.states.back(), std::nullopt) << "the dropped connection leaves no state";
}

TEST(NotchBridgeLinkTest, EventsEndLiveCodesAndABrokenFrameOrCodesTurnedOffLoseTheRest) {
    {
        SCOPED_TRACE("a copied code");
        LinkedPeer linked("paired");
        auto& link = linked.link;
        auto& record = linked.record;
        ASSERT_TRUE(sendAndWait(link, notchCode("00000000000000a1")));
        ASSERT_TRUE(record.waitFor([&] { return !record.events.empty(); }));
        EXPECT_EQ(record.events.front(), std::make_pair(std::string("00000000000000a1"), BridgeEvent::copied));
        // Copied ends it: taking it back writes nothing, and a drop later would not report it lost.
        link.revoke("00000000000000a1");
        ASSERT_TRUE(sendAndWait(link, notchCode("00000000000000a2")));
        ASSERT_TRUE(record.waitFor([&] { return record.events.size() == 2; }));
        EXPECT_TRUE(record.lost.empty());
    }
    {
        SCOPED_TRACE("a header announcing more than a frame may hold");
        LinkedPeer linked("bad-frame");
        auto& link = linked.link;
        auto& record = linked.record;
        ASSERT_TRUE(sendAndWait(link, notchCode("00000000000000b1")));
        ASSERT_TRUE(record.waitFor([&] { return !record.lost.empty() && record.states.size() >= 2; }));
        EXPECT_EQ(record.lost.front(), std::vector<std::string>{"00000000000000b1"});
        EXPECT_EQ(record.states.back(), std::nullopt);
        EXPECT_TRUE(record.events.empty());
    }
    {
        SCOPED_TRACE("codes turned off in the notch app with two live");
        LinkedPeer linked("off-after-2");
        auto& link = linked.link;
        auto& record = linked.record;
        ASSERT_TRUE(sendAndWait(link, notchCode("00000000000000c1")));
        ASSERT_TRUE(sendAndWait(link, notchCode("00000000000000c2")));
        ASSERT_TRUE(record.waitFor([&] { return !record.lost.empty(); }));
        EXPECT_EQ(record.lost.front(), (std::vector<std::string>{"00000000000000c1", "00000000000000c2"}));
        EXPECT_EQ(record.states.back(), BridgeState::off);
        // Nothing goes to a notch app that turned codes off.
        EXPECT_FALSE(sendAndWait(link, notchCode("00000000000000c3")));
    }
}

}  // namespace
}  // namespace corvane
