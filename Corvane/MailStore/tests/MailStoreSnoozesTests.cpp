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
        // Returns are marked only by the process that owns the books.
        lock = startOwningTheLock();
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
    std::shared_ptr<OwnerLock> lock;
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
    settle();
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
    store->changeSnoozes(first.id, [&](SnoozeBook& book) {
        book = SnoozeBook({entry("<a@x>", now() - std::chrono::minutes(5))});
    });
    settle();
    store.reset();
    lock.reset();
    system->snoozeReminders.clear();
    lock = startOwningTheLock();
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

// The helper marks returns in the same files while it owns them: the store's copy, loaded before
// the helper's pass, must neither announce them again nor save over the helper's marks.
TEST_F(MailStoreSnoozes, AReturnTheHelperMarkedIsNotAnnouncedAgainNorSavedOver) {
    store->setSnoozeBook(first.id, SnoozeBook({entry("<a@x>", now() - std::chrono::minutes(1)),
                                               entry("<b@x>", now() + std::chrono::hours(1))}));
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    const SnoozeBook marked({entry("<a@x>", now() - std::chrono::minutes(1), true), entry("<b@x>", now() + std::chrono::hours(1))});
    ASSERT_TRUE(files.write(marked, first.id));

    store->wakeDueSnoozes();
    settle();
    EXPECT_TRUE(system->snoozeReminders.empty());
    EXPECT_EQ(files.loadBook(first.id), marked);
    EXPECT_EQ(store->snoozes().at(first.id), marked);
}

// Without the owner lock the store leaves returns to the helper holding it, and looks again until
// the books are its own.
TEST_F(MailStoreSnoozes, WithoutTheOwnerLockReturnsAreLeftToTheHelper) {
    lock->unlock();
    const SnoozeBook loaded({entry("<a@x>", now() - std::chrono::seconds(1))});
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    ASSERT_TRUE(files.write(loaded, first.id));
    store->setSnoozeBook(first.id, loaded);
    store->wakeDueSnoozes();
    store->scheduleSnoozeWake();
    settle();
    EXPECT_TRUE(system->snoozeReminders.empty());
    EXPECT_EQ(files.loadBook(first.id), loaded);
    EXPECT_EQ(clock->nextDeadline(), clock->monotonicNow() + std::chrono::seconds(MailStore::ownerRetrySeconds));

    ASSERT_TRUE(lock->tryLock());
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    ASSERT_EQ(system->snoozeReminders.size(), 1u);
    EXPECT_TRUE(files.loadBook(first.id)->entries.at("<a@x>").notified);
    advance(std::chrono::minutes(5));
    EXPECT_EQ(system->snoozeReminders.size(), 1u);
}

// Leaving a returned conversation clears its entry in the file as it is now: the helper's marks
// on the other entries stay.
TEST_F(MailStoreSnoozes, LeavingAReturnedConversationKeepsTheHelpersMarks) {
    auto returned = message(1, "INBOX", first.id);
    store->setSnoozeBook(first.id, SnoozeBook({entry(*returned.messageID, now() - std::chrono::hours(1), true),
                                               entry("<other@x>", now() - std::chrono::minutes(1))}));
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    ASSERT_TRUE(files.write(SnoozeBook({entry(*returned.messageID, now() - std::chrono::hours(1), true),
                                        entry("<other@x>", now() - std::chrono::minutes(1), true)}),
                            first.id));
    store->setMessages({returned});
    store->setSelectedMessageID(returned.id());
    store->setSelectedMessageID(std::nullopt);
    settle();
    EXPECT_EQ(files.loadBook(first.id), SnoozeBook({entry("<other@x>", now() - std::chrono::minutes(1), true)}));
    EXPECT_EQ(store->snoozes().at(first.id), *files.loadBook(first.id));
}

// A snooze made while the helper owns the books can't be written then: the store keeps it and
// writes it, to the file as the helper left it, once the books are its own; a later change that
// reads the file again carries it too, so neither loses it.
TEST_F(MailStoreSnoozes, ChangesMadeWhileTheHelperOwnsTheBooksAreWrittenLater) {
    lock->unlock();
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    const auto helperMarked = entry("<helper@x>", now() - std::chrono::minutes(1), true);
    ASSERT_TRUE(files.write(SnoozeBook({helperMarked}), first.id));
    store->setSnoozeBook(first.id, SnoozeBook({entry("<helper@x>", now() + std::chrono::hours(5))}));
    const auto snoozeIn = [&](const std::string& id) {
        store->changeSnoozes(first.id, [&, id](SnoozeBook& book) {
            book.entries[id] = entry(id, now() + std::chrono::hours(1));
        });
    };
    snoozeIn("<a@x>");
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    EXPECT_EQ(files.loadBook(first.id), SnoozeBook({helperMarked}));
    EXPECT_TRUE(store->snoozes().at(first.id).entries.contains("<a@x>"));

    ASSERT_TRUE(lock->tryLock());
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    auto written = files.loadBook(first.id);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->entries.contains("<a@x>"));
    EXPECT_EQ(written->entries.at("<helper@x>"), helperMarked);
    EXPECT_EQ(store->snoozes().at(first.id), *written);

    // Refused again, then a change made once the books are the store's: both go to the file.
    lock->unlock();
    snoozeIn("<b@x>");
    settle();
    ASSERT_TRUE(lock->tryLock());
    snoozeIn("<c@x>");
    settle();
    written = files.loadBook(first.id);
    ASSERT_TRUE(written);
    for (const char* id : {"<a@x>", "<b@x>", "<c@x>", "<helper@x>"})
        EXPECT_TRUE(written->entries.contains(id)) << id;
    EXPECT_EQ(store->snoozes().at(first.id), *written);
    // The retry the refusal asked for finds nothing left to write, and asks for no other.
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    EXPECT_EQ(files.loadBook(first.id), written);
    EXPECT_FALSE(store->isRetryingBookChanges());
}

// The quit writes what was kept while the helper owned the books, when they are the store's by
// then, without waiting for the next retry.
TEST_F(MailStoreSnoozes, QuittingWritesWhatWasKeptWhenTheBooksAreTheStores) {
    lock->unlock();
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    store->changeSnoozes(first.id, [&](SnoozeBook& book) {
        book.entries["<a@x>"] = entry("<a@x>", now() + std::chrono::hours(1));
    });
    settle();
    EXPECT_FALSE(files.loadBook(first.id).has_value() && files.loadBook(first.id)->entries.contains("<a@x>"));
    ASSERT_TRUE(lock->tryLock());
    bool quit = false;
    store->prepareForQuit([&] { quit = true; });
    settle();
    ASSERT_TRUE(quit);
    const auto written = files.loadBook(first.id);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->entries.contains("<a@x>"));
}

// A kept change goes to the file with the next write of that file, also one that marks returns
// and finds nothing new to mark.
TEST_F(MailStoreSnoozes, AKeptChangeIsWrittenByAMarkingThatMarksNothing) {
    lock->unlock();
    SnoozeStore files(support() / "Snoozes", context.get_executor());
    const auto helperMarked = entry("<helper@x>", now() - std::chrono::minutes(1), true);
    ASSERT_TRUE(files.write(SnoozeBook({helperMarked}), first.id));
    store->setSnoozeBook(first.id, SnoozeBook({entry("<helper@x>", now() - std::chrono::minutes(1))}));
    store->changeSnoozes(first.id, [&](SnoozeBook& book) {
        book.entries["<a@x>"] = entry("<a@x>", now() + std::chrono::hours(1));
    });
    settle();
    ASSERT_TRUE(lock->tryLock());
    store->wakeDueSnoozes();
    settle();
    const auto written = files.loadBook(first.id);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->entries.contains("<a@x>"));
    EXPECT_EQ(written->entries.at("<helper@x>"), helperMarked);
    EXPECT_TRUE(system->snoozeReminders.empty());
}

}  // namespace
}  // namespace corvane::testing
