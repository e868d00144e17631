#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/HelperSchedule.h"

namespace corvane {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

const Date kNow = *iso8601::parse("2025-03-04T05:06:07Z");

OutboxItem item(OutboxItem::Status status, Date sendAt) {
    OutboxItem made;
    made.status = std::move(status);
    made.sendAt = sendAt;
    return made;
}

SnoozeEntry snoozed(std::string key, Date until, bool notified) {
    SnoozeEntry entry;
    entry.messageID = std::move(key);
    entry.until = until;
    entry.notified = notified;
    return entry;
}

TEST(HelperSchedule, WakesAtTheEarliestPendingDateWithinTheHorizon) {
    struct Case {
        const char* what;
        std::optional<std::vector<OutboxItem>> outbox;
        std::vector<SnoozeBook> snoozes;
        std::optional<FollowUpBook> followUps;
        Date expected;
        bool idle;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, {}, std::nullopt, kNow + seconds(60), true},
        {"overdue", std::vector{item(OutboxItem::Scheduled{}, kNow - hours(1))}, {}, std::nullopt, kNow, false},
        {"in 10 s", std::vector{item(OutboxItem::Scheduled{}, kNow + seconds(10))}, {}, std::nullopt,
         kNow + seconds(10), false},
        {"in 2 h", std::vector{item(OutboxItem::Scheduled{}, kNow + hours(2))}, {}, std::nullopt, kNow + seconds(60), false},
        {"not scheduled",
         std::vector{item(OutboxItem::Sending{}, kNow), item(OutboxItem::Failed{"no"}, kNow)},
         {},
         std::nullopt,
         kNow + seconds(60),
         true},
        {"snooze",
         std::nullopt,
         {SnoozeBook({snoozed("<a@x>", kNow + seconds(30), false), snoozed("<b@x>", kNow, true)}),
          SnoozeBook({snoozed("<c@x>", kNow + seconds(20), false)})},
         std::nullopt,
         kNow + seconds(20),
         false},
        {"follow-up",
         std::vector{item(OutboxItem::Scheduled{}, kNow + seconds(50))},
         {},
         FollowUpBook{std::vector<FollowUp>{FollowUp{.messageID = "<a@x>", .due = kNow + seconds(5), .notified = false},
                                           FollowUp{.messageID = "<b@x>", .due = kNow, .notified = true}}},
         kNow + seconds(5),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelperSchedule::nextWake(c.outbox, c.snoozes, c.followUps, kNow, 60), c.expected) << c.what;
        EXPECT_EQ(HelperSchedule::isIdle(c.outbox, c.snoozes, c.followUps), c.idle) << c.what;
    }
}

}  // namespace
}  // namespace corvane
