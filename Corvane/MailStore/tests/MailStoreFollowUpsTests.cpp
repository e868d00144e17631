// Follow-up reminders: the check against the inbox lists, the timer, stopping with undo, and the
// file the background helper marks too.
#include <unicode/calendar.h>

#include <memory>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organize/QuietHours.h"
#include "Triage/AccountNotificationSettings.h"
#include "Triage/NotificationSettings.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Drives the follow-up check on a fake clock. A test starts the store, with the owner lock or
// without it, then publishes a book to both the disk and the store, runs the check and settles the
// loop. The outcome is read in three places: the reminders the fake system collected, the file,
// and the store's own book. The store has to be started before a book is published, since
// publishing changes the running store.
class MailStoreFollowUps : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        writeAccounts({account});
    }
    // The store while the helper still owns the books: it takes them when `lock` is taken.
    void startWithoutTheLock() {
        // The lock is only created here, not taken. The store gets the same object, so a test
        // hands it the books later by calling tryLock on this member.
        lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
        auto env = environment();
        env.ownerLock = lock;
        store = MailStore::create(std::move(env));
        settle();
    }
    // The ID becomes the item's key in the book. Dates are relative to the fake clock, so two
    // calls with the same arguments give equal items as long as the clock hasn't moved.
    FollowUp followUp(std::string id, Date due, bool notified = false) {
        FollowUp item;
        item.messageID = std::move(id);
        item.accountID = account.id;
        item.subject = "Quarterly numbers";
        item.recipients = {"ann@example.test", "bob@example.test", "cy@example.test"};
        item.sent = clock->now() - 72h;
        item.due = due;
        item.notified = notified;
        return item;
    }
    // The book on disk and as the store loaded it at start.
    void publish(std::vector<FollowUp> items) {
        // The file is written first, and a failed save leaves the store unchanged. That assertion
        // ends only this helper, not the test that called it.
        const FollowUpBook book(items);
        ASSERT_TRUE(file().save(book));
        store->changeBooks([&](StoreBooks& books) { books.followUps = book; });
    }
    // A new object for each call, so a read doesn't lean on anything an earlier one kept.
    LocalJSONStore<FollowUpBook> file() { return LocalJSONStore<FollowUpBook>(support() / "FollowUps.json", context.get_executor()); }
    std::optional<FollowUpBook> saved() { return file().load(); }
    // Needs a pending deadline, as the result is dereferenced without a check.
    Clock::Duration timerDelay() { return *clock->nextDeadline() - clock->monotonicNow(); }
    Date now() { return clock->now(); }

    MailAccount account;
    std::shared_ptr<OwnerLock> lock;
};

// The first check comes 10 s early, so it only sets the timer. The reminder has to come from the
// timer's own run, without a second call from the test.
TEST_F(MailStoreFollowUps, ADueFollowUpIsRemindedOnceMarkedAndSaved) {
    lock = startOwningTheLock();
    publish({followUp("<sent@example.test>", now() + 10s)});
    store->checkFollowUps();
    settle();
    ASSERT_TRUE(store->followUpTask());
    EXPECT_TRUE(system->followUpReminders.empty());

    advance(10s);
    ASSERT_EQ(system->followUpReminders.size(), 1u);
    EXPECT_EQ(system->followUpReminders[0].first.messageID, "<sent@example.test>");
    EXPECT_EQ(system->followUpReminders[0].second, account.id);
    EXPECT_TRUE(store->books().followUps.items.at("<sent@example.test>").notified);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->items.at("<sent@example.test>").notified);
    EXPECT_FALSE(store->followUpTask());  // nothing waits for a later date

    // The item is overdue by now, so only its mark keeps this check and the next two hours quiet.
    store->checkFollowUps();
    advance(2h);
    EXPECT_EQ(system->followUpReminders.size(), 1u);
}

TEST_F(MailStoreFollowUps, TheTimerWaitsForTheDueDateBetweenOneSecondAndAnHour) {
    lock = startOwningTheLock();
    // The file keeps whole seconds: a date 0.2 s ahead is the next whole second, 0.8 s into this one.
    const struct {
        Clock::Duration dueIn;
        Clock::Duration wait;
        std::chrono::milliseconds intoSecond;
    } cases[] = {{10s, 10s, 0ms}, {5h, 3600s, 0ms}, {200ms, 1s, 800ms}};
    // The rows share one clock and each replaces the book before it. The first two waits, 10 s and
    // 3600 s, are whole seconds, so the clock's fraction is unchanged when the third row moves it
    // on by 0.8 s. In the second row the timer ends after an hour with four hours still to go,
    // which is why no reminder comes of it.
    for (const auto& row : cases) {
        const auto label = std::chrono::duration_cast<std::chrono::milliseconds>(row.dueIn).count();
        advance(row.intoSecond);
        publish({followUp("<sent@example.test>", now() + std::chrono::duration_cast<Date::duration>(row.dueIn))});
        store->checkFollowUps();
        settle();
        ASSERT_TRUE(store->followUpTask()) << label;
        // A copy of the handle, so this timer can still be asked about after its run has made the
        // store set another or drop it.
        const TaskHandle timer = *store->followUpTask();
        // Stopping 1 ms short and then stepping over pins the wait to the millisecond. For the
        // item due in 0.2 s the timer is still unfinished after 999 ms.
        advance(std::chrono::duration_cast<std::chrono::milliseconds>(row.wait) - 1ms);
        EXPECT_FALSE(timer->isFinished()) << label;
        advance(1ms);
        EXPECT_TRUE(timer->isFinished()) << label;
    }
    // Due after 10 s and after 0.2 s: each reminded when its timer ran; the one due in 5 hours not yet.
    EXPECT_EQ(system->followUpReminders.size(), 2u);
}

TEST_F(MailStoreFollowUps, AnEmptyBookEndsTheTimerAndSavesNothing) {
    lock = startOwningTheLock();
    publish({followUp("<sent@example.test>", now() + 1h)});
    store->checkFollowUps();
    settle();
    ASSERT_TRUE(store->followUpTask());
    const TaskHandle timer = *store->followUpTask();
    // With the file gone, a save by the next check would bring it back, so its absence at the end
    // shows that nothing was written.
    std::filesystem::remove(support() / "FollowUps.json");

    store->changeBooks([](StoreBooks& books) { books.followUps = {}; });
    store->checkFollowUps();
    settle();
    EXPECT_FALSE(store->followUpTask());
    // Cancelled, not run out: the clock hasn't moved since the timer was set for an hour.
    EXPECT_TRUE(timer->isCancelled());
    EXPECT_FALSE(std::filesystem::exists(support() / "FollowUps.json"));
}

TEST_F(MailStoreFollowUps, SwitchedOffRemindersAreMarkedAndNeverGivenLater) {
    lock = startOwningTheLock();
    ASSERT_TRUE(defaults->set("followUpNotifications", false));
    // Already overdue, so the check has to decide about it at once. It is marked although no
    // reminder goes out, and that mark is what holds it back when the switch is turned on again.
    publish({followUp("<sent@example.test>", now() - 1s)});
    store->checkFollowUps();
    settle();
    EXPECT_TRUE(system->followUpReminders.empty());
    EXPECT_TRUE(saved()->items.at("<sent@example.test>").notified);

    ASSERT_TRUE(defaults->set("followUpNotifications", true));
    store->checkFollowUps();
    settle();
    EXPECT_TRUE(system->followUpReminders.empty());
}

// As the helper's reminders: the account's switch and its quiet hours hold a due one back for good
// (it is marked all the same), and the account's sound plays.
TEST_F(MailStoreFollowUps, TheAccountsSwitchQuietHoursAndSoundDecideTheReminder) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // ICU takes the time as a double in milliseconds since the epoch.
    calendar->setTime(std::chrono::duration<double, std::milli>(now().time_since_epoch()).count(), status);
    // The minute of the day in the calendar's time zone, from 0 to 1439: 14:30 gives 14 * 60 + 30
    // = 870.
    const int minute = calendar->get(UCAL_HOUR_OF_DAY, status) * 60 + calendar->get(UCAL_MINUTE, status);
    struct Case {
        const char* what;
        AccountNotificationSettings account;
        bool reminded;
        std::optional<std::string> sound;
    };
    // With 870 as the current minute, the second row is quiet from 870 round past midnight to 869,
    // so now lies inside. The third runs from 810 to 869 and has just ended, so the reminder goes
    // out.
    const Case cases[] = {
        {"switched off", {.enabled = false}, false, std::nullopt},
        {"quiet all day but the minute before now", {.quietHours = QuietHours(minute, minute - 1, false)}, false,
         std::nullopt},
        {"quiet hours that ended a minute ago", {.quietHours = QuietHours(minute - 60, minute - 1, false)}, true,
         "default"},
        {"its own sound", {.sound = "Glass"}, true, "Glass"},
        {"no sound", {.sound = "none"}, true, std::nullopt},
    };
    lock = startOwningTheLock();
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system->followUpReminders.clear();
        system->followUpSounds.clear();
        NotificationSettings settings;
        // The settings are built anew for each row and hold this one account, so nothing carries
        // over from the row before.
        settings.updateAccount(account.id, [&](AccountNotificationSettings& entry) { entry = c.account; });
        const auto encoded = settings.encoded();
        ASSERT_TRUE(encoded);
        ASSERT_TRUE(defaults->set(NotificationSettings::defaultsKey,
                                  std::vector<std::byte>(reinterpret_cast<const std::byte*>(encoded->data()),
                                                         reinterpret_cast<const std::byte*>(encoded->data() +
                                                                                            encoded->size()))));
        // A new message ID for each row keeps a mark made for an earlier one from holding this one
        // back.
        const std::string id = "<sent" + std::to_string(++number) + "@example.test>";
        publish({followUp(id, now() - 1s)});
        store->checkFollowUps();
        settle();
        EXPECT_TRUE(saved()->items.at(id).notified);
        ASSERT_EQ(system->followUpReminders.size(), c.reminded ? 1u : 0u);
        // A row held back leaves no sound behind, so front() may be called only when a reminder
        // was given.
        if (c.reminded) {
            EXPECT_EQ(system->followUpSounds.front(), c.sound);
        }
        // Held back is never given later.
        store->checkFollowUps();
        settle();
        EXPECT_EQ(system->followUpReminders.size(), c.reminded ? 1u : 0u);
    }
}

TEST_F(MailStoreFollowUps, StaleNotifiedOnesGoAfterThirtyDaysAndAnswersEndTheWait) {
    lock = startOwningTheLock();
    // The limit lies between the first two: 31 days past due goes, 29 days stays. The third isn't
    // due for a day, so only an answer can remove it.
    publish({followUp("<old@example.test>", now() - 24h * 31, true), followUp("<recent@example.test>", now() - 24h * 29, true),
             followUp("<answered@example.test>", now() + 24h)});
    auto reply = message(1, "INBOX", account.id);
    reply.from = {MailAddress(std::nullopt, "ann@example.test")};
    reply.inReplyTo = "<answered@example.test>";
    auto ownReply = message(2, "INBOX", account.id);
    ownReply.from = {MailAddress(std::nullopt, "me@example.test")};
    // The account's own message answers the recent one, which must stay: mail from oneself doesn't
    // end the wait.
    ownReply.inReplyTo = "<recent@example.test>";
    store->setInboxLists(account.id, {reply, ownReply});

    store->checkFollowUps();
    settle();
    const auto book = saved();
    ASSERT_TRUE(book);
    std::vector<std::string> kept;
    // Comparing the full list of keys shows both that the two went and that nothing else did.
    for (const auto& [key, item] : book->items) kept.push_back(key);
    EXPECT_EQ(kept, std::vector<std::string>{"<recent@example.test>"});
    EXPECT_EQ(store->books().followUps, *book);
    EXPECT_TRUE(system->followUpReminders.empty());
}

TEST_F(MailStoreFollowUps, OneWhoseAccountIsGoneIsMarkedWithoutAReminder) {
    lock = startOwningTheLock();
    auto orphan = followUp("<orphan@example.test>", now() - 1s);
    // A random ID matches no account in the store. The second item, equally overdue, shows that
    // the orphan doesn't stop the check from reaching the others.
    orphan.accountID = Uuid::random();
    publish({orphan, followUp("<mine@example.test>", now() - 1s)});
    store->checkFollowUps();
    settle();
    ASSERT_EQ(system->followUpReminders.size(), 1u);
    EXPECT_EQ(system->followUpReminders[0].first.messageID, "<mine@example.test>");
    EXPECT_TRUE(saved()->items.at("<orphan@example.test>").notified);
}

TEST_F(MailStoreFollowUps, StoppingAndUndoingPutsTheBookBackExactly) {
    lock = startOwningTheLock();
    // Marked as notified on purpose: an undo that put it back unmarked would differ from the book
    // before, and would lead to a second reminder.
    const auto notified = followUp("<sent@example.test>", now() - 1h, true);
    const auto other = followUp("<other@example.test>", now() + 1h);
    publish({notified, other});
    const FollowUpBook before = store->books().followUps;

    store->stopFollowUp(notified);
    settle();
    // The undo below works through this toast, so the test ends here if there is none.
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Stopped waiting for a reply to \u201CQuarterly numbers\u201D");
    EXPECT_EQ(store->toast()->symbol, "bell.slash");
    EXPECT_FALSE(store->books().followUps.items.contains("<sent@example.test>"));
    EXPECT_FALSE(saved()->items.contains("<sent@example.test>"));

    store->performToastUndo();
    settle();
    EXPECT_EQ(store->books().followUps, before);
    EXPECT_EQ(*saved(), before);
}

// The helper marks reminders in the same file while it owns the books: the store's copy, loaded
// before the helper's pass, must neither remind again nor save over the helper's mark.
TEST_F(MailStoreFollowUps, AReminderTheHelperMarkedIsNotGivenAgainNorSavedOver) {
    lock = startOwningTheLock();
    const auto loaded = followUp("<sent@example.test>", now() - 1min);
    publish({loaded, followUp("<later@example.test>", now() + 1h)});
    // Differs from the published book only in the mark, and goes to the file alone. The store's
    // copy is now out of date, and the check has to take the mark from the disk before it decides.
    FollowUpBook helperBook({followUp("<sent@example.test>", now() - 1min, true), followUp("<later@example.test>", now() + 1h)});
    ASSERT_TRUE(file().save(helperBook));

    store->checkFollowUps();
    settle();
    EXPECT_TRUE(system->followUpReminders.empty());
    EXPECT_TRUE(saved()->items.at("<sent@example.test>").notified);
    EXPECT_TRUE(store->books().followUps.items.at("<sent@example.test>").notified);
}

// Without the owner lock the store marks nothing and reminds of nothing (the helper holding the
// lock does), and looks again until the books are its own.
TEST_F(MailStoreFollowUps, WhileTheHelperOwnsTheBooksTheStoreLeavesTheRemindersToIt) {
    startWithoutTheLock();
    publish({followUp("<sent@example.test>", now() - 1s)});
    store->checkFollowUps();
    settle();
    EXPECT_TRUE(system->followUpReminders.empty());
    EXPECT_FALSE(saved()->items.at("<sent@example.test>").notified);
    // The item is already overdue, so this delay can't come from its due date; it is the pause
    // before the store looks again for the lock.
    EXPECT_EQ(timerDelay(), std::chrono::seconds(MailStore::ownerRetrySeconds));

    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    EXPECT_TRUE(system->followUpReminders.empty());

    // The store isn't told that the lock was taken. It finds out at its next look, one retry
    // interval later, and gives the reminder then.
    ASSERT_TRUE(lock->tryLock());
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    EXPECT_EQ(system->followUpReminders.size(), 1u);
    EXPECT_TRUE(saved()->items.at("<sent@example.test>").notified);
    // A further hour would show a repeat if the mark had not been kept.
    advance(1h);
    EXPECT_EQ(system->followUpReminders.size(), 1u);
}

// Stopping a follow-up while the helper owns the books: kept in the store and written once the
// books are its own, beside the reminder the helper marked meanwhile.
TEST_F(MailStoreFollowUps, AStopMadeWhileTheHelperOwnsTheBooksIsWrittenLater) {
    startWithoutTheLock();
    publish({followUp("<stopped@example.test>", now() + 1h), followUp("<due@example.test>", now() - 1min)});
    // The clock hasn't moved since the book was published, so this equals the published item.
    store->stopFollowUp(followUp("<stopped@example.test>", now() + 1h));
    // Still lists the stopped item, as the helper knows nothing of the stop, and adds the mark on
    // the due one. Each side now has a change the other lacks.
    FollowUpBook helperBook(
        {followUp("<stopped@example.test>", now() + 1h), followUp("<due@example.test>", now() - 1min, true)});
    ASSERT_TRUE(file().save(helperBook));
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    // One retry without the lock leaves the helper's file exactly as it was, while the stop stays
    // in the store's memory.
    EXPECT_EQ(saved(), helperBook);
    EXPECT_FALSE(store->books().followUps.items.contains("<stopped@example.test>"));

    ASSERT_TRUE(lock->tryLock());
    advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
    ASSERT_TRUE(saved());
    // Both changes survive: the stop is applied to what the file holds now, so the helper's mark
    // isn't lost to the store's older copy.
    EXPECT_FALSE(saved()->items.contains("<stopped@example.test>"));
    EXPECT_TRUE(saved()->items.at("<due@example.test>").notified);
    EXPECT_EQ(store->books().followUps, *saved());
    EXPECT_TRUE(system->followUpReminders.empty());  // the helper's to give
}

}  // namespace
}  // namespace corvane::testing
