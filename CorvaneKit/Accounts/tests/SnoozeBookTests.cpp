/*
 * Checks how a SnoozeBook hides messages until a given time and reports them when it comes. Keys
 * are normalised when messages are snoozed, looked up or removed, while the list constructor takes
 * them as written, which lets the tests set up states that snooze refuses. The current time is
 * always passed in, so the tests step around the exact moment an entry ends instead of waiting.
 * Taking due entries marks them in the book, so the order of calls within those tests matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Accounts/SnoozeBook.h"

namespace corvane {
namespace {

using std::chrono::days;
using std::chrono::seconds;

const Date kNow = *iso8601::parse("2026-06-09T09:10:00Z");

// The uid and senders vary between tests; the mailbox and subject are fixed and repeated in the
// expected entry of the storing test.
MessageSummary message(std::optional<std::string> messageID, std::uint32_t uid = 7,
                       std::vector<MailAddress> from = {MailAddress{"Anna Berg", "anna@example.com"}}) {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "Work/Projects";
    m.subject = "Plans";
    m.from = std::move(from);
    m.messageID = std::move(messageID);
    return m;
}

// Builds an entry without going through snooze, so its key stays as written and its end may lie in
// the past. The fields not set here keep their defaults.
SnoozeEntry entry(std::string key, Date until, bool notified = false) {
    SnoozeEntry e;
    e.messageID = std::move(key);
    e.until = until;
    e.snoozedAt = kNow - days(1);
    e.notified = notified;
    return e;
}

std::vector<std::string> keysOf(const std::vector<SnoozeEntry>& entries) {
    std::vector<std::string> keys;
    for (const SnoozeEntry& e : entries) keys.push_back(e.messageID);
    return keys;
}

TEST(SnoozeBook, KeyIsTrimmedAndLowerCasedWithBracketsKept) {
    struct Case {
        std::optional<std::string> messageID;
        std::optional<std::string> key;
    };
    // Trimming covers Unicode blanks such as U+00A0, U+2028, U+3000 and U+0085, not just ASCII
    // ones. U+0130 lower-cases to "i" plus a combining dot, so a key can have more bytes than its
    // identifier.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {" \t\r\n\u00A0\u2028", std::nullopt},
        {"<ABC.Def@Example.COM>", "<abc.def@example.com>"},
        {"\u3000 <A@X>\r\n", "<a@x>"},
        {"\u0085<\u00C4\u0130 B@X>\u2029",
         "<\u00E4i\u0307 b@x>"},  // root-locale lower-casing, inner blank kept
        {"no-brackets@X", "no-brackets@x"},
    };
    // Starts non-empty and is reused for each case, so assignKey has to replace the old content
    // rather than append to it.
    std::string buffer = "left over";
    for (const Case& c : cases) {
        EXPECT_EQ(SnoozeBook::keyFor(c.messageID), c.key) << c.messageID.value_or("(absent)");
        // assignKey takes text, not an optional, so the absent identifier is checked through
        // keyFor alone.
        if (!c.messageID) continue;
        const bool assigned = SnoozeBook::assignKey(buffer, *c.messageID);
        EXPECT_EQ(assigned ? std::optional<std::string>(buffer) : std::nullopt, c.key) << *c.messageID;
    }
    // Only an ASCII identifier with nothing to trim takes the byte-by-byte shortcut.
    const std::pair<std::string_view, bool> plain[] = {
        {"<A.b@X>", true}, {"x", true},           {" <a@x>", false},     {"<a@x>\r\n", false},
        {"", false},       {"<\u00C4@x>", false}, {"\u00C4<a@x>", false}};
    // Upper-case ASCII still counts as plain, since it can be lowered byte by byte; an empty
    // identifier does not, as it gives no key.
    for (const auto& [id, expected] : plain) EXPECT_EQ(SnoozeBook::isPlainMessageID(id), expected) << id;
}

TEST(SnoozeBook, SnoozingStoresAnEntryUnderTheKey) {
    SnoozeBook book;
    // Each refusal returns false and must write nothing, which the empty map confirms after all
    // four.
    EXPECT_FALSE(book.snooze(message(std::nullopt), kNow + days(1), kNow));
    EXPECT_FALSE(book.snooze(message(" \n "), kNow + days(1), kNow));
    EXPECT_FALSE(book.snooze(message("<a@x>"), kNow, kNow)) << "until must be strictly later";
    EXPECT_FALSE(book.snooze(message("<a@x>"), kNow - seconds(1), kNow));
    EXPECT_TRUE(book.entries.empty());

    // One second past now is late enough. The uid 42 differs from the helper's default, so the
    // stored value has to come from the message.
    ASSERT_TRUE(book.snooze(message(" <A@X>\n", 42), kNow + seconds(1), kNow));
    const SnoozeEntry expected{.messageID = "<a@x>",
                               .until = kNow + seconds(1),
                               .snoozedAt = kNow,
                               .mailbox = "Work/Projects",
                               .uid = 42,
                               .subject = "Plans",
                               .sender = "Anna Berg",
                               .notified = false};
    // Comparing the whole map also catches a surplus entry, or a map key that differs from the
    // entry's own messageID.
    EXPECT_EQ(book.entries, (std::map<std::string, SnoozeEntry>{{"<a@x>", expected}}));
    EXPECT_EQ(book.entry(message("<a@X>")), expected);
    EXPECT_FALSE(book.entry(message(std::nullopt)));

    // Snoozing again replaces the entry and forgets that its return was taken.
    book.entries["<a@x>"].notified = true;
    ASSERT_TRUE(book.snooze(message("<a@x>", 43), kNow + days(2), kNow + seconds(5)));
    // A flag left set would keep the renewed snooze out of dueUnnotified when it ends.
    EXPECT_FALSE(book.entries.at("<a@x>").notified);
    EXPECT_EQ(book.entries.at("<a@x>").uid, 43u);
    EXPECT_EQ(book.entries.at("<a@x>").snoozedAt, kNow + seconds(5));
}

TEST(SnoozeBook, SenderIsTheFirstSendersNameOrAddress) {
    struct Case {
        std::vector<MailAddress> from;
        std::string sender;
    };
    // The name is present but empty, unlike a nullopt name, so the address does not step in.
    MailAddress emptyName;
    emptyName.name = "";
    emptyName.email = "quiet@example.com";
    const std::vector<Case> cases{
        {{MailAddress{"Anna", "anna@example.com"}, MailAddress{"Carl", "carl@example.com"}}, "Anna"},
        {{MailAddress{std::nullopt, "bob@example.com"}}, "bob@example.com"},
        {{emptyName}, ""},  // a stored empty name still counts as a name
        {{}, "(no sender)"},
    };
    for (const Case& c : cases) {
        SnoozeBook book;
        ASSERT_TRUE(book.snooze(message("<m@x>", 1, c.from), kNow + days(1), kNow));
        EXPECT_EQ(book.entries.at("<m@x>").sender, c.sender);
    }
}

TEST(SnoozeBook, AnEntryEndingNowHasReturned) {
    // One entry ends exactly at kNow and the other a second later, so the checks below fix which
    // side the boundary falls on.
    SnoozeBook book({entry("<ended@x>", kNow), entry("<pending@x>", kNow + seconds(1))});
    const MessageSummary ended = message("<ENDED@x>");
    const MessageSummary pending = message("<pending@x>");

    EXPECT_FALSE(book.entries.at("<ended@x>").isPending(kNow));
    EXPECT_FALSE(book.isSnoozed(ended, kNow));
    EXPECT_TRUE(book.hasReturned(ended, kNow));
    EXPECT_TRUE(book.isSnoozed(pending, kNow));
    EXPECT_FALSE(book.hasReturned(pending, kNow));
    EXPECT_FALSE(book.isSnoozed(message(std::nullopt), kNow));
    EXPECT_FALSE(book.hasReturned(message("<unknown@x>"), kNow));
    EXPECT_EQ(keysOf(book.pending(kNow)), (std::vector<std::string>{"<pending@x>"}));

    // A pending message and one without a key leave nothing to clear, hence false.
    EXPECT_FALSE(book.clearReturned({pending, message(std::nullopt)}, kNow));
    EXPECT_TRUE(book.clearReturned({pending, ended}, kNow));
    // Asked as of a day earlier, when "<ended@x>" would still be pending; its absence shows that
    // it was removed, not merely filtered out by time.
    EXPECT_EQ(keysOf(book.pending(kNow - days(1))), (std::vector<std::string>{"<pending@x>"}));
}

TEST(SnoozeBook, DueEntriesAreTakenOnceInEntryOrder) {
    // Equal untils are ordered by the normalised key: "<\u00E9a>" (é precomposed) comes before
    // "<e\u0301b>" (é decomposed), though its bytes sort after.
    SnoozeBook book({entry("<z@x>", kNow - days(2)), entry("<e\u0301b>", kNow - days(1)),
                     entry("<\u00E9a>", kNow - days(1)), entry("<taken@x>", kNow - days(3), true),
                     entry("<later@x>", kNow + seconds(1))});
    // "<taken@x>" is the oldest but already marked, and "<later@x>" ends a second from now, so
    // three of the five are due.
    const std::vector<SnoozeEntry> due = book.dueUnnotified(kNow);
    EXPECT_EQ(keysOf(due), (std::vector<std::string>{"<z@x>", "<\u00E9a>", "<e\u0301b>"}));
    for (const SnoozeEntry& e : due) {
        EXPECT_FALSE(e.notified) << "returned as they were";
        EXPECT_TRUE(book.entries.at(e.messageID).notified) << "marked in the book";
    }
    EXPECT_FALSE(book.entries.at("<later@x>").notified);
    // The same time again gives nothing because the first call set the marks. A second later only
    // "<later@x>" is newly due.
    EXPECT_TRUE(book.dueUnnotified(kNow).empty());
    EXPECT_EQ(keysOf(book.dueUnnotified(kNow + seconds(1))), (std::vector<std::string>{"<later@x>"}));
}

TEST(SnoozeBook, PendingAndNextWake) {
    SnoozeBook book({entry("<b@x>", kNow + days(2)), entry("<a@x>", kNow + days(2)),
                     entry("<c@x>", kNow + days(1), true), entry("<old@x>", kNow - days(1))});
    // "<c@x>" ends first. "<a@x>" and "<b@x>" end together and follow by key, and "<old@x>" is
    // already over.
    EXPECT_EQ(keysOf(book.pending(kNow)), (std::vector<std::string>{"<c@x>", "<a@x>", "<b@x>"}));
    EXPECT_EQ(book.nextWake(kNow), kNow + days(1)) << "a notified entry counts too";
    // At the very moment "<c@x>" ends it no longer counts, so a timer set again when it fires
    // moves on to the next end instead of repeating.
    EXPECT_EQ(book.nextWake(kNow + days(1)), kNow + days(2)) << "strictly later";
    EXPECT_EQ(book.nextWake(kNow + days(2)), std::nullopt);
    EXPECT_EQ(SnoozeBook().nextWake(kNow), std::nullopt);
}

TEST(SnoozeBook, PruneRemoveAndInit) {
    SnoozeBook book(
        {entry("<old@x>", kNow - seconds(1)), entry("<edge@x>", kNow), entry("<new@x>", kNow + days(1))});
    // Returns whether anything was dropped: "<old@x>" ends before the cutoff and goes, so the same
    // call again finds nothing and returns false.
    EXPECT_TRUE(book.prune(kNow));
    EXPECT_EQ(book.entries.size(), 2u) << "an entry ending at the cutoff stays";
    EXPECT_FALSE(book.prune(kNow));

    EXPECT_FALSE(book.remove(std::nullopt));
    EXPECT_FALSE(book.remove("  "));
    EXPECT_FALSE(book.remove("<gone@x>"));
    // remove normalises its argument, so this spelling reaches "<edge@x>".
    EXPECT_TRUE(book.remove(" <EDGE@x>\n"));
    EXPECT_FALSE(book.entries.contains("<edge@x>"));

    // The list's keys are taken as they stand; of two equal ones the later wins.
    const SnoozeBook raw(
        {entry(" <Raw@X>", kNow), entry(" <Raw@X>", kNow + days(1)), entry("<raw@x>", kNow)});
    // Three entries give two keys: " <Raw@X>" occurs twice, while "<raw@x>" stays separate because
    // nothing is trimmed or lower-cased.
    ASSERT_EQ(raw.entries.size(), 2u);
    EXPECT_EQ(raw.entries.at(" <Raw@X>").until, kNow + days(1));
    // The order of the list does not matter once the keys differ, and the overwritten entry leaves
    // no trace in equality or hash.
    EXPECT_EQ(raw, SnoozeBook({entry("<raw@x>", kNow), entry(" <Raw@X>", kNow + days(1))}));
    EXPECT_EQ(
        std::hash<SnoozeBook>{}(raw),
        std::hash<SnoozeBook>{}(SnoozeBook({entry("<raw@x>", kNow), entry(" <Raw@X>", kNow + days(1))})));
}

}  // namespace
}  // namespace corvane
