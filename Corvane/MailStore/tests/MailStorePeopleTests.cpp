// What the people card learns from the store about one person: the mail exchanged with them
// across the loaded lists, and their Reply Later messages and follow-ups.
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/PersonSummary.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Signs in two accounts, so that one person's mail can be spread over several lists. The tests
// build mail from and to Ann with the two helpers, load it through the store's list setters, and
// then ask the store for her summary or her triage items. Settings and lists stay in the store
// between steps, so each step reloads what it depends on.
class MailStorePeople : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("me@example.test");
        second = makeAccount("me@work.example.test");
        startSignedIn({first, second});
    }
    // The display name stays "Ann Archer" whatever address is passed, so a message with another
    // address differs from Ann's by address alone.
    MessageSummary from(std::uint32_t uid, const std::string& mailbox, const Uuid& account,
                        std::string subject, std::string address = "ann@example.test") {
        auto summary = message(uid, mailbox, account, {}, std::move(subject));
        summary.from = {MailAddress(std::string_view("Ann Archer"), std::move(address))};
        return summary;
    }
    MessageSummary to(std::uint32_t uid, const Uuid& account, std::string subject) {
        auto summary = message(uid, "Sent", account, {"\\Seen"}, std::move(subject));
        summary.from = {MailAddress(std::string_view("Me"), "me@example.test")};
        summary.to = {MailAddress(std::string_view("Ann Archer"), "Ann@Example.test")};
        return summary;
    }
    MailAccount first;
    MailAccount second;
};

// The inbox lists hold three messages from Ann: UIDs 1 and 2 in the first account and 3 in the
// second. UID 4 carries her name but another address and isn't counted. With Archive on screen UID
// 6 is added, which makes 4.
TEST_F(MailStorePeople, TheSummaryCountsTheInboxesTheSentListsAndAnOwnMailboxOnScreen) {
    auto& s = *store;
    const std::vector<MessageSummary> archive{from(6, "Archive", first.id, "Old trip")};

    const struct {
        const char* name;
        MailboxRef selected;
        std::int64_t received;
    } table[] = {
        {"an account's Archive counts", MailboxRef{first.id, "Archive"}, 4},
        {"an inbox is counted once, from the inbox lists", MailboxRef{first.id, "INBOX"}, 3},
        {"the unified inbox is no account's own", MailboxRef::allInboxes(), 3},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // Selecting comes before the lists are set, and settling lets its work finish, so that
        // nothing it loads replaces them afterwards.
        s.setSelectedMailbox(c.selected);
        settle();
        s.setInboxLists(first.id,
                        {from(1, "INBOX", first.id, "Lunch"), from(2, "INBOX", first.id, "Re: Plans")});
        s.setInboxLists(second.id, {from(3, "INBOX", second.id, "Budget"),
                                    from(4, "INBOX", second.id, "Other", "bo@x.test")});
        s.setSentList(first.id, {to(5, first.id, "Re: Lunch")});
        // For the two inbox cases the list on screen repeats UID 1, which the first account's
        // inbox list already holds. Counting both would give 4 instead of 3.
        s.setMessages(c.selected == MailboxRef::allInboxes() || c.selected.path == "INBOX"
                          ? std::vector<MessageSummary>{from(1, "INBOX", first.id, "Lunch")}
                          : archive);
        const PersonSummary person = s.personSummary("ann@example.test");
        EXPECT_EQ(person.received, c.received);
        EXPECT_EQ(person.sent, 1);
        EXPECT_EQ(person.name, "Ann Archer");
        EXPECT_LE(person.recentSubjects.size(), 5u);
    }
    // An address without any mail gives a summary with zero received, not a failure.
    EXPECT_EQ(s.personSummary("nobody@example.test").received, 0);
}

TEST_F(MailStorePeople, ReplyLaterMessagesAreTakenOnceOldestFirstAndFollowUpsMatchAnyFormOfTheAddress) {
    auto& s = *store;
    const auto lunch = from(1, "INBOX", first.id, "Lunch");
    const auto plans = from(2, "INBOX", first.id, "Plans");
    const auto aside = from(3, "INBOX", first.id, "Set aside");
    const auto someoneElse = from(4, "INBOX", first.id, "Not Ann's", "bo@example.test");
    auto copy = lunch;  // the same message listed under the second account too
    // Only the account differs, so the message turns up in both inbox lists, yet the result must
    // hold it once.
    copy.accountID = second.id;
    s.setInboxLists(first.id, {lunch, plans, aside, someoneElse});
    s.setInboxLists(second.id, {copy});
    // The lists name Lunch before Plans but the pile took Plans an hour earlier, so the expected
    // order can't come from the lists. The set-aside message and the one from bo must both drop
    // out.
    s.changeBooks([&](StoreBooks& books) {
        books.piles.add(plans, PileKind::replyLater, first.id, clock->now() - 2h);
        books.piles.add(lunch, PileKind::replyLater, first.id, clock->now() - 1h);
        books.piles.add(aside, PileKind::setAside, first.id, clock->now() - 3h);
        books.piles.add(someoneElse, PileKind::replyLater, first.id, clock->now() - 4h);
        const auto followUp = [&](std::string id, std::vector<std::string> recipients, Clock::Duration due) {
            FollowUp item;
            item.messageID = std::move(id);
            item.accountID = first.id;
            item.subject = "About " + item.messageID;
            item.recipients = std::move(recipients);
            item.sent = clock->now() - 48h;
            item.due = clock->now() + std::chrono::duration_cast<Date::duration>(due);
            return item;
        };
        books.followUps = FollowUpBook({followUp("<bare@x>", {"ANN@example.test"}, 1h),
                                        followUp("<named@x>", {"Ann Archer <ann@example.test>"}, 2h),
                                        followUp("<longer@x>", {"joann@example.test.org"}, 3h),
                                        followUp("<other@x>", {"bo@example.test"}, 4h)});
    });

    const auto [piles, followUps] = s.triageItems("Ann@Example.test");
    ASSERT_EQ(piles.size(), 2u);
    EXPECT_EQ(piles[0].subject, "Plans");  // added first
    EXPECT_EQ(piles[1].subject, "Lunch");
    std::vector<std::string> ids;
    for (const auto& item : followUps) ids.push_back(item.messageID);
    EXPECT_EQ(ids, (std::vector<std::string>{"<bare@x>", "<named@x>", "<longer@x>"}));

    // Text that matches no sender and no recipient gives two empty lists.
    const auto [noPiles, noFollowUps] = s.triageItems("not an address");
    EXPECT_TRUE(noPiles.empty());
    EXPECT_TRUE(noFollowUps.empty());
}

}  // namespace
}  // namespace corvane::testing
