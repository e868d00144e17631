// The store's state core and start-up: settings mirrors, the unread total and badge, and what the
// store looks like once its start-up tasks have run.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "MailStore/tests/StoreHarness.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

using MailStoreState = StoreHarness;

// Each case plants a raw value, starts a store and reads its mirror. "Unread" with a capital ends
// up as all, the same as no stored value, while "vips" and "flagged" match as written.
TEST_F(MailStoreState, TextSettingsParseRawNamesExactlyAndWriteOnlyOnChange) {
    struct Case {
        std::optional<std::string> stored;
        QuickFilter expected;
    };
    for (const Case& c : {Case{std::nullopt, QuickFilter::all}, Case{"Unread", QuickFilter::all},
                          Case{"vips", QuickFilter::vips}, Case{"flagged", QuickFilter::flagged}}) {
        if (c.stored)
            ASSERT_TRUE(defaults->set("quickFilter", *c.stored));
        else
            ASSERT_TRUE(defaults->remove("quickFilter"));
        start();
        EXPECT_EQ(store->quickFilter(), c.expected) << c.stored.value_or("(none)");
        // The store goes before the next case changes the setting, so that each value is read by a
        // start of its own.
        store.reset();
    }

    start();
    // Both keys are removed behind the store's back while its mirrors keep their values. A key
    // that is there again after the reload was therefore written by the setter.
    ASSERT_TRUE(defaults->remove("quickFilter"));
    ASSERT_TRUE(defaults->remove("splitInbox"));
    store->setQuickFilter(store->quickFilter());  // same value: nothing written
    store->setSplitInbox(store->splitInbox());    // flags are written on every assignment
    // Reloading makes the fixture's copy take in what the store has written before it is checked.
    defaults->reload();
    EXPECT_FALSE(defaults->text("quickFilter"));
    EXPECT_EQ(defaults->boolean("splitInbox"), true);
    store->setInboxTab(InboxTab::paperTrail);
    defaults->reload();
    EXPECT_EQ(defaults->text("inboxTab"), "paperTrail");
}

TEST_F(MailStoreState, VIPChangesWriteTheSortedListOnlyWhenTheSetChanges) {
    // The second entry is not an address. The start drops it and keeps the valid one, so one bad
    // entry does not cost the person the whole list.
    ASSERT_TRUE(defaults->set("vipSenders", std::vector<std::string>{"b@example.test", "not an address"}));
    start();
    EXPECT_EQ(store->vips().sortedEmails(), (std::vector<std::string>{"b@example.test"}));
    // With the key gone, a write that should not happen would show up as a list that is back after
    // the reload.
    ASSERT_TRUE(defaults->remove("vipSenders"));
    store->setVIP("B@Example.test", true);   // already there after normalisation
    store->setVIP("c@example.test", false);  // absent
    defaults->reload();
    EXPECT_FALSE(defaults->texts("vipSenders"));
    store->setVIP("a@example.test", true);
    defaults->reload();
    // b was there first and a was added later, so this order comes from sorting and not from the
    // order of the changes.
    EXPECT_EQ(defaults->texts("vipSenders"), (std::vector<std::string>{"a@example.test", "b@example.test"}));
}

TEST_F(MailStoreState, UnreadTotalCountsEachAccountsFirstInboxAndDrivesTheBadge) {
    const auto first = makeAccount("one@example.test");
    const auto second = makeAccount("two@example.test");
    writeAccounts({first, second});
    start();
    // Of these, 3 counts: Archive is no inbox, and Other is a second inbox of the same account, so
    // neither its 5 nor Archive's 9 is added.
    store->setMailboxes(first.id, {folder("Archive", SpecialUse::archive, 9), folder("Box", SpecialUse::inbox, 3),
                                   folder("Other", SpecialUse::inbox, 5)});
    // The second account adds 0, and the 4 of a folder without a special use stays out. The total
    // is 3 + 0 = 3.
    store->setMailboxes(second.id, {folder("INBOX", SpecialUse::inbox, 0), folder("Plain", std::nullopt, 4)});
    EXPECT_EQ(store->totalUnread(), 3);
    EXPECT_EQ(system->badges.back(), "3");

    // A total of zero takes the badge away instead of showing "0".
    store->setMailboxes(first.id, {folder("Box", SpecialUse::inbox, 0)});
    EXPECT_EQ(system->badges.back(), std::nullopt);

    // The total is raised to 2 first, so that the missing badge below can only come from the
    // setting and not from an empty count.
    store->setMailboxes(first.id, {folder("Box", SpecialUse::inbox, 2)});
    ASSERT_TRUE(defaults->set("dockBadgeEnabled", false));
    // The setting was changed directly in the defaults and not through the store, so the badge has
    // to be refreshed by hand.
    store->updateDockBadge();
    EXPECT_EQ(system->badges.back(), std::nullopt);
}

using MailStoreStartup = StoreHarness;

TEST_F(MailStoreStartup, WithoutAnAccountFileTheStoreStartsEmpty) {
    start();
    // With no file to read, the store still offers three templates, while the outbox, the accounts
    // and the folders are empty.
    EXPECT_EQ(store->books().templates.size(), 3u);
    EXPECT_EQ(store->books().outbox, Outbox{});
    EXPECT_TRUE(store->accounts().empty());
    EXPECT_TRUE(store->mailboxes().empty());
    EXPECT_FALSE(store->selectedMailbox());
    // Without an account there is nothing to notify about, so the person is not asked for
    // permission.
    EXPECT_EQ(system->permissionRequests, 0);
    EXPECT_EQ(MailStore::shared(), store);
}

TEST_F(MailStoreStartup, DefaultSelectionFollowsTheNumberOfAccounts) {
    const auto first = makeAccount("one@example.test");
    writeAccounts({first});
    // The cached list has no inbox on purpose: the selection below then has to fall back to the
    // plain path "INBOX".
    writeCachedMailboxes(first.id, {folder("Sent", SpecialUse::sent)});
    start();
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "INBOX"}));
    EXPECT_EQ(store->mailboxes().at(first.id).size(), 1u);
    EXPECT_EQ(system->permissionRequests, 1);
    store.reset();

    const auto second = makeAccount("two@example.test");
    // With two accounts the default changes from the one account's inbox to the unified one.
    writeAccounts({first, second});
    start();
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
}

// The defaults file is written with a synced rename: a start that only reads the person's choices
// leaves the file it found (the same inode), and a real change still reaches it.
TEST_F(MailStoreStartup, TheStartReadsTheConversationChoiceWithoutRewritingTheDefaults) {
    // Both values are tried, so one of them differs from the default, whichever that is, and has
    // to come from the file.
    for (const bool stored : {false, true}) {
        ASSERT_TRUE(defaults->set("conversationView", stored));
        struct stat before {};
        ASSERT_EQ(::stat(defaults->fileURL().c_str(), &before), 0);
        start();
        EXPECT_EQ(store->conversationView(), stored);
        struct stat after {};
        ASSERT_EQ(::stat(defaults->fileURL().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "stored " << stored;
        store->setConversationView(!stored);
        defaults->reload();
        EXPECT_EQ(defaults->boolean("conversationView"), !stored);
        store.reset();
    }
}

TEST_F(MailStoreStartup, NotificationsOffMeansNoPermissionRequest) {
    // An account is needed here: without one no request would be made anyway, and the setting
    // would prove nothing.
    writeAccounts({makeAccount("one@example.test")});
    ASSERT_TRUE(defaults->set("notificationsEnabled", false));
    start();
    EXPECT_EQ(system->permissionRequests, 0);
}

TEST_F(MailStoreStartup, ADamagedAccountFileIsSetAsideAndReportedInTheBanner) {
    std::filesystem::create_directories(support());
    // The text breaks off inside the first object, so it cannot be parsed as JSON.
    std::ofstream(support() / "accounts.json") << "[{\"id\": 12";
    start();
    ASSERT_TRUE(store->errorMessage());
    // The notice is checked by its start, middle and end, because the name of the kept copy
    // between the quotation marks is not fixed here.
    EXPECT_TRUE(store->errorMessage()->starts_with("Corvane couldn't fully read your account list. "))
        << *store->errorMessage();
    EXPECT_NE(store->errorMessage()->find(" A copy was kept as \u201C"), std::string::npos) << *store->errorMessage();
    // It names the folder where the copy really is.
    EXPECT_TRUE(store->errorMessage()->ends_with("\u201D in the support folder in " + root.string() + "."))
        << *store->errorMessage();
    EXPECT_TRUE(store->accounts().empty());

    // Below the home folder, the place is written from "~".
    const char* home = std::getenv("HOME");
    // The value is copied because getenv returns a pointer into the environment, which the setenv
    // below may overwrite.
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("HOME", root.string().c_str(), 1);
    // Notices are appended to the message already there, so the first one is cleared to look at
    // the next by itself.
    store->setErrorMessage(std::nullopt);
    store->reportFileRecovery("account list", support() / "accounts.corrupt.json", "It was damaged.");
    // The notice was composed during the call above, so HOME can be put back before the text is
    // checked.
    if (savedHome)
        ::setenv("HOME", savedHome->c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_TRUE(store->errorMessage()->ends_with("\u201D in the support folder in ~.")) << *store->errorMessage();

    // A second notice follows the first after a blank line.
    store->reportFileRecovery("outbox", std::nullopt, "It was unreadable.");
    // Without a copy to name, the notice says that the file was left untouched. The leading full
    // stop belongs to the notice before it.
    EXPECT_NE(store->errorMessage()->find(".\n\nCorvane couldn't fully read your outbox. It was unreadable. The file "
                                          "was left untouched."),
              std::string::npos);
}

// A save killed before its rename leaves its temporary file for good; the start sweeps the stale
// ones from the support folder and the settings folder, and leaves a save still being written.
TEST_F(MailStoreStartup, TheStartSweepsTemporariesOfKilledSavesAndLeavesFreshOnes) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    // File ages are measured from the harness clock, so the planted times are relative to it and
    // not to the real time.
    const Date now = clock->now();
    const std::string hex = ".tmp-0123456789ABCDEF";
    // The list reaches from the support folder down to a message body several levels below, so a
    // sweep of the top level alone would fail. Each name is a dot, the real file name and the
    // suffix.
    const std::vector<std::filesystem::path> stale{
        support() / (".accounts.json" + hex),
        support() / (".Screener.json" + hex),
        support() / "Outbox" / (".outbox.json" + hex),
        support() / "Snoozes" / ("." + account.id.string() + ".json" + hex),
        support() / "Cache" / account.id.string() / (".mailboxes.json" + hex),
        support() / "Cache" / account.id.string() / "bodies" / "INBOX" / (".7-1.eml" + hex),
        defaults->fileURL().parent_path() / (".Defaults.json" + hex),
    };
    const std::vector<std::filesystem::path> kept{
        support() / (".Piles.json" + hex),              // a save still under way
        support() / "Cache" / ("accounts.json" + hex),  // not a temporary's name
    };
    for (const auto& file : stale) plantFile(file, now - std::chrono::hours(3));
    plantFile(kept[0], now - std::chrono::minutes(1));
    // As old as the stale files, so its age does not protect it: it stays because its name lacks
    // the leading dot.
    plantFile(kept[1], now - std::chrono::hours(3));

    start();
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(store->accounts().size(), 1u);
}

TEST_F(MailStoreStartup, AFolderListFromASyncIsNotOverwrittenByTheCachedOne) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    writeCachedMailboxes(account.id, {folder("Cached", SpecialUse::inbox)});
    // The store is created without start(), so its start-up tasks have not run yet when the fresh
    // list arrives. settle() then runs them, and the cached list comes second.
    store = MailStore::create(environment());
    store->setMailboxes(account.id, {folder("Fresh", SpecialUse::inbox)});
    settle();
    EXPECT_EQ(store->mailboxes().at(account.id).front().path, "Fresh");
    // The default selection is taken from the fresh list too: its inbox path is neither "Cached"
    // nor the fallback "INBOX".
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "Fresh"}));
}

}  // namespace
}  // namespace corvane::testing
