/*
 * Checks how a PileBook files messages under a normalised Message-ID, keeps one entry per message
 * across its two piles, and survives a JSON round trip. Each test builds its own book through add,
 * insert or the list constructor, then checks both what the calls return and what the entries map
 * holds. The fixtures fix the time, account, uid, mailbox and subject, so expected entries can be
 * written out field by field.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/PileBook.h"

namespace corvane {
namespace {

using std::chrono::seconds;

// Dereferenced without a check while statics are initialised, so the literal has to stay valid ISO
// 8601. It also has to be a whole second, because the round-trip test expects a time cut to
// seconds to equal it.
const Date kNow = *iso8601::parse("2026-06-09T09:10:00Z");
const Uuid kAccount = *Uuid::parse("5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8");

// The first test spells out the uid, mailbox and subject set here in its expected entry, so a
// change here has to be made there too.
MessageSummary message(std::optional<std::string> messageID, std::vector<std::string> flags = {},
                       std::vector<MailAddress> from = {MailAddress{"Anna Berg", "anna@example.com"}}) {
    MessageSummary m;
    m.uid = 42;
    m.mailbox = "INBOX";
    m.subject = "Quarterly plan";
    m.from = std::move(from);
    m.messageID = std::move(messageID);
    m.flags = std::move(flags);
    return m;
}

// Keeps the order of the entries, so comparing the result checks sorting as well as membership.
std::vector<std::string> keysOf(const std::vector<PileEntry>& entries) {
    std::vector<std::string> keys;
    for (const PileEntry& e : entries) keys.push_back(e.messageID);
    return keys;
}

TEST(PileBook, AddKeysByTrimmedLowerCasedMessageIDAndMovesBetweenPiles) {
    PileBook book;
    const auto first = book.add(message(" <AbC@Example.COM>\n"), PileKind::setAside, kAccount, kNow);
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.replaced, std::nullopt);
    ASSERT_EQ(book.entries.size(), 1u);
    // A copy, not a reference: the second add below overwrites the map's value, and the old one is
    // still needed to compare with moved.replaced.
    const PileEntry stored = book.entries.at("<abc@example.com>");
    EXPECT_EQ(stored, (PileEntry{.messageID = "<abc@example.com>",
                                 .kind = PileKind::setAside,
                                 .accountID = kAccount,
                                 .mailbox = "INBOX",
                                 .uid = 42,
                                 .subject = "Quarterly plan",
                                 .sender = "Anna Berg",
                                 .added = kNow}));
    // Lookup normalises its message's identifier as add does, so another spelling finds the same
    // entry.
    EXPECT_EQ(book.entry(message("<ABC@EXAMPLE.COM>")), stored);

    // Same message into Reply Later: one entry, new kind and time; the old one comes back.
    const auto moved =
        book.add(message("<abc@example.com>"), PileKind::replyLater, kAccount, kNow + seconds(5));
    // added is true for a move as well; only replaced tells a move from a first filing.
    EXPECT_TRUE(moved.added);
    EXPECT_EQ(moved.replaced, stored);
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries.at("<abc@example.com>").kind, PileKind::replyLater);
    EXPECT_EQ(book.entries.at("<abc@example.com>").added, kNow + seconds(5));
}

TEST(PileBook, MessagesWithoutUsableMessageIDAreRefused) {
    PileBook book;
    // Two ways to have no key: the identifier is absent, or it holds only white space and trims to
    // nothing.
    for (const std::optional<std::string>& id :
         {std::optional<std::string>{}, std::optional<std::string>{" \t\n"}}) {
        // Comparing with a default Added checks both fields of the refusal at once.
        EXPECT_EQ(book.add(message(id), PileKind::replyLater, kAccount, kNow), PileBook::Added{});
        EXPECT_EQ(book.entry(message(id)), std::nullopt);
        EXPECT_EQ(book.remove(id), std::nullopt);
    }
    // remove takes the identifier itself rather than a message; an empty one is refused like a
    // blank one.
    EXPECT_EQ(book.remove(std::string("")), std::nullopt);
    EXPECT_TRUE(book.entries.empty());
}

TEST(PileBook, SenderTextFollowsTheFirstFromAddress) {
    PileBook book;
    // An address without a name falls back to its email; the message after it has no sender at all
    // and gets the placeholder text.
    book.add(message("<a@x>", {}, {MailAddress{std::nullopt, "bare@example.com"}}), PileKind::replyLater,
             kAccount, kNow);
    book.add(message("<b@x>", {}, {}), PileKind::replyLater, kAccount, kNow);
    EXPECT_EQ(book.entries.at("<a@x>").sender, "bare@example.com");
    EXPECT_EQ(book.entries.at("<b@x>").sender, "(no sender)");
}

TEST(PileBook, ConversationKindEntriesOfAPileAndAnsweredRemoval) {
    PileBook book;
    book.add(message("<first@x>"), PileKind::setAside, kAccount, kNow);
    book.add(message("<last@x>"), PileKind::replyLater, kAccount, kNow);
    // Filed last but dated a second earlier, so the order checked below cannot come from the order
    // of the add calls.
    book.add(message("<b@x>"), PileKind::replyLater, kAccount, kNow - seconds(1));

    // The message nearest the end of the conversation decides.
    EXPECT_EQ(book.kindForAnyOf({message("<first@x>"), message("<none@x>"), message("<LAST@x>")}),
              PileKind::replyLater);
    EXPECT_EQ(book.kindForAnyOf({}), std::nullopt);
    EXPECT_EQ(book.kindForAnyOf({message(std::nullopt), message("<none@x>")}), std::nullopt);

    // Oldest first; equal times by key; never the other pile.
    book.add(message("<a@x>"), PileKind::replyLater, kAccount, kNow);
    // "<b@x>" leads by its earlier time. The other two share kNow, so "<a@x>" precedes "<last@x>"
    // by key although it was added later.
    EXPECT_EQ(keysOf(book.entriesOf(PileKind::replyLater)),
              (std::vector<std::string>{"<b@x>", "<a@x>", "<last@x>"}));
    EXPECT_EQ(keysOf(book.entriesOf(PileKind::setAside)), (std::vector<std::string>{"<first@x>"}));

    // Answered (any letter case) Reply Later goes once; Set Aside stays; unpiled messages are ignored.
    const auto removed =
        book.removeAnswered({message("<last@x>", {"\\ANSWERED"}), message("<first@x>", {"\\Answered"}),
                             message("<none@x>", {"\\Answered"}), message("<a@x>", {"\\Seen"}),
                             message("<LAST@x>", {"\\answered"})});
    // "<last@x>" is passed twice in different letter case; the first removes it and the second
    // finds nothing, so it is reported once. "<a@x>" carries only \Seen and stays.
    EXPECT_EQ(keysOf(removed), (std::vector<std::string>{"<last@x>"}));
    EXPECT_TRUE(book.entries.contains("<first@x>"));
    EXPECT_TRUE(book.entries.contains("<a@x>"));
    EXPECT_FALSE(book.entries.contains("<last@x>"));
}

TEST(PileBook, InitKeepsKeysAsWrittenAndLaterEntryWins) {
    PileEntry upper{.messageID = "<UP@X>", .kind = PileKind::replyLater, .accountID = kAccount};
    PileEntry again = upper;
    again.kind = PileKind::setAside;
    const PileBook book({upper, again});
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries.at("<UP@X>").kind, PileKind::setAside);
    // The lookup key becomes "<up@x>", which does not match the stored "<UP@X>". Entries given to
    // the constructor therefore need normalised keys if lookups are to find them.
    EXPECT_EQ(book.entry(message("<up@x>")), std::nullopt);
}

TEST(PileBook, FileRoundTripAndStrictReading) {
    PileBook book;
    // The 700 milliseconds are there to be lost: the decoded entry is expected to hold kNow
    // exactly.
    book.add(message("<a@x>"), PileKind::replyLater, kAccount, kNow + std::chrono::milliseconds(700));
    // insert takes a finished entry, which allows an absent uid; message() always sets one.
    book.insert(PileEntry{.messageID = "<b@x>",
                          .kind = PileKind::setAside,
                          .accountID = kAccount,
                          .mailbox = "Archive",
                          .uid = std::nullopt,
                          .subject = "s",
                          .sender = "t",
                          .added = kNow});
    const auto json = encodeJson(book, LocalJSONStore<PileBook>::makeEncoder());
    ASSERT_TRUE(json);
    // The object closes right after "subject", so the absent uid is left out rather than written
    // as null. The match also fixes the member order and the time format.
    EXPECT_NE(
        json->find(
            R"("<b@x>":{"accountID":"5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8","added":"2026-06-09T09:10:00Z","kind":"setAside","mailbox":"Archive","messageID":"<b@x>","sender":"t","subject":"s"})"),
        std::string::npos)
        << *json;
    auto back = decodeJson<PileBook>(*json, LocalJSONStore<PileBook>::makeDecoder());
    ASSERT_TRUE(back);
    // Whole seconds are kept.
    book.entries.at("<a@x>").added = kNow;
    EXPECT_EQ(*back, book);
    // The decoded book was built separately, so the hash has to depend on content alone.
    EXPECT_EQ(std::hash<PileBook>{}(*back), std::hash<PileBook>{}(book));

    // The entries member is required; a version number alone is no empty book.
    EXPECT_FALSE(decodeJson<PileBook>(R"({"schemaVersion":1})"));
    // Every member that a written entry has is present, so the unknown kind "later" is what fails.
    // One bad entry fails the whole book instead of being skipped.
    EXPECT_FALSE(decodeJson<PileBook>(
        R"({"entries":{"<a>":{"accountID":"5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8","added":"2026-06-09T09:10:00Z","kind":"later","mailbox":"I","messageID":"<a>","sender":"s","subject":"t"}}})"));
}

}  // namespace
}  // namespace corvane
