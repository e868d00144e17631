// One pass of the helper and its loop: the switch, the owner lock, the network, the wake-up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "Accounts/OwnerLock.h"
#include "HelperTestSupport.h"
#include "SMTPStandIn.h"
#include "Support/tests/ScratchFolder.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

SnoozeEntry snoozeEntry(std::string messageID, Date until, std::optional<std::uint32_t> uid = 7) {
    SnoozeEntry entry;
    entry.messageID = std::move(messageID);
    entry.until = until;
    entry.mailbox = "INBOX";
    entry.uid = uid;
    entry.subject = "Lunch";
    entry.sender = "Carol";
    return entry;
}

void writeSnoozes(HelperHarness& h, const MailAccount& account, std::vector<SnoozeEntry> entries) {
    SnoozeBook book;
    for (auto& entry : entries) book.entries[entry.messageID] = std::move(entry);
    ASSERT_TRUE(h.snoozes().write(book, account.id));
}

}  // namespace

TEST(HelperPass, SwitchedOffQuitsWithoutTakingTheLock) {
    HelperHarness h(/*enabled*/ false);
    const auto account = localAccount(9);
    h.writeAccounts({account});
    writeSnoozes(h, account, {snoozeEntry("<a@x>", h.clock->now() - 1s)});

    EXPECT_EQ(h.tick(), 60);
    EXPECT_EQ(h.terminations, 1);
    EXPECT_FALSE(std::filesystem::exists(h.support() / "Outbox" / "owner.lock"));
    EXPECT_TRUE(h.notices->added().empty());
}

TEST(HelperPass, AppHoldingTheLockStopsThePassBeforeAnything) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    writeSnoozes(h, account, {snoozeEntry("<a@x>", h.clock->now() - 1s)});
    OwnerLock app(h.support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(app.tryLock());

    EXPECT_EQ(h.tick(), 30);
    EXPECT_TRUE(h.notices->added().empty());
    EXPECT_FALSE(h.snoozes().loadBook(account.id)->entries.at("<a@x>").notified);

    app.unlock();
    EXPECT_EQ(h.tick(), 60);
    EXPECT_EQ(h.notices->added().size(), 1u);
    // The pass gave the lock back: the app can take it again.
    EXPECT_TRUE(app.tryLock());
}

// An item is "sending" only while its sender holds the lock; one still "sending" when a pass takes
// the lock was cut short by a holder that died (a killed helper, a crashed app). With the network
// down as well: the user can see and retry it without waiting for the network.
TEST(HelperPass, TakingTheLockFailsTheSendsADeadHolderCutShort) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    auto cutShort = outboxItem(account, h.clock->now() - 5s);
    cutShort.status = OutboxItem::Sending{};
    cutShort.attempts = 2;
    cutShort.retryNote = "Retrying at 10:00";
    auto waiting = outboxItem(account, h.clock->now() + 1h);
    auto failed = outboxItem(account, h.clock->now() - 5s);
    failed.status = OutboxItem::Failed{"no"};
    h.writeOutbox(Outbox{{cutShort, waiting, failed}});
    OwnerLock app(h.support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(app.tryLock());
    h.engine().handlePathUpdate(false);
    h.clock->runReady();

    // Whoever holds the lock may be sending it: it stays as it is.
    EXPECT_EQ(h.tick(), 30);
    EXPECT_TRUE(h.readOutbox()->items.at(0).isSending());

    app.unlock();
    h.tick();
    auto expected = Outbox{{cutShort, waiting, failed}};
    expected.items[0].status = OutboxItem::Failed{std::string(Outbox::kInterruptedReason)};
    EXPECT_EQ(h.readOutbox(), expected);
}

// A save killed before its rename leaves its temporary for good. The helper may be the only
// process running for days, so its first pass with the lock sweeps the stale ones.
TEST(HelperPass, TheFirstPassWithTheLockSweepsTheTemporariesOfKilledSaves) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    const std::string hex = ".tmp-0123456789ABCDEF";
    const auto stale = {
        h.support() / (".FollowUps.json" + hex), h.support() / "Outbox" / (".outbox.json" + hex),
        h.support() / "Cache" / account.id.string() / "bodies" / "INBOX" / (".7-1.eml" + hex)};
    const auto fresh = h.support() / "Snoozes" / ("." + account.id.string() + ".json" + hex);
    for (const auto& file : stale) corvane::testing::plantFile(file, h.clock->now() - 3h);
    corvane::testing::plantFile(fresh, h.clock->now() - 1min);

    EXPECT_EQ(h.tick(), 60);
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(fresh));  // a save may still be writing it
}

namespace {

// Each file below the folder, with its contents.
std::map<std::string, std::string> filesKeptBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[std::filesystem::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? corvane::testing::readText(entry.path()).value_or("") : "";
    return files;
}

}  // namespace

// A link planted in place of one of the helper's folders, in the data folder where the helper
// keeps them, leads none of a pass's writes to where it points: not the owner lock, nor a due
// snooze's book marked as announced.
TEST(HelperPass, WritesNothingThroughALinkInPlaceOfItsFolders) {
    for (const char* planted : {"Outbox", "Snoozes"}) {
        SCOPED_TRACE(planted);
        HelperHarness h;
        const corvane::testing::ScopedEnv data("XDG_DATA_HOME", h.root().string());
        const auto account = localAccount(9);
        h.writeAccounts({account});
        writeSnoozes(h, account, {snoozeEntry("<a@x>", h.clock->now() - 1s)});
        // The decoy holds what the folder held, read through the link as before.
        const auto folder = h.support() / planted;
        const auto decoy = h.root() / "decoy";
        std::filesystem::create_directories(folder);
        std::filesystem::rename(folder, decoy);
        std::filesystem::create_directory_symlink(decoy, folder);
        const auto before = filesKeptBelow(decoy);

        h.tick();
        EXPECT_EQ(filesKeptBelow(decoy), before);
    }
}

TEST(HelperPass, WakeUpFollowsTheEarliestPendingMoment) {
    struct Case {
        const char* name;
        std::function<void(HelperHarness&, const MailAccount&)> setUp;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing pending", [](HelperHarness&, const MailAccount&) {}, 60},
        {"snooze in 10 s",
         [](HelperHarness& h, const MailAccount& a) {
             writeSnoozes(h, a, {snoozeEntry("<a@x>", h.clock->now() + 10s)});
         },
         10},
        {"snooze in 2 h",
         [](HelperHarness& h, const MailAccount& a) {
             writeSnoozes(h, a, {snoozeEntry("<a@x>", h.clock->now() + 2h)});
         },
         60},
        {"only items sending or failed",
         [](HelperHarness& h, const MailAccount& a) {
             auto sending = outboxItem(a, h.clock->now() - 5s);
             sending.status = OutboxItem::Sending{};
             auto failed = outboxItem(a, h.clock->now() - 5s);
             failed.status = OutboxItem::Failed{"no"};
             h.writeOutbox(Outbox{{sending, failed}});
         },
         60},
        {"scheduled item in 25 s",
         [](HelperHarness& h, const MailAccount& a) {
             h.writeOutbox(Outbox{{outboxItem(a, h.clock->now() + 25s)}});
         },
         25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HelperHarness h;
        const auto account = localAccount(9);
        h.writeAccounts({account});
        c.setUp(h, account);
        EXPECT_DOUBLE_EQ(h.tick(), c.expected);
    }
}

TEST(HelperPass, NetworkDownStillAnnouncesSnoozesButSendsNothing) {
    SMTPStandIn smtp;
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    writeSnoozes(h, account, {snoozeEntry("<a@x>", h.clock->now() - 1s)});
    h.writeOutbox(Outbox{{outboxItem(account, h.clock->now() - 1s)}});

    h.engine().handlePathUpdate(false);
    h.clock->runReady();
    ASSERT_FALSE(h.engine().networkUp());

    // The due item keeps the helper passing every second until the network is back.
    EXPECT_DOUBLE_EQ(h.tick(), 0);
    EXPECT_EQ(h.notices->added().size(), 1u);
    EXPECT_EQ(smtp.connections(), 0);
    EXPECT_TRUE(h.readOutbox()->items.at(0).isWaiting());

    h.engine().handlePathUpdate(true);
    h.clock->runReady();
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_EQ(smtp.messages().size(), 1u);
    EXPECT_TRUE(h.readOutbox()->items.empty());
}

TEST(HelperLoop, SleepsUntilTheNextMomentAndStopsWhileAsleep) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    writeSnoozes(h, account, {snoozeEntry("<a@x>", h.clock->now() + 10s)});

    h.engine().start();
    h.clock->runReady();
    ASSERT_EQ(h.clock->pendingSleeps(), 1u);
    EXPECT_TRUE(h.notices->added().empty());

    h.clock->advance(9s);
    EXPECT_TRUE(h.notices->added().empty());
    h.clock->advance(1s);
    EXPECT_EQ(h.notices->added().size(), 1u);
    // Nothing else pending: the next sleep is the longest one.
    EXPECT_EQ(h.clock->nextDeadline(), h.clock->monotonicNow() + 60s);

    h.engine().stop();
    h.clock->runReady();
    EXPECT_EQ(h.clock->pendingSleeps(), 0u);
    h.clock->advance(120s);
    EXPECT_EQ(h.notices->added().size(), 1u);
}
