// Permanent delete.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// One account showing its Trash with three messages, uids 1 to 3. Conversation view is off, so
// each message is a row of its own and the row counts below are message counts. The list is set
// after settle, when the work queued by selecting the mailbox has run.
class MailStoreDeletion : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        writeAccounts({account});
        givePassword(account);
        start();
        store->setConversationView(false);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Trash", SpecialUse::trash)});
        store->setSelectedMailbox(MailboxRef{account.id, "Trash"});
        settle();
        store->setMessages({message(1, "Trash", account.id), message(2, "Trash", account.id),
                            message(3, "Trash", account.id)});
    }
    // The store's session for the account, cast to the fake so that tests can read its calls and
    // set its failures. The cast gives null if the session is not a FakeSession.
    std::shared_ptr<FakeSession> session() { return std::dynamic_pointer_cast<FakeSession>(store->session(account.id)); }
    MailAccount account;
};

// One message has a wording of its own without a number, so it is compared in full; for three,
// only the part that carries the count is checked.
TEST_F(MailStoreDeletion, TheNoteCountsTheMessages) {
    EXPECT_EQ(MailStore::markedDeletedNote(1, "INBOX"),
              "This server can't remove single messages (it doesn't support UIDPLUS), so the message was only marked "
              "as deleted in \u201CINBOX\u201D (any copy to another mailbox was made). Corvane hides them; they "
              "disappear for good when the server or another mail app compacts (expunges) the mailbox. Corvane never "
              "expunges a whole mailbox, because that would also erase messages other apps only marked as deleted.");
    EXPECT_NE(MailStore::markedDeletedNote(3, "Trash").find("so 3 messages were only marked"), std::string::npos);
}

// Two steps: trashSelected only publishes a request and leaves all three rows, and
// confirmPermanentDelete then takes the row out at once, before settle lets the server call run.
// Row index 1 is uid 2, hence "delete Trash 2".
TEST_F(MailStoreDeletion, DeletingInTrashAsksFirstAndRemovesOnConfirmation) {
    store->setSelectedMessageID(store->messages()[1].id());
    store->trashSelected();
    ASSERT_TRUE(store->permanentDeleteRequest());
    EXPECT_EQ(store->permanentDeleteRequest()->reason, PermanentDeleteRequest::Reason::alreadyInTrash);
    EXPECT_EQ(store->messages().size(), 3u);

    // The view hands over the published request itself, which confirming clears first.
    store->confirmPermanentDelete(*store->permanentDeleteRequest(), false);
    EXPECT_FALSE(store->permanentDeleteRequest());
    EXPECT_EQ(store->messages().size(), 2u);
    settle();
    const auto& calls = session()->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "delete Trash 2"), calls.end());
    EXPECT_FALSE(store->errorMessage());
}

// The rows still lie in the path "Trash", but no folder has the trash role any more. The reason
// therefore follows the role in the mailbox list, not the folder's name.
TEST_F(MailStoreDeletion, AccountsWithoutTrashGetTheOtherReason) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    store->setSelectedMessageID(store->messages()[0].id());
    store->trashSelected();
    ASSERT_TRUE(store->permanentDeleteRequest());
    EXPECT_EQ(store->permanentDeleteRequest()->reason, PermanentDeleteRequest::Reason::noTrashMailbox);
}

TEST_F(MailStoreDeletion, AMessageThatLeftTheListIsNotRemoved) {
    store->setSelectedMessageID(store->messages()[0].id());
    store->trashSelected();
    // A copy, so that the request can still be confirmed after the list has changed under it. It
    // names uid 1, which the new list no longer holds.
    const auto request = *store->permanentDeleteRequest();
    store->setMessages({message(2, "Trash", account.id)});
    store->confirmPermanentDelete(request, false);
    settle();
    for (const auto& call : session()->calls) EXPECT_FALSE(call.starts_with("delete")) << call;
}

TEST_F(MailStoreDeletion, ARefusedDeleteRestoresTheRowsOnlyWhenTheMailboxIsStillShown) {
    // The refusal arrives only during settle. Until then the row is already gone (2 left);
    // afterwards it is back (3).
    session()->deleteFailure = refusal("NO [NOPERM] not allowed");
    store->setSelectedMessageID(store->messages()[0].id());
    store->trashSelected();
    store->confirmPermanentDelete(*store->permanentDeleteRequest(), false);
    EXPECT_EQ(store->messages().size(), 2u);
    settle();
    EXPECT_EQ(store->messages().size(), 3u);
    ASSERT_TRUE(store->errorMessage());

    // Cleared so that the second refusal has to set the message again.
    store->setErrorMessage(std::nullopt);
    store->setSelectedMessageID(store->messages()[0].id());
    store->trashSelected();
    store->confirmPermanentDelete(*store->permanentDeleteRequest(), false);
    // Switching before settle makes the refusal arrive while another mailbox is shown. The error
    // must still be reported, and the handling of it must not switch back to Trash.
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    EXPECT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->selectedMailbox()->path == "INBOX");
}

TEST_F(MailStoreDeletion, TheMarkedOnlyNoteShowsOncePerAccount) {
    session()->onlyMarksDeleted = true;
    for (int round = 0; round < 2; ++round) {
        // Without this the note from the first round would still be set in the second, where its
        // absence is what counts.
        store->setErrorMessage(std::nullopt);
        store->setSelectedMessageID(store->messages()[0].id());
        store->trashSelected();
        store->confirmPermanentDelete(*store->permanentDeleteRequest(), false);
        settle();
        if (round == 0)
            EXPECT_EQ(store->errorMessage(), MailStore::markedDeletedNote(1, "Trash"));
        else
            EXPECT_FALSE(store->errorMessage());
    }
}

}  // namespace
}  // namespace corvane::testing
