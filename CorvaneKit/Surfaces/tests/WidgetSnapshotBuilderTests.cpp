/*
 * Pins how inbox candidates become the items of a widget snapshot and the records for search. Both
 * paths drop deleted messages, other tabs and senders still in screening, and put the newest
 * first. The widget path also drops read messages and keeps one message per conversation, while
 * the search path keeps both. Helpers build candidates from a short Message, so each case states
 * just what sets it apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Surfaces/WidgetSnapshotBuilder.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// parse returns an optional, and the dereference relies on the literal being a well-formed UUID.
const Uuid kA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid kB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");
const Date kNow = Date(std::chrono::seconds(1741079107));

// The defaults describe a message the builder accepts: no flags means unread, and there is one
// sender with an address but no name. Without references the subject decides the conversation, so
// messages left at "Hello" group together.
struct Message {
    std::uint32_t uid;
    Date date;
    std::string subject = "Hello";
    std::optional<std::vector<std::string>> references = std::nullopt;
    std::vector<std::string> flags = {};
    std::vector<MailAddress> from = {MailAddress(std::nullopt, "ann@x.example")};
};

InboxCandidate candidate(const Uuid& account, const Message& m, InboxTab tab = InboxTab::primary,
                         ScreenerVerdict verdict = ScreenerVerdict::inbox) {
    MessageSummary summary;
    summary.uid = m.uid;
    // The mailbox is the same for all candidates and turns up again in the identifiers expected of
    // the search records.
    summary.mailbox = "INBOX";
    summary.subject = m.subject;
    summary.date = m.date;
    summary.references = m.references;
    summary.flags = m.flags;
    summary.from = m.from;
    return {account, summary, tab, verdict};
}

std::vector<std::uint32_t> uids(const WidgetSnapshot& snapshot) {
    std::vector<std::uint32_t> out;
    for (const auto& item : snapshot.items) out.push_back(item.uid);
    return out;
}

TEST(WidgetSnapshotBuilder, PicksTheNewestUnreadPrimaryMessageOfEachConversation) {
    const std::vector<std::string> thread = {"<Root@x>"};
    // 2 beats 1 as the newer of one thread, whose ids match whatever their case. 3 stays because
    // conversations are kept apart by account. 4 to 7 each fail one filter, and flags are matched
    // without regard to case. 9 beats 8, since the subjects differ only in case.
    const std::vector<InboxCandidate> candidates = {
        candidate(kA, {1, kNow - 3h, "Re: plan", thread}),
        candidate(kA, {2, kNow - 1h, "Re: plan", std::vector<std::string>{"<root@X>"}}),  // same conversation, newer
        candidate(kB, {3, kNow - 2h, "Re: plan", thread}),                               // same key, other account
        candidate(kA, {4, kNow - 1min, "Read", std::nullopt, {"\\SEEN"}}),
        candidate(kA, {5, kNow - 1min, "Deleted", std::nullopt, {"\\deleted"}}),
        candidate(kA, {6, kNow - 1min}, InboxTab::updates),
        candidate(kA, {7, kNow - 1min}, InboxTab::primary, ScreenerVerdict::screening),
        candidate(kA, {8, kNow - 5h, "Hello"}),
        candidate(kA, {9, kNow - 4h, "HELLO"}),   // groups with 8 by subject
        candidate(kA, {10, kNow - 6h, " Hello"}),  // a leading blank keys apart
    };
    // The same account appears twice on purpose: the first entry supplies the colour, yet both are
    // carried into the snapshot unchanged.
    const std::vector<WidgetSnapshot::Account> accounts = {{kA, "Personal", 5, 99}, {kA, "Duplicate", 9, 0}};
    const WidgetSnapshot snapshot = WidgetSnapshotBuilder::build(accounts, candidates, 123, false, 6, kNow);
    EXPECT_EQ(uids(snapshot), (std::vector<std::uint32_t>{2, 3, 9, 10}));
    EXPECT_EQ(snapshot.items[0].colorIndex, 5);  // the first line's colour
    EXPECT_EQ(snapshot.items[1].colorIndex, 0);  // account not among the lines
    // The total is passed through as given, not counted from the candidates.
    EXPECT_EQ(snapshot.totalUnread, 123);
    EXPECT_EQ(snapshot.accounts, accounts);
    EXPECT_EQ(snapshot.generated, kNow);
    EXPECT_FALSE(snapshot.subjectsHidden);

    EXPECT_TRUE(WidgetSnapshotBuilder::build(accounts, {}, 7, false, 6, kNow).items.empty());
}

TEST(WidgetSnapshotBuilder, LimitsSendersAndRedactedSubjects) {
    std::vector<InboxCandidate> candidates;
    // Message i is i minutes old, so the lowest uids are the newest and the limit of 6 keeps 1 to
    // 6.
    for (std::uint32_t i = 1; i <= 10; ++i) candidates.push_back(candidate(kA, {i, kNow - std::chrono::minutes(i), "S" + std::to_string(i)}));
    EXPECT_EQ(uids(WidgetSnapshotBuilder::build({}, candidates, 0, false, 6, kNow)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));

    // In order: a sign-in code with blanks around it, a link carrying a token, a blank subject
    // with a named sender, and a message with no sender at all.
    const std::vector<InboxCandidate> shapes = {
        candidate(kA, {1, kNow - 1min, "  Your verification code is 482913 \n"}),
        candidate(kA, {2, kNow - 2min, "Sign in: https://app.example.com/login?token=Zx81kQ93LmP0aa77Bc2Rt5Vw"}),
        candidate(kA, {3, kNow - 3min, " \t ", std::nullopt, {}, {MailAddress(std::string("Ann"), "ann@x.example")}}),
        candidate(kA, {4, kNow - 4min, "Four", std::nullopt, {}, {}}),
    };
    const WidgetSnapshot shown = WidgetSnapshotBuilder::build({}, shapes, 0, false, 6, kNow);
    ASSERT_EQ(shown.items.size(), 4u);
    // The blanks and the line break around the subject are trimmed as well.
    EXPECT_EQ(shown.items[0].subject, "Your verification code is [code hidden]");
    EXPECT_EQ(shown.items[1].subject, "Sign in: [sign-in link hidden]");
    EXPECT_EQ(shown.items[2].subject, "(no subject)");
    // Without a display name the address stands in for the sender.
    EXPECT_EQ(shown.items[0].sender, "ann@x.example");
    EXPECT_EQ(shown.items[2].sender, "Ann");
    EXPECT_EQ(shown.items[3].sender, "(no sender)");

    const WidgetSnapshot hidden = WidgetSnapshotBuilder::build({}, shapes, 0, true, 6, kNow);
    EXPECT_TRUE(hidden.subjectsHidden);
    // Hiding subjects removes the field altogether, even where the placeholder for a blank subject
    // would have stood.
    for (const auto& item : hidden.items) EXPECT_EQ(item.subject, std::nullopt);
}

TEST(SpotlightRecords, OneRedactedRecordPerPrimaryMessageNewestFirst) {
    // 1 and 2 share a thread and 2 is already read, yet both get a record. 3, 4 and 5 fall out as
    // deleted, in another tab and in screening.
    const std::vector<InboxCandidate> candidates = {
        candidate(kA, {1, kNow - 2h, "Re: plan", std::vector<std::string>{"<r@x>"}}),
        candidate(kA, {2, kNow - 1h, "Re: plan", std::vector<std::string>{"<r@x>"}, {"\\Seen"}}),
        candidate(kA, {3, kNow, "Code 482913 is your verification code", std::nullopt, {"\\Deleted"}}),
        candidate(kA, {4, kNow}, InboxTab::promotions),
        candidate(kA, {5, kNow}, InboxTab::primary, ScreenerVerdict::screening),
        candidate(kB, {6, kNow - 3h, "  ", std::nullopt, {}, {}}),
    };
    const auto records = WidgetSnapshotBuilder::spotlightRecords(candidates, 500);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0],
              SpotlightRecord("corvane://message/00000000-0000-0000-0000-00000000000A/INBOX/2",
                              "00000000-0000-0000-0000-00000000000A", "Re: plan", "ann@x.example", "ann@x.example", kNow - 1h));
    EXPECT_EQ(records[1].identifier, "corvane://message/00000000-0000-0000-0000-00000000000A/INBOX/1");
    // A missing sender gives the placeholder as the name but no address.
    EXPECT_EQ(records[2], SpotlightRecord("corvane://message/00000000-0000-0000-0000-00000000000B/INBOX/6",
                                          "00000000-0000-0000-0000-00000000000B", "(no subject)", "(no sender)", std::nullopt, kNow - 3h));
    EXPECT_TRUE(WidgetSnapshotBuilder::spotlightRecords(candidates, 0).empty());

    std::vector<InboxCandidate> many;
    // Added oldest first, from 700 minutes down to 1, so the cap of 500 has to keep the newest,
    // not the first ones met. The last one kept is 500 minutes old.
    for (std::uint32_t i = 0; i < 700; ++i) many.push_back(candidate(kA, {i, kNow - std::chrono::minutes(700 - i)}));
    const auto capped = WidgetSnapshotBuilder::spotlightRecords(many, 500);
    ASSERT_EQ(capped.size(), 500u);
    EXPECT_EQ(capped.front().date, kNow - 1min);
    EXPECT_EQ(capped.back().date, kNow - 500min);
}

}  // namespace
}  // namespace corvane
