/*
 * Checks what an account session sends over IMAP, and what it reports back, when it deletes,
 * moves, saves, copies, labels and pages mail. A test usually builds its own harness, installs a
 * handler that scripts some server replies, runs an operation to its end in virtual time, then
 * compares the result and the recorded commands. Handlers must be in place before the operation
 * runs, and the command record grows for the life of a harness, so fresh scenarios use fresh
 * harnesses. The cases centre on what could lose or duplicate mail: lookalike ids, absent server
 * extensions, dropped connections and malformed input. Date, flag and rejection helpers are called
 * directly, without a session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MIME/OutgoingMessage.h"
#include "Sync/InternalDate.h"
#include "Sync/SMTPRejection.h"
#include "Sync/TransferFlags.h"
#include "Sync/tests/AccountSessionOpsHarness.h"

using namespace corvane;
using namespace corvane::opstest;

namespace {

using Strings = std::vector<std::string>;

// Compared in full with the error text, so a change to the session's wording must be made here
// too.
constexpr std::string_view kOutcomeUnknown =
    "The connection dropped before the server confirmed the change, so it may already have been made. "
    "Check the mailbox before trying again.";

// A Drafts mailbox whose HEADER search finds UIDs 3, 4 and 5: only 3 carries the exact id, the
// others merely contain it.
std::optional<FakeReply> draftsWithLookalikes(const FakeIMAPServer::Command& command) {
    // The reply is the same whatever id was searched for, so the exact match has to come from the
    // ids fetched next.
    if (command.text.starts_with("UID SEARCH")) return FakeReply{"* SEARCH 3 4 5\r\n"};
    if (command.text.starts_with("UID FETCH")) {
        return FakeReply{messageIDFetch(1, 3, "<draft@x>") + messageIDFetch(2, 4, "<draft@x.y>") +
                         messageIDFetch(3, 5, "<old-draft@x>")};
    }
    // APPENDUID carries the mailbox's UIDVALIDITY first and the new message's UID second, so the
    // saved draft is UID 9.
    if (command.text.starts_with("APPEND")) return FakeReply{"", "OK [APPENDUID 7 9] appended"};
    // Anything else, such as SELECT, UID STORE and UID EXPUNGE, is left to the fake server's own
    // answer.
    return std::nullopt;
}

// An id is accepted only as one non-empty token in angle brackets. Deleting and saving share the
// rule, because saving also searches by id and removes what matches.
TEST(AccountSessionOpsTest, DraftRemovalRefusesIdsThatAreNotOneBracketedToken) {
    SessionHarness harness;
    // In order: empty, no brackets, nothing between the brackets, no closing bracket, a space
    // inside, and two ids run together.
    for (const char* id : {"", "draft@x", "<>", "<draft@x", "<a b@x>", "<a@x><b@x>"}) {
        auto removed = harness.run(harness.session->deleteMessage(id, "Drafts"));
        ASSERT_FALSE(removed) << id;
        const MailError* error = mailErrorIn(removed.error());
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->is<MailError::NotFound>()) << id;
        auto saved = harness.run(harness.session->saveDraft("raw", id, "Drafts"));
        EXPECT_FALSE(saved) << id;
    }
    // One session serves all the calls above, so a single connection opened by any of them would
    // show here.
    EXPECT_TRUE(harness.server->transports.empty()) << "nothing may reach the server";
}

// IMAP's HEADER search matches substrings, so a hit is only a candidate. The session fetches the
// Message-ID of UIDs 3 to 5 and goes on with UID 3 alone.
TEST(AccountSessionOpsTest, DraftRemovalDeletesOnlyTheExactMessageID) {
    SessionHarness harness;
    harness.server->handler = draftsWithLookalikes;
    auto removed = harness.run(harness.session->deleteMessage("<draft@x>", "Drafts"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, RemovalOutcome::removed);
    // The expunge names UID 3 because a plain EXPUNGE would also remove other messages already
    // flagged as deleted in the mailbox.
    EXPECT_EQ(harness.operations(), (Strings{"SELECT \"Drafts\"", "UID SEARCH UNDELETED HEADER Message-ID \"<draft@x>\"",
                                             "UID FETCH 3:5 (UID BODY.PEEK[HEADER.FIELDS (MESSAGE-ID)])",
                                             "UID STORE 3 +FLAGS.SILENT (\\Deleted)", "UID EXPUNGE 3"}));
}

TEST(AccountSessionOpsTest, SavingADraftReplacesOnlyConfirmedOlderCopies) {
    SessionHarness harness;
    harness.server->handler = draftsWithLookalikes;
    auto saved = harness.run(harness.session->saveDraft("Subject: x\r\n\r\nbody\r\n", "<draft@x>", "Drafts"));
    ASSERT_TRUE(saved);
    // The 9 comes from the APPENDUID reply, not from the UIDs the search found.
    EXPECT_EQ(*saved, 9u);
    const Strings operations = harness.operations();
    ASSERT_EQ(operations.size(), 6u);
    EXPECT_TRUE(operations[2].starts_with("UID FETCH 3:5"));
    // The new copy is appended before the old one is flagged at index 4. With the order reversed,
    // a failed append would leave no draft at all.
    EXPECT_TRUE(operations[3].starts_with("APPEND \"Drafts\" (\\Draft \\Seen) {"));
    EXPECT_EQ(operations[4], "UID STORE 3 +FLAGS.SILENT (\\Deleted)");
    EXPECT_EQ(operations[5], "UID EXPUNGE 3");

    // A first save: no older copy, so only the search and the APPEND follow the selection.
    SessionHarness fresh;
    auto first = fresh.run(fresh.session->saveDraft("raw", "<new@x>", "Drafts"));
    ASSERT_TRUE(first);
    // Success without a UID: the outer result holds a value while the inner optional is empty.
    // Callers must not read a missing UID as a failed save.
    EXPECT_EQ(*first, std::nullopt);
    const Strings sent = fresh.operations();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[1].starts_with("UID SEARCH"));
    EXPECT_TRUE(sent[2].starts_with("APPEND"));
}

// With MOVE one command does the work. Without it the session copies first, then flags the
// originals, and expunges only if UIDPLUS lets it name the UIDs. With neither, the originals stay
// flagged in the mailbox and the outcome is markedDeleted.
TEST(AccountSessionOpsTest, MoveAndDeleteFallBackWhereMoveOrUidplusIsMissing) {
    struct Case {
        const char* capabilities;
        Strings moveCommands;
        RemovalOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"MOVE UIDPLUS", {"SELECT \"INBOX\"", "UID MOVE 1:2 \"Archive\""}, RemovalOutcome::removed},
        {"UIDPLUS",
         {"SELECT \"INBOX\"", "UID COPY 1:2 \"Archive\"", "UID STORE 1:2 +FLAGS.SILENT (\\Deleted)", "UID EXPUNGE 1:2"},
         RemovalOutcome::removed},
        {"", {"SELECT \"INBOX\"", "UID COPY 1:2 \"Archive\"", "UID STORE 1:2 +FLAGS.SILENT (\\Deleted)"},
         RemovalOutcome::markedDeleted},
    };
    for (const auto& c : cases) {
        SessionHarness harness(c.capabilities);
        // The UIDs are given out of order on purpose: 2 and 1 must go out as the range 1:2.
        auto moved = harness.run(harness.session->move({2, 1}, "INBOX", "Archive"));
        ASSERT_TRUE(moved) << c.capabilities;
        EXPECT_EQ(*moved, c.outcome) << c.capabilities;
        // Compared before the deletion below runs, since its commands would be added to the same
        // list.
        EXPECT_EQ(harness.operations(), c.moveCommands) << c.capabilities;

        // The mailbox stays selected, so deleting from it sends no second SELECT.
        auto deleted = harness.run(harness.session->deleteMessages({5}, "INBOX"));
        ASSERT_TRUE(deleted);
        EXPECT_EQ(*deleted, c.outcome) << c.capabilities;
        EXPECT_EQ(harness.server->sent("SELECT").size(), 1u);
    }
}

// 1201 UIDs make two full chunks and a remainder of 201, so both the chunk boundaries and the
// short last chunk are covered.
TEST(AccountSessionOpsTest, EmptyingAMailboxWorksInChunksOf500) {
    SessionHarness harness;
    harness.server->handler = [](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (!command.text.starts_with("UID SEARCH")) return std::nullopt;
        std::string line = "* SEARCH";
        for (int uid = 1; uid <= 1201; ++uid) line += " " + std::to_string(uid);
        return FakeReply{line + "\r\n"};
    };
    auto emptied = harness.run(harness.session->emptyMailbox("Trash"));
    ASSERT_TRUE(emptied);
    // The count is the total over all three chunks, not the size of the last one.
    EXPECT_EQ(*emptied, std::make_pair(RemovalOutcome::removed, std::int64_t{1201}));
    EXPECT_EQ(harness.server->sent("UID STORE"),
              (Strings{"UID STORE 1:500 +FLAGS.SILENT (\\Deleted)", "UID STORE 501:1000 +FLAGS.SILENT (\\Deleted)",
                       "UID STORE 1001:1201 +FLAGS.SILENT (\\Deleted)"}));
    // The expunges use the same ranges as the stores. The two lists are filtered separately, so
    // how they interleave is not checked.
    EXPECT_EQ(harness.server->sent("UID EXPUNGE"),
              (Strings{"UID EXPUNGE 1:500", "UID EXPUNGE 501:1000", "UID EXPUNGE 1001:1201"}));
}

// A drop after an APPEND was sent leaves open whether the server stored the message, and a retry
// could store it twice. The session therefore reports an unknown outcome. A drop before the
// changing command is harmless to retry.
TEST(AccountSessionOpsTest, AppendsAreNeverRepeatedAfterADroppedConnection) {
    const auto dropOn = [](std::string prefix) {
        // The prefix is captured by value because the returned handler outlives the call that made
        // it.
        return [prefix](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            if (command.text.starts_with(prefix)) return FakeReply{"", "", true};
            return std::nullopt;
        };
    };
    {
        SessionHarness harness;
        harness.server->handler = dropOn("APPEND");
        auto appended = harness.run(harness.session->append("raw", "Sent", {"\\Seen"}));
        ASSERT_FALSE(appended);
        EXPECT_EQ(mailErrorIn(appended.error())->as<MailError::OutcomeUnknown>()->text, kOutcomeUnknown);
        EXPECT_EQ(harness.server->sent("APPEND").size(), 1u);
    }
    {
        SessionHarness harness;
        harness.server->handler = dropOn("APPEND");
        std::vector<TransferredMessage> messages{{1, "one", {}, std::nullopt}, {2, "two", {}, std::nullopt}};
        auto appended = harness.run(harness.session->appendMessages(messages, "Archive"));
        ASSERT_FALSE(appended);
        EXPECT_TRUE(mailErrorIn(appended.error())->is<MailError::OutcomeUnknown>());
        // One APPEND for two messages: the drop on the first ends the batch, and the second is not
        // tried.
        EXPECT_EQ(harness.server->sent("APPEND").size(), 1u);
    }
    {
        // A drop before the copy was sent repeats the operation on a new connection.
        SessionHarness harness;
        int selects = 0;
        harness.server->handler = [&selects](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            // The counter moves only on SELECT, so the first one drops the connection and the one
            // sent by the retry gets the usual answer.
            if (command.text.starts_with("SELECT") && ++selects == 1) return FakeReply{"", "", true};
            return std::nullopt;
        };
        auto copied = harness.run(harness.session->copy({4}, "INBOX", "Archive"));
        EXPECT_TRUE(copied);
        // The first connection died at SELECT and the second carried the operation through, so the
        // copy itself went out once.
        EXPECT_EQ(harness.server->transports.size(), 2u);
        EXPECT_EQ(harness.server->sent("UID COPY").size(), 1u);
    }
}

TEST(AccountSessionOpsTest, RawTransferKeepsFlagsAndDates) {
    SessionHarness harness;
    harness.server->handler = [](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (!command.text.starts_with("UID FETCH")) return std::nullopt;
        // The literal {4} announces exactly the four bytes of abcd; the closing parenthesis after
        // them belongs to the FETCH reply, not to the message.
        return FakeReply{"* 1 FETCH (UID 8 FLAGS (\\Seen \\Recent \\DELETED $Label1) "
                         "INTERNALDATE \"05-Mar-2024 09:07:03 +0000\" BODY[] {4}\r\nabcd)\r\n"
                         "* 2 FETCH (UID 9 FLAGS ())\r\n"};
    };
    auto fetched = harness.run(harness.session->fetchRawMessages({8, 9}, "INBOX"));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 1u);  // UID 9 came without its body
    EXPECT_EQ((*fetched)[0].raw, "abcd");
    // \Recent and \DELETED are filtered out, the latter despite its capitals, while the keyword
    // $Label1 is kept. The fetched message itself still holds the unfiltered flags.
    EXPECT_EQ(TransferFlags::forAppend((*fetched)[0].flags), (Strings{"\\Seen", "$Label1"}));

    auto appended = harness.run(harness.session->appendMessages(*fetched, "Copies"));
    ASSERT_TRUE(appended);
    const Strings appends = harness.server->sent("APPEND");
    ASSERT_EQ(appends.size(), 1u);
    // The prefix stops at the quote that opens the date, so this shows that a date is sent but not
    // which one.
    EXPECT_TRUE(appends[0].starts_with("APPEND \"Copies\" (\\Seen $Label1) \""));
    EXPECT_TRUE(appends[0].ends_with("{4+}\r\nabcd"));
}

TEST(AccountSessionOpsTest, InternalDatesAndFlagsForAppend) {
    // 2024-03-05T09:07:03Z
    const Date date = Date{} + std::chrono::seconds(1709629623);
    // 09:07:03 UTC plus one hour is 10:07:03, with the offset written as +0100.
    EXPECT_EQ(InternalDate::string(date, "GMT+01:00"), "05-Mar-2024 10:07:03 +0100");
    // A half-hour zone west of UTC: 09:07:03 less 3:30 is 05:37:03, and the minutes must survive
    // in -0330.
    EXPECT_EQ(InternalDate::string(date, "GMT-03:30"), "05-Mar-2024 05:37:03 -0330");
    EXPECT_EQ(InternalDate::string(Date{}, "UTC"), "01-Jan-1970 00:00:00 +0000");
    EXPECT_TRUE(TransferFlags::forAppend({}).empty());
    // \recent is dropped whatever its case, "bad flag" because a space would split it into two
    // flags, and the empty string because it names none.
    EXPECT_EQ(TransferFlags::forAppend({"\\recent", "bad flag", "\\Answered", ""}), (Strings{"\\Answered"}));
}

TEST(AccountSessionOpsTest, GmailLabelsTravelQuotedAndLineBreaksAreRefused) {
    {
        SessionHarness harness;
        // Any of these would end the command early (or cut it short) and let the rest run as another.
        const std::vector<std::string> smuggled = {"bad\r\nA1 DELETE INBOX", "bad\rA1 DELETE INBOX",
                                                   "bad\nA1 DELETE INBOX", std::string("bad\0A1 DELETE INBOX", 19)};
        // The NUL sample is built with an explicit length of 19; without it the string would end
        // at "bad" and test nothing.
        for (const auto& label : smuggled) {
            // A valid label goes along with the bad one, so the whole request has to be refused,
            // not just the bad entry dropped.
            auto refused = harness.run(harness.session->changeGmailLabels({"ok", label}, true, {1}, "INBOX"));
            ASSERT_FALSE(refused) << label;
            const MailError* error = mailErrorIn(refused.error());
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(*error, MailError::protocolError(
                                  "A label name contained a line break or a NUL byte. Nothing was sent."));
        }
        EXPECT_TRUE(harness.server->transports.empty());
        // Blank labels leave nothing to change, which counts as success and needs no connection.
        auto nothing = harness.run(harness.session->changeGmailLabels({" ", ""}, true, {1}, "INBOX"));
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(*nothing);
        EXPECT_TRUE(harness.server->transports.empty());
    }
    {
        SessionHarness harness("X-GM-EXT-1");
        auto changed = harness.run(
            harness.session->changeGmailLabels({" Work ", "say \"hi\"\\", "Caf\xC3\xA9"}, false, {3, 1, 2}, "INBOX"));
        ASSERT_TRUE(changed);
        EXPECT_TRUE(*changed);
        // "Work" has lost its outer spaces, the quotes and backslash are escaped, and é (U+00E9)
        // becomes &AOk- in modified UTF-7. UIDs 3, 1, 2 collapse to 1:3, and the false argument
        // gives the minus sign.
        EXPECT_EQ(harness.server->sent("UID STORE"),
                  (Strings{"UID STORE 1:3 -X-GM-LABELS.SILENT (\"Work\" \"say \\\"hi\\\"\\\\\" \"Caf&AOk-\")"}));
    }
    {
        SessionHarness harness("");
        auto changed = harness.run(harness.session->changeGmailLabels({"Work"}, true, {1}, "INBOX"));
        ASSERT_TRUE(changed);
        // Without X-GM-EXT-1 the call still succeeds but yields false, so callers have to check
        // the value as well as the result.
        EXPECT_FALSE(*changed);
        EXPECT_TRUE(harness.operations().empty());
    }
}

TEST(AccountSessionOpsTest, FolderCommandsLeaveTheSelectedMailboxFirst) {
    SessionHarness harness;
    ASSERT_TRUE(harness.run(harness.session->createMailbox("New")));
    ASSERT_TRUE(harness.run(harness.session->renameMailbox("New", "Newer")));
    // Used only to get "Newer" selected: with no UIDs the call sends SELECT and no STORE.
    ASSERT_TRUE(harness.run(harness.session->setFlag("\\Seen", true, {}, "Newer")));
    ASSERT_TRUE(harness.run(harness.session->deleteMailbox("Newer")));
    // INBOX is selected just before the DELETE, so the mailbox is no longer the open one when it
    // is removed. CREATE and RENAME need no such step here, as nothing is selected yet.
    EXPECT_EQ(harness.operations(), (Strings{"CREATE \"New\"", "RENAME \"New\" \"Newer\"", "SELECT \"Newer\"",
                                             "SELECT \"INBOX\"", "DELETE \"Newer\""}));
}

TEST(AccountSessionOpsTest, OlderMailAnswersEmptyPages) {
    SessionHarness harness;
    bool empty = true;
    // The flag is captured by reference, so changing it between the calls changes what the next
    // SELECT reports.
    harness.server->handler = [&empty](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (!command.text.starts_with("SELECT")) return std::nullopt;
        return FakeReply{std::string(empty ? "* 0 EXISTS\r\n" : "* 9 EXISTS\r\n") + "* OK [UIDVALIDITY 42] ok\r\n"};
    };
    auto none = harness.run(harness.session->olderMessages("INBOX", std::nullopt, 300));
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, (OlderMessagesResult{42, {}, false}));
    // From here the mailbox reports nine messages, so the second empty page can only come from the
    // bound of UID 1.
    empty = false;
    auto below1 = harness.run(harness.session->olderMessages("INBOX", 1, 300));
    ASSERT_TRUE(below1);
    EXPECT_EQ(*below1, (OlderMessagesResult{42, {}, false}));
    EXPECT_EQ(harness.server->sent("SELECT").size(), 2u) << "a fresh SELECT every time";
    // The search goes out with the SELECT (one round trip), so only the empty mailbox sent one;
    // below UID 1 nothing is searched.
    EXPECT_EQ(harness.server->sent("UID SEARCH").size(), 1u);
}

TEST(AccountSessionOpsTest, SendingRefusesBadInputBeforeConnecting) {
    SessionHarness harness;
    auto noOrganizer = harness.run(harness.session->sendInvitationReply("raw", {}));
    ASSERT_FALSE(noOrganizer);
    EXPECT_EQ(mailErrorIn(noOrganizer.error())->as<MailError::NotFound>()->text,
              "The invitation has no organizer to reply to.");

    OutgoingMessage message;
    message.from = MailAddress{std::nullopt, "me@example.test"};
    message.to = {MailAddress{std::nullopt, "not an address"}};
    message.messageID = "<m@example.test>";
    // The sender and message id are well formed, which leaves the recipient as the reason for the
    // refusal.
    auto badAddress = harness.run(harness.session->send(message, "Sent", "Drafts"));
    ASSERT_FALSE(badAddress);
    EXPECT_TRUE(mailErrorIn(badAddress.error())->is<MailError::ProtocolError>());
    // This harness sends SMTP connections to the same fake server as IMAP ones, so the empty list
    // rules out both.
    EXPECT_TRUE(harness.server->transports.empty());
}

// A definite rejection means the server answered and said no. A closed connection, a timeout, an
// empty reply or a 354 does not prove that, so the message may still have been accepted.
TEST(AccountSessionOpsTest, OnlyRepliesBeginningWith4Or5AreDefiniteRejections) {
    struct Case {
        MailError error;
        bool definite;
    };
    const std::vector<Case> cases = {
        {MailError::commandFailed("DATA", "554 5.7.1 rejected"), true},
        {MailError::commandFailed("DATA", "451 try later"), true},
        {MailError::commandFailed("DATA", "354 go ahead"), false},
        {MailError::commandFailed("DATA", ""), false},
        {MailError::connectionClosed(), false},
        {MailError::timeout(), false},
    };
    for (const auto& c : cases) {
        // The mail error is wrapped twice, as a transport error inside a client error, so the
        // check has to look through both layers.
        EXPECT_EQ(isDefiniteSMTPRejection(IMAPClientError{TransportError{c.error}}), c.definite)
            << c.error.errorDescription();
    }
}

}  // namespace
