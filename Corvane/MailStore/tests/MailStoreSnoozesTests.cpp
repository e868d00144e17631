// Snoozes: the pending list, the wake timer and reminders.
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/SnoozeStore.h"

namespace corvane::testing {
namespace {

class MailStoreSnoozes : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        writeAccounts({first, second});
        start();
    }
    SnoozeEntry entry(std::string id, Date until, bool notified = false) {
        SnoozeEntry snooze;
        snooze.messageID = std::move(id);
        snooze.until = until;
        snooze.snoozedAt = clock->now();
        snooze.mailbox = "INBOX";
        snooze.subject = "S";
        snooze.notified = notified;
        return snooze;
    }
    Date now() { return clock->now(); }
    MailAccount first, second;
};

TEST_F(MailStoreSnoozes, FarWakesAreReachedInStepsOfAMinute) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<a@x>", now() + std::chrono::minutes(10))}));
    store->scheduleSnoozeWake();
    advance(std::chrono::seconds(60));
    EXPECT_TRUE(system->snoozeReminders.empty());
    advance(std::chrono::seconds(9 * 60));
    ASSERT_EQ(system->snoozeReminders.size(), 1u);
    EXPECT_EQ(system->snoozeReminders[0].second, first.id);
    EXPECT_TRUE(store->snoozes().at(first.id).entries.begin()->second.notified);
    advance(std::chrono::minutes(5));
    EXPECT_EQ(system->snoozeReminders.size(), 1u);  // once only
}

TEST_F(MailStoreSnoozes, NearWakesSleepAtLeastHalfASecondAndTheEarliestBookWins) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<a@x>", now() + std::chrono::seconds(90))}));
    store->setSnoozeBook(second.id, SnoozeBook({entry("<b@x>", now() + std::chrono::seconds(30))}));
    store->scheduleSnoozeWake();
    settle();
    EXPECT_EQ(clock->nextDeadline(), clock->monotonicNow() + std::chrono::seconds(30));

    store->setSnoozeBook(first.id, SnoozeBook({entry("<c@x>", now() + std::chrono::milliseconds(200))}));
    store->scheduleSnoozeWake();
    settle();
    EXPECT_EQ(clock->nextDeadline(), clock->monotonicNow() + std::chrono::milliseconds(500));
}

TEST_F(MailStoreSnoozes, OldEntriesArePrunedAfterTheirReminder) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<old@x>", now() - std::chrono::hours(24 * 31)),
                                               entry("<keep@x>", now() - std::chrono::hours(24 * 29), true)}));
    store->wakeDueSnoozes();
    ASSERT_EQ(system->snoozeReminders.size(), 1u);
    EXPECT_EQ(system->snoozeReminders[0].first.front().messageID, "<old@x>");
    EXPECT_EQ(store->snoozes().at(first.id).entries.size(), 1u);
}

TEST_F(MailStoreSnoozes, WithNotificationsOffDueEntriesAreMarkedAndSavedSilently) {
    ASSERT_TRUE(defaults->set("notificationsEnabled", false));
    store->setSnoozeBook(first.id, SnoozeBook({entry("<a@x>", now() - std::chrono::seconds(1))}));
    store->wakeDueSnoozes();
    settle();
    EXPECT_TRUE(system->snoozeReminders.empty());
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    const auto saved = files.loadBook(first.id);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->entries.begin()->second.notified);
}

TEST_F(MailStoreSnoozes, ThePendingListFollowsTheSelectionScope) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<late@x>", now() + std::chrono::hours(2))}));
    store->setSnoozeBook(second.id, SnoozeBook({entry("<soon@x>", now() + std::chrono::hours(1)),
                                                entry("<past@x>", now() - std::chrono::hours(1))}));
    store->setSelectedMailbox(MailboxRef::allInboxes());
    auto entries = store->snoozedEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.messageID, "<soon@x>");
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    entries = store->snoozedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].account.id, first.id);
    store->setSelectedMailbox(std::nullopt);
    EXPECT_TRUE(store->snoozedEntries().empty());
}

TEST_F(MailStoreSnoozes, AReminderDueWhileClosedComesOnceAtStart) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<a@x>", now() - std::chrono::minutes(5))}));
    store->saveSnoozes(first.id);
    settle();
    store.reset();
    system->snoozeReminders.clear();
    start();
    EXPECT_EQ(system->snoozeReminders.size(), 1u);
    store->handleWake();
    settle();
    EXPECT_EQ(system->snoozeReminders.size(), 1u);
}

TEST_F(MailStoreSnoozes, UndoingASnoozeTakesBackItsEntriesAndRearmsTheTimer) {
    const SnoozeBook before({entry("<early@x>", now() + std::chrono::seconds(20))});
    store->setSnoozeBook(first.id, before);
    const auto written = entry("<new@x>", now() + std::chrono::seconds(5));
    const auto undo = store->snoozeUndoAction(first.id, {{"<new@x>", std::nullopt, written}});
    store->setSnoozeBook(first.id, SnoozeBook({entry("<early@x>", now() + std::chrono::seconds(20)), written}));
    store->scheduleSnoozeWake();
    undo();
    settle();
    EXPECT_EQ(store->snoozes().at(first.id), before);
    EXPECT_EQ(clock->nextDeadline(), clock->monotonicNow() + std::chrono::seconds(20));
}

}  // namespace
}  // namespace corvane::testing
