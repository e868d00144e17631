/*
 * Checks the rules for showing a thread as rows: which expanded messages hold one of the three
 * formatted places, what a click opens or closes, where the view starts, what a row says and which
 * kind of body an expanded message shows. rowMessage builds the messages, and a higher uid means a
 * newer one. syncLive and makeLive change the list that live() returns, so those steps run in
 * order on one object. The other functions are static and work from their arguments, with toggle
 * changing the thread state it is given.
 */
#include "Reading/core/NativeThreadRows.h"

#include <gtest/gtest.h>

#include <memory>

#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderThreadState.h"

namespace corvane {
namespace {

using RowIds = std::vector<std::string>;

// The date is uid hours into 17 December 2026, which makes uid order and date order the same. The
// parsed message stays null unless raw text is given, as for a message whose body is not in yet.
OpenMessage rowMessage(std::uint32_t uid, std::vector<std::string> flags, std::vector<MailAddress> from = {},
                       const std::string& raw = "") {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    summary.from = std::move(from);
    summary.flags = std::move(flags);
    summary.snippet = "Snippet " + std::to_string(uid);
    summary.date = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours{uid};
    OpenMessage message{summary, nullptr, false, std::nullopt, nullptr, nullptr};
    if (!raw.empty()) message.parsed = std::make_shared<ParsedMessage>(std::string_view(raw));
    return message;
}

// A thread of six messages, ids "INBOX\x1f1" … "INBOX\x1f6".
RowIds threadIDs() {
    RowIds out;
    // Ids run from oldest to newest, so an index is one less than its uid: ids[0] is message 1 and
    // ids[5] the newest.
    for (std::uint32_t uid = 1; uid <= 6; ++uid) out.push_back(rowMessage(uid, {}).id());
    return out;
}

// syncLive drops messages that are no longer expanded, keeps the others in their order and fills
// free places from the newest down. With 5 and 1 formatted, expanding everything adds 4 behind
// them and moves nothing. makeLive puts its message in front and, when that makes four, drops the
// last.
TEST(NativeThreadRows, KeepsAtMostThreeFormattedTheNewestExpandedFirstAndTheRequestedInFront) {
    const auto ids = threadIDs();
    // live is the complete list expected after the step, front first, not just what the step
    // added.
    struct Step {
        enum { sync, request } kind;
        std::set<std::string> expanded;  // for sync
        std::string id;                  // for request
        RowIds live;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::set<std::string> newestThree{ids[3], ids[4], ids[5]};
    // In the case of requests pushing each other out, by index, sync gives 3, 2, 1. Asking for 0
    // drops 1, asking for 1 drops 2, asking for 2 drops 3, and asking for 3 then drops 0, which
    // ends at 3, 2, 1 again. In the collapsing case 5 and 3 keep their places and 1 takes the one
    // that 4 left.
    const std::vector<Case> cases = {
        {"the newest expanded fill the places, newest first",
         {{Step::sync, {ids[0], ids[2], ids[4], ids[5]}, "", {ids[5], ids[4], ids[2]}}}},
        {"a fourth expanded message stays plain; asking for it drops the last one sync added",
         {{Step::sync, newestThree, "", {ids[5], ids[4], ids[3]}},
          {Step::sync, {ids[2], ids[3], ids[4], ids[5]}, "", {ids[5], ids[4], ids[3]}},
          {Step::request, {}, ids[2], {ids[2], ids[5], ids[4]}}}},
        {"requests push each other out, the least recently requested first",
         {{Step::sync, {ids[0], ids[1], ids[2], ids[3]}, "", {ids[3], ids[2], ids[1]}},
          {Step::request, {}, ids[0], {ids[0], ids[3], ids[2]}},
          {Step::request, {}, ids[1], {ids[1], ids[0], ids[3]}},
          {Step::request, {}, ids[2], {ids[2], ids[1], ids[0]}},
          {Step::request, {}, ids[3], {ids[3], ids[2], ids[1]}}}},
        {"asking again for a formatted message moves it to the front only",
         {{Step::sync, newestThree, "", {ids[5], ids[4], ids[3]}},
          {Step::request, {}, ids[3], {ids[3], ids[5], ids[4]}}}},
        {"collapsing a formatted message gives its place to the newest unformatted expanded one",
         {{Step::sync, {ids[1], ids[3], ids[4], ids[5]}, "", {ids[5], ids[4], ids[3]}},
          {Step::sync, {ids[1], ids[3], ids[5]}, "", {ids[5], ids[3], ids[1]}}}},
        {"expanding all fills only the free places, with the newest",
         {{Step::sync, {ids[1], ids[5]}, "", {ids[5], ids[1]}},
          {Step::sync, {ids.begin(), ids.end()}, "", {ids[5], ids[1], ids[4]}}}},
        {"nothing expanded, nothing formatted", {{Step::sync, {}, "", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all steps of a case, since each step builds on the list left by the
        // one before; a new case starts empty.
        NativeThreadRows rows;
        for (const auto& step : c.steps) {
            if (step.kind == Step::sync)
                rows.syncLive(ids, step.expanded);
            else
                rows.makeLive(step.id);
            EXPECT_EQ(rows.live(), step.live);
        }
    }
}

// Without alt just the clicked message changes. With alt the state of the clicked row decides for
// the whole thread: a collapsed one opens every message, an expanded one closes all but the
// newest.
TEST(NativeThreadRows, AClickTogglesOneMessageAndAnAltClickOpensOrClosesThemAll) {
    const auto ids = threadIDs();
    std::vector<MessageSummary> summaries;
    for (std::uint32_t uid = 1; uid <= 6; ++uid) summaries.push_back(rowMessage(uid, {"\\Seen"}).summary);
    struct Case {
        const char* name;
        std::size_t clicked;
        bool allHeld;
        std::set<std::string> expanded;
    };
    // Starts with the newest and the third expanded.
    const std::vector<Case> cases = {
        {"a click on a collapsed row opens it", 0, false, {ids[0], ids[2], ids[5]}},
        {"a click on an expanded sender closes only it", 2, false, {ids[5]}},
        {"alt on a collapsed row opens every message", 1, true, {ids.begin(), ids.end()}},
        {"alt on an expanded sender leaves only the newest", 2, true, {ids[5]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderThreadState state;
        state.update("thread-" + std::string(c.name), summaries, ids[2]);
        // The expected sets hold only from this start, in which the newest message and the one
        // passed to update() are expanded, so the test stops here if it differs.
        ASSERT_EQ(state.expanded(), (std::set<std::string>{ids[2], ids[5]}));
        NativeThreadRows::toggle(state, ids[c.clicked], c.allHeld);
        EXPECT_EQ(state.expanded(), c.expanded);
        // A plain click also puts the focus on its message, even when it closes that message.
        // Nothing is checked about the focus after an alt click.
        if (!c.allHeld) {
            EXPECT_EQ(state.focusedID(), ids[c.clicked]);
        }
    }
}

// The target is an index into the thread, and an empty thread has none. With messages 1 and 3
// unread by index, the earlier one is chosen.
TEST(NativeThreadRows, StartsAtTheFirstUnreadMessageElseTheNewest) {
    struct Case {
        const char* name;
        std::vector<bool> seen;
        std::optional<std::size_t> target;
    };
    const std::vector<Case> cases = {
        {"empty", {}, std::nullopt},
        {"all read", {true, true, true}, 2},
        {"unread in the middle", {true, false, true, false}, 1},
        {"first unread", {false, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OpenMessage> thread;
        // Read messages carry the flag in lower case here and in other spellings elsewhere, so
        // flags have to be compared without regard to letter case.
        for (std::size_t i = 0; i < c.seen.size(); ++i)
            thread.push_back(rowMessage(std::uint32_t(i + 1), c.seen[i] ? std::vector<std::string>{"\\seen"}
                                                                       : std::vector<std::string>{}));
        EXPECT_EQ(NativeThreadRows::scrollTarget(thread), c.target);
    }
}

TEST(NativeThreadRows, ARowNamesItsSenderDateAndMarksAndReadsAsOneText) {
    // The sender and the date both differ from what rowMessage puts in the summary, so the checks
    // can tell which source a row was built from.
    const std::string raw = "From: Parsed Person <parsed@example.test>\r\nDate: Wed, 16 Dec 2026 08:30:00 +0000\r\n"
                            "Subject: x\r\n\r\nBody\r\n";
    struct Case {
        const char* name;
        OpenMessage message;
        std::string sender;
        std::string email;
        bool unread;
        bool starred;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"not parsed: the summary's sender, named", rowMessage(1, {"\\SEEN"}, {MailAddress("Ann", "ann@example.test")}),
         "Ann", "ann@example.test", false, false, "Ann, FULL, Snippet 1"},
        {"no name: the address; unread and starred (any case)",
         rowMessage(2, {"\\flagged"}, {MailAddress(std::nullopt, "bob@example.test")}), "bob@example.test",
         "bob@example.test", true, true, "bob@example.test, FULL, Snippet 2, unread, starred"},
        {"no sender at all", rowMessage(3, {"\\Seen"}), "(no sender)", "", false, false, "(no sender), FULL, Snippet 3"},
        {"parsed: the parsed sender", rowMessage(4, {"\\Seen"}, {MailAddress("Ann", "ann@example.test")}, raw),
         "Parsed Person", "parsed@example.test", false, false, "Parsed Person, FULL, Snippet 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = NativeThreadRows::row(c.message);
        EXPECT_EQ(row.sender, c.sender);
        EXPECT_EQ(row.senderEmail, c.email);
        EXPECT_EQ(row.unread, c.unread);
        EXPECT_EQ(row.starred, c.starred);
        // The date goes in as finished text, and a fixed word for it keeps the label independent
        // of date formatting. The pieces are joined in the order sender, date, snippet, unread,
        // starred.
        EXPECT_EQ(NativeThreadRows::accessibleLabel(row, "FULL", c.message.summary.snippet), c.label);
    }
    // The parsed date wins over the summary's.
    EXPECT_EQ(NativeThreadRows::row(cases[3].message).date,
              std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours{8} + std::chrono::minutes{30});
    EXPECT_EQ(NativeThreadRows::row(cases[0].message).date, cases[0].message.summary.date);
    // An empty snippet leaves no empty piece behind.
    EXPECT_EQ(NativeThreadRows::accessibleLabel(NativeThreadRows::row(cases[1].message), "FULL", ""),
              "bob@example.test, FULL, unread, starred");
}

// The checks rank: an error beats everything, then an unknown kind means loading, then plain text
// stays plain. HTML is formatted only when the message holds a place and has a page; lacking
// either one, it is shown stripped.
TEST(NativeThreadRows, AnExpandedMessageShowsItsErrorItsProgressItsPageOrItsText) {
    using Body = NativeThreadRows::Body;
    auto failed = rowMessage(1, {});
    failed.error = "The message couldn't be loaded.";
    const auto fine = rowMessage(2, {});
    struct Case {
        const char* name;
        // A reference, so failed and fine have to outlive the table; both are declared before it.
        const OpenMessage& message;
        std::optional<bool> isHTML;
        bool live;
        bool hasDocument;
        Body body;
    };
    const std::vector<Case> cases = {
        {"a load error wins", failed, true, true, true, Body::error},
        {"not rendered yet", fine, std::nullopt, true, false, Body::loading},
        {"HTML and formatted", fine, true, true, true, Body::formatted},
        {"HTML, not among the formatted", fine, true, false, true, Body::stripped},
        {"HTML, formatted but without a page", fine, true, true, false, Body::stripped},
        {"plain text never offers formatting", fine, false, true, true, Body::plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NativeThreadRows::body(c.message, c.isHTML, c.live, c.hasDocument), c.body);
    }
}

}  // namespace
}  // namespace corvane
