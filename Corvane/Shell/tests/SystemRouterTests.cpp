/*
 * Checks how SystemRouter turns links from the system into requests and when it performs them.
 * open() and submit() only queue; the requests run on a later turn of the loop, in order, and wait
 * while no performer is registered. The tests replace the loop with plain lists of functions and
 * turn them by hand, so each stage can be looked at separately.
 */
#include "Shell/core/SystemRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Surfaces/CorvaneLink.h"

namespace corvane {
namespace {

// Posted functions wait in a list until the test turns the loop.
struct Harness {
    std::vector<std::function<void()>> posted;
    std::vector<SystemRouter::Request> performed;
    SystemRouter router{[this](std::function<void()> f) { posted.push_back(std::move(f)); }};
    void turn() {
        // The list is taken out before it runs, so a function posted meanwhile waits for the next
        // turn and doesn't grow the vector being walked.
        auto now = std::move(posted);
        posted.clear();
        for (auto& f : now) f();
    }
    void registerWindow() {
        router.registerPerformer([this](const SystemRouter::Request& r) { performed.push_back(r); });
    }
};

MailtoRequest to(std::string address) {
    MailtoRequest request;
    request.to = {std::move(address)};
    return request;
}

TEST(SystemRouter, RoutesEachKindInOrderAndGathersFilesIntoOneNewMessageLast) {
    Harness h;
    h.registerWindow();
    const auto account = Uuid::random();
    // Eight links give four requests. The two local files are joined into one message that comes
    // last, although the first file leads the list; the web link, the text that is no URL and the
    // file on another host give nothing. The scheme matches in capitals too, and %20 in a path
    // becomes a space.
    h.router.open({"file:///home/a/Report%20Q3.pdf", "mailto:ann@example.com", "https://example.com/",
                   "CORVANE://inbox", "file:///tmp/b.txt", CorvaneLink::message(account, "INBOX", 42).url().string(),
                   "not a url at all", "file://otherhost/x"});
    EXPECT_TRUE(h.performed.empty()) << "performed inside open()";
    h.turn();
    const std::vector<SystemRouter::Request> expected{
        SystemRouter::Compose{to("ann@example.com"), {}},
        SystemRouter::ShowInbox{},
        SystemRouter::RevealMessage{account, "INBOX", 42},
        SystemRouter::Compose{MailtoRequest{}, {"/home/a/Report Q3.pdf", "/tmp/b.txt"}},
    };
    EXPECT_EQ(h.performed, expected);
}

TEST(SystemRouter, RequestsBeforeAnyWindowWaitAndRunOnceAfterRegistration) {
    Harness h;
    h.router.open({"mailto:a@example.com"});
    h.router.submit(CorvaneLink::inbox());
    h.turn();
    EXPECT_TRUE(h.performed.empty());
    // The turn had no performer to give the requests to, so both must still be queued.
    EXPECT_EQ(h.router.pendingCount(), 2u);
    h.registerWindow();
    h.turn();
    ASSERT_EQ(h.performed.size(), 2u);
    EXPECT_EQ(h.performed[1], SystemRouter::Request(SystemRouter::ShowInbox{}));
    // Another turn must not perform the same requests again.
    h.turn();
    EXPECT_EQ(h.performed.size(), 2u);
    EXPECT_EQ(h.router.pendingCount(), 0u);
}

TEST(SystemRouter, ComposeLinkFillsTheMessage) {
    Harness h;
    h.registerWindow();
    MailtoRequest fields = to("bo@example.com");
    fields.subject = "Hi";
    h.router.submit(CorvaneLink::compose(fields));
    h.turn();
    ASSERT_EQ(h.performed.size(), 1u);
    EXPECT_EQ(h.performed[0], SystemRouter::Request(SystemRouter::Compose{fields, {}}));
}

// Links read beside the main loop (a link may be megabytes long): open() only hands them to the
// reader; their requests join the queue in the order of the open() calls, and a router that
// ended before a reading finished takes nothing from it.
TEST(SystemRouter, LinksReadBesideTheMainLoopJoinInOrder) {
    // These outlive the router, which the block below ends, so work it left behind can still be
    // run afterwards.
    std::vector<std::function<void()>> posted, reads;
    std::vector<SystemRouter::Request> performed;
    const auto turn = [](std::vector<std::function<void()>>& queue) {
        auto now = std::move(queue);
        queue.clear();
        for (auto& f : now) f();
    };
    {
        SystemRouter router([&](std::function<void()> f) { posted.push_back(std::move(f)); },
                            [&](std::function<void()> f) { reads.push_back(std::move(f)); });
        router.registerPerformer([&](const SystemRouter::Request& r) { performed.push_back(r); });
        router.open({"mailto:ann@example.com"});
        router.open({"corvane://inbox"});
        // Both links are waiting to be read, so there are no requests to count yet.
        EXPECT_EQ(reads.size(), 2u);
        EXPECT_EQ(router.pendingCount(), 0u);
        turn(reads);
        turn(posted);  // the readings' results join the queue...
        turn(posted);  // ...and are performed on the next turn
        const std::vector<SystemRouter::Request> expected{SystemRouter::Compose{to("ann@example.com"), {}},
                                                          SystemRouter::ShowInbox{}};
        EXPECT_EQ(performed, expected);

        router.open({"corvane://inbox"});
        // The reading finishes while the router still exists, but its result is only posted, not
        // yet delivered.
        turn(reads);
    }
    // The result is delivered after the router has ended. It must not touch the router, and the
    // count stays at the two requests performed before.
    turn(posted);
    EXPECT_EQ(performed.size(), 2u);
}

}  // namespace
}  // namespace corvane
