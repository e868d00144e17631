// Move and copy across folders and accounts, the recent targets, the move palette's folders, the
// selection texts and Gmail label changes.
#include <asio/co_spawn.hpp>

#include "MailStore/tests/StoreHarness.h"
#include "Protocols/MailErrorText.h"

namespace corvane::testing {
namespace {

// Two signed-in accounts, with three Inbox messages in the first. Conversations are off, so each
// message is a row of its own, and the raw texts sit on the first account's session because a
// transfer between accounts fetches them there.
class MailStoreMoves : public StoreHarness {
protected:
    void SetUp() override {
        one = makeAccount("one@example.test");
        two = makeAccount("two@example.test");
        startSignedIn({one, two});
        store->setConversationView(false);
        store->setMailboxes(one.id, {folder("INBOX", SpecialUse::inbox), folder("Work", std::nullopt),
                                     folder("Drafts", SpecialUse::drafts)});
        store->setMailboxes(two.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        store->setSelectedMailbox(MailboxRef{one.id, "INBOX"});
        // Lets the load started by selecting the Inbox finish first; otherwise its result could
        // replace the messages set next.
        settle();
        store->setMessages({message(1, "INBOX", one.id, {}, "First"), message(2, "INBOX", one.id, {}, "Second"),
                            message(3, "INBOX", one.id, {}, "Third")});
        for (std::uint32_t uid = 1; uid <= 3; ++uid)
            sessionFor(one)->rawMessages["INBOX"][uid] = rawMessage("Message " + std::to_string(uid), "Body");
    }
    // Looks the session up at each call and gives null when the account has none, so it must not
    // be used for an account that was removed.
    std::shared_ptr<FakeSession> sessionFor(const MailAccount& account) {
        return std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    }
    // Runs a coroutine to its end on the harness context and hands back its result. The work has
    // to finish within one settle(), because the result is dereferenced right after it.
    template <class T>
    T run(asio::awaitable<T> work) {
        std::optional<T> result;
        // The handler writes into the local result by reference. asio passes it a default-built T
        // when the work throws, so T must be default-constructible.
        asio::co_spawn(context, std::move(work), [&](std::exception_ptr, T value) { result = std::move(value); });
        settle();
        return std::move(*result);
    }
    MailAccount one, two;
};

TEST_F(MailStoreMoves, ATransferCarriesOneMessageAtATimeAndDeletesOnlyWhatArrived) {
    auto source = sessionFor(one);
    auto target = sessionFor(two);
    source->rawMessages["INBOX"].erase(2);  // gone from the server meanwhile
    // The fake accepts this many appends and refuses the next. Uid 1 uses up the one allowed, uid
    // 2 has no raw text and appends nothing, and uid 3 meets the refusal.
    target->appendsBeforeRefusal = 1;       // the second append is refused

    const auto transfer =
        run(MailStore::transferMessages(source, "INBOX", {1, 2, 3}, target, "Archive", true));
    // Uid 3 is still fetched after uid 2 was found gone: a missing message is passed over, while a
    // refused append is reported as the error.
    EXPECT_EQ(callsStarting(*source, "raw"), (std::vector<std::string>{"raw INBOX 1", "raw INBOX 2", "raw INBOX 3"}));
    EXPECT_EQ(transfer.transferred, (std::vector<std::uint32_t>{1}));
    ASSERT_TRUE(transfer.error);
    // The delete names uid 1 alone. Uids 2 and 3 never reached the target, so deleting them at the
    // source would lose mail.
    EXPECT_EQ(callsStarting(*source, "delete"), (std::vector<std::string>{"delete INBOX 1"}));
    EXPECT_EQ(target->appended["Archive"].size(), 1u);

    // Nothing arrived: nothing is deleted.
    source->calls.clear();
    target->appendsBeforeRefusal = 0;
    const auto none = run(MailStore::transferMessages(source, "INBOX", {3}, target, "Archive", true));
    EXPECT_TRUE(none.transferred.empty());
    EXPECT_TRUE(callsStarting(*source, "delete").empty());

    // A copy never deletes.
    source->calls.clear();
    // Without a number the fake refuses no append, so the last case runs to its end.
    target->appendsBeforeRefusal.reset();
    const auto copied = run(MailStore::transferMessages(source, "INBOX", {1, 3}, target, "Archive", false));
    EXPECT_EQ(copied.transferred, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_FALSE(copied.error);
    EXPECT_TRUE(callsStarting(*source, "delete").empty());
}

TEST_F(MailStoreMoves, TheMoveOperationPicksTheServerWork) {
    // Moving a folder's messages into that same folder gives no operation at all.
    EXPECT_FALSE(store->moveOperation(MailboxRef{one.id, "INBOX"}, MailboxRef{one.id, "INBOX"}));

    auto sameAccount = store->moveOperation(MailboxRef{one.id, "INBOX"}, MailboxRef{one.id, "Work"});
    ASSERT_TRUE(sameAccount);
    EXPECT_TRUE(run(sameAccount->work(sessionFor(one), MailboxRef{one.id, "INBOX"}, {1, 2})));
    // Within one account the server moves the messages itself, in one command; no message text is
    // fetched or appended.
    EXPECT_EQ(callsStarting(*sessionFor(one), "move"), (std::vector<std::string>{"move INBOX Work 1 2"}));

    // Across accounts, with the target reachable only while its session exists.
    auto across = store->moveOperation(MailboxRef{one.id, "INBOX"}, MailboxRef{two.id, "Archive"});
    ASSERT_TRUE(across);
    // Makes the source session report that its delete could only mark the messages. The work
    // passes this on as true in its result, which is a success and not an error.
    sessionFor(one)->onlyMarksDeleted = true;
    const auto outcome = run(across->work(sessionFor(one), MailboxRef{one.id, "INBOX"}, {1, 3}));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(*outcome) << "the source could only mark them deleted";
    EXPECT_EQ(sessionFor(two)->appended["Archive"].size(), 2u);
    // The uids are collected and deleted in one command, after both copies have arrived.
    EXPECT_EQ(callsStarting(*sessionFor(one), "delete"), (std::vector<std::string>{"delete INBOX 1 3"}));
}

TEST_F(MailStoreMoves, APartlyFailedMoveAcrossAccountsSaysWhatMovedAndDropsOnlyThoseRows) {
    auto across = store->moveOperation(MailboxRef{one.id, "INBOX"}, MailboxRef{two.id, "Archive"});
    ASSERT_TRUE(across);
    // Uids 1 and 2 are accepted and uid 3 is refused. The work then reports a failure, yet the two
    // that arrived are deleted at the source.
    sessionFor(two)->appendsBeforeRefusal = 2;
    const auto outcome = run(across->work(sessionFor(one), MailboxRef{one.id, "INBOX"}, {1, 2, 3}));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(callsStarting(*sessionFor(one), "delete"), (std::vector<std::string>{"delete INBOX 1 2"}));
    // The work itself takes rows 1 and 2 out of the list. Bringing all three back because of the
    // failure would show messages that are no longer in the Inbox.
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_EQ(store->messages()[0].uid, 3u);
    EXPECT_EQ(store->errorMessage(), "Only 2 of 3 messages were moved to \u201CArchive\u201D. " +
                                         MailErrorText::message(refusal("APPEND refused: over quota")));
}

TEST_F(MailStoreMoves, CopyAcrossAccountsStopsAtTheFirstRefusalAndSaysHowFarItGot) {
    sessionFor(two)->appendsBeforeRefusal = 2;
    // Signing in and loading may already have asked for the folder list; clearing the calls makes
    // the check for a missing refresh count from here.
    sessionFor(two)->calls.clear();
    store->copyMessages(store->messages(), MailboxRef{two.id, "Archive"}, "Archive");
    // The toast appears before any server work, so it speaks of 3 messages although the third is
    // refused later; the error message then corrects the number.
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Copied 3 messages to \u201CArchive\u201D");
    EXPECT_EQ(store->toast()->symbol, "plus.square.on.square");
    EXPECT_FALSE(store->toast()->canUndo);
    settle();
    // Uid 3 is fetched before its append is refused, so three fetches go with two copies.
    EXPECT_EQ(callsStarting(*sessionFor(one), "raw"),
              (std::vector<std::string>{"raw INBOX 1", "raw INBOX 2", "raw INBOX 3"}));
    EXPECT_TRUE(callsStarting(*sessionFor(one), "delete").empty());
    EXPECT_EQ(store->errorMessage(), "Only 2 of 3 messages were copied to \u201CArchive\u201D. " +
                                         MailErrorText::message(refusal("APPEND refused: over quota")));
    EXPECT_TRUE(callsStarting(*sessionFor(two), "mailboxes").empty()) << "no refresh after a failure";
    EXPECT_EQ(store->messages().size(), 3u);
}

TEST_F(MailStoreMoves, CopyWithinAnAccountSkipsTheTargetFolderAndRefreshesTheTargetsFolders) {
    auto messages = store->messages();
    // This row already lives in the target folder, so its uid must not turn up in the copy command
    // below.
    messages.push_back(message(9, "Work", one.id, {}, "Already there"));
    store->setMessages(messages);
    store->copyMessages(store->messages(), MailboxRef{one.id, "Work"}, "Work");
    settle();
    EXPECT_EQ(callsStarting(*sessionFor(one), "copy"), (std::vector<std::string>{"copy INBOX 1 2 3 -> Work"}));
    EXPECT_FALSE(store->errorMessage());
    EXPECT_FALSE(callsStarting(*sessionFor(one), "mailboxes").empty());

    // Everything already lives there.
    store->copyMessages({message(9, "Work", one.id)}, MailboxRef{one.id, "Work"}, "Work");
    // Set within the call, without settle(): nothing is left to copy, so no server work starts.
    EXPECT_EQ(store->errorMessage(), "Already in \u201CWork\u201D.");

    // A target account without a session.
    store->removeAccount(two);
    settle();
    // Clears the "Already in" text, so the comparison below can only match the new refusal.
    store->setErrorMessage(std::nullopt);
    store->copyMessages(store->messages(), MailboxRef{two.id, "Archive"}, "Archive");
    EXPECT_EQ(store->errorMessage(), "Corvane can't reach that account right now.");
}

TEST_F(MailStoreMoves, AMoveHidesTheRowsAndReachesTheServersOnlyAfterTheUndoWindow) {
    store->setUndoSeconds(4);
    const FolderChoice archive{MailboxKey{two.id, "Archive"}, "Archive", "Archive", "two@example.test",
                               SpecialUse::archive, false};
    // Rows 0 and 2 are uids 1 and 3; uid 2 stays as the row that must not be touched.
    const auto ids = std::set<std::string>{store->messages()[0].id(), store->messages()[2].id()};
    // Puts the request where the open palette keeps it, so that performMove() has something to
    // close.
    store->changeListUI([&](ListUIState& state) { state.moveRequest = MoveRequest{Uuid::random(), ids, false, "Move"}; });

    store->performMove(*store->listUI().moveRequest, archive);
    EXPECT_FALSE(store->listUI().moveRequest) << "the palette closes";
    EXPECT_EQ(store->messages().size(), 1u);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Moved 2 messages to \u201CArchive\u201D");
    EXPECT_EQ(store->toast()->symbol, "folder");
    EXPECT_TRUE(store->toast()->canUndo);
    // The target is remembered as soon as the move is asked for, before any server has answered.
    EXPECT_EQ(store->recentMoveFolders(), (std::vector<MailboxKey>{{two.id, "Archive"}}));

    // Undo in the window: the rows come back and nothing reaches a server.
    store->performToastUndo();
    // Five seconds pass the four-second window, which proves that undo cancelled the waiting work
    // and did not merely come before it.
    advance(std::chrono::seconds(5));
    EXPECT_EQ(store->messages().size(), 3u);
    EXPECT_TRUE(callsStarting(*sessionFor(one), "raw").empty());

    store->performMove(MoveRequest{Uuid::random(), ids, false, "Move"}, archive);
    // Three seconds are still inside the window; the two that follow make five and pass the four,
    // and then the fetches, the appends and the delete run.
    advance(std::chrono::seconds(3));
    EXPECT_TRUE(callsStarting(*sessionFor(one), "raw").empty());
    advance(std::chrono::seconds(2));
    EXPECT_EQ(callsStarting(*sessionFor(one), "raw"), (std::vector<std::string>{"raw INBOX 1", "raw INBOX 3"}));
    EXPECT_EQ(callsStarting(*sessionFor(one), "delete"), (std::vector<std::string>{"delete INBOX 1 3"}));
    EXPECT_EQ(sessionFor(two)->appended["Archive"].size(), 2u);
    EXPECT_EQ(store->messages().size(), 1u);
}

// The folder a move fills is asked for its counts with the source, in its own account.
TEST_F(MailStoreMoves, AMoveAsksTheFolderItFilledForItsCounts) {
    // The expected commands are kept per account, because each folder must be asked for through
    // the session of the account it belongs to.
    struct Case {
        const char* name;
        FolderChoice target;
        std::vector<std::string> oneCounts;
        std::vector<std::string> twoCounts;
    };
    const std::vector<Case> cases{
        {"within the account",
         FolderChoice{MailboxKey{one.id, "Work"}, "Work", "Work", "one@example.test", std::nullopt, false},
         {"counts INBOX Work"}, {}},
        {"to another account",
         FolderChoice{MailboxKey{two.id, "Archive"}, "Archive", "Archive", "two@example.test", SpecialUse::archive,
                      false},
         {"counts INBOX"}, {"counts Archive"}},
    };
    // With no undo window the server work starts without waiting, so settle() is enough and the
    // clock need not advance.
    store->setUndoSeconds(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sessions are shared by the two cases, so the calls of the first must go before the
        // second is counted.
        sessionFor(one)->calls.clear();
        sessionFor(two)->calls.clear();
        // The first case takes its row out of the list, so this picks a different message in the
        // second round.
        const auto ids = std::set<std::string>{store->messages()[0].id()};
        store->performMove(MoveRequest{Uuid::random(), ids, false, "Move"}, c.target);
        settle();
        // In the same account source and target share one command, "counts INBOX Work"; across
        // accounts each side gets its own.
        EXPECT_EQ(callsStarting(*sessionFor(one), "counts"), c.oneCounts);
        EXPECT_EQ(callsStarting(*sessionFor(two), "counts"), c.twoCounts);
    }
}

TEST_F(MailStoreMoves, AMoveThatChangesNothingSaysSoOrNothingAtAll) {
    store->setUndoSeconds(0);
    const FolderChoice work{MailboxKey{one.id, "Work"}, "Work", "Work", "one@example.test", std::nullopt, false};
    // No row has this id, as if the message had left the list while the palette was open. The
    // request ends silently, and the target is not remembered either.
    store->performMove(MoveRequest{Uuid::random(), {"gone"}, false, "Move"}, work);
    EXPECT_FALSE(store->errorMessage());
    EXPECT_FALSE(store->toast());
    EXPECT_TRUE(store->recentMoveFolders().empty());

    // Both rows are in Work already, so the move to Work has real messages but nothing to do, and
    // that is told to the user.
    store->setMessages({message(7, "Work", one.id), message(8, "Work", one.id)});
    std::set<std::string> ids;
    for (const auto& listed : store->messages()) ids.insert(listed.id());
    store->performMove(MoveRequest{Uuid::random(), ids, false, "Move"}, work);
    EXPECT_EQ(store->errorMessage(), "Already in \u201CWork\u201D.");
    EXPECT_FALSE(store->toast());
    // Unlike the request without rows, this one does remember the folder, although no message
    // moved.
    EXPECT_EQ(store->recentMoveFolders(), (std::vector<MailboxKey>{{one.id, "Work"}}));
    EXPECT_EQ(store->messages().size(), 2u);
}

TEST_F(MailStoreMoves, RecentTargetsKeepFiveNewestFirstAndSkipBrokenEntries) {
    (void)defaults->set("recentMoveFolders",
                        std::vector<std::string>{"no separator", "not-a-uuid\x1FWork", one.id.string() + "\x1F",
                                                 one.id.string() + "\x1FWork"});
    // A stored entry is an account id, the separator \x1F and a path. The first has no separator,
    // the second no valid id and the third an empty path; the fourth is the one that can be read.
    EXPECT_EQ(store->recentMoveFolders(), (std::vector<MailboxKey>{{one.id, "Work"}}));

    // Work is in the list at the start. A to E push it out as the sixth, leaving E D C B A; the
    // second B moves to the front and is not added again, which gives B E D C A.
    for (const char* path : {"A", "B", "C", "D", "E", "B"}) store->rememberMoveFolder(MailboxRef{one.id, path});
    const std::vector<MailboxKey> expected{{one.id, "B"}, {one.id, "E"}, {one.id, "D"}, {one.id, "C"}, {one.id, "A"}};
    EXPECT_EQ(store->recentMoveFolders(), expected);
    // The separator and "B" are two literals on purpose: a hex escape takes in each hex digit that
    // follows, so "\x1FB" would be read as a single character. "\x1FWork" has no such problem, as
    // W is not a hex digit.
    EXPECT_EQ(defaults->texts("recentMoveFolders")->front(), one.id.string() + "\x1F" + "B");

    store->forgetMoveFolder(MailboxRef{one.id, "D"});
    EXPECT_EQ(store->recentMoveFolders().size(), 4u);
}

TEST_F(MailStoreMoves, ThePaletteLeavesOutTheOneSourceFolderAndNeverOffersDrafts) {
    // Gives "account:path" for each choice in the order offered, so two folders named INBOX can be
    // told apart.
    const auto offered = [&](const std::set<std::string>& ids) {
        std::vector<std::string> names;
        for (const auto& choice : store->moveChoices(MoveRequest{Uuid::random(), ids, false, "Move"}))
            names.push_back(choice.accountLabel + ":" + choice.key.path);
        return names;
    };
    const auto first = store->messages()[0].id();
    // The message lies in the first account's INBOX, so that one is left out, while the INBOX of
    // the other account is a valid target. Drafts is missing because of its special use.
    EXPECT_EQ(offered({first}), (std::vector<std::string>{"one@example.test:Work", "two@example.test:INBOX",
                                                           "two@example.test:Archive"}));
    auto messages = store->messages();
    messages.push_back(message(9, "Work", one.id));
    store->setMessages(messages);
    // With sources in INBOX and Work, each of them is a possible target for the other's message.
    // The four are both INBOX folders, Work and Archive; Drafts stays out.
    EXPECT_EQ(offered({first, messages.back().id()}).size(), 4u) << "two source folders: every folder";
}

TEST(SelectionTexts, OneConversationIsNamedByItsQuotedSubjectAndMoreByTheirCount) {
    // Builds a conversation with one message per sender, with uids counted from 1 and the same
    // subject throughout.
    const auto thread = [](std::string subject, std::vector<std::string> senders) {
        MessageThread built;
        std::uint32_t uid = 1;
        for (auto& sender : senders) {
            auto summary = message(uid++, "INBOX", std::nullopt, {}, subject);
            summary.from = {MailAddress(std::nullopt, sender)};
            built.messages.push_back(summary);
        }
        return built;
    };
    // A subject of blanks gives an empty title and not a pair of quotes around nothing.
    EXPECT_EQ(MailStore::selectionTitle({thread("  ", {"a@x.test"})}), "");
    EXPECT_EQ(MailStore::selectionTitle({thread("Lunch", {"a@x.test"})}), "\u201CLunch\u201D");
    EXPECT_EQ(MailStore::selectionTitle({thread("a", {"a@x.test"}), thread("b", {"b@x.test"})}), "2 conversations");
    EXPECT_EQ(MailStore::selectionTitle({}), "0 conversations");
}

TEST_F(MailStoreMoves, LabelChangesRevertPerAccountAndUndoRestoresOnlyWhereMissing) {
    // Three situations in one call: the first message carries the label and its server agrees, the
    // second carries it but its server will refuse, and the third does not have it.
    auto work = message(1, "INBOX", one.id, {}, "Work mail");
    work.labels = std::vector<std::string>{"\\Important", "Work/Projects"};
    auto other = message(5, "INBOX", two.id, {}, "Other account");
    other.labels = std::vector<std::string>{"Work/Projects"};
    auto without = message(6, "INBOX", one.id, {}, "No label");
    store->setMessages({work, other, without});
    sessionFor(two)->labelAnswer = std::unexpected(refusal("NO label store failed"));

    store->setGmailLabel("Work/Projects", false, store->messages(), true);
    settle();
    // Uid 6 lies in the same folder and account but is not in the command, since it had no such
    // label to take off.
    EXPECT_EQ(callsStarting(*sessionFor(one), "labels"), (std::vector<std::string>{"labels INBOX -Work/Projects 1"}));
    ASSERT_TRUE(store->toast());
    // The toast shows the last part of the label's path, while the server gets the full
    // "Work/Projects".
    EXPECT_EQ(store->toast()->text, "Removed label \u201CProjects\u201D");
    EXPECT_EQ(store->toast()->symbol, "tag.slash");
    EXPECT_EQ(store->messages()[0].labels, (std::vector<std::string>{"\\Important"})) << "system labels stay";
    // The removal is taken back for the refusing account alone; the first account keeps its
    // change.
    EXPECT_EQ(store->messages()[1].labels, (std::vector<std::string>{"Work/Projects"})) << "its server refused";
    EXPECT_TRUE(store->errorMessage());

    // Undo adds the label back only where this removal took it off and it is missing now; the
    // message that never had it is left alone.
    sessionFor(one)->calls.clear();
    sessionFor(two)->calls.clear();
    store->performToastUndo();
    settle();
    // Uid 5 has its label again from the refused removal, so nothing is missing there and its
    // server is not asked.
    EXPECT_EQ(callsStarting(*sessionFor(one), "labels"), (std::vector<std::string>{"labels INBOX +Work/Projects 1"}));
    EXPECT_TRUE(callsStarting(*sessionFor(two), "labels").empty());
    EXPECT_FALSE(store->toast()) << "adding shows no toast";

    // A server without labels: silently back.
    sessionFor(one)->labelAnswer = false;
    store->setErrorMessage(std::nullopt);
    store->setGmailLabel("Caf\u00E9", true, {store->messages()[2]}, true);
    EXPECT_EQ(store->messages()[2].labels, (std::vector<std::string>{"Caf&AOk-"}));
    settle();
    EXPECT_EQ(store->messages()[2].labels, (std::vector<std::string>{}));
    EXPECT_FALSE(store->toast());
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(MailStoreMoves, TheReaderLeavesOutTheShownFoldersOwnLabel) {
    auto labelled = message(1, "INBOX", one.id);
    labelled.labels = std::vector<std::string>{"\\Inbox", "Work", "Home"};
    auto second = message(2, "INBOX", one.id);
    second.labels = std::vector<std::string>{"Home", "Travel"};
    // The folder on show decides which label is left out, so Work must be selected before the
    // labels are asked for.
    store->setSelectedMailbox(MailboxRef{one.id, "Work"});
    settle();
    // The labels of both messages are joined: \Inbox goes as a system label, Work as the folder on
    // show, and Home appears once although both messages have it.
    EXPECT_EQ(store->gmailLabels({labelled, second}), (std::vector<std::string>{"Home", "Travel"}));
}

}  // namespace
}  // namespace corvane::testing
