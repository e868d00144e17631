// Submissions through the session against in-memory SMTP and IMAP servers: which failures become
// "outcome unknown", which pass through unchanged, and that the Sent copy and the draft removal
// follow only a confirmed submission.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MIME/OutgoingMessage.h"
#include "Sync/tests/AccountSessionOpsHarness.h"

using namespace corvane;
using namespace corvane::opstest;

namespace {

using Strings = std::vector<std::string>;

// Both rows that expect an unknown outcome build their MailError from this one string, so a change
// of wording in the session has to be repeated here.
const std::string kOutcomeUnknownText =
    "The server didn't confirm it accepted the message. It may or may not have gone out; check Sent before "
    "sending it again.";
const std::string kInvitation =
    "From: me@example.test\r\nTo: org@example.test\r\nSubject: Accepted\r\n\r\nYes.\r\n";

// The message ID is fixed because the draft lookup is expected to search for exactly this value.
// The single recipient is the one named in the refused RCPT TO row.
OutgoingMessage messageToBob() {
    OutgoingMessage message;
    message.from = MailAddress{std::nullopt, "me@example.test"};
    message.to = {MailAddress{std::nullopt, "bob@example.test"}};
    message.subject = "Hello";
    message.body = "Hi Bob.";
    message.messageID = "<m@example.test>";
    return message;
}

// Each row runs one submission against its own server and session, so the counts of connections,
// QUITs and stored messages start from zero every time.
TEST(AccountSessionSendingTest, FailuresAfterTheDataAreUnknownUnlessRefusedAndSkipTheSentCopy) {
    enum class Kind { send, sendWithoutRecipients, invitation };
    struct Row {
        std::string name;
        Kind kind;
        std::string answerOn;  // the SMTP command whose answer is replaced ("" for none)
        FakeSMTPReply answer;
        std::optional<MailError> error;  // nullopt: the submission succeeds
        // Tells whether the server received the message content, not whether it accepted it: a row
        // refused with 554 after the data still has true here.
        bool dataWritten;
    };
    // No reply text and the drop flag set: the connection ends where an answer was due.
    const FakeSMTPReply drop{"", true};
    // The fake server hands the end of the data to the handler like a command, so a row can
    // replace the final answer separately from the answer to DATA itself.
    const std::string end(FakeSMTPServer::endOfData);
    // The same drop after the data is an unknown outcome for an ordinary send but a plain closed
    // connection for an invitation reply. A 4xx or 5xx final reply stays a definite refusal, while
    // 221 neither accepts nor refuses and so counts as unknown.
    const std::vector<Row> rows = {
        {"250 after the data", Kind::send, "", {}, std::nullopt, true},
        {"dropped after the data", Kind::send, end, drop, MailError::outcomeUnknown(kOutcomeUnknownText), true},
        {"554 after the data", Kind::send, end, {"554 5.7.1 Message rejected\r\n"},
         MailError::commandFailed("DATA", "554 5.7.1 Message rejected"), true},
        {"451 after the data", Kind::send, end, {"451 4.3.0 Try again later\r\n"},
         MailError::commandFailed("DATA", "451 4.3.0 Try again later"), true},
        {"a final reply that is no refusal", Kind::send, end, {"221 2.0.0 Bye\r\n"},
         MailError::outcomeUnknown(kOutcomeUnknownText), true},
        {"RCPT TO refused with a 2xx outside its range", Kind::send, "RCPT TO", {"252 2.1.5 Cannot verify\r\n"},
         MailError::commandFailed("RCPT TO:<bob@example.test>", "252 2.1.5 Cannot verify"), false},
        {"dropped before the data", Kind::send, "DATA", drop, MailError::connectionClosed(), false},
        {"no recipients", Kind::sendWithoutRecipients, "", {}, MailError::protocolError("No recipients"), false},
        {"invitation: 250 after the data", Kind::invitation, "", {}, std::nullopt, true},
        {"invitation: dropped after the data", Kind::invitation, end, drop, MailError::connectionClosed(), true},
        {"invitation: 554 after the data", Kind::invitation, end, {"554 5.7.1 Message rejected\r\n"},
         MailError::commandFailed("DATA", "554 5.7.1 Message rejected"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSMTPServer smtp;
        smtp.handler = [&row](const std::string& command) -> std::optional<FakeSMTPReply> {
            // The empty check matters because every string starts with "": without it a row that
            // replaces nothing would replace the answer to each command.
            if (!row.answerOn.empty() && command.starts_with(row.answerOn)) return row.answer;
            return std::nullopt;
        };
        SessionHarness harness(fakeAccount(), smtp);

        // A default std::expected<void, ...> already holds success, so both branches below have to
        // assign it.
        std::expected<void, AccountSession::Error> result;
        if (row.kind == Kind::invitation) {
            result = harness.run(harness.session->sendInvitationReply(kInvitation, {"org@example.test"}));
        } else {
            OutgoingMessage message = messageToBob();
            if (row.kind == Kind::sendWithoutRecipients) message.to.clear();
            result = harness.run(harness.session->send(message, "Sent", "Drafts"));
        }

        if (row.error) {
            // Asserted rather than expected, since reading error() of a successful result is
            // undefined.
            ASSERT_FALSE(result.has_value());
            const MailError* error = mailErrorIn(result.error());
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(*error, *row.error) << error->errorDescription();
        } else {
            EXPECT_TRUE(result.has_value());
        }

        // One SMTP connection, closed on every path; QUIT goes out whenever it still can.
        ASSERT_EQ(smtp.transports.size(), 1u);
        EXPECT_EQ(smtp.transports[0]->closes, 1);
        // After a drop there is no connection left to carry QUIT. Refusals and the missing
        // recipient list still end with one.
        EXPECT_EQ(smtp.sent("QUIT").size(), row.answer.drop ? 0u : 1u);
        EXPECT_EQ(smtp.messages.size(), row.dataWritten ? 1u : 0u);
        // The missing recipients are noticed after the connection is opened but before the
        // envelope starts.
        if (row.kind == Kind::sendWithoutRecipients) {
            EXPECT_TRUE(smtp.sent("MAIL FROM").empty());
        }
        if (row.kind == Kind::invitation) {
            EXPECT_EQ(smtp.sent("MAIL FROM"), Strings{"MAIL FROM:<me@example.test>"});
            if (row.dataWritten) {
                EXPECT_EQ(smtp.messages[0], kInvitation) << "the given bytes, as they are";
            }
        }

        // Only a confirmed send files the Sent copy (with \Seen) and looks for the draft; an
        // invitation reply does neither.
        if (!row.error && row.kind == Kind::send) {
            // The order is part of the expectation: the copy is filed first, then the draft is
            // looked up. With three operations in all, nothing follows the search, so no draft is
            // removed here.
            const Strings operations = harness.operations();
            ASSERT_EQ(operations.size(), 3u);
            EXPECT_TRUE(operations[0].starts_with("APPEND \"Sent\" (\\Seen) {")) << operations[0];
            // Compares what follows the literal's size marker with the submitted bytes; the number
            // inside the braces is not checked.
            EXPECT_TRUE(operations[0].ends_with("}\r\n" + smtp.messages.at(0)))
                << "the Sent copy holds the bytes that were submitted";
            EXPECT_EQ(operations[1], "SELECT \"Drafts\"");
            EXPECT_EQ(operations[2], "UID SEARCH UNDELETED HEADER Message-ID \"<m@example.test>\"");
        } else {
            EXPECT_TRUE(harness.server->transports.empty()) << "no IMAP connection";
        }
    }
}

}  // namespace
