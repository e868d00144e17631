// A compose window's life against a store in virtual time: the Message-ID made once, the autosave
// 4 s after the last change into the Drafts mailbox, the save status, a late save after the
// window finished, discarding, the last save when the window goes, and sending with its checks.
#include <memory>

#include "Writing/core/ComposeView.h"
#include "Writing/tests/ComposeStoreHarness.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Opens compose views without any user interface on the harness's store, and records what they ask
// of their surroundings. Time moves only through advance(), and settle() lets started work finish,
// so a test decides exactly when a timer fires or a save ends.
class ComposeViewLifecycle : public ComposeStoreHarness {
protected:
    void SetUp() override {
        // The windows here type into a plain body.
        ASSERT_TRUE(defaults->set("composeFormat", std::string("plain")));
        startWith(makeAccount("ann@example.test"));
    }
    // Builds a view with the store, the journal and two recording callbacks, then runs its first
    // appearance. The tests rely on that step being done: the draft has its Message-ID and counts
    // as unedited from here.
    std::unique_ptr<ComposeView> open(ComposeDraft draft) {
        ComposeView::Services services;
        services.store = store;
        services.journal = journal;
        services.dismiss = [this] { ++dismissed; };
        services.announce = [this](const std::string& text) { announced.push_back(text); };
        auto view = std::make_unique<ComposeView>(std::move(services), std::move(draft));
        view->prepareOnFirstAppearance();
        return view;
    }
    // The count covers every window a test opens, so a second window closing makes it 2.
    int dismissed = 0;
    std::vector<std::string> announced;
};

TEST_F(ComposeViewLifecycle, TypingSavesFourSecondsAfterTheLastChangeAndTheStatusFollows) {
    auto view = open(store->composeDraft("mailto:bob@example.test"));
    ASSERT_TRUE(view->draft.messageID);
    EXPECT_TRUE(view->draft.messageID->ends_with("@example.test>"));
    EXPECT_EQ(view->draft.accountID, account.id);
    EXPECT_FALSE(view->needsSave()) << "opens unedited";

    // The changes come at 0, 3 and 6 s and the loop ends at 9 s. Timers left over from the first
    // two would have fired at 4 and 7 s, so each call has to replace the one before.
    for (const char* body : {"H", "He", "Hello"}) {
        view->draft.body = body;
        view->scheduleAutosave();
        advance(3s);
    }
    EXPECT_EQ(drafts(), 0u) << "continuous typing postpones the save";
    // This reaches 10 s, exactly 4 s after the last change at 6 s.
    advance(1s);
    settle();
    ASSERT_EQ(drafts(), 1u);
    EXPECT_NE(session->appendedDrafts[0].find("Hello"), std::string::npos);
    const auto timeOfDay = [](Date) { return std::string("10:00"); };
    EXPECT_EQ(view->statusText(timeOfDay), "Saved 10:00");
    EXPECT_TRUE(view->draft.savedAsDraft);

    // Edited and edited back: the timer fires, finds nothing new and stores nothing.
    view->draft.body = "Hello!";
    view->scheduleAutosave();
    view->draft.body = "Hello";
    view->scheduleAutosave();
    advance(5s);
    settle();
    EXPECT_EQ(drafts(), 1u);
    // The argument true forces the save although the content equals what was last saved; the
    // timer's save just above was skipped for that reason.
    view->saveDraft(true);
    settle();
    EXPECT_EQ(drafts(), 2u) << "an explicit save stores it again";
}

TEST_F(ComposeViewLifecycle, FilesHandedInWithTheWindowSaveNothingUntilThePersonEdits) {
    const auto file = [](const char* name) {
        ComposeAttachmentReadResult result;
        result.loaded.push_back(std::make_shared<const OutgoingAttachment>(Uuid::random(), name, "text/plain", "data"));
        return result;
    };
    // Stands in for the wording of the size limit, which is needed only when a file is refused as
    // too large.
    const auto noSize = [](std::uint64_t) { return std::string(); };

    // Untouched: the files join what the window opened with; no autosave, no last save.
    auto untouched = open(store->composeDraft("mailto:bob@example.test?subject=Handed"));
    // One file is being read, and the 1 passed to the next call is the number of reads that ended.
    untouched->loadingAttachments = 1;
    untouched->finishAddingStartingFiles(file("a.txt"), 1, noSize);
    untouched->scheduleAutosave();
    EXPECT_EQ(untouched->attachments.size(), 1u);
    // The window now has an attachment that was never saved, yet it counts as unedited, so
    // starting files must become part of the state that edits are compared with.
    EXPECT_FALSE(untouched->needsSave());
    advance(5s);
    // Five seconds cover the autosave delay and saveOnDisappear() covers closing, so both ways of
    // saving have had their chance before the count is checked.
    untouched->saveOnDisappear();
    untouched.reset();
    settle();
    EXPECT_EQ(drafts(), 0u);

    // Typed in while the files loaded: the edit saves, and the files with it.
    auto typed = open(store->composeDraft("mailto:bob@example.test?subject=Typed"));
    // The edit comes before the files arrive. Taking the whole state as the new starting point
    // when they do would lose it, so the window must stay in need of a save.
    typed->draft.body = "Here it is";
    typed->scheduleAutosave();
    typed->finishAddingStartingFiles(file("b.txt"), 1, noSize);
    typed->scheduleAutosave();
    EXPECT_TRUE(typed->needsSave());
    advance(5s);
    settle();
    ASSERT_EQ(drafts(), 1u);
    EXPECT_NE(session->appendedDrafts[0].find("b.txt"), std::string::npos);

    // Files the person attaches are an edit of theirs.
    auto attached = open(store->composeDraft("mailto:bob@example.test?subject=Attached"));
    // finishAdding() is the path for files chosen in the open window; unlike the starting files,
    // they count as an edit at once.
    attached->finishAdding(file("c.txt"), 1, noSize);
    EXPECT_TRUE(attached->needsSave());
}

TEST_F(ComposeViewLifecycle, ASaveEndingAfterTheWindowFinishedChangesNothingOfIt) {
    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Late"));
    view->draft.body = "Sent before the save returned";
    view->saveDraft(true);
    // The save has been started but ends only within settle(), so the window finishes in between.
    // The copy still reaches the server, while the view's status and last saved state stay as they
    // were.
    view->finished = true;
    settle();
    EXPECT_EQ(drafts(), 1u);
    EXPECT_NE(view->saveState.kind, ComposeView::SaveState::Kind::saved);
    EXPECT_NE(view->lastSaved, view->currentSnapshot());
}

TEST_F(ComposeViewLifecycle, DiscardRemovesTheCopiesOrClosesAtOnceWhenNothingIsLost) {
    auto empty = open(store->composeDraft("mailto:"));
    // Without a recipient, subject or body there is nothing to lose, so requestDiscard() dismisses
    // without asking.
    empty->draft.to.clear();
    empty->requestDiscard();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(empty->confirmDiscard);

    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Gone"));
    view->draft.body = "Saved once";
    // Makes the local copy, and the save after it makes the one on the server, so that discard()
    // has both to remove.
    journal->save(view->draft.id, view->draft, {});
    view->saveDraft(true);
    settle();
    // requestDiscard() only raises the question when there is content; the removal and the
    // dismissal wait for discard().
    view->requestDiscard();
    EXPECT_TRUE(view->confirmDiscard);
    view->discard();
    settle();
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(journal->contains(view->draft.id));
    // The fake session logs a removal as this command, the mailbox and the Message-ID, so the copy
    // is found by the ID given to the draft when it opened.
    const std::string removal = "deleteID Drafts " + *view->draft.messageID;
    EXPECT_NE(std::find(session->calls.begin(), session->calls.end(), removal), session->calls.end())
        << "the server copy goes too";
}

TEST_F(ComposeViewLifecycle, TheLastSaveRunsOnlyForUnsavedContentAndOutlivesTheWindow) {
    auto saved = open(store->composeDraft("mailto:bob@example.test?subject=Kept"));
    saved->saveOnDisappear();
    saved.reset();
    settle();
    EXPECT_EQ(drafts(), 0u) << "unchanged since it opened";

    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Closing"));
    view->draft.body = "Last words";
    view->scheduleAutosave();
    view->saveOnDisappear();
    // The view is destroyed with a timer pending and its last save under way. The save must not
    // depend on the view, and the timer, due within the next 5 s, must not touch it or store a
    // second copy.
    view.reset();
    advance(5s);
    settle();
    ASSERT_EQ(drafts(), 1u) << "one last save, and the pending autosave of the gone window did nothing";
    EXPECT_NE(session->appendedDrafts[0].find("Last words"), std::string::npos);
}

TEST_F(ComposeViewLifecycle, ASendIsHeldBackByBadRecipientsThenByAForgottenAttachment) {
    auto view = open(store->composeDraft("mailto:bob@example.test"));
    // Both entries are bad, so the text for the first one ends with a count of the rest.
    view->draft.cc = "not an address, nor@this";
    view->draft.body = "Please find the report attached.";
    view->send(false, false);
    ASSERT_TRUE(view->banner());
    EXPECT_EQ(view->banner()->kind, ComposeView::Banner::Kind::recipientProblems);
    EXPECT_TRUE(view->banner()->text.ends_with(" more) Fix it to send.")) << view->banner()->text;
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(announced[0].ends_with(" Nothing was sent."));
    // Brings the person to the field at fault: Cc is made visible and takes the focus.
    view->editRecipientProblem();
    EXPECT_TRUE(view->showCc);
    EXPECT_EQ(view->focus, ComposeView::Field::cc);

    view->draft.cc.clear();
    // banner() works from the draft as it is now, so clearing Cc is enough to end the recipient
    // problem.
    EXPECT_FALSE(view->banner()) << "fixed recipients take the banner away without another send";
    // With the recipients in order, the check for a forgotten attachment is next. The request made
    // by the first argument is remembered in pendingArchive while the warning holds the message
    // back.
    view->send(true, false);
    ASSERT_TRUE(view->attachmentWarning);
    EXPECT_EQ(view->banner()->text, "You wrote \u201Cattached\u201D but nothing is attached.");
    EXPECT_TRUE(view->pendingArchive);
    EXPECT_TRUE(store->books().outbox.items.empty());

    // Sending again goes out without the attachment.
    view->send(false, false);
    // The warning was already up, so the second send is taken as the answer to it and isn't
    // checked for attachments again.
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_TRUE(view->finished);
    EXPECT_EQ(dismissed, 1);
    view->send(false, false);
    EXPECT_EQ(store->books().outbox.items.size(), 1u) << "a finished window sends once";
}

TEST_F(ComposeViewLifecycle, AttachingAFileTakesTheForgottenAttachmentWarningAway) {
    auto view = open(store->composeDraft("mailto:bob@example.test"));
    view->draft.body = "The report is attached.";
    view->send(false, false);
    ASSERT_TRUE(view->attachmentWarning);

    // A read that brought no file keeps the warning; one that brought a file ends it.
    view->loadingAttachments = 2;
    // Two reads are pending and each finishAdding() below ends one of them: the first brings only
    // a refusal, the second a file.
    ComposeAttachmentReadResult refused;
    refused.failed = {"Folder"};
    view->finishAdding(refused, 1, [](std::uint64_t) { return std::string(); });
    EXPECT_TRUE(view->attachmentWarning);
    ComposeAttachmentReadResult read;
    read.loaded.push_back(std::make_shared<const OutgoingAttachment>(Uuid::random(), "report.pdf", "application/pdf", "%PDF"));
    view->finishAdding(read, 1, [](std::uint64_t) { return std::string(); });
    EXPECT_FALSE(view->attachmentWarning);
    // The refused folder may have left an error banner, and there may be none at all. With no
    // banner, the error kind stands in, so the check fails only if the forgotten attachment is
    // still shown.
    EXPECT_NE(view->banner() ? view->banner()->kind : ComposeView::Banner::Kind::error,
              ComposeView::Banner::Kind::forgottenAttachment);

    // The next send goes out with the file, without asking again.
    view->send(false, false);
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_TRUE(view->finished);
}

TEST_F(ComposeViewLifecycle, AnAttachmentOrAnInlinePictureAnswersTheMention) {
    struct Case {
        const char* body;
        bool regular;
        bool inlineImage;
        bool warned;
    };
    // A regular file answers any mention here. An inline picture answers "picture" but not
    // "document", so the third case is warned. In the last case the word stands only in the quoted
    // tail, which isn't searched.
    for (const auto& c : {Case{"The file is attached.", true, false, false},
                          Case{"See the picture attached.", false, true, false},
                          Case{"The document is attached.", false, true, true},
                          Case{"Nothing to see.\n\nOn Monday Ann wrote:\n> see attached", false, false, false}}) {
        auto view = open(store->composeDraft("mailto:bob@example.test"));
        view->draft.body = c.body;
        auto file = std::make_shared<const OutgoingAttachment>(Uuid::random(), "a.png", "image/png", "PNG");
        if (c.regular) view->attachments.push_back(file);
        if (c.inlineImage) view->inlineImages.push_back(file);
        EXPECT_EQ(view->forgottenAttachment().has_value(), c.warned) << c.body;
    }
}

TEST_F(ComposeViewLifecycle, AFailedHandOffLeavesTheWindowOpenWithTheStoresText) {
    auto view = open(store->composeDraft("mailto:"));
    view->draft.to.clear();
    view->draft.body = "To nobody";
    // The store refuses a message without recipients. The view has to drop its sending state and
    // stay unfinished, so that the person can correct the draft and try again.
    view->send(false, false);
    EXPECT_FALSE(view->sending);
    EXPECT_FALSE(view->finished);
    ASSERT_TRUE(view->banner());
    EXPECT_EQ(view->banner()->kind, ComposeView::Banner::Kind::error);
    EXPECT_EQ(view->banner()->text, "Add at least one recipient.");
}

TEST_F(ComposeViewLifecycle, ASendTimeThatPassedIsPickedAgainNeverSentAtOnce) {
    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Later"));
    view->draft.body = "At nine";
    view->sendAt = clock->now() + 1h;
    // The chosen time is now an hour in the past. send() opens the time picker again and puts
    // nothing into the outbox.
    advance(2h);
    view->send(false, false);
    EXPECT_TRUE(view->showSendLater);
    EXPECT_FALSE(view->finished);
    EXPECT_TRUE(store->books().outbox.items.empty());

    view->sendAt = clock->now() + 1h;
    view->send(false, false);
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    EXPECT_EQ(store->books().outbox.items[0].sendAt, *view->sendAt);
}

TEST_F(ComposeViewLifecycle, ChangingTheAccountOfASavedDraftRemovesTheOldServerCopy) {
    auto other = makeAccount("ann@elsewhere.test");
    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Moved"));
    view->draft.body = "Written from the first account";
    view->saveDraft(true);
    settle();
    ASSERT_TRUE(view->draft.savedAsDraft);
    const std::string removal = "deleteID Drafts " + *view->draft.messageID;

    // Choosing the account the draft already has must not count as a move, or its only server copy
    // would be deleted.
    view->chooseSender(account.id, std::nullopt);
    EXPECT_EQ(std::count(session->calls.begin(), session->calls.end(), removal), 0) << "same account: the copy stays";
    // The copy lies in the first account's Drafts, so the removal shows up in that account's
    // session. Clearing savedAsDraft afterwards makes the draft count as unsaved for its new
    // account.
    view->chooseSender(other.id, std::nullopt);
    settle();
    EXPECT_EQ(std::count(session->calls.begin(), session->calls.end(), removal), 1);
    EXPECT_FALSE(view->draft.savedAsDraft);
    EXPECT_TRUE(view->needsSave()) << "the next save writes the copy to the new account";
}

TEST(ComposeViewReminder, TheChipCountsDaysNeverWeeks) {
    EXPECT_EQ(ComposeView::reminderText(1), "1 day");
    EXPECT_EQ(ComposeView::reminderText(3), "3 days");
    EXPECT_EQ(ComposeView::reminderText(7), "7 days");
}

TEST_F(ComposeViewLifecycle, SavesAndTheSendShareTheAttachmentsBytesNeverCopyThem) {
    auto view = open(store->composeDraft("mailto:bob@example.test?subject=Big"));
    // 1 MiB of data. Every save and the queued message refer to this one buffer, so repeated
    // autosaves don't multiply the memory it takes.
    const auto file = std::make_shared<const OutgoingAttachment>(Uuid::random(), "big.bin", "application/octet-stream",
                                                                 std::string(1 << 20, 'x'));
    view->attachments.push_back(file);
    // Each round changes the body and waits 5 s, past the 4 s delay, which gives three separate
    // saves with the attachment.
    for (const char* body : {"A", "AB", "ABC"}) {
        view->draft.body = body;
        view->scheduleAutosave();
        advance(5s);
        settle();
    }
    EXPECT_EQ(drafts(), 3u);
    view->send(false, false);
    ASSERT_EQ(store->books().outbox.items.size(), 1u);
    const auto& queued = store->books().outbox.items[0].attachments;
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(queued[0].data.sharesWith(file->data)) << "the outbox reads the window's buffer";
}

}  // namespace
}  // namespace corvane::testing
