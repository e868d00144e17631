/*
 * Checks the subject line, the line of mailbox or senders below it, and the row of pills that
 * ReaderTitle derives from messages and the signed-in store. The fixture turns messages into
 * snooze and pile entries; the tests put these into the store's books and ask for the pills again.
 * The time is read once per test and passed in, so expiry can be tested at the exact instant.
 */
#include "Reading/core/ReaderTitle.h"

#include <gtest/gtest.h>

#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class ReaderTitleTest : public StoreHarness {
protected:
    // Entries are filed under the key made from the message's Message-ID, not under its uid. The
    // message must have an id that yields a key, since both optionals are dereferenced unchecked.
    SnoozeEntry snooze(const MessageSummary& message, Date until) {
        SnoozeEntry entry;
        entry.messageID = *SnoozeBook::keyFor(*message.messageID);
        entry.until = until;
        entry.mailbox = message.mailbox;
        return entry;
    }
    PileEntry pile(const MessageSummary& message, PileKind kind) {
        PileEntry entry;
        entry.messageID = *SnoozeBook::keyFor(*message.messageID);
        entry.kind = kind;
        entry.accountID = *message.accountID;
        entry.mailbox = message.mailbox;
        return entry;
    }
    static std::vector<std::string> ids(const std::vector<ReaderPill>& pills) {
        std::vector<std::string> out;
        for (const auto& pill : pills) out.push_back(pill.id);
        return out;
    }
};

TEST_F(ReaderTitleTest, OneAccountShowsTheMailboxAloneAndNoAccountPill) {
    const auto account = makeAccount("me@example.test");
    auto& s = startSignedIn({account});
    const auto now = clock->now();
    EXPECT_TRUE(ReaderTitle::makePills({}, s, now).empty());
    // The empty subject is what brings out the placeholder. With a single account and a single
    // message, the line below holds the mailbox name alone and needs no help text.
    auto m = message(1, "INBOX", account.id, {}, "");
    const auto title = ReaderTitle::make({m}, s, now);
    EXPECT_EQ(title.subject, "(no subject)");
    EXPECT_EQ(title.meta, "Inbox");
    EXPECT_FALSE(title.metaHelp);
    EXPECT_TRUE(title.pills.empty());

    // The name is the last part of the path, whether "/" or "." separates the parts, and INBOX is
    // matched in either case. A path that is nothing but a separator is shown as it stands instead
    // of as an empty name.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"INBOX", "Inbox"}, {"inbox", "Inbox"}, {"Work/Projects", "Projects"}, {"Lists.Rust", "Rust"}, {"/", "/"}};
    for (const auto& [path, name] : names) EXPECT_EQ(ReaderTitle::mailboxName(path), name) << path;
}

TEST_F(ReaderTitleTest, PillsComeInOrderAndOnlyWhileTheStoreHoldsTheirState) {
    auto named = makeAccount("one@example.test");
    named.name = "Work";
    auto bare = makeAccount("two@example.test");
    // Without a name, the account's pill has to fall back to its address.
    bare.name = "";
    auto& s = startSignedIn({named, bare});
    const auto now = clock->now();
    auto first = message(1, "INBOX", bare.id);
    auto second = message(2, "INBOX", bare.id);
    auto third = message(3, "INBOX", bare.id);
    first.labels = std::vector<std::string>{"Work/Projects", "Home"};
    third.labels = std::vector<std::string>{"Home"};
    s.changePiles([&](PileBook& book) {
        book = PileBook({pile(first, PileKind::setAside), pile(third, PileKind::replyLater)});
    });
    // The snooze is still running, but it is stored under the other account, while the three
    // messages belong to this one. No snooze pill may appear.
    s.setSnoozeBook(named.id, SnoozeBook({snooze(second, now + std::chrono::hours(2))}));
    auto pills = ReaderTitle::makePills({first, second, third}, s, now);
    // "Home" is on the first and the third message but gives one pill; labels follow in the order
    // in which they are first met.
    EXPECT_EQ(ids(pills), (std::vector<std::string>{"account", "pile", "label:Work/Projects", "label:Home"}))
        << "the snooze book of another account is not read";
    EXPECT_EQ(pills[0].text, "two@example.test");
    EXPECT_TRUE(pills[0].help.starts_with("two@example.test · "));
    EXPECT_FALSE(pills[0].removable);
    EXPECT_EQ(pills[1].text, "Set Aside") << "the first message's pile wins";
    EXPECT_EQ(pills[1].help, "In Set Aside. Click × to take it out.");
    EXPECT_EQ(pills[2].text, "Projects");
    EXPECT_EQ(pills[2].help, "Gmail label “Work/Projects”. Click × to remove it.");
    // For the first message alone the pills are account, pile and its first label, so index 2 is
    // the same label in both lists.
    EXPECT_EQ(pills[2].slot, ReaderTitle::makePills({first}, s, now)[2].slot) << "a label's colour depends on its name";

    // A snooze counts only while its end lies after now: one minute ahead shows the pill, the
    // exact instant no longer does.
    const std::vector<std::pair<Date, bool>> times = {{now + std::chrono::minutes(1), true}, {now, false}, {now - std::chrono::minutes(1), false}};
    for (const auto& [until, shown] : times) {
        s.setSnoozeBook(bare.id, SnoozeBook({snooze(second, until)}));
        const auto shownIDs = ids(ReaderTitle::makePills({first, second, third}, s, now));
        EXPECT_EQ(std::find(shownIDs.begin(), shownIDs.end(), "snooze") != shownIDs.end(), shown);
    }

    // Both the first and the third message are in a pile. Removing the pill takes out the one it
    // stood for, Set Aside, so the third message's Reply Later comes up in its place.
    ReaderTitle::remove("pile", {first, second, third}, s, now);
    settle();
    pills = ReaderTitle::makePills({first, second, third}, s, now);
    ASSERT_GE(pills.size(), 2U);
    EXPECT_EQ(pills[1].text, "Reply Later") << "taking the first entry out shows the next one";
}

TEST_F(ReaderTitleTest, AConversationNamesItsCountAndSendersOnce) {
    const auto account = makeAccount("me@example.test");
    auto& s = startSignedIn({account});
    auto a = message(1, "INBOX", account.id, {}, "");
    auto b = message(2, "INBOX", account.id, {}, "Plans");
    auto c = message(3, "INBOX", account.id, {}, "Re: Plans");
    b.from = {MailAddress(std::nullopt, "bob@example.test")};
    // The first message has no subject, so the title comes from the others instead of the
    // placeholder. The first and third share the harness's default sender, who is named once,
    // ahead of bob.
    const auto title = ReaderTitle::make({a, b, c}, s, clock->now());
    EXPECT_EQ(title.subject, "Plans");
    EXPECT_EQ(title.metaHelp, "Sender With A Long Name, bob@example.test");
    EXPECT_EQ(title.meta, "3 messages · Sender With A Long Name, bob@example.test");
}

}  // namespace
}  // namespace corvane::testing
