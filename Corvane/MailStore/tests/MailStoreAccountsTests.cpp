// Accounts, sessions, passwords and the account file.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

using MailStoreAccounts = StoreHarness;

TEST_F(MailStoreAccounts, ColourSlotsComeFromTheChoiceOrThePosition) {
    std::vector<MailAccount> accounts;
    // 25 accounts, one more than the 24 colour slots, so the last position has to wrap round.
    for (int index = 0; index < 25; ++index) accounts.push_back(makeAccount("a" + std::to_string(index) + "@x.test"));
    accounts[2].colorIndex = 30;
    accounts[3].colorIndex = -1;
    accounts[4].colorIndex = -24;
    writeAccounts(accounts);
    start();
    // Slots are taken modulo 24 and kept non-negative: 30 gives 6, -1 gives 23, -24 gives 0, and
    // position 24 without a choice gives 0. A bare % would leave -1 as it is in C++.
    const std::vector<std::pair<std::size_t, int>> expected{{0, 0}, {1, 1}, {2, 6}, {3, 23}, {4, 0}, {24, 0}};
    for (const auto& [position, slot] : expected)
        EXPECT_EQ(store->colorIndex(accounts[position].id), slot) << position;
    // An id that belongs to no account gets slot 0 instead of failing.
    EXPECT_EQ(store->colorIndex(Uuid::random()), 0);
}

TEST_F(MailStoreAccounts, AddingTheFirstAccountSelectsItsInboxAndASecondKeepsTheSelection) {
    start();
    const auto first = makeAccount("one@example.test");
    ASSERT_TRUE(store->addAccount(first, "pw"));
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "INBOX"}));
    EXPECT_EQ(store->passwordStates().at(first.id), PasswordState::available());
    EXPECT_EQ(keychain->writes, std::vector<std::string>{first.id.string()});
    settle();
    // Its inbox is selected and refreshed by its own path; the scheduler lists its folders.
    ASSERT_TRUE(sessionOf(first.id));
    // Exactly one call of each kind: adding the account must not make both the selection and the
    // scheduler do the same work.
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "mailboxes").size(), 1u);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "sync INBOX").size(), 1u);
    EXPECT_EQ(AccountStore(support()).load().size(), 1u);

    // The account gets a Sent folder, so that the selection can move off the inbox and a second
    // account's arrival would show if it took the selection back.
    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    const auto second = makeAccount("two@example.test");
    ASSERT_TRUE(store->addAccount(second, ""));  // empty counts as no password: read the keyring
    settle();
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "Sent"}));
    EXPECT_EQ(store->passwordStates().at(second.id), PasswordState::needed("No password is saved for this account."));
}

TEST_F(MailStoreAccounts, AnAccountAddedWhileRunningShowsTheFoldersItsServerLists) {
    start();
    const std::vector<Mailbox> listed{folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)};
    // Set before the account is added, because its session is made as a result of that and must
    // already have the folders to list.
    prepareSession = [&](FakeSession& session) { session.serverFolders = listed; };
    const auto added = makeAccount("new@example.test");
    ASSERT_TRUE(store->addAccount(added, "pw"));
    settle();
    ASSERT_TRUE(store->mailboxes().contains(added.id));
    EXPECT_EQ(store->mailboxes().at(added.id), listed);
}

TEST_F(MailStoreAccounts, ChangingAnAccountDropsItsSessionAndWatchersButKeepsItsPlace) {
    auto first = makeAccount("one@example.test");
    const auto second = makeAccount("two@example.test");
    writeAccounts({first, second});
    givePassword(first);
    givePassword(second);
    start();
    auto old = store->session(first.id);
    ASSERT_TRUE(old);
    // Asking again gives the same session; a new one appears only after the change below.
    EXPECT_EQ(store->session(first.id), old);
    ASSERT_TRUE(watcherOf(MailboxRef{first.id, "INBOX"}));
    // The old watcher is held here because a later lookup by mailbox may find its replacement.
    auto oldWatcher = watcherOf(MailboxRef{first.id, "INBOX"});

    first.imap.host = "imap.changed.test";
    // The id is already known, so this replaces the account instead of adding one. No password is
    // passed, yet a new session is still given out below: the password already read stays in use.
    ASSERT_TRUE(store->addAccount(first, std::nullopt));
    settle();
    EXPECT_EQ(std::dynamic_pointer_cast<FakeSession>(old)->disconnects, 1);
    EXPECT_TRUE(oldWatcher->stopped);
    auto fresh = std::dynamic_pointer_cast<FakeSession>(store->session(first.id));
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->account.imap.host, "imap.changed.test");
    // The changed account is still first in the list; it was not removed and added at the end.
    EXPECT_EQ(store->accounts().front().id, first.id);
    EXPECT_EQ(system->permissionRequests, 1);  // asked at start only, never on an update
}

TEST_F(MailStoreAccounts, RemovingAccountsRepairsTheSelectionAndOpensSetupAtTheEnd) {
    const auto first = makeAccount("one@example.test");
    const auto second = makeAccount("two@example.test");
    writeAccounts({first, second});
    givePassword(first);
    givePassword(second);
    start();
    store->setSelectedMailbox(MailboxRef{second.id, "INBOX"});
    ASSERT_TRUE(store->session(second.id));
    // Paused before its removal, so the test can see that the account also leaves the saved list
    // of paused accounts.
    store->syncState().pausedAccounts.insert(second.id);

    store->removeAccount(second);
    settle();
    // The selected inbox went with its account, so the selection falls back to the inbox of the
    // one that remains.
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "INBOX"}));
    EXPECT_FALSE(store->passwordStates().contains(second.id));
    EXPECT_FALSE(store->passwords().contains(second.id));
    EXPECT_EQ(keychain->deletes, std::vector<std::string>{second.id.string()});
    EXPECT_EQ(createdSessions.back()->disconnects, 1);
    EXPECT_EQ(defaults->texts("pausedAccounts"), std::vector<std::string>{});
    EXPECT_FALSE(store->showAccountSetup());

    // With the last account gone there is nothing to fall back to: the selection is empty, setup
    // opens and the saved list is empty.
    store->removeAccount(first);
    settle();
    EXPECT_FALSE(store->selectedMailbox());
    EXPECT_TRUE(store->showAccountSetup());
    EXPECT_TRUE(AccountStore(support()).load().empty());
}

TEST_F(MailStoreAccounts, SessionsWaitForAnAvailablePassword) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    // Created directly, without settling first, so that the state before the keyring's answer can
    // be seen.
    store = MailStore::create(environment());
    EXPECT_EQ(store->passwordStates().at(account.id), PasswordState::loading());
    EXPECT_FALSE(store->session(account.id));
    // The keyring answers here. It has no password for the account, so the state goes from loading
    // to needed, and there is still no session.
    settle();
    EXPECT_TRUE(store->passwordStates().at(account.id).isNeeded());
    EXPECT_FALSE(store->session(account.id));
    // An unknown account gives no session either, rather than an error.
    EXPECT_FALSE(store->session(Uuid::random()));
}

// Each edit starts the pause anew. "First" is set at 0 ms and "Second" at 500 ms; at 1200 ms the
// file is still untouched, 700 ms after the last edit, and at 1350 ms it holds "Second". "First"
// never reaches the disk.
TEST_F(MailStoreAccounts, SignatureEditsWriteTheFileOnceAfterThePause) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    start();
    const auto file = support() / "accounts.json";
    // The file's write time shows whether it was written at all, even with the same content.
    const auto written = std::filesystem::last_write_time(file);

    store->setSignature("   \n ", account.id);  // only blanks: no signature, as before: nothing
    store->setSignature("First", account.id);
    advance(std::chrono::milliseconds(500));
    store->setSignature("Second", account.id);
    advance(std::chrono::milliseconds(700));
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    EXPECT_EQ(AccountStore(support()).load().front().signature, std::nullopt);
    advance(std::chrono::milliseconds(150));
    EXPECT_EQ(AccountStore(support()).load().front().signature, "Second");
}

TEST_F(MailStoreAccounts, QuittingRightAfterASignatureEditWritesItWithoutWaitingForThePause) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    start();
    store->setSignature("Sent from my desk", account.id);
    bool flushed = false;
    // The callback reports that the waiting edits have been dealt with; the test then reads the
    // file to see that the signature is really there.
    store->flushStores([&] { flushed = true; });
    settle();  // no virtual time passes: the pause never ends
    EXPECT_TRUE(flushed);
    EXPECT_EQ(AccountStore(support()).load().front().signature, "Sent from my desk");
    // The waiting save is gone with it: the pause ending later writes nothing more.
    const auto written = std::filesystem::last_write_time(support() / "accounts.json");
    // Longer than the 850 ms after which the test above finds its edit written, so a save still
    // waiting would show here.
    advance(std::chrono::milliseconds(900));
    EXPECT_EQ(std::filesystem::last_write_time(support() / "accounts.json"), written);
}

TEST_F(MailStoreAccounts, KeyringAnswersBecomePasswordStates) {
    struct Case {
        KeychainPort::ReadResult answer;
        PasswordState expected;
    };
    // -25308 and -128 share one wording for denied access, whatever their own text. Another
    // failure shows its own message, with the word "Keychain" turned into "Keyring".
    const std::vector<Case> cases{
        {KeychainPort::Found{"pw"}, PasswordState::available()},
        {KeychainPort::NotFound{}, PasswordState::needed("No password is saved for this account.")},
        {KeychainPort::Failed{-25308, "Keychain: locked"}, PasswordState::needed("Keyring access was denied.")},
        {KeychainPort::Failed{-128, "Keychain: cancelled"}, PasswordState::needed("Keyring access was denied.")},
        {KeychainPort::Failed{-50, "Keychain: bad parameter"}, PasswordState::needed("Keyring: bad parameter")},
    };
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    for (const auto& c : cases) {
        keychain->items[account.id.string()] = c.answer;
        start();
        EXPECT_EQ(store->passwordStates().at(account.id), c.expected);
        // The store is dropped so that the next round starts with a new one, which reads the
        // keyring again for the same account.
        store.reset();
    }

    // Once available, failures and misses leave the state alone, and a repeat find does not reconnect.
    keychain->items[account.id.string()] = KeychainPort::Found{"pw"};
    start();
    // A reconnect would make new watchers, so an unchanged count shows that the repeated find
    // started nothing.
    const auto watchersBefore = createdWatchers.size();
    store->applyPasswordRead(KeychainPort::Found{"pw"}, account.id);
    store->applyPasswordRead(KeychainPort::NotFound{}, account.id);
    store->applyPasswordRead(KeychainPort::Failed{-25293, "Keychain: denied"}, account.id);
    EXPECT_EQ(store->passwordStates().at(account.id), PasswordState::available());
    EXPECT_EQ(createdWatchers.size(), watchersBefore);
    // A removed account's answer is ignored.
    const auto stranger = Uuid::random();
    // An answer can come back after its account is gone; it must not leave a password state for an
    // id that no account has.
    store->applyPasswordRead(KeychainPort::Found{"pw"}, stranger);
    EXPECT_FALSE(store->passwordStates().contains(stranger));
}

TEST_F(MailStoreAccounts, AFailedKeyringWriteKeepsThePasswordForThisRunAndSaysSo) {
    start();
    // The write is made to fail while the password itself is good, so the state below stays
    // available and the value is kept in memory. What is lost is the saving, and the error message
    // tells the person that.
    keychain->writeFailure = "Keychain: interaction not allowed";
    const auto account = makeAccount("one@example.test");
    ASSERT_TRUE(store->addAccount(account, "pw"));
    settle();
    EXPECT_EQ(store->errorMessage(), "The password couldn't be saved in the keyring (Keyring: interaction not "
                                     "allowed). Corvane will use it until you quit.");
    EXPECT_EQ(store->passwordStates().at(account.id), PasswordState::available());
    EXPECT_EQ(store->passwords().value(account.id), "pw");
}

// Two writes of the same file overlap: the queued one holds one account, the immediate one two.
// Were the queued one to land last, the second account would vanish from the disk.
TEST_F(MailStoreAccounts, QueuedAndImmediateAccountWritesKeepTheirOrder) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    start();
    store->setSignature("Queued", account.id);
    store->saveAccounts();  // queued with "Queued"
    ASSERT_TRUE(store->addAccount(makeAccount("two@example.test"), "pw"));  // immediate, newer list
    settle();
    const auto onDisk = AccountStore(support()).load();
    ASSERT_EQ(onDisk.size(), 2u);
    bool flushed = false;
    // Flushing once more must not bring the older list back, so the count is read again
    // afterwards.
    store->flushAccountWrites([&] { flushed = true; });
    settle();
    EXPECT_TRUE(flushed);
    EXPECT_EQ(AccountStore(support()).load().size(), 2u);
}

TEST_F(MailStoreAccounts, DraftRemovalsRunOneAfterAnotherAndNeedAUsableAccount) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    givePassword(account);
    start();
    ComposeDraft draft;
    draft.accountID = account.id;
    draft.messageID = "<d@example.test>";
    // Without a known Drafts folder there is nowhere to delete from, so the request is dropped and
    // not kept for later: the count below would otherwise include it.
    store->deleteDraftFromServer(draft);  // no Drafts mailbox known yet
    settle();
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    // Collects the deletions from the session's recorded calls afresh each time, so it can be used
    // before and after the folders are known.
    const auto removals = [&] {
        std::vector<std::string> found;
        for (const auto& call : session->calls)
            if (call.starts_with("deleteID")) found.push_back(call);
        return found;
    };
    EXPECT_TRUE(removals().empty());

    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
    store->deleteDraftFromServer(draft);
    // The same draft twice on purpose: repeats are not merged, and both deletions appear in the
    // list.
    store->deleteDraftFromServer(draft);
    ComposeDraft withoutID = draft;
    // The server copy is found by its message ID, so a draft without one causes no call.
    withoutID.messageID.reset();
    store->deleteDraftFromServer(withoutID);
    settle();
    EXPECT_EQ(removals(), (std::vector<std::string>{"deleteID Drafts <d@example.test>",
                                                        "deleteID Drafts <d@example.test>"}));
}

}  // namespace
}  // namespace corvane::testing
