// The tools that change mail (archive, move, flag, mark_read, create_draft, send_draft), their
// confirmation and their undo.
#include <gtest/gtest.h>

#include "AIAccess/core/MCPApprovalPrompts.h"
#include "AIAccess/core/MCPDraftsBook.h"
#include "AIAccess/core/MCPMailToolRunner.h"
#include "AIAccess/tests/MCPMailToolsHarness.h"
#include "Support/Text.h"

namespace corvane::testing {
namespace {

using Changes = MCPMailToolsHarness;
using Outcome = MCPActivityEntry::Outcome;

// Keeps the order and any repeats of the ids, so a test can pass the same message twice on
// purpose.
MCPJSON idList(std::initializer_list<std::string> ids) {
    MCPJSON::Array list;
    for (const auto& id : ids) list.emplace_back(id);
    return MCPJSON(std::move(list));
}

// UIDs run from 1 to count in list order, so uid n sits at index n - 1 with the subject "Topic n".
// A count of 0 gives an empty list.
std::vector<MessageSummary> conversations(std::uint32_t count, const std::string& mailbox) {
    std::vector<MessageSummary> list;
    for (std::uint32_t uid = 1; uid <= count; ++uid)
        list.push_back(message(uid, mailbox, std::nullopt, {}, "Topic " + std::to_string(uid)));
    return list;
}

TEST_F(Changes, ArchiveMovesThreeMessagesAndItsUndoMovesThemBack) {
    cacheMailbox(first, "INBOX", conversations(4, "INBOX"));
    auto& session = sessionFor(first);
    // The id of message 2 is passed twice and must count once: four ids go in, "moved" is 3 and
    // the server sees the UIDs 1 2 3.
    const auto reply = call("archive", {{"message_ids", idList({idOf(first, 1, "INBOX"), idOf(first, 2, "INBOX"),
                                                                idOf(first, 3, "INBOX"), idOf(first, 2, "INBOX")})}});
    ASSERT_FALSE(reply.result.isError) << reply.result.text;
    EXPECT_EQ(reply.result.structured,
              MCPJSON::object({{"moved", 3}, {"note", "Listed in Corvane's Activity with Undo."}}));
    // Comparing the whole vector also proves that one command carries all three UIDs; a move per
    // message would fail here.
    EXPECT_EQ(callsStarting(session, "move"), std::vector<std::string>{"move INBOX Archive 1 2 3"});
    // The undo names the messages by Message-ID and not by UID, because a UID holds only within
    // one mailbox and the move gives the messages new ones. The mailbox they came from stands
    // before the one they went to.
    const MCPUndoAction undo{MCPUndoAction::Move{first.id, "INBOX", "Archive",
                                                 {"<m1@example.test>", "<m2@example.test>", "<m3@example.test>"}}};
    EXPECT_EQ(reply.entries, (std::vector<MCPMailTools::Entry>{{"Archived 3 messages", Outcome::done, undo}}));
    EXPECT_TRUE(approval.requests.empty());
    // The cached Inbox drops the moved messages as part of the call, so only uid 4 is left.
    const auto left = cached(first, "INBOX");
    ASSERT_TRUE(left);
    ASSERT_EQ(left->messages.size(), 1u);
    EXPECT_EQ(left->messages[0].uid, 4u);

    // The server numbered them anew in Archive; one was deleted there in the meantime.
    session.messageIDsByUID["Archive"] = {{21, "<m1@example.test>"}, {23, "<m3@example.test>"}};
    // Empties the recorded commands, so that the comparison below sees the undo's move alone and
    // not the archive's as well.
    session.calls.clear();
    const auto undone = run(tools->undo(undo));
    // The streamed error() is evaluated only when the expectation fails, so it isn't read from a
    // successful result.
    EXPECT_TRUE(undone.has_value()) << undone.error();
    // The two messages still there are found by their Message-IDs under their new UIDs 21 and 23.
    // The missing second one is skipped and the undo still counts as a success.
    EXPECT_EQ(callsStarting(session, "move"), std::vector<std::string>{"move Archive INBOX 21 23"});
    EXPECT_EQ(cached(first, "INBOX")->updated, Date{});  // next list syncs the Inbox

    // With none of the three left there is nothing to move back, and now the same undo fails with
    // a text. Some missing messages are tolerated, all missing is an error.
    session.messageIDsByUID["Archive"].clear();
    EXPECT_EQ(run(tools->undo(undo)).error(), "Those messages aren't in “Archive” any more.");
}

TEST_F(Changes, MoveNamesTheDecodedFolderAndTheAccountsWhenSeveral) {
    for (const auto& account : {first, second}) {
        // IMAP servers name folders in modified UTF-7, where "&APw-" stands for "ü". The raw name
        // goes into commands, the decoded "Entwürfe" is what people and clients see.
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Entw&APw-rfe", std::nullopt)});
        cacheMailbox(account, "INBOX", conversations(2, "INBOX"));
    }
    // Replaces the second account's cached Inbox with one whose uid 2, at index 1, has no
    // Message-ID.
    auto withoutID = conversations(2, "INBOX");
    withoutID[1].messageID.reset();
    cacheMailbox(second, "INBOX", withoutID);
    // The folder is given decoded and in lower case and must still match "Entw&APw-rfe" in both
    // accounts. The ids span two accounts, so the call leaves two entries, in the order of the
    // ids.
    const auto reply = call("move", {{"message_ids", idList({idOf(first, 1, "INBOX"), idOf(second, 2, "INBOX")})},
                                     {"mailbox", "entwürfe"}});
    ASSERT_FALSE(reply.result.isError) << reply.result.text;
    ASSERT_EQ(reply.entries.size(), 2u);
    // The address is added because the call touches two accounts. Archiving three messages of one
    // account gives plain "Archived 3 messages".
    EXPECT_EQ(reply.entries[0].summary, "Moved 1 message to Entwürfe (ann@example.test)");
    // The undo keeps the raw server name although the summary shows the decoded one, since the
    // move back has to address the folder as the server knows it.
    EXPECT_EQ(reply.entries[0].undo,
              (MCPUndoAction{MCPUndoAction::Move{first.id, "INBOX", "Entw&APw-rfe", {"<m1@example.test>"}}}));
    EXPECT_EQ(reply.entries[1].summary, "Moved 1 message to Entwürfe (bob@example.test)");
    EXPECT_FALSE(reply.entries[1].undo);  // a message without Message-ID can't be found again
}

TEST_F(Changes, ALaterGroupFailingKeepsTheEarlierChangesLoggedAndUndoable) {
    cacheMailbox(first, "INBOX", conversations(2, "INBOX"));
    cacheMailbox(second, "INBOX", conversations(2, "INBOX"));
    // Only the second account refuses, so the first account's two messages have already moved when
    // the failure comes.
    sessionFor(second).moveFailure = refusal("Over quota");
    const auto reply = call("archive", {{"message_ids", idList({idOf(first, 1, "INBOX"), idOf(first, 2, "INBOX"),
                                                                idOf(second, 1, "INBOX")})}});
    // A partly finished call isn't an error: "moved" tells how far it got, 2 of 3, and "stopped"
    // carries the server's reason. The entry for the first account keeps its undo, so the finished
    // part can still be taken back.
    EXPECT_FALSE(reply.result.isError);
    ASSERT_EQ(reply.entries.size(), 1u);
    EXPECT_EQ(reply.entries[0].summary, "Archived 2 messages (ann@example.test)");
    EXPECT_EQ(reply.entries[0].outcome, Outcome::done);
    EXPECT_TRUE(reply.entries[0].undo);
    const auto& result = *reply.result.structured;
    EXPECT_EQ(*result["moved"], MCPJSON(2));
    ASSERT_TRUE(result["stopped"]);
    EXPECT_NE(result["stopped"]->stringValue()->find("Over quota"), std::string::npos);

    // The same for flags; a failure in the first group changes nothing and is a plain error.
    sessionFor(second).storeFailure = refusal("Read-only");
    // The first id points into Archive, which this test never caches, and is flagged all the same.
    // The second account then refuses, leaving one change and one entry.
    const auto flagged = call("flag", {{"message_ids", idList({idOf(first, 1, "Archive"), idOf(second, 1, "INBOX")})}});
    EXPECT_FALSE(flagged.result.isError);
    EXPECT_EQ(flagged.entries.size(), 1u);
    EXPECT_EQ(*(*flagged.result.structured)["changed"], MCPJSON(1));
    // Here the refused group is the only one. Nothing was changed, so the result is an error and
    // no entry is logged.
    const auto failed = call("flag", {{"message_ids", idList({idOf(second, 1, "INBOX")})}});
    EXPECT_TRUE(failed.result.isError);
    EXPECT_TRUE(failed.entries.empty());
}

TEST_F(Changes, TwentySixConversationsAskFirstAndADeclineChangesNothing) {
    cacheMailbox(first, "INBOX", conversations(30, "INBOX"));
    auto ids = [this](std::uint32_t count) {
        MCPJSON::Array list;
        for (std::uint32_t uid = 1; uid <= count; ++uid) list.emplace_back(idOf(first, uid, "INBOX"));
        return MCPJSON(std::move(list));
    };
    // With the answer set to no, a question about the 25 messages would have stopped them. They go
    // through with no request recorded, so the limit is more than 25: 25 pass, 26 ask.
    approval.answer = false;
    EXPECT_FALSE(call("mark_read", {{"message_ids", ids(25)}}).result.isError);
    EXPECT_TRUE(approval.requests.empty());

    const auto reply = call("archive", {{"message_ids", ids(26)}});
    EXPECT_EQ(reply.result.text, "The person declined in Corvane. Nothing was changed.");
    ASSERT_EQ(approval.requests.size(), 1u);
    EXPECT_EQ(approval.requests[0].title, "Archive 26 conversations?");
    EXPECT_EQ(approval.requests[0].confirmTitle, "Archive");
    EXPECT_EQ(approval.requests[0].cancelTitle, "Don't Allow");
    EXPECT_EQ(approval.requests[0].message,
              "“Helper” wants to change more than 25 conversations at once. Each change can be undone in Settings ▸ "
              "AI ▸ Activity.");
    // A decline covers the whole batch; not even the first 25 are moved.
    EXPECT_TRUE(callsStarting(sessionFor(first), "move").empty());

    approval.answer = true;
    // "read" comes as the string "false" and must be taken as the boolean, otherwise the messages
    // would be marked read.
    const auto unread = call("mark_read", {{"message_ids", ids(30)}, {"read", "false"}});
    // The declined archive is still recorded in front, so the new question is the last one.
    EXPECT_EQ(approval.requests.back().title, "Marked unread 30 conversations?");
    EXPECT_EQ(unread.entries.at(0).summary, "Marked unread 30 messages");
}

// The host's panels as a double: answers as told, records each question.
class PanelAnswers : public MCPApprovalPrompts {
public:
    // Starts as a decline, so a test has to approve explicitly.
    bool approve = false;
    std::vector<MCPPromptRequest> asked;
    // Answers at once instead of waiting out the request's timeout. The flag is read on each call,
    // so a test can change the answer between two calls to the same runner.
    asio::awaitable<MCPPromptAnswer> requestApproval(MCPPromptRequest request) override {
        asked.push_back(std::move(request));
        co_return MCPPromptAnswer{approve, {}};
    }
};

TEST_F(Changes, TheHostsRunnerAsksThroughItsPanelsAndUndoesWhatItChanged) {
    cacheMailbox(first, "INBOX", conversations(30, "INBOX"));
    // Shared with the runner, so the test can still read the questions and change the answer after
    // handing the panels over.
    auto panels = std::make_shared<PanelAnswers>();
    // The policy and the store are handed over as functions that capture the fixture, so the
    // runner must not outlive the test.
    MCPMailToolRunner runner(support(), context.get_executor(), clock, [this] { return policy; }, panels,
                             [this] { return store; });
    MCPJSON::Array ids;
    for (std::uint32_t uid = 1; uid <= 26; ++uid) ids.emplace_back(idOf(first, uid, "INBOX"));
    const MCPClientInfo client{"Helper", std::nullopt, std::nullopt};
    // Copies the ids into each call, so the same 26 messages can be archived twice: first
    // declined, then approved.
    const auto archive = [&] { return run(runner.call("archive", {{"message_ids", MCPJSON(ids)}}, client, allScopes())); };

    EXPECT_EQ(archive().result.text, "The person declined in Corvane. Nothing was changed.");
    ASSERT_EQ(panels->asked.size(), 1u);
    EXPECT_EQ(panels->asked[0].title, "Archive 26 conversations?");
    EXPECT_EQ(panels->asked[0].confirmTitle, "Archive");
    EXPECT_GE(panels->asked[0].timeout, MCPPromptRequest::minimumTimeout);
    EXPECT_TRUE(callsStarting(sessionFor(first), "move").empty());

    panels->approve = true;
    const auto archived = archive();
    ASSERT_EQ(archived.entries.size(), 1u);
    // Must stop the test here, because the undo is dereferenced further down.
    ASSERT_TRUE(archived.entries[0].undo);
    EXPECT_FALSE(callsStarting(sessionFor(first), "move").empty());
    // Undo reaches the tools; its failure comes back as the text for the person.
    auto& session = sessionFor(first);
    for (std::uint32_t uid = 1; uid <= 26; ++uid)
        session.messageIDsByUID["Archive"][uid + 100] = "<m" + std::to_string(uid) + "@example.test>";
    // The runner reports the other way round from the tools: no value means success, and a value
    // is the failure text.
    EXPECT_EQ(run(runner.undo(*archived.entries[0].undo)), std::nullopt);
    session.messageIDsByUID["Archive"].clear();
    EXPECT_EQ(run(runner.undo(*archived.entries[0].undo)), "Those messages aren't in “Archive” any more.");
}

TEST_F(Changes, MarkReadAndItsUndoReachServerCacheAndTheListOnScreen) {
    auto list = conversations(3, "INBOX");
    cacheMailbox(first, "INBOX", list);
    std::vector<MessageSummary> shown;
    // The list on screen is tagged with the account, the cached one is not. They are separate
    // copies, and the call has to update both.
    for (const auto& summary : list) shown.push_back(summary.tagged(first.id));
    store->setMessages(shown);
    auto& session = sessionFor(first);
    const auto reply = call("mark_read", {{"message_ids", idList({idOf(first, 1, "INBOX"), idOf(first, 2, "INBOX")})}});
    ASSERT_FALSE(reply.result.isError) << reply.result.text;
    EXPECT_EQ(callsStarting(session, "store"), std::vector<std::string>{"store INBOX +\\Seen 1 2"});
    // Unread counts follow from the folder list; the list on screen is changed in place.
    EXPECT_EQ(callsStarting(session, "mailboxes").size(), 1u);
    EXPECT_TRUE(callsStarting(session, "sync").empty());
    // The undo can use UIDs here because the messages stay in their mailbox. The final true says
    // that the flag was added, so undoing removes it.
    const MCPUndoAction undo{MCPUndoAction::Flag{first.id, "INBOX", {1, 2}, "\\Seen", true}};
    EXPECT_EQ(reply.entries, (std::vector<MCPMailTools::Entry>{{"Marked read 2 messages", Outcome::done, undo}}));
    // Returns the three messages on screen first, then the three cached ones, and reads both
    // afresh on each call.
    auto seen = [this] {
        std::vector<bool> flags;
        for (const auto& summary : store->messages()) flags.push_back(summary.isSeen());
        const auto copy = cached(first, "INBOX");
        for (const auto& summary : copy->messages) flags.push_back(summary.isSeen());
        return flags;
    };
    // Messages 1 and 2 are read in both copies, message 3 in neither.
    EXPECT_EQ(seen(), (std::vector<bool>{true, true, false, true, true, false}));

    ASSERT_TRUE(run(tools->undo(undo)).has_value());
    EXPECT_EQ(callsStarting(session, "store").back(), "store INBOX -\\Seen 1 2");
    EXPECT_EQ(seen(), (std::vector<bool>(6, false)));

    // A flag changes no count: nothing is fetched again.
    session.calls.clear();
    const auto flagged = call("flag", {{"message_ids", idList({idOf(first, 3, "INBOX")})}});
    ASSERT_FALSE(flagged.result.isError) << flagged.result.text;
    EXPECT_EQ(flagged.entries.at(0).summary, "Flagged 1 message");
    EXPECT_EQ(callsStarting(session, "store"), std::vector<std::string>{"store INBOX +\\Flagged 3"});
    EXPECT_TRUE(callsStarting(session, "mailboxes").empty());
    EXPECT_TRUE(callsStarting(session, "sync").empty());
}

TEST_F(Changes, ADraftIsSavedAndSentOnlyAfterThePersonApproves) {
    auto& session = sessionFor(first);
    // The body has spaces and a line break around it that must be trimmed, and one array element
    // holds two addresses that must later count as two recipients.
    const auto created = call("create_draft", {{"body", "  See you at noon.\n"},
                                               {"to", MCPJSON::array({"Carol <carol@example.test>, dan@example.test"})},
                                               {"subject", "Lunch"}});
    ASSERT_FALSE(created.result.isError) << created.result.text;
    const auto& result = *created.result.structured;
    EXPECT_EQ(*result["saved_to_drafts"], MCPJSON(true));
    EXPECT_EQ(*result["to"], MCPJSON("Carol <carol@example.test>, dan@example.test"));
    ASSERT_EQ(tools->drafts().records().size(), 1u);
    const auto record = tools->drafts().records().begin()->second;
    EXPECT_EQ(record.draft.body, "See you at noon.");
    EXPECT_EQ(record.client, "Helper");
    // The Message-ID ties the server copy to the record; the undo below names the draft by the
    // same one.
    EXPECT_EQ(callsStarting(session, "draft"), std::vector<std::string>{"draft Drafts " + *record.draft.messageID});
    EXPECT_EQ(created.entries.at(0).summary, "Drafted “Lunch” to Carol <carol@example.test>, dan@example.test");
    EXPECT_EQ(created.entries.at(0).undo, (MCPUndoAction{MCPUndoAction::Draft{first.id, *record.draft.messageID}}));

    const auto draftID = result["draft_id"]->stringValue().value();
    approval.answer = false;
    // The id is passed in capitals and must still find the draft.
    const auto declined = call("send_draft", {{"draft_id", text::asciiUppercased(draftID)}});
    // A declined send is an error for the client and is logged as cancelled, with no undo because
    // nothing happened.
    EXPECT_TRUE(declined.result.isError);
    EXPECT_EQ(declined.result.text, "The person chose not to send it. The draft is still in Drafts.");
    EXPECT_EQ(declined.entries, (std::vector<MCPMailTools::Entry>{{"Send of “Lunch” declined by you", Outcome::cancelled, {}}}));
    ASSERT_EQ(approval.requests.size(), 1u);
    const auto& asked = approval.requests[0];
    EXPECT_EQ(asked.title, "Send this email?");
    EXPECT_EQ(asked.details, (std::vector<std::pair<std::string, std::string>>{{"From", "ann@example.test"},
                                                                               {"Subject", "Lunch"}}));
    // Recipients are shown apart from the details, one group per field. Without Cc there is only
    // "To", holding both addresses.
    EXPECT_EQ(asked.recipients.size(), 1u);
    EXPECT_EQ(asked.recipients[0].first, "To");
    EXPECT_EQ(asked.recipients[0].second.size(), 2u);
    // The record survives the decline, which lets the same id be sent below.
    EXPECT_EQ(tools->drafts().records().size(), 1u);

    approval.answer = true;
    const auto sent = call("send_draft", {{"draft_id", draftID}});
    ASSERT_FALSE(sent.result.isError) << sent.result.text;
    EXPECT_EQ(*(*sent.result.structured)["sent"], MCPJSON(true));
    EXPECT_EQ(sent.entries.at(0).summary, "Sent “Lunch” after your OK");
    // Sending removes the record, so a second call with the same id is refused and a draft can't
    // go out twice.
    EXPECT_TRUE(tools->drafts().records().empty());
    EXPECT_EQ(call("send_draft", {{"draft_id", draftID}}).result.text,
              "Unknown draft_id. Only drafts made with create_draft can be sent this way.");
}

TEST_F(Changes, UndoingADraftDeletesTheServerCopyAndForgetsTheRecord) {
    const auto created = call("create_draft", {{"body", "Hi"}, {"to", MCPJSON::array({"carol@example.test"})}});
    ASSERT_FALSE(created.result.isError) << created.result.text;
    const auto undo = *created.entries.at(0).undo;
    // std::get throws if the undo holds another kind of action, which fails the test as well.
    const auto messageID = std::get<MCPUndoAction::Draft>(undo.action).messageID;
    ASSERT_TRUE(run(tools->undo(undo)).has_value());
    EXPECT_EQ(callsStarting(sessionFor(first), "deleteID"), std::vector<std::string>{"deleteID Drafts " + messageID});
    EXPECT_TRUE(tools->drafts().records().empty());
    // The client still holds the id, but once the draft is undone it must not be able to send it.
    EXPECT_EQ(call("send_draft", {{"draft_id", created.result.structured->operator[]("draft_id")->stringValue().value()}})
                  .result.text,
              "Unknown draft_id. Only drafts made with create_draft can be sent this way.");
}

TEST_F(Changes, AReplyDraftAnswersTheSenderWithTheSignatureAboveTheQuote) {
    // Changes a copy of the account, so the fixture's own one keeps its signature as it was.
    store->updateAccounts({[&] {
                               auto signed_ = first;
                               signed_.signature = "Ann";
                               return signed_;
                           }(),
                           second});
    auto original = message(4, "INBOX", std::nullopt, {}, "Plans");
    auto thread = message(5, "INBOX", std::nullopt, {}, "Trip");
    cacheMailbox(first, "INBOX", {original, thread});
    sessionFor(first).bodies[4] =
        "From: Carol <carol@example.test>\r\nTo: ann@example.test\r\nSubject: Plans\r\nMessage-ID: "
        "<plans@example.test>\r\nContent-Type: text/plain\r\n\r\nShall we meet?\r\n";
    // The account is unknown and there is no "to": the message replied to decides both the account
    // and the recipient, so the call must still succeed.
    const auto created = call("create_draft", {{"body", "Yes, at noon."}, {"reply_to", idOf(first, 4, "INBOX")},
                                               {"account", "nobody@example.test"}});
    ASSERT_FALSE(created.result.isError) << created.result.text;
    const auto draft = tools->drafts().records().begin()->second.draft;
    EXPECT_EQ(draft.to, "Carol <carol@example.test>");
    EXPECT_EQ(draft.subject, "Re: Plans");
    // This Message-ID stands in the fetched message text above, so the reply takes it from there.
    EXPECT_EQ(draft.inReplyTo, "<plans@example.test>");
    EXPECT_EQ(draft.replyUID, 4u);
    // The signature follows the new text after the "-- " line and comes before the quote, not at
    // the very end.
    EXPECT_TRUE(draft.body.starts_with("Yes, at noon.\n\n-- \nAnn\n")) << draft.body;
    EXPECT_NE(draft.body.find("> Shall we meet?"), std::string::npos) << draft.body;

    // No message with uid 9 was set up, so the call ends with a text for the client instead of a
    // draft without a quote.
    EXPECT_EQ(call("create_draft", {{"body", "Hi"}, {"reply_to", idOf(first, 9, "INBOX")}}).result.text,
              "The message to reply to wasn't found.");

    // Reply all: the addresses as every reply writes them (names as the person reads them, a
    // comma kept inside quotes), the account's own address left out, the thread carried on.
    sessionFor(first).bodies[5] =
        "From: =?utf-8?q?Zo=C3=AB?= <zoe@example.test>\r\nTo: ann@example.test, \"Doe, Dan\" "
        "<dan@example.test>\r\n"
        "Subject: Trip\r\nMessage-ID: <trip@example.test>\r\nReferences: <root@example.test>\r\n"
        "Content-Type: text/plain\r\n\r\nWho's in?\r\n";
    const auto all =
        call("create_draft", {{"body", "Me"}, {"reply_to", idOf(first, 5, "INBOX")}, {"reply_all", true}});
    ASSERT_FALSE(all.result.isError) << all.result.text;
    // Two drafts are recorded by now, so the reply is picked by its subject rather than by its
    // place. If none matched, the empty draft would fail the checks below.
    ComposeDraft replied;
    for (const auto& [id, record] : tools->drafts().records())
        if (record.draft.subject == "Re: Trip") replied = record.draft;
    EXPECT_EQ(replied.to, "Zoë <zoe@example.test>");
    // Ann's own address is gone from the copy list. The quotes must stay, or the comma in "Doe,
    // Dan" would split one recipient into two.
    EXPECT_EQ(replied.cc, "\"Doe, Dan\" <dan@example.test>");
    // The original's references come first and its own Message-ID last, the order in which mail
    // programs follow a thread.
    EXPECT_EQ(replied.references, (std::vector<std::string>{"<root@example.test>", "<trip@example.test>"}));
    EXPECT_EQ(replied.replyMailbox, "INBOX");
    EXPECT_FALSE(replied.format) << "plain text, as the tool writes it";
    EXPECT_TRUE(replied.body.starts_with("Me\n\n-- \nAnn\n\nOn ")) << replied.body;
}

TEST_F(Changes, ADraftWithoutADraftsMailboxStaysInTheAppWithoutUndo) {
    // This account has no folder marked for drafts, so there is no place on the server to save to.
    store->setMailboxes(second.id, {folder("INBOX", SpecialUse::inbox)});
    // The address is in capitals and must still select the second account.
    const auto created = call("create_draft", {{"body", "Hi"}, {"to", MCPJSON::array({"carol@example.test"})},
                                               {"account", "BOB@example.test"}});
    ASSERT_FALSE(created.result.isError) << created.result.text;
    // Having nowhere to save isn't an error: the call succeeds and tells the client that no server
    // copy exists.
    EXPECT_EQ(*(*created.result.structured)["saved_to_drafts"], MCPJSON(false));
    EXPECT_EQ(*(*created.result.structured)["subject"], MCPJSON("(no subject)"));
    // Undoing a draft deletes its server copy by Message-ID. There is none here, so no undo is
    // offered, while the record itself is kept.
    EXPECT_FALSE(created.entries.at(0).undo);
    EXPECT_EQ(tools->drafts().records().size(), 1u);
}

}  // namespace
}  // namespace corvane::testing
