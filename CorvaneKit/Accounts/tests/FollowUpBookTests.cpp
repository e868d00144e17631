#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/FollowUpBook.h"
#include "Accounts/LocalJSONStore.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using std::chrono::days;
using std::chrono::seconds;

const Date kNow = *iso8601::parse("2026-06-09T09:10:00Z");
const Uuid kAccount = *Uuid::parse("5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8");
const std::vector<std::string> kOwn{"Me@Example.com", "not an address"};

FollowUp followUp(std::string messageID, Date due, bool notified = false) {
    return FollowUp{.messageID = std::move(messageID),
                    .accountID = kAccount,
                    .subject = "Contract draft",
                    .recipients = {"lee@partner.example", "cc@partner.example"},
                    .sent = due - days(3),
                    .due = due,
                    .notified = notified};
}

MessageSummary reply(std::optional<std::string> inReplyTo,
                     std::optional<std::vector<std::string>> references = {},
                     std::vector<MailAddress> from = {MailAddress{"Lee", "lee@partner.example"}}) {
    MessageSummary m;
    m.from = std::move(from);
    m.inReplyTo = std::move(inReplyTo);
    m.references = std::move(references);
    return m;
}

std::vector<std::string> idsOf(const std::vector<FollowUp>& list) {
    std::vector<std::string> ids;
    for (const FollowUp& f : list) ids.push_back(f.messageID);
    return ids;
}

TEST(FollowUpBook, AddAppliesTheKeyRuleAndInitDoesNot) {
    FollowUpBook book;
    book.add(followUp("  \t\n", kNow));
    EXPECT_TRUE(book.items.empty());
    book.add(followUp(" <Sent-1@Example.COM>\n", kNow));
    ASSERT_TRUE(book.items.contains("<sent-1@example.com>"));
    EXPECT_EQ(book.items.at("<sent-1@example.com>").messageID, "<sent-1@example.com>");

    FollowUp later = followUp("<UP@X>", kNow + days(1));
    FollowUpBook made({followUp("<UP@X>", kNow), later});
    EXPECT_EQ(made.items.at("<UP@X>"), later);
    // remove() applies the key rule, so the upper-case key of init() is not found.
    EXPECT_EQ(made.remove("<UP@X>"), std::nullopt);
    EXPECT_EQ(book.remove("<SENT-1@example.com> "), followUp("<sent-1@example.com>", kNow));
    EXPECT_TRUE(book.items.empty());
}

TEST(FollowUpBook, CheckFindsRepliesAndReportsDueOnce) {
    FollowUpBook book;
    book.add(followUp("<a@x>", kNow + days(2)));
    book.add(followUp("<b@x>", kNow));               // due exactly now
    book.add(followUp("<c@x>", kNow + seconds(1)));  // not yet
    book.add(followUp("<d@x>", kNow - days(1)));     // due earlier than b

    const auto first = book.check(
        {
            reply("\t<A@X>\n"),                                               // In-Reply-To in other case
            reply(std::nullopt, std::vector<std::string>{"<zzz>", "<c@x>"}),  // References only
            reply("<b@x>", {}, {MailAddress{std::nullopt, " <ME@example.com>"}}),  // the user's own mail
        },
        kOwn, kNow);
    EXPECT_EQ(idsOf(first.answered), (std::vector<std::string>{"<c@x>", "<a@x>"}));
    EXPECT_EQ(idsOf(first.due), (std::vector<std::string>{"<d@x>", "<b@x>"}));
    EXPECT_FALSE(first.due.front().notified);  // the copy from before the mark
    EXPECT_TRUE(book.items.at("<b@x>").notified);

    // Not reported twice; a later reply of a reported one (no From address counts) removes it.
    const auto second = book.check({reply("<b@x>", {}, {})}, kOwn, kNow + seconds(10));
    EXPECT_EQ(idsOf(second.answered), (std::vector<std::string>{"<b@x>"}));
    EXPECT_TRUE(second.due.empty());
    EXPECT_EQ(idsOf(book.sortedItems()), (std::vector<std::string>{"<d@x>"}));
}

TEST(FollowUpBook, EmptyBookAndEmptyMessageList) {
    FollowUpBook empty;
    EXPECT_EQ(empty.check({reply("<unknown@x>")}, kOwn, kNow), FollowUpBook::Check{});
    EXPECT_TRUE(empty.items.empty());

    FollowUpBook book;
    book.add(followUp("<a@x>", kNow - seconds(1)));
    const auto check = book.check({}, kOwn, kNow);
    EXPECT_TRUE(check.answered.empty());
    EXPECT_EQ(idsOf(check.due), (std::vector<std::string>{"<a@x>"}));
}

TEST(FollowUpBook, NextDueSortingAndPruning) {
    FollowUpBook book;
    book.add(followUp("<b@x>", kNow + days(1)));
    book.add(followUp("<a@x>", kNow + days(1)));
    book.add(followUp("<now@x>", kNow));
    book.add(followUp("<told@x>", kNow + seconds(5), true));
    book.add(followUp("<old@x>", kNow - days(40)));
    EXPECT_EQ(idsOf(book.sortedItems()),
              (std::vector<std::string>{"<old@x>", "<now@x>", "<told@x>", "<a@x>", "<b@x>"}));
    EXPECT_EQ(book.nextDue(kNow), kNow + days(1));
    EXPECT_EQ(book.nextDue(kNow + days(1)), std::nullopt);

    book.add(followUp("<cut@x>", kNow - days(30), true));
    book.add(followUp("<gone@x>", kNow - days(30) - seconds(1), true));
    EXPECT_TRUE(book.pruneNotified(kNow - days(30)));
    EXPECT_FALSE(book.items.contains("<gone@x>"));
    EXPECT_TRUE(book.items.contains("<cut@x>"));  // due equals the cut-off
    EXPECT_TRUE(book.items.contains("<old@x>"));  // never notified
    EXPECT_FALSE(book.pruneNotified(kNow - days(30)));
}

TEST(FollowUpBook, FileRoundTripKeepsWholeSecondsAndFailsWhole) {
    FollowUpBook book;
    FollowUp sent = followUp("<a@x>", kNow + std::chrono::milliseconds(900));
    book.add(sent);
    const auto json = encodeJson(book, LocalJSONStore<FollowUpBook>::makeEncoder());
    ASSERT_TRUE(json);
    EXPECT_EQ(
        *json,
        R"({"items":{"<a@x>":{"accountID":"5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8","due":"2026-06-09T09:10:00Z",)"
        R"("messageID":"<a@x>","notified":false,"recipients":["lee@partner.example","cc@partner.example"],)"
        R"("sent":"2026-06-06T09:10:00Z","subject":"Contract draft"}}})");
    const auto back = decodeJson<FollowUpBook>(*json, LocalJSONStore<FollowUpBook>::makeDecoder());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->items.at("<a@x>").due, kNow);
    EXPECT_EQ(back->items.at("<a@x>").sent, kNow - days(3));

    EXPECT_FALSE(decodeJson<FollowUpBook>(R"({"schemaVersion":1})"));
    EXPECT_FALSE(
        decodeJson<FollowUpBook>(R"({"items":{"<a>":{"accountID":"5A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8",)"
                                 R"("due":"2026-06-09T09:10:00Z","messageID":"<a>","notified":"no",)"
                                 R"("recipients":[],"sent":"2026-06-09T09:10:00Z","subject":""}}})"));
}

TEST(FollowUpBook, ADamagedFileIsSetAsideAndAFileNeverReadIsCopiedBeforeASave) {
    testing::ScratchFolder folder;
    asio::io_context context;
    const std::string damaged = R"({"schemaVersion":1,"items":{"<a>":{"messageID":"<a>"}}})";
    FollowUpBook book;
    book.add(followUp("<b@x>", kNow));

    // The app loads first: the damaged file goes aside and the new book is written in its place.
    const LocalJSONStore<FollowUpBook> app(folder / "FollowUps.json", context.get_executor());
    testing::writeText(app.fileURL(), damaged);
    const auto load = app.loadChecked();
    ASSERT_TRUE(load.isUnreadable());
    ASSERT_TRUE(load.problem() && load.problem()->backup);
    EXPECT_EQ(testing::readText(*load.problem()->backup), damaged);
    ASSERT_TRUE(app.save(book));
    EXPECT_EQ(app.load(), book);

    // A writer that never read the file keeps a copy of what it replaces.
    const LocalJSONStore<FollowUpBook> helper(folder / "Other.json", context.get_executor());
    testing::writeText(helper.fileURL(), damaged);
    ASSERT_TRUE(helper.save(book));
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("Other.unread-")) {
            ++copies;
            EXPECT_EQ(testing::readText(entry.path()), damaged);
        }
    EXPECT_EQ(copies, 1u);
}

}  // namespace
}  // namespace corvane
