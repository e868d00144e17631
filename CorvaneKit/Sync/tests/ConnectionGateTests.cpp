/*
 * Checks the gate that limits how many callers hold a connection slot at once, and the table that
 * gives each mail host a family and a limit. The callers are coroutines on an io_context that the
 * tests poll by hand, so the counters can be read between steps. A slot taken with acquire stays
 * taken until a matching release, while withConnection returns its slot itself, even when the
 * operation throws or is cancelled.
 */
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "Sync/ConnectionBudget.h"
#include "Sync/ConnectionGate.h"

namespace corvane {
namespace {

// Runs what is ready and returns without waiting for callers parked in the gate. A context that
// has run out of work stops, and without the restart the next poll would do nothing.
void drain(asio::io_context& context) {
    context.restart();
    context.poll();
}

// Takes a slot and keeps it: the test has to call release. The id is noted only once the slot is
// held, so the list shows the order of admission.
asio::awaitable<void> take(ConnectionGate& gate, int id, std::vector<int>& order) {
    co_await gate.acquire();
    order.push_back(id);
}

// Limits of 0 and -2 are raised to 1, since a gate without slots would keep its callers waiting
// forever.
TEST(ConnectionGate, LimitIsAtLeastOne) {
    EXPECT_EQ(ConnectionGate(0).limit(), 1);
    EXPECT_EQ(ConnectionGate(-2).limit(), 1);
    EXPECT_EQ(ConnectionGate(3).limit(), 3);
    EXPECT_EQ(ConnectionGate::shared().limit(), 4);
    EXPECT_EQ(&ConnectionGate::shared(), &ConnectionGate::shared());
}

TEST(ConnectionGate, WaitersGetReleasedSlotsInArrivalOrder) {
    asio::io_context context;
    ConnectionGate gate(2);
    std::vector<int> order;
    // Callers 0 and 1 get the two slots; 2, 3 and 4 line up.
    for (int id = 0; id < 5; ++id) {
        asio::co_spawn(context, take(gate, id, order), asio::detached);
        drain(context);  // arrival order = id
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_EQ(gate.inUseCount(), 2);

    gate.release();
    EXPECT_EQ(gate.inUseCount(), 2);  // handed over, not freed
    // A newcomer cannot take the slot that is on its way to the first waiter.
    asio::co_spawn(context, take(gate, 5, order), asio::detached);
    drain(context);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    // Caller 2 has its slot by now, so three more releases let in 3, 4 and 5, the newcomer last.
    for (int i = 0; i < 3; ++i) {
        gate.release();
        drain(context);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(gate.inUseCount(), 2);
    gate.release();
    gate.release();
    EXPECT_EQ(gate.inUseCount(), 0);
    gate.release();  // unmatched: stays at 0
    EXPECT_EQ(gate.inUseCount(), 0);
    // Slots handed over count as acquired too, so six callers make 6, although only two held slots
    // at a time.
    EXPECT_EQ(gate.acquired(), 6);
    EXPECT_EQ(gate.maxObserved(), 2);
}

TEST(ConnectionGate, ThreeCallersOnTwoSlots) {
    asio::io_context context;
    ConnectionGate gate(2);
    std::vector<int> order;
    for (int id = 0; id < 3; ++id) asio::co_spawn(context, take(gate, id, order), asio::detached);
    drain(context);
    EXPECT_EQ(order.size(), 2u);
    gate.release();
    drain(context);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(gate.inUseCount(), 2);
    gate.release();
    gate.release();
    EXPECT_EQ(gate.inUseCount(), 0);
    EXPECT_EQ(gate.acquired(), 3);
    EXPECT_EQ(gate.maxObserved(), 2);
}

// The post makes the operation suspend once, so its slot is held across a real wait.
asio::awaitable<int> answer(int value) {
    co_await asio::post(asio::use_awaitable);
    co_return value;
}

asio::awaitable<int> failing() {
    co_await asio::post(asio::use_awaitable);
    throw std::runtime_error("no route");
}

// Stores the result or the exception's text, so an outcome that is still empty means the caller
// hasn't finished.
asio::awaitable<void> withSlot(ConnectionGate& gate, asio::awaitable<int> operation, std::string& outcome) {
    try {
        auto guarded = gate.withConnection(std::move(operation));
        outcome = std::to_string(co_await std::move(guarded));
    } catch (const std::exception& error) {
        outcome = error.what();
    }
}

// Both callers share one slot, so the second can only finish if the first gave its slot back.
TEST(ConnectionGate, WithConnectionGivesTheSlotBackAndPassesTheOutcomeOn) {
    asio::io_context context;
    ConnectionGate gate(1);
    std::string first, second;
    asio::co_spawn(context, withSlot(gate, answer(42), first), asio::detached);
    asio::co_spawn(context, withSlot(gate, failing(), second), asio::detached);
    drain(context);
    EXPECT_EQ(first, "42");
    EXPECT_EQ(second, "no route");
    EXPECT_EQ(gate.inUseCount(), 0);
    EXPECT_EQ(gate.acquired(), 2);
    EXPECT_EQ(gate.maxObserved(), 1);
}

TEST(ConnectionGate, CancelledWaiterStillReleasesItsSlotOnce) {
    asio::io_context context;
    ConnectionGate gate(1);
    std::vector<int> order;
    asio::co_spawn(context, take(gate, 0, order), asio::detached);
    drain(context);

    std::string outcome;
    asio::cancellation_signal cancel;
    asio::co_spawn(context, withSlot(gate, answer(7), outcome),
                   asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    // Stands behind the caller about to be cancelled, and would never be admitted if that caller
    // lost the slot it is handed.
    asio::co_spawn(context, take(gate, 2, order), asio::detached);
    drain(context);
    cancel.emit(asio::cancellation_type::terminal);
    drain(context);
    EXPECT_EQ(outcome, "");  // still in line: cancellation does not skip the queue

    gate.release();  // to the cancelled caller, who gives it back, and on to the next
    drain(context);
    EXPECT_NE(outcome, "");
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    EXPECT_EQ(gate.inUseCount(), 1);
    gate.release();
    EXPECT_EQ(gate.inUseCount(), 0);
}

// Waits its turn at `other` (which ignores cancellation), then reaches a co_await where a
// cancelled caller throws.
asio::awaitable<int> afterTurnAt(ConnectionGate& other) {
    auto waiting = other.acquire();
    co_await std::move(waiting);
    // Given back before the co_await that may throw, so a cancelled run leaves no slot of the
    // other gate taken.
    other.release();
    auto posting = asio::post(asio::use_awaitable);
    co_await std::move(posting);
    co_return 1;
}

TEST(ConnectionGate, WithConnectionGivesTheSlotBackOnceWhenCancelledDuringTheOperation) {
    asio::io_context context;
    // Two slots, one of them held by caller 0, make a double release visible: the count would fall
    // to 0. With no other holder it would stop at 0 and hide the mistake.
    ConnectionGate gate(2);
    ConnectionGate other(1);
    std::vector<int> order;
    asio::co_spawn(context, take(gate, 0, order), asio::detached);   // holds a slot throughout
    asio::co_spawn(context, take(other, 1, order), asio::detached);  // keeps the operation waiting
    drain(context);

    std::string outcome;
    asio::cancellation_signal cancel;
    asio::co_spawn(context, withSlot(gate, afterTurnAt(other), outcome),
                   asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    drain(context);
    EXPECT_EQ(gate.inUseCount(), 2);
    // Cancelled while still in line at the other gate, so the cancellation is already pending when
    // the release below lets the operation go on.
    cancel.emit(asio::cancellation_type::terminal);
    other.release();
    drain(context);
    EXPECT_NE(outcome, "") << "the cancelled operation ended with an exception";
    EXPECT_NE(outcome, "1");
    EXPECT_EQ(gate.inUseCount(), 1) << "its own slot back, and only that one";
}

TEST(ConnectionBudget, FamiliesAndLimits) {
    struct Case {
        const char* host;
        const char* family;
        int limit;
    };
    // Case doesn't matter, and a host outside the known families becomes its own family, in lower
    // case, with a limit of 8. acme.com ends in me.com but must not count as icloud. An empty host
    // gives an empty family and the same limit of 8.
    const Case cases[] = {
        {"imap.gmail.com", "google", 15},
        {"IMAP.GMAIL.COM", "google", 15},
        {"smtp.googlemail.com", "google", 15},
        {"imap.google.com", "google", 15},
        {"outlook.office365.com", "microsoft", 16},
        {"imap-mail.outlook.com", "microsoft", 16},
        {"pop3.hotmail.com", "microsoft", 16},
        {"imap.mail.me.com", "icloud", 10},
        {"p01-imap.mail.icloud.com", "icloud", 10},
        {"imap.mail.yahoo.com", "yahoo", 10},
        {"imap.aol.com", "yahoo", 10},
        {"imap.fastmail.com", "fastmail", 8},
        {"Mail.Example.ORG", "mail.example.org", 8},
        {"notgmail.com", "google", 15},  // a plain suffix test
        {"acme.com", "acme.com", 8},
        {"", "", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConnectionBudget::family(c.host), c.family) << c.host;
        EXPECT_EQ(ConnectionBudget::limit(c.host), c.limit) << c.host;
    }
}

}  // namespace
}  // namespace corvane
