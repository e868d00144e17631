// The To Reply list and the smart mailboxes, built by the store from the inbox lists it holds.
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "MailStore/core/ProfileCenter.h"

namespace corvane::testing {
namespace {

// Checks the lists that the store puts together itself instead of loading them from a server
// folder. The tests hand it inbox lists per account, select To Reply or a smart mailbox, and
// compare the messages shown. Later changes, such as a dismissal or another profile, must reach
// the shown list without selecting it again. Rows are compared by account and UID together, since
// different accounts can use the same UID.
class MailStoreSmartLists : public StoreHarness {
protected:
    void SetUp() override {
        writeAccounts({first, second, third});
        for (const auto* account : {&first, &second, &third}) givePassword(*account);
        start();
    }
    // The listed messages as (account, UID), in list order.
    std::vector<std::pair<Uuid, std::uint32_t>> shown() const {
        std::vector<std::pair<Uuid, std::uint32_t>> rows;
        // A summary without an account gets the default ID, so it shows up as a mismatch in the
        // comparison.
        for (const auto& summary : store->messages()) rows.emplace_back(summary.accountID.value_or(Uuid()), summary.uid);
        return rows;
    }
    // A set, because it is compared with the store's source IDs, where order doesn't matter.
    std::set<std::string> shownIDs() const {
        std::set<std::string> ids;
        for (const auto& summary : store->messages()) ids.insert(summary.id());
        return ids;
    }
    // Saves the profile before selecting it, within one update, so the selected ID already exists
    // in the book.
    void showOnly(std::vector<Uuid> accounts) {
        store->profileCenter().update([&](ProfileBook& book) {
            MailProfile profile = book.makeProfile("Work", std::move(accounts));
            book.save(profile);
            book.selectProfile(profile.id);
        });
    }
    // Created with the fixture, before SetUp writes the accounts and their passwords.
    MailAccount first = makeAccount("one@example.test");
    MailAccount second = makeAccount("two@example.test");
    MailAccount third = makeAccount("three@example.test");
};

// Builds a message that To Reply picks up: somebody else's request, worded as a question. The two
// message IDs let a test link several of them into a conversation.
MessageSummary question(std::uint32_t uid, std::string messageID, std::optional<std::string> inReplyTo = {}) {
    MessageSummary summary = message(uid, "INBOX", std::nullopt, {}, "Can you send the report?");
    summary.from = {MailAddress(std::string_view("Ann"), "ann@client.test")};
    summary.snippet = "Could you please send me the report by Friday?";
    summary.messageID = std::move(messageID);
    summary.inReplyTo = std::move(inReplyTo);
    return summary;
}

TEST_F(MailStoreSmartLists, ToReplyListsTheLatestOrEveryMessageOfEachConversationNewestFirst) {
    // A conversation of two questions (3, then 2) and a single one (1) in the first account; a
    // question of the second account dated like 1, with the higher UID.
    auto tied = question(9, "<tied@client.test>");
    // The expected order 1, 2, 3 shows that message() gives lower UIDs later dates, so 9 would
    // otherwise come last. Dated like 1 it ties, and the higher UID goes first.
    tied.date = question(1, "").date;
    // 2 names the ID of 3 as the message it answers, which joins them; 1 stays on its own.
    store->setInboxLists(first.id, {question(1, "<one@client.test>"), question(2, "<two@client.test>", "<root@client.test>"),
                                    question(3, "<root@client.test>")});
    store->setInboxLists(second.id, {tied});

    struct Case {
        bool conversationView;
        std::vector<std::pair<Uuid, std::uint32_t>> expected;
    };
    // Without conversation view each conversation gives one row, so 3 gives way to the later 2.
    // With it, all four messages are listed.
    const std::vector<Case> cases{
        {false, {{second.id, 9}, {first.id, 1}, {first.id, 2}}},
        {true, {{second.id, 9}, {first.id, 1}, {first.id, 2}, {first.id, 3}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.conversationView);
        store->setConversationView(test.conversationView);
        // A server folder was loading: the virtual list ends its indicator.
        store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
        // Makes sure the indicator is really on, or the check that it has ended would prove
        // nothing.
        ASSERT_TRUE(store->isSyncing());
        store->setSelectedMailbox(MailStore::toReply());
        EXPECT_EQ(shown(), test.expected);
        EXPECT_EQ(store->virtualSourceIDs(), shownIDs());
        EXPECT_FALSE(store->isSyncing());
    }

    // Answered elsewhere: the rebuild after a dismissal drops it at once.
    const auto threads = store->toReplyThreads();
    // Three conversations, though four messages are shown: the last case left conversation view
    // on.
    ASSERT_EQ(threads.size(), 3u);
    store->dismissToReply(threads[0]);
    EXPECT_EQ(shown(), (std::vector<std::pair<Uuid, std::uint32_t>>{{first.id, 1}, {first.id, 2}, {first.id, 3}}));
}

TEST_F(MailStoreSmartLists, SmartMailboxesListTheVisibleAccountsMatchesButCountHeldSenders) {
    store->changeBooks([&](StoreBooks& books) {
        books.screenerBook.enabledSince = VirtualClock::defaultStart() - std::chrono::hours(1000);
        books.screenerBook.setDecision(ScreenerDecision::allowed, "ann@client.test", clock->now());
        books.screenerBook.setDecision(ScreenerDecision::blocked, "pest@spam.test", clock->now());
    });
    auto report = [](std::uint32_t uid, std::string sender, std::vector<std::string> flags = {}) {
        auto summary = message(uid, "INBOX", std::nullopt, std::move(flags), "Quarterly report");
        summary.from = {MailAddress(std::string_view(""), std::move(sender))};
        return summary;
    };
    // Comes from the allowed sender and differs only in its subject, so the condition alone keeps
    // it out.
    auto other = report(6, "ann@client.test");
    other.subject = "Lunch";
    // Of these only 1 is listed. 5 carries the deleted flag and is left out of both the list and
    // the count.
    store->setInboxLists(first.id, {report(1, "ann@client.test"), report(2, "new@stranger.test"),
                                    report(5, "ann@client.test", {"\\Deleted"}), other,
                                    report(7, "pest@spam.test")});
    // Already read, so it is listed but adds nothing to the unread count.
    store->setInboxLists(second.id, {report(3, "ann@client.test", {"\\Seen"})});
    store->setInboxLists(third.id, {report(4, "ann@client.test")});
    showOnly({first.id, second.id});

    SmartMailbox mailbox;
    mailbox.id = Uuid::random();
    mailbox.name = "Reports";
    mailbox.conditions = ConditionSet(ConditionSet::Match::all,
                                      {MailCondition(Uuid::random(), ConditionField::subject, ConditionOperator::contains,
                                                     "report")});
    struct Case {
        std::vector<Uuid> accounts;
        std::vector<std::pair<Uuid, std::uint32_t>> listed;
        std::int64_t unread;  // 2 (screening) and 7 (blocked) are left out of the list, counted
    };
    // No accounts means all those of the profile. The 3 unread are 1, 2 and 7, all from the first
    // account, so naming that account alone gives the same count.
    const std::vector<Case> cases{
        {{}, {{first.id, 1}, {second.id, 3}}, 3},
        {{first.id}, {{first.id, 1}}, 3},
        {{second.id}, {{second.id, 3}}, 0},
        {{third.id}, {}, 0},  // outside the profile
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.accounts.size());
        mailbox.accountIDs = test.accounts;
        // The ID stays the same, so each round changes the one mailbox; saving also selects it, as
        // the next line asserts.
        store->saveSmartMailbox(mailbox);
        ASSERT_EQ(store->selectedMailbox(), MailStore::smartMailboxRef(mailbox.id));
        EXPECT_EQ(shown(), test.listed);
        EXPECT_EQ(store->unreadCount(mailbox), test.unread);
        EXPECT_EQ(store->smartListTitle(store->selectedMailbox()), "Reports");
    }

    // The profile's accounts change: the shown list follows.
    mailbox.accountIDs = {};
    store->saveSmartMailbox(mailbox);
    // Without a selected profile the third account becomes visible. Its unread message 4 joins the
    // list and raises the count from 3 to 4.
    store->profileCenter().update([&](ProfileBook& book) { book.selectProfile(std::nullopt); });
    EXPECT_EQ(shown(), (std::vector<std::pair<Uuid, std::uint32_t>>{{first.id, 1}, {second.id, 3}, {third.id, 4}}));
    EXPECT_EQ(store->unreadCount(mailbox), 4);
}

TEST_F(MailStoreSmartLists, TitlesAndADeletedSmartMailboxAndServerFoldersLeftAlone) {
    SmartMailbox saved;
    saved.id = Uuid::random();
    saved.name = "Reports";
    // Put straight into the layout, because saveSmartMailbox would also select it.
    store->organizer().layout.smartMailboxes = {saved};
    // No mailbox is saved under this ID, as after a deletion; its title falls back to "Filter".
    const auto gone = MailStore::smartMailboxRef(Uuid::random());
    const MailboxRef inbox{first.id, "INBOX"};

    // Anything that isn't a smart list, including no selection and the combined inbox, has no
    // title here.
    const std::vector<std::pair<std::optional<MailboxRef>, std::optional<std::string>>> titles{
        {std::nullopt, std::nullopt},
        {MailStore::toReply(), "To Reply"},
        {MailStore::smartMailboxRef(saved.id), "Reports"},
        {gone, "Filter"},
        {inbox, std::nullopt},
        {MailboxRef::allInboxes(), std::nullopt},
    };
    for (const auto& [ref, title] : titles) EXPECT_EQ(store->smartListTitle(ref), title);

    store->setInboxLists(first.id, {message(1, "INBOX", std::nullopt)});
    // Something is shown beforehand, so the empty list below can only come from selecting the
    // missing mailbox.
    store->setMessages({message(1, "INBOX", first.id)});
    store->setSelectedMailbox(gone);
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FALSE(store->isSyncing());

    store->setSelectedMailbox(inbox);
    // Lets the work started by the selection finish, so that it can't replace the messages set
    // next.
    settle();
    // UID 2 isn't in the inbox list, which holds only 1, so a rebuild from that list would be
    // noticed.
    const std::vector<MessageSummary> loaded{message(2, "INBOX", first.id)};
    store->setMessages(loaded);
    // With a server folder selected, none of the three rebuilds may touch the loaded messages.
    store->rebuildSmartList();
    store->refreshSmartLists();
    store->rebuildMessages();
    EXPECT_EQ(store->messages(), loaded);
}

}  // namespace
}  // namespace corvane::testing
