// Copied verification codes leave the clipboard after their delay or at quit, but only while the
// clipboard still holds them; invitation replies go through the account that owns the sending
// address.
#include <asio/co_spawn.hpp>

#include "MailStore/core/BoundedDefaults.h"
#include "MailStore/core/ClipboardPort.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// An in-memory clipboard that remembers whether its text came through writeSecret. The ownership
// flag is kept apart from the text, so the same characters copied by another program still count
// as someone else's content.
class FakeClipboard : public ClipboardPort {
public:
    // Empty optional means an empty clipboard, which is what the cases below expect after a clear.
    std::optional<std::string> content;
    bool owned = false;
    int secretWrites = 0;
    void writeSecret(const std::string& text) override {
        content = text;
        owned = true;
        ++secretWrites;
    }
    // Clears only when both the ownership and the text match. After a successful clear the flag
    // stays set, but the empty content equals no text, so a second call returns false.
    bool clearIfHolding(const std::string& text) override {
        if (!owned || content != text) return false;
        content.reset();
        return true;
    }
    // Another program copies something.
    void copiedElsewhere(std::string text) {
        content = std::move(text);
        owned = false;
    }
};

// Two signed-in accounts on a store that is created here by hand, because the fake clipboard has
// to be in the environment before MailStore::create receives it.
class MailStoreCodes : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        second.name = "Second Me";
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
        store = MailStore::create(withClipboard());
        settle();
    }
    // Takes the harness environment and replaces only its clipboard. The pointer is shared, so the
    // tests look at the same object the store writes to.
    MailStoreEnvironment withClipboard() {
        auto env = environment();
        env.clipboard = clipboard;
        return env;
    }
    // Initialized with the fixture, before SetUp runs, so withClipboard never hands over a null
    // pointer.
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    MailAccount first, second;
};

// The four cases run on one store, and each copies the code again, so whatever the previous case
// left ("other" or nothing) is overwritten before the check. The quit cases do not advance the
// clock: the clear must come from prepareForQuit, not from the 30 s delay.
TEST_F(MailStoreCodes, ACopiedCodeIsClearedAfterItsDelayOrAtQuitOnlyWhileTheClipboardStillHoldsIt) {
    struct Case {
        const char* name;
        bool copyElsewhere;
        bool quit;
        // What the clipboard holds at the end; none means it was cleared.
        std::optional<std::string> left;
    };
    const std::vector<Case> cases{
        {"cleared when due", false, false, std::nullopt},
        {"someone copied since", true, false, "other"},
        {"cleared at quit", false, true, std::nullopt},
        {"someone copied since, at quit", true, true, "other"},
    };
    for (const auto& item : cases) {
        store->copyCodeToPasteboard("123456", 30, false);
        ASSERT_EQ(clipboard->content, "123456") << item.name;
        // This changes the text and drops the ownership together; either alone would make
        // clearIfHolding refuse.
        if (item.copyElsewhere) clipboard->copiedElsewhere("other");
        if (item.quit) {
            bool done = false;
            store->prepareForQuit([&] { done = true; });
            settle();
        } else {
            // Exactly the delay given to copyCodeToPasteboard, so the clear has to be due at 30 s,
            // not some time later.
            advance(std::chrono::seconds(30));
        }
        EXPECT_EQ(clipboard->content, item.left) << item.name;
    }
    // A delay below a second never clears.
    store->copyCodeToPasteboard("654321", 0, false);
    advance(std::chrono::seconds(600));
    EXPECT_EQ(clipboard->content, "654321");
}

// A tidy offers Undo for at least 4 s, also with Undo Send off: the archive move waits that long.
TEST_F(MailStoreCodes, ATidyOffersUndoForAtLeastFourSecondsBeforeItArchives) {
    using std::chrono::seconds;
    // The tidy needs a folder with the archive role as its destination; it appears by path in the
    // expected "move INBOX Archive 41".
    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    const auto session = sessionOf(first.id);
    ASSERT_TRUE(session);
    struct Case {
        std::int64_t undoSeconds;
        seconds window;
    };
    // Raised before each tidy, so the rounds use 41 to 44 and a move left over from an earlier
    // round could not match the expected call.
    std::uint32_t uid = 40;
    // The window is the larger of the setting and 4 s: settings 0 and 1 are raised to 4, 4 is the
    // boundary, and 10 is kept.
    for (const Case c : {Case{0, seconds(4)}, Case{1, seconds(4)}, Case{4, seconds(4)}, Case{10, seconds(10)}}) {
        SCOPED_TRACE(c.undoSeconds);
        store->setUndoSeconds(c.undoSeconds);
        session->calls.clear();
        ++uid;
        store->tidyCode(message(uid, "INBOX", first.id, {}, "Your sign-in code"));
        ASSERT_TRUE(store->toast());
        EXPECT_TRUE(store->toast()->canUndo);
        // Checks both sides of the window's end. With setting 0 the clock stops at 3 s, where
        // nothing has moved and Undo is still offered, then at 5 s, where the move must have been
        // made.
        advance(c.window - seconds(1));
        EXPECT_TRUE(callsStarting(*session, "move ").empty());
        EXPECT_TRUE(store->toast() && store->toast()->canUndo);
        advance(seconds(2));
        EXPECT_EQ(callsStarting(*session, "move "), std::vector<std::string>{"move INBOX Archive " + std::to_string(uid)});
    }
    // Undone inside the window: nothing moves.
    store->setUndoSeconds(0);
    session->calls.clear();
    store->tidyCode(message(60, "INBOX", first.id, {}, "Your sign-in code"));
    // 3 s is still inside the 4 s window that setting 0 gives. The 10 s after the undo go well
    // past its end, so a move that was merely postponed would show up.
    advance(seconds(3));
    store->performToastUndo();
    advance(seconds(10));
    EXPECT_TRUE(callsStarting(*session, "move ").empty());
}

// A tidy only takes the code's message out of the list: nobody asked for it, so the selection of
// none, one or several rows stays as it was, and its Undo brings the message back unselected.
TEST_F(MailStoreCodes, ATidyLeavesTheSelectionAsItWasAndItsUndoSelectsNothing) {
    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    settle();
    const auto code = message(3, "INBOX", first.id, {}, "Your sign-in code");
    const auto newer = message(4, "INBOX", first.id, {}, "Lunch");
    const auto older = message(2, "INBOX", first.id, {}, "Minutes");
    const auto oldest = message(1, "INBOX", first.id, {}, "Agenda");
    // Looks in the store's current list at each call and compares ids, so it can be asked before
    // and after the undo.
    const auto listed = [&](const MessageSummary& wanted) {
        return std::ranges::any_of(store->messages(), [&](const MessageSummary& m) { return m.id() == wanted.id(); });
    };
    struct Case {
        const char* name;
        std::set<std::string> selection;
    };
    // The code's message has a neighbour on both sides in the list. An ordinary archive passes the
    // selection to a neighbouring row, so a tidy that did the same would change one of these
    // selections.
    const std::vector<Case> cases{{"nothing selected", {}},
                                  {"another message selected", {oldest.id()}},
                                  {"several selected", {newer.id(), oldest.id()}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->setMessages({newer, code, older, oldest});
        store->updateSelection(c.selection);
        settle();
        // Taken from the store before the tidy instead of being fixed in the table, since the test
        // only asks that the value does not change.
        const auto selected = store->selectedMessageID();
        store->tidyCode(code);
        settle();
        // Fatal on purpose: if the message had never left the list, the checks after the undo
        // would pass without showing anything.
        ASSERT_FALSE(listed(code));
        EXPECT_EQ(store->selectionIDs(), c.selection);
        EXPECT_EQ(store->selectedMessageID(), selected);
        store->performToastUndo();
        settle();
        EXPECT_TRUE(listed(code));
        EXPECT_EQ(store->selectionIDs(), c.selection);
        EXPECT_EQ(store->selectedMessageID(), selected);
    }
}

// The carrier message lies in the first account, but the attendee is the second account's address,
// written in other case. The reply must follow the attendee, so the match ignores case and the
// mailbox that holds the invitation does not decide.
TEST_F(MailStoreCodes, AnInvitationReplyGoesThroughTheAccountThatOwnsTheAnsweringAddress) {
    CalendarInvite invite;
    invite.uid = "event-1";
    // An empty title makes the toast fall back to the word "invitation".
    invite.summary = "";
    invite.organizer = CalendarPerson{};
    invite.organizer->email = "boss@example.test";
    CalendarPerson guest;
    guest.email = "TWO@example.test";
    invite.attendees = {guest};
    auto carrier = message(1, "INBOX", first.id);
    // The value comes before its key here: this records "decline" under "earlier". It lets the
    // later check show that a new answer is added without dropping the old ones.
    BoundedDefaults::setEntry(*defaults, "decline", "earlier", "readerInviteResponses");
    // Two layers: the optional tells whether the coroutine has finished, the expected inside
    // whether the reply succeeded.
    std::optional<std::expected<void, std::string>> result;
    // The completion handler writes to result by reference, and it runs while settle drives the
    // context, so settle must come before result is read or goes out of scope.
    asio::co_spawn(context, store->replyToInvite(invite, CalendarInvite::Response::maybe, carrier, carrier.messageID),
                   [&](std::exception_ptr, std::expected<void, std::string> outcome) { result = outcome; });
    settle();
    ASSERT_TRUE(result && *result) << result->error();
    EXPECT_TRUE(callsStarting(*sessionOf(first.id), "invite").empty()) << "never from one account in another's name";
    EXPECT_EQ(callsStarting(*sessionOf(second.id), "invite"), (std::vector<std::string>{"invite boss@example.test"}));
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Tentatively Accepted: invitation");
    // Recorded in the form the invitation card reads, beside the answers recorded before.
    EXPECT_EQ(BoundedDefaults::entries(*defaults, "readerInviteResponses"),
              (std::map<std::string, std::string>{{"earlier", "decline"}, {"event-1", "maybe"}}));

    // A second answer replaces the first.
    result.reset();
    // Goes with the reset above: without it, the outcome of the first reply would satisfy the
    // assertion even if this one never finished.
    asio::co_spawn(context,
                   store->replyToInvite(invite, CalendarInvite::Response::accept, carrier, carrier.messageID),
                   [&](std::exception_ptr, std::expected<void, std::string> outcome) { result = outcome; });
    settle();
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(BoundedDefaults::entries(*defaults, "readerInviteResponses").at("event-1"), "accept");
}

}  // namespace
}  // namespace corvane::testing
