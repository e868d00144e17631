// A compose window's draft against the journal: restored when the window appears, journaled as it
// changes, written or dropped when the window goes, kept while the app quits.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Support/Clock.h"
#include "Writing/core/ComposeDraftSafety.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ComposeDraftSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("corvane-safety-" + Uuid::random().string());
        journal = std::make_shared<DraftJournalStore>(root, context.get_executor(), clock);
        draft.id = Uuid::random();
        draft.to = "ann@example.test";
        draft.body = "First words";
    }
    void TearDown() override { fs::remove_all(root); }
    bool onDisk() const { return fs::exists(root / draft.id.string() / "draft.json"); }

    fs::path root;
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<DraftJournalStore> journal;
    ComposeDraft draft;
};

TEST_F(ComposeDraftSafetyTest, AWindowTakesBackTheJournalsNewerCopyWithItsInlineImagesAndSendTime) {
    auto kept = draft;
    kept.body = "Written before the crash";
    kept.hasPendingAttachments = true;
    const auto logo = std::make_shared<const OutgoingAttachment>(Uuid::random(), "logo.png", "image/png",
                                                                 "PNG", std::string("logo@example.test"));
    const auto sheet =
        std::make_shared<const OutgoingAttachment>(Uuid::random(), "sheet.pdf", "application/pdf", "PDF");
    const Date at = clock->now() + 24h;
    journal->save(draft.id, kept, {sheet, logo}, {at, 2});
    clock->advance(1s);

    ComposeView view(draft);
    ComposeDraftSafety safety(journal, view);
    safety.appeared();
    std::optional<DraftJournalPort::Restored> entry;
    journal->entry(draft.id, [&](std::optional<DraftJournalPort::Restored> e) { entry = std::move(e); });
    clock->runReady();
    safety.restore(entry);
    EXPECT_EQ(view.draft.body, "Written before the crash");
    EXPECT_FALSE(view.draft.hasPendingAttachments);
    ASSERT_EQ(view.attachments.size(), 1u);
    ASSERT_EQ(view.inlineImages.size(), 1u);
    EXPECT_EQ(view.inlineImages[0]->contentID, std::optional<std::string>("logo@example.test"));
    EXPECT_EQ(view.sendAt, std::optional<Date>(at));
    EXPECT_EQ(view.followUpDays, std::optional<int>(2));
}

TEST_F(ComposeDraftSafetyTest, ChangesAreJournaledOnlyWhileUnsavedOrAlreadyKept) {
    ComposeView view(draft);
    ComposeDraftSafety safety(journal, view);
    view.lastSaved = view.currentSnapshot();
    safety.appeared();
    view.sendAt = clock->now() + 1h;  // not an edit, and no copy to follow
    safety.changed();
    EXPECT_FALSE(journal->contains(draft.id));
    view.draft.body = "More words";
    safety.changed();
    EXPECT_TRUE(journal->contains(draft.id));
    // Saved again: the existing copy still follows the window.
    view.lastSaved = view.currentSnapshot();
    view.followUpDays = 4;
    safety.changed();
    clock->advance(1s);
    const auto restored = journal->restoreAll();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].send.followUpDays, std::optional<int>(4))
        << "the send choice is part of what is kept";
}

TEST_F(ComposeDraftSafetyTest, LeavingWritesUnsavedWorkAtOnceDropsSavedWorkAndKeepsAllWhileQuitting) {
    struct Case {
        const char* name;
        bool saved;
        bool quitting;
        bool kept;
        bool sent = false;
    };
    // A sent window's copy stays for the store to drop once the outbox file holds the message.
    // The journal stays quitting once told, so that case comes last.
    for (const auto& c : {Case{"unsaved", false, false, true}, Case{"saved", true, false, false},
                          Case{"sent", true, false, true, true}, Case{"saved, quitting", true, true, true}}) {
        draft.id = Uuid::random();
        ComposeView view(draft);
        ComposeDraftSafety safety(journal, view);
        safety.appeared();
        view.draft.body = "Edited";
        safety.changed();
        if (c.saved) view.lastSaved = view.currentSnapshot();
        if (c.quitting) journal->setQuitting();
        if (c.sent) view.sending = view.finished = true;
        safety.left();
        if (c.quitting) journal->flush();  // as the app does on its way out
        clock->runReady();  // no second passes: an unsaved copy is written now, not after the delay
        EXPECT_EQ(c.sent ? journal->contains(draft.id) : onDisk(), c.kept) << c.name;
        EXPECT_FALSE(journal->isOpen(draft.id)) << c.name;
    }
}

}  // namespace
}  // namespace corvane
