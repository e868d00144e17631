// The triage side of the store: the single-key actions, the Reply Later and Set Aside piles, the
// Screener with its boxes, tab corrections, the inbox lists and the start-up load of the books.
#include <fstream>
#include <sstream>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MIME/MailAddress.h"
#include "MailStore/tests/StoreHarness.h"
#include "Surfaces/TriageAction.h"
#include "Triage/OutboxStore.h"
#include "Triage/ScreenerDecision.h"

namespace corvane::testing {
namespace {

// Adds to the harness a start with two signed-in accounts, builders for messages and
// conversations, and ways to read the books back from disk. The two accounts are filled by
// startWithInbox(), so a test that starts differently has to set them itself before using them.
class MailStoreTriage : public StoreHarness {
protected:
    // Only the first account gets a folder list. A test that needs folders in the second one sets
    // them afterwards.
    void startWithInbox() {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                       folder("Trash", SpecialUse::trash)});
    }
    // Settling lets the work queued by the selection finish, so a check that follows sees the list
    // of the new mailbox.
    void select(const MailboxRef& ref) {
        store->setSelectedMailbox(ref);
        settle();
    }
    // The messages are set after settling, because loading started by the selection could
    // otherwise finish later and replace them.
    void show(const MailboxRef& ref, std::vector<MessageSummary> messages) {
        store->setSelectedMailbox(ref);
        settle();
        store->setMessages(std::move(messages));
    }
    // Builds a reply chain, oldest first: for {1, 2, 3}, message 2 answers 1 and message 3 answers
    // 2, each referring to its direct parent. The last element is the newest. Linking needs the
    // parent's Message-ID, so a test that wants one missing removes it afterwards.
    static MessageThread conversation(std::vector<std::uint32_t> uids, std::optional<Uuid> account,
                                      const std::string& mailbox = "INBOX") {
        MessageThread thread;
        for (auto uid : uids) {
            auto summary = message(uid, mailbox, account, {}, "Plans");
            if (!thread.messages.empty()) {
                summary.inReplyTo = thread.messages.back().messageID;
                summary.references = std::vector<std::string>{*thread.messages.back().messageID};
            }
            thread.messages.push_back(summary);
        }
        return thread;
    }
    // A message from `sender` dated after screening was switched on at start.
    MessageSummary fresh(std::uint32_t uid, const std::string& sender, std::optional<std::string> name = std::nullopt,
                         std::vector<std::string> flags = {}) {
        auto summary = message(uid, "INBOX", std::nullopt, std::move(flags), "News " + std::to_string(uid));
        summary.from = {MailAddress(name ? std::optional<std::string_view>(*name) : std::nullopt, sender)};
        // The UID is also the number of minutes after now, so a higher UID is a newer message: 2
        // sorts before 1 in a list with the newest first.
        summary.date = clock->now() + std::chrono::minutes(uid);
        return summary;
    }
    template <class Book>
    std::optional<Book> stored(const std::string& name) {
        // Reads the file through a store object of its own, so a check sees what is on disk and
        // not the published book. Where a change has just been made, settle() has to come first to
        // let the save finish.
        return LocalJSONStore<Book>(support() / (name + ".json"), context.get_executor()).load();
    }
    // Writes raw text past the JSON store, which lets a test plant a damaged file. The folder is
    // created because this can run before the first start.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(support());
        std::ofstream(support() / name) << text;
    }
    // No toast gives an empty string, so a check can compare the text without testing for a toast
    // first.
    std::string toastText() const { return store->toast() ? store->toast()->text : ""; }
    std::string toastSymbol() const { return store->toast() ? store->toast()->symbol : ""; }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::uint32_t> shownUIDs() const {
        std::vector<std::uint32_t> uids;
        for (const auto& shown : store->messages()) uids.push_back(shown.uid);
        return uids;
    }

    MailAccount first, second;
};

// --- The piles ------------------------------------------------------------------------------------

TEST_F(MailStoreTriage, PilesMoveBetweenKindsFileTheNewestMessageWithAnIDAndAreSaved) {
    startWithInbox();
    // Three messages are needed to tell the newest one, which loses its ID below, from the newest
    // one that still has an ID.
    auto plans = conversation({1, 2, 3}, first.id);
    plans.messages.back().messageID.reset();  // the newest has no Message-ID: the one before is filed

    store->togglePile(PileKind::setAside, plans);
    EXPECT_EQ(toastText(), "Added to Set Aside \u201CPlans\u201D");
    // The other kind moves the conversation. The single saved entry below shows that it was not
    // filed a second time.
    store->togglePile(PileKind::replyLater, plans);
    EXPECT_EQ(toastText(), "Added to Reply Later \u201CPlans\u201D");
    EXPECT_EQ(toastSymbol(), "arrowshape.turn.up.left.circle");
    settle();
    auto saved = stored<PileBook>("Piles");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->entries.size(), 1u);
    EXPECT_EQ(saved->entries.begin()->second.kind, PileKind::replyLater);
    EXPECT_EQ(saved->entries.begin()->first, "<m2@example.test>");
    // The UID belongs to the same message as the ID: both come from message 2, not from the newest
    // message 3.
    EXPECT_EQ(saved->entries.begin()->second.uid, 2u);

    store->togglePile(PileKind::replyLater, plans);  // twice: taken out
    EXPECT_EQ(toastText(), "Removed from Reply Later \u201CPlans\u201D");
    settle();
    EXPECT_TRUE(stored<PileBook>("Piles")->entries.empty());

    store->performToastUndo();  // back as it was before the removal, on disk too
    settle();
    EXPECT_EQ(stored<PileBook>("Piles")->entries.size(), 1u);
}

TEST_F(MailStoreTriage, AConversationWithoutAnyMessageIDCannotBeFiled) {
    startWithInbox();
    auto plans = conversation({1, 2}, first.id);
    // An ID of nothing but spaces counts as missing, just like one that is absent.
    for (auto& member : plans.messages) member.messageID = "  ";
    store->togglePile(PileKind::replyLater, plans);
    EXPECT_EQ(store->errorMessage(), "This message can't be added to Reply Later because it has no Message-ID.");
    // The refusal is told through the error message alone. A toast would claim a change that was
    // not made.
    EXPECT_FALSE(store->toast());
    EXPECT_TRUE(store->books().piles.entries.empty());
}

TEST_F(MailStoreTriage, TakingOneEntryOutNamesItsPileAndUndoPutsItBack) {
    startWithInbox();
    const auto plans = conversation({1}, first.id);
    store->togglePile(PileKind::setAside, plans);
    // This is a copy, since the book's own entry goes away with the removal and is compared again
    // after the undo.
    const PileEntry entry = store->books().piles.entries.begin()->second;

    // Although named after Reply Later, the call takes an entry that is in Set Aside out of it
    // instead of moving it over, and the toast names the pile it was in.
    store->toggleReplyLater(entry);
    EXPECT_EQ(toastText(), "Removed from Set Aside \u201CPlans\u201D");
    EXPECT_EQ(toastSymbol(), "tray.and.arrow.down");
    EXPECT_TRUE(store->books().piles.entries.empty());
    store->performToastUndo();
    // The whole entry is compared, so the undo has to bring back its kind, folder and date along
    // with its key.
    EXPECT_EQ(store->books().piles.entries.at(entry.messageID), entry);
}

TEST_F(MailStoreTriage, OpeningAnEntryFindsItsMessageByAccountOrJumpsToItsFolder) {
    startWithInbox();
    store->setMailboxes(second.id, {folder("INBOX", SpecialUse::inbox), folder("Lists", std::nullopt)});
    // In the unified inbox the messages carry their own account: the same Message-ID in the
    // other account is not the entry's.
    auto mine = message(5, "INBOX", first.id);
    auto theirs = message(5, "INBOX", second.id);
    // The other account's message comes first, so a search by Message-ID alone would stop at the
    // wrong one.
    show(MailboxRef::allInboxes(), {theirs, mine});
    PileEntry entry{"<m5@example.test>", PileKind::replyLater, first.id, "INBOX", 5u, "Hello", "Sender", clock->now()};
    store->openPileEntry(entry);
    EXPECT_EQ(store->selectedMessageID(), mine.id());

    // Not loaded: the entry's folder is opened.
    PileEntry elsewhere{"<m9@example.test>", PileKind::setAside, second.id, "Lists", 9u, "Hello", "Sender", clock->now()};
    store->openPileEntry(elsewhere);
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{second.id, "Lists"}));
    // The folder is still known, but without a UID there is no message to look for in it.
    elsewhere.uid.reset();
    // The selection goes back to the unified inbox, so that a jump to Lists would be noticed.
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    store->openPileEntry(elsewhere);  // without a UID nothing happens
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
}

// A removed account's Reply Later and Set Aside entries and its follow-ups go with it, from the
// books and from their files; the other account's stay.
TEST_F(MailStoreTriage, RemovingAnAccountTakesItsPileEntriesAndFollowUps) {
    // The accounts are set up by hand instead of with startWithInbox(), because this start has to
    // own the lock.
    first = makeAccount("one@example.test");
    second = makeAccount("two@example.test");
    writeAccounts({first, second});
    givePassword(first);
    givePassword(second);
    const auto lock = startOwningTheLock();  // follow-ups are written by the books' owner
    // The first account has an entry in each pile, so a removal that handled one kind only would
    // leave something behind.
    store->togglePile(PileKind::replyLater, conversation({1}, first.id));
    store->togglePile(PileKind::setAside, conversation({2}, first.id));
    store->togglePile(PileKind::replyLater, conversation({3}, second.id));
    const auto followUp = [&](const std::string& messageID, const Uuid& account) {
        FollowUp item;
        item.messageID = messageID;
        item.accountID = account;
        item.subject = "Plans";
        item.recipients = {"ann@example.test"};
        item.sent = clock->now();
        // Due three days after it was sent, so a follow-up does not fall due while the clock
        // stands still.
        item.due = clock->now() + std::chrono::hours(72);
        return item;
    };
    store->changeFollowUps([&](FollowUpBook& book) {
        book.add(followUp("<sent1@example.test>", first.id));
        book.add(followUp("<sent2@example.test>", second.id));
    });
    settle();
    // The counts before the removal show that all the entries were there, so what is missing
    // afterwards was taken by it.
    ASSERT_EQ(store->books().piles.entries.size(), 3u);
    ASSERT_EQ(store->books().followUps.items.size(), 2u);

    store->removeAccount(first);
    settle();
    // Lists one account per entry and works for both books. A result of exactly the second account
    // therefore means that one entry is left and that it is the right one.
    const auto accountsOf = [](const auto& entries) {
        std::vector<Uuid> accounts;
        for (const auto& [key, entry] : entries) accounts.push_back(entry.accountID);
        return accounts;
    };
    EXPECT_EQ(accountsOf(store->books().piles.entries), std::vector<Uuid>{second.id});
    EXPECT_EQ(accountsOf(store->books().followUps.items), std::vector<Uuid>{second.id});
    ASSERT_TRUE(stored<PileBook>("Piles"));
    // The file is compared with the published book, so a removal that changed memory alone would
    // be caught.
    EXPECT_EQ(*stored<PileBook>("Piles"), store->books().piles);
    ASSERT_TRUE(stored<FollowUpBook>("FollowUps"));
    EXPECT_EQ(*stored<FollowUpBook>("FollowUps"), store->books().followUps);
}

TEST_F(MailStoreTriage, PileEntriesOfRepliedMessagesLeaveWhenTheInboxArrives) {
    startWithInbox();
    const auto plans = conversation({1}, first.id);
    store->togglePile(PileKind::replyLater, plans);
    settle();
    const auto file = support() / "Piles.json";
    const auto written = std::filesystem::last_write_time(file);
    // The file's time is moved back by an hour. Any save would set it to the present, so an
    // unchanged time proves that nothing was written.
    std::filesystem::last_write_time(file, written - std::chrono::hours(1));

    store->setInboxList(plans.messages, first.id);  // not answered: untouched and not saved
    settle();
    EXPECT_EQ(store->books().piles.entries.size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(file), written - std::chrono::hours(1));

    auto answered = plans.messages;
    // The flag is set on the very message that was filed, which is how the store learns that the
    // reply has been sent.
    answered[0].flags = {"\\Answered"};
    store->setInboxList(answered, first.id);
    settle();
    EXPECT_TRUE(store->books().piles.entries.empty());
    // This time the removal is a change, so it has to reach the file as well.
    EXPECT_TRUE(stored<PileBook>("Piles")->entries.empty());
}

// --- Triage actions --------------------------------------------------------------------------------

TEST_F(MailStoreTriage, TriageKeysPublishRequestsOrChangeNothing) {
    startWithInbox();
    const auto plans = conversation({1, 2}, first.id);
    show(MailboxRef{first.id, "INBOX"}, plans.messages);

    store->performTriage(TriageAction::delete_);  // nothing selected
    // Without a selection there is no conversation to ask about, so not even the question appears.
    EXPECT_FALSE(store->requests().deleteConfirmRequest);

    store->setSelectedMessageID(plans.messages.back().id());
    settle();
    // This is a copy of the piles from before, for comparing after the two reply actions, which
    // must not file anything.
    const auto books = store->books().piles;
    for (auto action : {TriageAction::reply, TriageAction::replyAll}) store->performTriage(action);
    EXPECT_EQ(store->books().piles, books);
    EXPECT_FALSE(store->toast());

    store->performTriage(TriageAction::delete_);  // outside Trash: only asks
    ASSERT_TRUE(store->requests().deleteConfirmRequest);
    // One message is selected, but the request covers both messages of its conversation.
    EXPECT_EQ(store->requests().deleteConfirmRequest->messages.size(), 2u);
    // Nothing is on its way out until the person confirms.
    EXPECT_TRUE(store->pendingRemovals().empty());

    // Snoozing publishes a request as well: the time has still to be chosen.
    store->performTriage(TriageAction::snooze);
    ASSERT_TRUE(store->requests().snoozeRequest);
    store->performTriage(TriageAction::commandBar);
    EXPECT_TRUE(store->requests().showCommandBar);

    // Unlike deleting and snoozing, this action takes effect at once and asks nothing.
    store->performTriage(TriageAction::setAside);
    EXPECT_EQ(store->books().piles.kindForAnyOf(plans.messages), PileKind::setAside);
    // The undo key does the work of the toast's own undo: the entry goes and the toast with it.
    store->performTriage(TriageAction::undo);
    EXPECT_TRUE(store->books().piles.entries.empty());
    EXPECT_FALSE(store->toast());
}

// --- The Screener ----------------------------------------------------------------------------------

TEST_F(MailStoreTriage, BlockingMovesMailFromTheScreenerBoxToBlockedAndUndoPutsItBack) {
    startWithInbox();
    // Messages 1 and 3 share a sender, but 3 is flagged as deleted, so it must stay out of both
    // the lists and the counts.
    store->setInboxList({fresh(1, "pest@spam.test", "Pest Co"), fresh(2, "new@friend.test"),
                         fresh(3, "pest@spam.test", "Pest Co", {"\\Deleted"})},
                        first.id);
    select(MailboxRef::screener());
    // The newest comes first, so 2 stands before 1.
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(store->screenerWaiting().size(), 2u);

    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::string_view("Pest Co"), "Pest@Spam.test"));
    EXPECT_EQ(toastText(), "Blocked Pest Co: their mail goes to Blocked (nothing is deleted)");
    EXPECT_EQ(toastSymbol(), "hand.raised");
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(store->blockedCount(), 1);  // the deleted one is not counted
    settle();
    EXPECT_EQ(stored<ScreenerBook>("Screener")->decision("pest@spam.test"), ScreenerDecision(ScreenerDecision::blocked));

    select(MailboxRef::blocked());
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1}));
    // Without a display name the toast falls back to the address.
    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
    EXPECT_EQ(toastText(), "Blocked pest@spam.test: their mail goes to Blocked (nothing is deleted)");
    store->performToastUndo();  // the second block changed nothing: still blocked
    store->setSelectedMailbox(MailboxRef::screener());
    settle();
    store->decideScreener(ScreenerDecision::allowed, MailAddress(std::nullopt, "new@friend.test"));
    EXPECT_EQ(toastText(), "Allowed new@friend.test into your inbox");
    EXPECT_TRUE(shownUIDs().empty());
    store->performToastUndo();
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{2}));
    settle();
    // The undo takes the decision out of the file too, so the sender is undecided again after a
    // restart.
    EXPECT_FALSE(stored<ScreenerBook>("Screener")->decision("new@friend.test"));
}

TEST_F(MailStoreTriage, SwitchingScreeningOffKeepsDecisionsAndForgettingStillSaves) {
    startWithInbox();
    store->setInboxList({fresh(1, "pest@spam.test"), fresh(2, "deals@shop.test")}, first.id);
    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
    store->decideScreener(ScreenerDecision::promotions, MailAddress(std::string_view("Shop"), "deals@shop.test"));
    EXPECT_EQ(toastText(), "Shop goes to Promotions from now on");
    // Switching off changes whether new senders are held, not what was decided about the known
    // ones: Blocked still shows message 1 below.
    store->setScreenerEnabled(false);
    settle();
    EXPECT_FALSE(stored<ScreenerBook>("Screener")->isEnabled());
    select(MailboxRef::blocked());
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1}));

    const auto file = support() / "Screener.json";
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
    // The time is read back after being set, because the file system may round it. The later
    // comparison then uses what is really stored.
    const auto before = std::filesystem::last_write_time(file);
    // There was no decision about this address, so the book's decisions stay the same. The file is
    // written even so, which the changed time below shows.
    store->decideScreener(std::nullopt, MailAddress(std::nullopt, "nobody@else.test"));
    EXPECT_EQ(toastText(), "Forgot the decision about nobody@else.test");
    settle();
    EXPECT_NE(std::filesystem::last_write_time(file), before);
}

TEST_F(MailStoreTriage, RecentUnreadLeavesOutHeldAndBlockedSendersButNotPromotions) {
    startWithInbox();
    // Each message stands for one case: 1 is from an undecided sender, 2 goes to Promotions, 3 is
    // blocked, and 4 is from the Promotions sender but already read. That leaves 2.
    store->setInboxList({fresh(1, "waiting@new.test"), fresh(2, "deals@shop.test"), fresh(3, "pest@spam.test"),
                         fresh(4, "deals@shop.test", std::nullopt, {"\\Seen"})},
                        first.id);
    store->decideScreener(ScreenerDecision::promotions, MailAddress(std::nullopt, "deals@shop.test"));
    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
    // The argument is a limit, and a limit of zero gives an empty list instead of an unlimited
    // one.
    EXPECT_TRUE(store->recentUnread(0).empty());
    const auto recent = store->recentUnread(5);
    ASSERT_EQ(recent.size(), 1u);
    // Each result pairs the account with its message, so a caller knows whose inbox it came from.
    EXPECT_EQ(recent[0].second.uid, 2u);
    EXPECT_EQ(recent[0].first.id, first.id);
}

// The store keeps the Screener it built until something it is built from changes: each such
// change reaches the very next count, while asking again unchanged gives the kept one.
TEST_F(MailStoreTriage, TheScreenersCountsFollowEachChangeOfWhatItIsBuiltFrom) {
    startWithInbox();
    const MailboxRef inbox{second.id, "INBOX"};  // selecting it leaves the first inbox list as it is
    const std::vector<MessageSummary> inboxList = {fresh(1, "new@friend.test"), fresh(2, "pest@spam.test"),
                                                   fresh(3, "stranger@else.test")};
    store->setInboxList(inboxList, first.id);
    // Older mail of the stranger's, dated before screening began, lets them through where it is read.
    auto older = message(9, "INBOX", std::nullopt);
    older.from = {MailAddress(std::nullopt, "stranger@else.test")};
    // The senders are sorted, so the comparison does not depend on the order in which the Screener
    // lists them.
    const auto waiting = [this] {
        std::vector<std::string> senders;
        for (const auto& pending : store->screenerWaiting()) senders.push_back(pending.id());
        std::ranges::sort(senders);
        return senders;
    };
    // One change, with the senders that should be waiting and the number of blocked messages right
    // after it.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> waiting;
        std::int64_t blocked;
    };
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, {"new@friend.test", "pest@spam.test", "stranger@else.test"}, 0},
        {"a sender blocked",
         [&] {
             store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
         },
         {"new@friend.test", "stranger@else.test"},
         1},
        {"a VIP", [&] { store->setVIP("new@friend.test", true); }, {"stranger@else.test"}, 1},
        {"the older mail arrives in the inbox list",
         [&] {
             // A copy is extended, because a later step needs the original list to take the older
             // message away again.
             auto list = inboxList;
             list.push_back(older);
             store->setInboxList(list, first.id);
         },
         {},
         1},
        {"and leaves it", [&] { store->setInboxList(inboxList, first.id); }, {"stranger@else.test"}, 1},
        {"the shown inbox holds it", [&] { show(inbox, {older}); }, {}, 1},
        {"another folder selected",
         [&] {
             // The messages shown before belonged to an inbox and counted as evidence. With the
             // archive selected they no longer do, so the stranger waits again.
             select(MailboxRef{first.id, "Archive"});
         },
         {"stranger@else.test"},
         1},
        {"the inbox again", [&] { show(inbox, {older}); }, {}, 1},
        {"the shown inbox loses it", [&] { store->setMessages({}); }, {"stranger@else.test"}, 1},
        {"an account of the stranger's address",
         [&] {
             auto accounts = store->accounts();
             // The second account takes the stranger's address, and mail from one of the person's
             // own addresses is not held.
             accounts[1].email = "stranger@else.test";
             store->updateAccounts(std::move(accounts));
         },
         {},
         1},
        {"the decision forgotten",
         [&] { store->decideScreener(std::nullopt, MailAddress(std::nullopt, "pest@spam.test")); },
         {"pest@spam.test"},
         0},
    };
    for (const auto& step : steps) {
        // Names the step in a failure message, which the shared checks below could not do by
        // themselves.
        SCOPED_TRACE(step.name);
        step.change();
        // Both counts are asked for straight after the change, with no settling added here, so a
        // Screener kept too long would show at once.
        EXPECT_EQ(waiting(), step.waiting);
        EXPECT_EQ(store->blockedCount(), step.blocked);
    }

    // Nothing changes between the two calls, so the second has to give back what the first one
    // built.
    const auto kept = store->currentScreener();
    EXPECT_EQ(store->currentScreener(), kept);
    // Outside an inbox the loaded messages are no part of it.
    select(MailboxRef{first.id, "Archive"});
    const auto outside = store->currentScreener();
    // This is the same older message that let the stranger through when an inbox was shown. In the
    // archive it must leave the Screener as it is.
    store->setMessages({older});
    EXPECT_EQ(store->currentScreener(), outside);
}

// The helper adds the people the user wrote to while the app runs: a decision the app records
// afterwards must not write its older copy over them.
TEST_F(MailStoreTriage, ADecisionKeepsWhatTheHelperWroteToTheScreenerFileMeanwhile) {
    startWithInbox();
    // A second store object on the same file plays the helper. The file exists already, since the
    // first start has written it.
    LocalJSONStore<ScreenerBook> helperSide(support() / "Screener.json", context.get_executor());
    auto book = helperSide.loadChecked().value();
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->allowNew({"colleague@work.test"}));
    // The save goes past the running store, whose published book does not know the colleague until
    // it next takes up the file.
    ASSERT_TRUE(helperSide.save(*book).has_value());

    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
    settle();
    const auto saved = stored<ScreenerBook>("Screener");
    // The saved file has to hold both sides: the address added by the helper and the block decided
    // in the app.
    EXPECT_TRUE(saved->known.contains("colleague@work.test"));
    EXPECT_EQ(saved->decision("pest@spam.test"), ScreenerDecision(ScreenerDecision::blocked));
    // The published book takes up the merged file.
    EXPECT_TRUE(store->books().screenerBook.known.contains("colleague@work.test"));
}

// --- Tab corrections -------------------------------------------------------------------------------

TEST_F(MailStoreTriage, TabCorrectionsForADomainReplaceTheSendersOwnAndUndoBringsBothBack) {
    startWithInbox();
    // The domain is in mixed case, while the corrections below are looked up under "example.test".
    // A domain is therefore stored in lower case.
    const MailAddress sender(std::string_view("Ann"), "ann@Example.TEST");
    store->setTab(InboxTab::primary, sender, false);
    EXPECT_EQ(toastText(), "Mail from Ann goes to Primary");
    EXPECT_EQ(toastSymbol(), "person.2");
    // The last argument chooses the reach: true covers everyone at the address's domain, false the
    // one sender.
    store->setTab(InboxTab::promotions, MailAddress(std::nullopt, "shop@example.test"), true);
    // A copy of the senders' and the domains' corrections together, since the undo has to restore
    // both.
    const auto before = store->books().tabOverrides;

    store->setTab(InboxTab::updates, sender, true);
    EXPECT_EQ(toastText(), "Mail from everyone at example.test goes to Updates");
    EXPECT_EQ(toastSymbol(), "bell");
    // A sender's own correction would otherwise stand beside the new one for the domain, and Ann
    // could keep her old tab.
    EXPECT_TRUE(store->books().tabOverrides.senders.empty());
    EXPECT_EQ(store->books().tabOverrides.domains.at("example.test"), InboxTab(InboxTab::updates));
    settle();
    EXPECT_EQ(stored<TabOverrides>("TabCorrections"), store->books().tabOverrides);

    // The undo restores the corrections as a whole and saves them, as the file shows after
    // settling.
    store->performToastUndo();
    EXPECT_EQ(store->books().tabOverrides, before);
    settle();
    EXPECT_EQ(stored<TabOverrides>("TabCorrections"), before);

    // There is no correction to reset for this address. The toast still confirms the request, but
    // the corrections stay as they were.
    store->setTab(std::nullopt, MailAddress(std::nullopt, "nobody@else.test"), false);
    EXPECT_EQ(toastText(), "Tab reset for nobody@else.test");
    EXPECT_EQ(toastSymbol(), "arrow.uturn.backward");
    EXPECT_EQ(store->books().tabOverrides, before);
}

TEST_F(MailStoreTriage, AConversationIsPrimaryWhenAnyMessageIs) {
    startWithInbox();
    store->setTab(InboxTab::promotions, MailAddress(std::nullopt, "deals@shop.test"), false);
    store->setTab(InboxTab::primary, MailAddress(std::nullopt, "ann@client.test"), false);
    const auto fromAnn = fresh(1, "ann@client.test");
    const auto fromShop = fresh(2, "deals@shop.test");
    // One Primary message is enough: Ann's outweighs the shop's, so a conversation with a person
    // is not hidden among promotions.
    EXPECT_EQ(store->inboxTab(std::vector<MessageSummary>{fromAnn, fromShop}), InboxTab(InboxTab::primary));
    // The same shop message by itself goes to Promotions, so the result above comes from Ann's
    // message.
    EXPECT_EQ(store->inboxTab(std::vector<MessageSummary>{fromShop}), InboxTab(InboxTab::promotions));
}

// --- Inbox lists -----------------------------------------------------------------------------------

TEST_F(MailStoreTriage, AVirtualListsChangesGoBackIntoTheInboxLists) {
    startWithInbox();
    store->setInboxList({fresh(1, "a@new.test"), fresh(2, "b@new.test")}, first.id);
    select(MailboxRef::screener());
    ASSERT_EQ(store->messages().size(), 2u);
    // A copy is edited and handed back, as a change of flags and a removal would arrive.
    auto shown = store->messages();
    shown[0].flags = {"\\Seen"};  // uid 2 read
    shown.pop_back();             // uid 1 left the list
    store->setMessages(shown);
    // The Screener's list is gathered from the accounts' inbox lists. This call carries the
    // changes made to the shown messages back to them.
    store->refreshInboxLists();
    const auto& inbox = store->inboxLists().at(first.id);
    // Message 1 has left the account's list and not just the view, and message 2 is marked as read
    // there.
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0].uid, 2u);
    EXPECT_TRUE(inbox[0].isSeen());
}

TEST_F(MailStoreTriage, AccountColourGoesThroughTheAccountList) {
    startWithInbox();
    store->setColorIndex(4, second.id);
    EXPECT_EQ(store->accounts()[1].colorIndex, 4);
    // This ID belongs to no account, so the call must change nothing, not even the first account
    // as a fallback.
    store->setColorIndex(2, Uuid::random());
    EXPECT_EQ(store->accounts()[0].colorIndex, first.colorIndex);
}

// --- Loading the books at start --------------------------------------------------------------------

TEST_F(MailStoreTriage, AFirstStartTurnsScreeningOnAndWritesOnlyTheScreener) {
    startWithInbox();
    ASSERT_TRUE(store->triageBooksLoaded());
    // The clock has not moved since the start, so screening begins at exactly its first moment.
    EXPECT_EQ(store->books().screenerBook.enabledSince, VirtualClock::defaultStart());
    const auto saved = stored<ScreenerBook>("Screener");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isEnabled());
    // These books have not been changed, so no file is made for them.
    for (const auto* name : {"Piles.json", "TabCorrections.json", "FollowUps.json", "Templates.json"})
        EXPECT_FALSE(std::filesystem::exists(support() / name)) << name;
}

// The first start's screening and the inbox it let through survive an end with no quit (a kill):
// the book read back from its file judges the inbox as the book in memory did, for mail dated in
// the very second screening began, and for mail after it.
TEST_F(MailStoreTriage, AFirstStartsInboxStaysLetThroughAfterARestartFromTheFiles) {
    clock->advance(std::chrono::milliseconds(400));  // the start falls inside a second
    startWithInbox();
    ASSERT_TRUE(store->triageBooksLoaded());
    auto present = fresh(1, "new-sender@example.test");
    // Screening starts 400 milliseconds after this date. Mail headers have whole seconds, so a
    // message from the same second would look older or newer than the start by chance, and it has
    // to count as already there.
    present.date = VirtualClock::defaultStart();  // the start's second, as a Date header writes it
    auto later = fresh(2, "later@example.test");
    const auto waiting = [this] {
        std::vector<std::string> senders;
        for (const auto& pending : store->screenerWaiting()) senders.push_back(pending.id());
        return senders;
    };
    store->setInboxLists(first.id, {present, later});
    // The later message is dated two minutes after the start, so its sender is new and waits.
    EXPECT_EQ(waiting(), std::vector<std::string>{"later@example.test"});
    // Kept for after the restart: the moment read from the file has to be equal to it, with
    // nothing lost or added by the way it is written.
    const auto inMemory = store->books().screenerBook.enabledSince;

    store.reset();  // killed: nothing of the quit runs
    settle();
    start();
    ASSERT_TRUE(store->triageBooksLoaded());
    // The second start takes the moment from the file. A new one would mean that the stored book
    // was treated as a first start.
    EXPECT_EQ(store->books().screenerBook.enabledSince, inMemory);
    store->setInboxLists(first.id, {present, later});
    EXPECT_EQ(waiting(), std::vector<std::string>{"later@example.test"});

    // Switched off and on again inside a second, the same holds.
    clock->advance(std::chrono::milliseconds(2300));
    store->setScreenerEnabled(false);
    store->setScreenerEnabled(true);
    settle();
    auto atSwitch = fresh(3, "at-switch@example.test");
    // The clock stands at 0.4 + 2.3 = 2.7 seconds after the default start, so the date is cut to 2
    // seconds. That is 0.7 seconds before the switch but in the same second.
    atSwitch.date = std::chrono::floor<std::chrono::seconds>(clock->now());
    store->setInboxLists(first.id, {present, atSwitch});
    EXPECT_TRUE(waiting().empty());
    // The moment of the switch has to be the same in the file and in memory, or a restart would
    // judge this mail differently.
    EXPECT_EQ(stored<ScreenerBook>("Screener")->enabledSince, store->books().screenerBook.enabledSince);
}

// Someone who had screening off must not find every new sender held after the file was damaged.
TEST_F(MailStoreTriage, AnUnreadableScreenerFileLeavesScreeningOffAndSaysSo) {
    write("Screener.json", "{\"decisions\": [broken");
    std::filesystem::create_directories(support() / "Outbox");
    // A second damaged file shows that both notices are kept and that neither replaces the other.
    std::ofstream(support() / "Outbox" / "outbox.json") << "not json at all";
    startWithInbox();
    // A missing file turns screening on at the first start. A damaged one must not be mistaken for
    // that.
    EXPECT_FALSE(store->books().screenerBook.isEnabled());
    ASSERT_TRUE(store->errorMessage());
    const std::string& text = *store->errorMessage();
    const auto outbox = text.find("Corvane couldn't fully read your outbox.");
    const auto screener = text.find("Corvane couldn't fully read your Screener decisions.");
    ASSERT_NE(outbox, std::string::npos) << text;
    // Both texts must be found before their places are compared: npos is the largest value, so a
    // missing Screener notice would pass as coming after the outbox's.
    ASSERT_NE(screener, std::string::npos) << text;
    EXPECT_LT(outbox, screener);
    EXPECT_NE(text.find("\n\nCorvane couldn't fully read your Screener decisions."), std::string::npos);
}

TEST_F(MailStoreTriage, StoredBooksAreLoadedAndChangesMadeBeforeTheLoadAreKept) {
    const auto account = makeAccount("one@example.test");
    PileBook piles;
    // Message 7 is stored under Set Aside. The same conversation is toggled and undone before the
    // load further down.
    piles.add(message(7, "INBOX", account.id), PileKind::setAside, account.id, VirtualClock::defaultStart());
    TabOverrides tabs;
    tabs.set(InboxTab::updates, "news@paper.test", false);
    const std::vector<MailTemplate> templates{MailTemplate{Uuid::random(), "Stored", "Hello", "Kept."}};
    ScreenerBook screener;
    // A decision is stored without switching screening on, so the loaded book has to stay switched
    // off.
    screener.setDecision(ScreenerDecision::allowed, "ann@client.test", VirtualClock::defaultStart());
    std::filesystem::create_directories(support());
    ASSERT_TRUE(LocalJSONStore<PileBook>(support() / "Piles.json", context.get_executor()).save(piles));
    ASSERT_TRUE(LocalJSONStore<TabOverrides>(support() / "TabCorrections.json", context.get_executor()).save(tabs));
    ASSERT_TRUE(
        LocalJSONStore<std::vector<MailTemplate>>(support() / "Templates.json", context.get_executor())
            .save(templates));
    ASSERT_TRUE(LocalJSONStore<ScreenerBook>(support() / "Screener.json", context.get_executor()).save(screener));
    writeAccounts({account});
    givePassword(account);

    // Creating the store does not yet run its start-up tasks. The changes below therefore meet
    // empty books, and settle() merges them with the stored ones.
    store = MailStore::create(environment());  // the books are not loaded yet
    ASSERT_FALSE(store->triageBooksLoaded());
    store->togglePile(PileKind::replyLater, conversation({8}, account.id));
    // Undone before the load: the stored entry of the same conversation comes back.
    store->togglePile(PileKind::replyLater, conversation({7}, account.id));
    store->performToastUndo();
    store->setTab(InboxTab::promotions, MailAddress(std::nullopt, "deals@shop.test"), false);
    // An undo before the load takes back its own correction only, never the stored ones.
    store->setTab(InboxTab::primary, MailAddress(std::nullopt, "news@paper.test"), true);
    // Takes back the correction for the domain paper.test. The stored one for its sender is not
    // loaded yet and must still be there afterwards.
    store->performToastUndo();
    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "pest@spam.test"));
    const MailTemplate early{Uuid::random(), "Early", "Hi", "Made before the load."};
    store->saveTemplate(early);
    settle();

    // Message 7 comes from the file and message 8 from before the load.
    EXPECT_EQ(store->books().piles.entries.size(), 2u);
    EXPECT_EQ(store->books().tabOverrides.senders.size(), 2u);
    EXPECT_EQ(store->books().tabOverrides.senders.at("news@paper.test"), InboxTab(InboxTab::updates));
    EXPECT_TRUE(store->books().tabOverrides.domains.empty());
    EXPECT_EQ(store->books().screenerBook.decisions.size(), 2u);
    EXPECT_FALSE(store->books().screenerBook.isEnabled());  // a stored book is not a first start
    // Each file is compared with its published book, since the merged result has to be saved and
    // not only shown.
    EXPECT_EQ(stored<PileBook>("Piles"), store->books().piles);
    EXPECT_EQ(stored<TabOverrides>("TabCorrections"), store->books().tabOverrides);
    EXPECT_EQ(stored<ScreenerBook>("Screener"), store->books().screenerBook);
    // The stored template comes first and the early one after it. The templates offered without a
    // file are not mixed in.
    EXPECT_EQ(store->books().templates, (std::vector<MailTemplate>{templates[0], early}));
    EXPECT_EQ(stored<std::vector<MailTemplate>>("Templates"), store->books().templates);
}

// A send cut short by a crash fails at the next start, but only in the outbox's owner: without the
// lock the helper may be sending that very item.
TEST_F(MailStoreTriage, AnInterruptedSendFailsAtStartOnlyWhileTheStoreOwnsTheOutbox) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    OutboxItem item;
    item.id = Uuid::random();
    item.accountID = account.id;
    item.subject = "Plans";
    item.created = item.sendAt = VirtualClock::defaultStart() - std::chrono::minutes(1);
    // The state a crash leaves behind: the item was being sent and its result was not recorded.
    item.status = OutboxItem::Sending{};
    Outbox outbox;
    outbox.upsert(item);
    const auto file = support() / "Outbox" / "outbox.json";
    {
        // The outbox is written through a lock that is held only in this block. It has to be free
        // again before the second start below can take it.
        OwnerLock writer(support() / "Outbox" / "owner.lock");
        ASSERT_TRUE(writer.tryLock());
        ASSERT_TRUE(OutboxStore(file, writer, context.get_executor()).save(outbox));
    }
    // This start does not own the lock, so the item has to stay as it is.
    start();
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_TRUE(store->books().outbox.items[0].isSending());
    // The first store is gone before the second start reads the same file.
    store.reset();
    settle();

    // The result is kept in a variable, because the lock is needed again below to read the file.
    const auto lock = startOwningTheLock();
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<OutboxItem::Failed>(store->books().outbox.items[0].status));
    // The failure has to be on disk too, or the next start would find the item still being sent.
    // This name hides the fixture's stored() for the rest of the test.
    const auto stored = OutboxStore(file, *lock, context.get_executor()).loadChecked().value();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::holds_alternative<OutboxItem::Failed>(stored->items[0].status));
}

// A message queued while the books are still loading (a quick reply that started the app, say) is
// never dropped from the published outbox by the loaded one, at whatever point of the load it
// comes: the runner sends what the outbox shows.
TEST_F(MailStoreTriage, AMessageQueuedDuringTheLoadStaysInTheOutbox) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    givePassword(account);
    // One lock is shared by all rounds, so each new store starts as the owner of the outbox.
    const auto lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(lock->tryLock());
    // Each round lets the load run one step further before the message is queued: first none, then
    // one, then two. 80 is an upper bound, as the loop ends with the first round in which the load
    // is finished beforehand.
    for (int steps = 0; steps < 80; ++steps) {
        // The message of the previous round is in this file. Left there, it would be loaded and
        // make the count 2.
        std::filesystem::remove(support() / "Outbox" / "outbox.json");
        auto env = environment();
        env.ownerLock = lock;
        store = MailStore::create(std::move(env));
        // poll_one runs at most one ready handler and does not wait, so the load can be stopped
        // between any two of its steps.
        for (int step = 0; step < steps && !store->triageBooksLoaded(); ++step) context.poll_one();
        // Noted before settling, because settle() completes the load and the answer would then be
        // the same in each round.
        const bool early = !store->triageBooksLoaded();
        ComposeDraft draft;
        draft.accountID = account.id;
        draft.to = "ann@example.test";
        draft.subject = "Quick reply";
        // The ten seconds for undoing hold the message back, so it is still in the outbox when the
        // count is checked.
        store->setUndoSeconds(10);
        ASSERT_TRUE(store->enqueueSend(draft, {}));
        settle();
        ASSERT_TRUE(store->triageBooksLoaded());
        // One item means that the message was neither dropped by the loaded outbox nor added twice
        // in the merge.
        EXPECT_EQ(store->books().outbox.items.size(), 1u) << "queued after " << steps << " steps";
        store.reset();
        settle();
        // The round with the message queued after the load has been checked as well. Further steps
        // would only repeat it.
        if (!early) break;
    }
}

TEST_F(MailStoreTriage, TheInboxPreloadNeverReplacesASyncedList) {
    const auto one = makeAccount("one@example.test");
    const auto two = makeAccount("two@example.test");
    // The first account has two messages on disk, so a preload that won over the synced list, or
    // was merged into it, would change the count below.
    writeLibrary(one.id, "INBOX", {message(1, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt)});
    writeLibrary(two.id, "INBOX", {message(3, "INBOX", std::nullopt)});
    writeAccounts({one, two});
    store = MailStore::create(environment());
    // A folder that is no inbox is shown, so only the preload reads the inboxes.
    store->setSelectedMailbox(MailboxRef{two.id, "Archive"});
    // The list arrives before any start-up task has run, so the preload finds it in place when its
    // turn comes.
    store->setInboxList({message(9, "INBOX", one.id)}, one.id);  // a sync that ended first
    settle();
    ASSERT_EQ(store->inboxLists().at(one.id).size(), 1u);
    EXPECT_EQ(store->inboxLists().at(one.id)[0].uid, 9u);
    // The second account had no sync, so its list comes from disk. This also shows that the
    // preload really ran.
    ASSERT_EQ(store->inboxLists().at(two.id).size(), 1u);
    EXPECT_EQ(store->inboxLists().at(two.id)[0].uid, 3u);
}

}  // namespace
}  // namespace corvane::testing
