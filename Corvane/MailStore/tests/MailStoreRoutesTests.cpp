// Actions on a routed message: straight to the server, lists changed after it agreed, and never on
// a mailbox the account lacks or a UID that no longer names the routed message. Notice actions
// run them and turn a failure into a notice.
#include <asio/co_spawn.hpp>

#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// Runs actions on routes, which name a message by account, mailbox, UID and, where known,
// Message-ID. Each action is a coroutine started on the harness's context and settled to its end.
// The fake session answers which UID carries which Message-ID and records every call, so the tests
// can compare what was asked, what was changed on the server and what the store's lists show
// afterwards.
class MailStoreRoutes : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Trash", SpecialUse::trash), folder("Work", std::nullopt)});
        store->setInboxLists(account.id, {message(5, "INBOX", std::nullopt), message(6, "INBOX", std::nullopt)});
        // These are the server's answers to the lookup that precedes a change. A route whose UID
        // and Message-ID don't agree with them is refused.
        session().messageIDsByUID["INBOX"] = {{5, "<m5@example.test>"}, {6, "<m6@example.test>"}};
        session().calls.clear();
    }
    // The cast is unchecked and relies on the harness having supplied a fake session. The
    // reference is good only while the store keeps that session.
    FakeSession& session() { return static_cast<FakeSession&>(*store->session(account.id)); }
    // The default Message-ID belongs to UID 5, whatever UID is passed. A route to another message
    // must bring its own, or none.
    MessageRoute route(std::uint32_t uid, std::string mailbox = "INBOX",
                       std::optional<std::string> messageID = std::string("<m5@example.test>")) {
        return MessageRoute(account.id, std::move(mailbox), uid, std::move(messageID));
    }
    // The result has two levels. The outer optional is empty if the operation hasn't finished when
    // settling ends, and the inner value tells success from an error. That is why the tests check
    // the outer one before they look inside.
    std::optional<MailStore::RouteResult> run(asio::awaitable<MailStore::RouteResult> operation) {
        std::optional<MailStore::RouteResult> result;
        asio::co_spawn(context, std::move(operation), [&](std::exception_ptr, MailStore::RouteResult outcome) {
            result = std::move(outcome);
        });
        settle();
        return result;
    }
    std::vector<std::uint32_t> inboxUIDs() {
        std::vector<std::uint32_t> found;
        for (const auto& message : store->inboxLists().at(account.id)) found.push_back(message.uid);
        return found;
    }
    // Keeps only moves and flag changes. Lookups and syncs may still have happened when this is
    // empty.
    std::vector<std::string> serverChanges() {
        std::vector<std::string> found;
        for (const auto& call : session().calls)
            if (call.starts_with("move") || call.starts_with("store")) found.push_back(call);
        return found;
    }
    MailAccount account;
};

TEST_F(MailStoreRoutes, ArchivingMovesTheMessageOnTheServerThenDropsItFromTheLists) {
    store->setSelectedMailbox(MailboxRef{account.id, "Work"});
    settle();
    store->setMessages({message(5, "Work", std::nullopt), message(6, "Work", std::nullopt)});
    // The routed message is also the selected one, so the test can see what its removal does to
    // the selection.
    store->setSelectedMessageID(message(5, "Work", std::nullopt).id());
    // The lookup goes to the route's own mailbox, so the fake must know UID 5 in Work as well;
    // otherwise the archive would be refused.
    session().messageIDsByUID["Work"] = {{5, "<m5@example.test>"}};
    session().calls.clear();
    // The action first looks up the Message-ID in Work, then moves the UID, then drops the row and
    // refreshes the folder list.
    const auto result = run(store->archive(route(5, "Work")));
    ASSERT_TRUE(result && *result) << result->error().description();
    EXPECT_EQ(callsStarting(session(), "uids"), (std::vector<std::string>{"uids Work <m5@example.test>"}));
    EXPECT_EQ(serverChanges(), (std::vector<std::string>{"move Work Archive 5"}));
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_EQ(store->messages().front().uid, 6u);
    EXPECT_FALSE(store->selectedMessageID()) << "the selection is cleared, not moved on";
    EXPECT_EQ(callsStarting(session(), "mailboxes").size(), 1u) << "a move refreshes the folder list";
    EXPECT_TRUE(callsStarting(session(), "sync").empty()) << "only a change in the Inbox refreshes it";

    // Marking read stores the flag, shows it, and refreshes the Inbox it lies in.
    session().calls.clear();
    const auto read = run(store->setSeen(true, route(6, "INBOX", "<m6@example.test>")));
    ASSERT_TRUE(read && *read);
    // The flag is stored in the Inbox, so that mailbox is synced, but no message changed folder
    // and the folder list isn't fetched again.
    EXPECT_EQ(serverChanges(), (std::vector<std::string>{"store INBOX +\\Seen 6"}));
    EXPECT_EQ(callsStarting(session(), "sync"), (std::vector<std::string>{"sync INBOX"}));
    EXPECT_TRUE(callsStarting(session(), "mailboxes").empty());
}

// A stale or forged route never touches another message and never reports a move that didn't
// happen as done.
TEST_F(MailStoreRoutes, ARouteActsOnlyOnAMailboxTheAccountHasAndOnlyWhileTheUIDStillCarriesTheMessage) {
    struct Case {
        const char* name;
        MessageRoute route;
    };
    // Each route fails for a different reason. Work exists in the last one, but there is neither a
    // Message-ID nor a known summary to check UID 9 against.
    const std::vector<Case> cases{
        {"a mailbox the account doesn't have", route(5, "Elsewhere")},
        {"the UID now names another message", route(6, "INBOX", "<m5@example.test>")},
        {"the message is gone from the server", route(7, "INBOX", "<m7@example.test>")},
        {"no Message-ID and nothing known of the UID", route(9, "Work", std::nullopt)},
    };
    for (const auto& item : cases) {
        // Moving and flagging must both refuse the route, so each case runs once either way.
        for (const bool moving : {true, false}) {
            session().calls.clear();
            const auto result = moving ? run(store->trash(item.route)) : run(store->setFlagged(true, item.route));
            ASSERT_TRUE(result) << item.name;
            ASSERT_FALSE(*result) << item.name;
            EXPECT_EQ(result->error().description(), "The message isn't in that mailbox any more.") << item.name;
            EXPECT_TRUE(serverChanges().empty()) << item.name;
        }
    }
    // The store's own inbox list is untouched after all eight refusals.
    EXPECT_EQ(inboxUIDs(), (std::vector<std::uint32_t>{5, 6}));
}

// IMAP UIDs keep their meaning only under one UIDVALIDITY. With no Message-ID to look up, that
// value is the only proof that UID 4 is still the message that was seen.
TEST_F(MailStoreRoutes, WithoutAMessageIDTheUIDCountsOnlyUnderTheUIDVALIDITYItWasSeenIn) {
    auto summary = message(4, "INBOX", std::nullopt);
    // The stored summary loses its Message-ID too, so the store can't fill the gap in the route
    // from what it knows.
    summary.messageID.reset();
    store->setInboxLists(account.id, {summary});
    writeLibrary(account.id, "INBOX", {summary}, 7);
    // The store knows the inbox under UIDVALIDITY 7 once it has loaded it.
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    // Checked before reading the value, because at() would throw if the mailbox had not been
    // loaded.
    ASSERT_EQ(store->uidValidity().count(MailboxRef{account.id, "INBOX"}), 1u);
    const auto known = store->uidValidity().at(MailboxRef{account.id, "INBOX"});
    // The server still has a UID 4 but reports another UIDVALIDITY, so the existence of the UID
    // alone must not be enough.
    session().flagAnswers["INBOX"] = MailboxFlags{known + 1, {{4, {}}}};
    session().calls.clear();
    auto changed = run(store->setFlagged(true, route(4, "INBOX", std::nullopt)));
    ASSERT_TRUE(changed);
    EXPECT_FALSE(*changed) << "a new UIDVALIDITY: UID 4 may be any message now";
    EXPECT_TRUE(serverChanges().empty());
    // The same answer under the known UIDVALIDITY lets the same route through, which shows that
    // this value alone decided the refusal.
    session().flagAnswers["INBOX"] = MailboxFlags{known, {{4, {}}}};
    changed = run(store->setFlagged(true, route(4, "INBOX", std::nullopt)));
    ASSERT_TRUE(changed && *changed);
    EXPECT_EQ(serverChanges(), (std::vector<std::string>{"store INBOX +\\Flagged 4"}));
}

TEST_F(MailStoreRoutes, SnoozingSnoozesTheConversationTheListShowsElseTheMessageAlone) {
    // The store compares snooze dates with this clock. Using the virtual one makes "now" in the
    // test the same moment as "now" in the store.
    store->snoozeClock = [this] { return clock->now(); };
    store->setConversationView(true);
    auto reply = message(6, "INBOX", std::nullopt);
    // The reply header joins message 6 to message 5 in one conversation, while message 7 stays on
    // its own.
    reply.inReplyTo = "<m5@example.test>";
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    store->setMessages({message(5, "INBOX", std::nullopt), reply, message(7, "INBOX", std::nullopt)});
    const Date later = clock->now() + std::chrono::hours(1);

    // Not in the future, not the routed message any more, or known nowhere: nothing is snoozed.
    struct Refusal {
        MessageRoute route;
        Date until;
        RouteActionError::Kind kind;
    };
    // The date must lie strictly ahead: a snooze until exactly now is refused as past. The second
    // route's Message-ID doesn't match UID 6, and UID 9 is unknown.
    for (const auto& c :
         {Refusal{route(5), clock->now(), RouteActionError::Kind::pastDate},
          Refusal{route(6, "INBOX", "<someone-else@example.test>"), later, RouteActionError::Kind::notFound},
          Refusal{route(9, "INBOX", std::nullopt), later, RouteActionError::Kind::notFound}}) {
        const auto result = run(store->snooze(c.route, c.until));
        ASSERT_TRUE(result && !*result);
        EXPECT_EQ(result->error().kind, c.kind);
    }
    // The account may have no snooze entry yet or an empty one; both mean that nothing was
    // snoozed.
    EXPECT_FALSE(store->snoozes().contains(account.id) && !store->snoozes().at(account.id).entries.empty());

    // The list shows the Inbox: the whole conversation goes, with the list's toast and Undo.
    const auto snoozed = run(store->snooze(route(5), later));
    ASSERT_TRUE(snoozed && *snoozed);
    ASSERT_TRUE(store->snoozes().contains(account.id));
    // Entries are keyed by Message-ID. Routing message 5 takes its reply 6 along but leaves 7
    // alone.
    std::set<std::string> keys;
    for (const auto& [key, entry] : store->snoozes().at(account.id).entries) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"<m5@example.test>", "<m6@example.test>"}));
    ASSERT_TRUE(store->toast());
    EXPECT_TRUE(store->toast()->canUndo);
    store->performToastUndo();
    settle();
    EXPECT_TRUE(store->snoozes().at(account.id).entries.empty());

    // Another mailbox shown: only the routed message; without a Message-ID it can't be snoozed.
    store->setSelectedMailbox(MailboxRef{account.id, "Work"});
    settle();
    // The route has no Message-ID, yet the entry is stored under that of message 6, which the
    // store knows from its inbox list. Message 5 isn't taken along because the Inbox isn't on
    // screen.
    const auto alone = run(store->snooze(route(6, "INBOX", std::nullopt), later));
    ASSERT_TRUE(alone && *alone);
    EXPECT_EQ(store->snoozes().at(account.id).entries.size(), 1u);
    EXPECT_TRUE(store->snoozes().at(account.id).entries.contains("<m6@example.test>"));
    auto bare = message(8, "INBOX", std::nullopt);
    bare.messageID.reset();
    // The store now knows message 8, but without a Message-ID, so the error is noMessageID and not
    // the notFound that the unknown UID 9 gave.
    store->setInboxLists(account.id, {bare});
    const auto noID = run(store->snooze(route(8, "INBOX", std::nullopt), later));
    ASSERT_TRUE(noID && !*noID);
    EXPECT_EQ(noID->error().kind, RouteActionError::Kind::noMessageID);
}

TEST_F(MailStoreRoutes, FailuresSayWhatIsMissing) {
    // Replaces the folder list with one that has no Trash; Archive stays for the second case.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    struct Case {
        const char* name;
        // Holds a function rather than a started operation, because an awaitable can be run only
        // once and must be created after the recorded calls are cleared.
        std::function<asio::awaitable<MailStore::RouteResult>()> action;
        std::optional<std::string> failure;  // none: succeeds without asking the server
    };
    const std::vector<Case> cases{
        {"no Trash", [&] { return store->trash(route(5)); }, "This account has no Trash mailbox."},
        {"already archived", [&] { return store->archive(route(5, "Archive")); }, std::nullopt},
        {"removed account",
         [&] { return store->setSeen(true, MessageRoute(Uuid::random(), "INBOX", 5, std::nullopt)); },
         "That account isn't in Corvane any more."},
    };
    for (const auto& item : cases) {
        session().calls.clear();
        const auto result = run(item.action());
        ASSERT_TRUE(result) << item.name;
        if (item.failure) {
            ASSERT_FALSE(*result) << item.name;
            EXPECT_EQ(result->error().description(), *item.failure) << item.name;
        } else {
            EXPECT_TRUE(*result) << item.name;
        }
        // All three outcomes are settled from what the store already knows, so the session must
        // not see a single call, not even a lookup.
        EXPECT_TRUE(session().calls.empty()) << item.name;
    }
}

TEST_F(MailStoreRoutes, NoticeActionsCloseTheMessagesNoticesAndReportFailuresAsNotices) {
    // Starts the action as a notice would, without typed text, and reports whether it ran to its
    // end.
    const auto act = [&](std::string identifier, MessageRoute target) {
        bool done = false;
        asio::co_spawn(context, MailStore::handleNotificationAction(clock, std::move(identifier), std::move(target), std::nullopt),
                       [&](std::exception_ptr) { done = true; });
        settle();
        return done;
    };
    ASSERT_TRUE(act("ARCHIVE", route(5)));
    EXPECT_EQ(serverChanges(), (std::vector<std::string>{"move INBOX Archive 5"}));
    EXPECT_EQ(system->noticeActions, (std::vector<std::string>{"close 5"}));

    system->noticeActions.clear();
    // This depends on the archive before it: message 5 has left the Inbox, so marking it read
    // fails. The notice is closed first, and the failure is shown as a new one.
    ASSERT_TRUE(act("MARK_READ", route(5)));
    EXPECT_EQ(system->noticeActions,
              (std::vector<std::string>{"close 5", "failure mark the message as read: The message isn't in that mailbox any more."}));

    system->noticeActions.clear();
    // A reply without typed text asks the system to open a reply, after closing the notice.
    ASSERT_TRUE(act("REPLY", route(6, "INBOX", "<m6@example.test>")));
    EXPECT_EQ(system->noticeActions, (std::vector<std::string>{"close 6", "reply 6"}));
}

TEST_F(MailStoreRoutes, ATypedNoticeReplyIsQueuedQuotedAndMarksTheOriginalRead) {
    const auto reply = [&](MessageRoute target, std::string text) {
        bool done = false;
        asio::co_spawn(context, MailStore::handleNotificationAction(clock, "REPLY", std::move(target), std::move(text)),
                       [&](std::exception_ptr) { done = true; });
        settle();
        return done;
    };
    // The fake serves this text as the body of UID 6; the queued reply takes its subject and its
    // quote from it.
    session().bodies[6] = rawMessage("Lunch?", "Shall we meet at noon?");
    // Text of nothing but spaces and line breaks counts as typed but empty. That differs from no
    // text at all, which would open a reply.
    ASSERT_TRUE(reply(route(6, "INBOX", "<m6@example.test>"), "  \n "));
    EXPECT_TRUE(store->books().outbox.items.empty()) << "nothing typed, nothing sent";
    EXPECT_EQ(system->noticeActions, (std::vector<std::string>{"close 6"})) << "and no reply window";

    system->noticeActions.clear();
    ASSERT_TRUE(reply(route(6, "INBOX", "<m6@example.test>"), "\n Sounds good! \n"));
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    // A reference into the outbox, read before the next reply runs, since a change to the items
    // could leave it dangling.
    const OutboxItem& queued = store->books().outbox.items[0];
    EXPECT_EQ(queued.to, "a@example.test");
    EXPECT_EQ(queued.subject, "Re: Lunch?");
    // The spaces and line breaks around the typed text are trimmed, and a blank line separates it
    // from the quote.
    EXPECT_TRUE(queued.body.starts_with("Sounds good!\n\n")) << queued.body;
    EXPECT_NE(queued.body.find("> Shall we meet at noon?"), std::string::npos) << queued.body;
    EXPECT_EQ(serverChanges(), (std::vector<std::string>{"store INBOX +\\Seen 6"}));
    EXPECT_EQ(system->noticeActions, (std::vector<std::string>{"close 6"}));

    // A route whose account is gone: nothing queued, the failure shown.
    system->noticeActions.clear();
    ASSERT_TRUE(reply(MessageRoute(Uuid::random(), "INBOX", 6, std::nullopt), "Hi"));
    // The count is still 1 from the reply before, so nothing was added.
    EXPECT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_EQ(system->noticeActions,
              (std::vector<std::string>{"close 6", "failure send your reply: That account isn't in Corvane any more."}));
}

// A notice's reply is addressed, titled and threaded as the reader's Reply builds it; a sender
// whose name holds a comma stays one recipient.
TEST_F(MailStoreRoutes, ANoticeReplyFollowsTheReadersReplyRule) {
    account.signature = "Ann";
    // The signature was set on the fixture's copy of the account, so the store has to be given the
    // changed account before it can use it.
    store->updateAccounts({account});
    ASSERT_TRUE(defaults->set("composeFormat", std::string("plain")));
    // The comma in the sender's name is inside quotes. If the quotes were lost on the way, the
    // address list would split into two recipients.
    const std::string raw =
        "From: \"Doe, Jane\" <jane@example.test>\r\nTo: one@example.test\r\nCc: Cy <cy@example.test>\r\n"
        "Subject: Lunch?\r\nMessage-ID: <m6@example.test>\r\nReferences: <root@example.test>\r\n"
        "Content-Type: text/plain\r\n\r\nNoon?\r\n";
    // The session and the reader's draft below get the same raw message, so any difference between
    // the two replies comes from how they are built.
    session().bodies[6] = raw;
    bool done = false;
    asio::co_spawn(
        context,
        MailStore::handleNotificationAction(clock, "REPLY", route(6, "INBOX", "<m6@example.test>"), "Yes"),
        [&](std::exception_ptr) { done = true; });
    settle();
    ASSERT_TRUE(done);
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    const OutboxItem& queued = store->books().outbox.items[0];

    OpenMessage open;
    open.summary = message(6, "INBOX", account.id);
    open.parsed = std::make_shared<ParsedMessage>(raw);
    const auto reader = store->replyDraft(open, false);
    ASSERT_TRUE(reader);
    // The address is compared with a fixed text as well as with the reader's draft, because two
    // equally wrong values would pass the second comparison alone.
    EXPECT_EQ(queued.to, "\"Doe, Jane\" <jane@example.test>");
    EXPECT_EQ(queued.to, reader->to);
    EXPECT_EQ(queued.cc, reader->cc);
    EXPECT_EQ(queued.subject, reader->subject);
    EXPECT_EQ(queued.inReplyTo, reader->inReplyTo);
    EXPECT_EQ(queued.references, reader->references);
    EXPECT_EQ(queued.replyMailbox, reader->replyMailbox);
    EXPECT_EQ(queued.replyUID, reader->replyUID);
    // The reader's body starts with the empty lines that leave room for typing, so the typed text
    // simply goes in front of it.
    EXPECT_EQ(queued.body, "Yes" + reader->body) << "the text, then the signature and the same quote";
    EXPECT_TRUE(reader->body.starts_with("\n\n-- \nAnn\n\nOn ")) << reader->body;
    // Parsing the queued text back shows that it still reads as one recipient with the comma in
    // the name.
    const auto recipients = MailAddress::parseList(queued.to);
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_EQ(recipients[0].name, "Doe, Jane");
    EXPECT_EQ(recipients[0].email, "jane@example.test");
}

TEST(MailStoreQuickReplyDraft, WithoutTheOriginalTheReplyIsBuiltFromTheSummary) {
    MailAccount signer = makeAccount("me@example.test");
    // The route carries <c@x> in every case. The last two cases have no Message-ID in the summary
    // and expect none in the reply, so the threading follows the summary, not the route.
    const MessageRoute target(signer.id, "INBOX", 9, "<c@x>");
    struct Case {
        std::string subject;
        std::optional<std::string> messageID;
        std::optional<std::vector<std::string>> references;
        std::optional<std::string> signature;
        std::string wantSubject;
        std::vector<std::string> wantReferences;
        std::string wantBody;
    };
    // An existing "RE:" is kept, while "Fwd:" still gets "Re:" in front. The message's own ID is
    // added to the references unless it's already there: <a@x>, <b@x> becomes <a@x>, <b@x>, <c@x>,
    // but <a@x>, <c@x> stays as it is. A signature of spaces adds nothing, and "Bo\n" loses its
    // line break.
    const Case cases[] = {
        {"RE: Plans", "<c@x>", std::vector<std::string>{"<a@x>", "<b@x>"}, std::nullopt, "RE: Plans",
         {"<a@x>", "<b@x>", "<c@x>"}, "Yes"},
        {"  Plans \t", "<c@x>", std::vector<std::string>{"<a@x>", "<c@x>"}, "  ", "Re: Plans", {"<a@x>", "<c@x>"}, "Yes"},
        {"Fwd: Plans", std::nullopt, std::vector<std::string>{"<a@x>"}, "Bo\n", "Re: Fwd: Plans", {"<a@x>"},
         "Yes\n\n-- \nBo"},
        {"Plans", std::nullopt, std::nullopt, std::nullopt, "Re: Plans", {}, "Yes"},
    };
    for (const Case& c : cases) {
        signer.signature = c.signature;
        MessageSummary summary = message(9, "INBOX", signer.id, {}, c.subject);
        summary.messageID = c.messageID;
        summary.references = c.references;
        // The last argument is the parsed original. Without it the body has no quote, just the
        // typed text and the signature.
        const ComposeDraft draft = MailStore::quickReplyDraft(signer, summary, target, "Yes", nullptr);
        EXPECT_EQ(draft.subject, c.wantSubject) << c.subject;
        EXPECT_EQ(draft.references, c.wantReferences) << c.subject;
        EXPECT_EQ(draft.inReplyTo, c.messageID) << c.subject;
        EXPECT_EQ(draft.body, c.wantBody) << c.subject;
        EXPECT_EQ(draft.to, "Sender With A Long Name <sender@example.test>");
        EXPECT_EQ(draft.replyUID, 9u);
        EXPECT_FALSE(draft.format);
    }
}

}  // namespace
}  // namespace corvane::testing
