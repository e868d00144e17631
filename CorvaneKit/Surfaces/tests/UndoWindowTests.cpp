/*
 * Pins the undo window, which holds values under an id until a deadline passes. A value leaves in
 * one of three ways: take gives it back before its deadline, expire hands over those that are due,
 * and drain empties the rest. The window has no clock of its own, so each call that depends on
 * time is given the current time.
 */
#include "Surfaces/UndoWindow.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <limits>
#include <string>

#include "Support/Clock.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// The owner's view: it reads the time from its clock, which the test moves.
class UndoWindowTest : public ::testing::Test {
protected:
    // The context must stay declared before the clock, which is constructed from it.
    asio::io_context context;
    VirtualClock clock{context};
    UndoWindow<std::string> window;
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
};

TEST_F(UndoWindowTest, TakeBackUntilTheDeadlineThenExpire) {
    window.add("archive", a, clock.monotonicNow(), 5.0);
    EXPECT_EQ(window.nextDeadline(), clock.monotonicNow() + 5s);
    // One nanosecond short of the deadline is still in time.
    clock.advance(5s - 1ns);
    EXPECT_EQ(window.take(a, clock.monotonicNow()), "archive");
    EXPECT_TRUE(window.isEmpty());

    window.add("trash", b, clock.monotonicNow(), 5.0);
    clock.advance(5s);
    EXPECT_FALSE(window.take(b, clock.monotonicNow()));  // exactly at the deadline: too late
    // A refused take leaves the entry in place, so that expire can still hand it over.
    EXPECT_FALSE(window.isEmpty());
    EXPECT_EQ(window.expire(clock.monotonicNow()), std::vector<std::string>{"trash"});
    EXPECT_TRUE(window.isEmpty());

    EXPECT_FALSE(window.take(c, clock.monotonicNow()));  // never added
    EXPECT_TRUE(window.expire(clock.monotonicNow()).empty());
    EXPECT_TRUE(window.drain().empty());
    EXPECT_FALSE(window.nextDeadline());
}

TEST_F(UndoWindowTest, ExpiresByDeadlineAndDrainsInTheOrderAdded) {
    const auto start = clock.monotonicNow();
    window.add("B", b, start, 10);
    window.add("A", a, start, 5);
    window.add("C", c, start, 20);
    EXPECT_EQ(window.nextDeadline(), start + 5s);
    clock.advance(15s);
    // Expiry follows the deadlines, not the order of adding: A was due at 5 s and B at 10 s,
    // although B went in first. C is due at 20 s and stays.
    EXPECT_EQ(window.expire(clock.monotonicNow()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(window.nextDeadline(), start + 20s);

    // Ids a and b are free again after the expiry. A length of zero or below is accepted and is
    // due at once.
    window.add("now", a, clock.monotonicNow(), 0);
    window.add("before", b, clock.monotonicNow(), -1.5);
    EXPECT_FALSE(window.take(a, clock.monotonicNow()));
    EXPECT_EQ(window.drain(), (std::vector<std::string>{"C", "now", "before"}));
    EXPECT_TRUE(window.isEmpty());
}

TEST_F(UndoWindowTest, LengthsBeyondTheClocksRangeAreHeldToIt) {
    const auto now = clock.monotonicNow();
    window.add("forever", a, now, std::numeric_limits<double>::infinity());
    window.add("long ago", b, now, -1e300);
    window.add("nan", c, now, std::numeric_limits<double>::quiet_NaN());
    // An infinite length is held to the latest time point the clock can express, so it never comes
    // due here.
    EXPECT_EQ(window.entries()[0].deadline, UndoWindow<std::string>::TimePoint::max());
    // A NaN length counts as due at once instead of lasting for ever.
    EXPECT_EQ(window.expire(now), (std::vector<std::string>{"long ago", "nan"}));
    EXPECT_EQ(window.take(a, now), "forever");
}

}  // namespace
}  // namespace corvane
