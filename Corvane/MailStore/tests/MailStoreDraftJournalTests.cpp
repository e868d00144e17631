// The draft save notice and the reopening of journaled drafts after launch, in virtual time.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "MailStore/core/DraftJournalPort.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// Runs a MailStore against a journal whose answers are plain public fields, so a test changes what
// the store sees by editing a set or a flag between calls. The fixture puts the journal into the
// environment before it creates the store, and keeps its own pointer to the same object. Drafts
// from the fixture's helper count as held until a test erases them. One test follows the toast
// after a save, the other follows the reopen request as virtual time advances.
class ScriptedJournal : public DraftJournalPort {
public:
    bool terminating = false;
    std::set<Uuid> open, held;
    std::vector<Restored> kept;
    std::vector<Uuid> savedOnServer;
    bool isTerminating() const override { return terminating; }
    bool isOpen(const Uuid& id) const override { return open.contains(id); }
    bool contains(const ComposeDraft& draft) const override { return held.contains(draft.id); }
    void noteSavedOnServer(const ComposeDraft& draft) override { savedOnServer.push_back(draft.id); }
    std::vector<Restored> restoreAll() override { return kept; }
};

class MailStoreDraftJournal : public StoreHarness {
protected:
    void SetUp() override {
        auto env = environment();
        env.draftJournal = journal;
        store = MailStore::create(std::move(env));
        settle();
    }
    ComposeDraft draft(std::string subject) {
        ComposeDraft made;
        made.id = Uuid::random();
        made.subject = std::move(subject);
        // Starts true so the reopening test can tell that the store cleared it; a draft that began
        // with false would pass that check either way.
        made.hasPendingAttachments = true;
        journal->held.insert(made.id);
        return made;
    }
    std::shared_ptr<ScriptedJournal> journal = std::make_shared<ScriptedJournal>();
};

TEST_F(MailStoreDraftJournal, OnlyADraftNoWindowHoldsAnnouncesItWasSavedHere) {
    const auto subject = draft("Quarterly plan");
    store->noteDraftSaved(subject, true);
    EXPECT_EQ(journal->savedOnServer, std::vector<Uuid>{subject.id});
    EXPECT_FALSE(store->toast());

    store->noteDraftSaved(subject, false);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Saved on this computer \u201CQuarterly plan\u201D \u2014 Drafts couldn't be reached");
    EXPECT_EQ(store->toast()->symbol, "internaldrive");
    EXPECT_FALSE(store->toast()->canUndo);

    // A subject of blanks counts as no subject, so the quoted part is left out of the text.
    store->noteDraftSaved(draft("  "), false);
    EXPECT_EQ(store->toast()->text, "Saved on this computer \u2014 Drafts couldn't be reached");

    // The old toast has to go first, because the three saves below share one check that none
    // appears. Each breaks a single condition: the draft is open, the journal doesn't hold it, or
    // the app is terminating.
    store->dismissToast();
    auto open = draft("Open");
    journal->open.insert(open.id);
    store->noteDraftSaved(open, false);
    auto unknown = draft("Not journaled");
    journal->held.erase(unknown.id);
    store->noteDraftSaved(unknown, false);
    journal->terminating = true;
    store->noteDraftSaved(draft("Quitting"), false);
    EXPECT_FALSE(store->toast());
}

TEST_F(MailStoreDraftJournal, JournaledDraftsReopenOneAtATimeUntilOneIsNotTaken) {
    const auto first = draft("First"), skipped = draft("Already open"), second = draft("Second"), third = draft("Third");
    journal->open.insert(skipped.id);
    for (const auto& kept : {first, skipped, second, third}) journal->kept.push_back({kept, {}, {}, {}});
    bool ended = false;
    // The handler ignores the exception, so ended means the coroutine finished, by returning or by
    // throwing.
    asio::co_spawn(context, store->reopenJournaledDrafts(), [&](std::exception_ptr) { ended = true; });

    // Nothing at 1400 ms and a request at 1600 ms put the first reopening about 1.5 s after the
    // start.
    advance(std::chrono::milliseconds(1400));
    EXPECT_FALSE(store->requests().reopenDraft);
    advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(store->requests().reopenDraft);
    EXPECT_EQ(store->requests().reopenDraft->id, first.id);
    EXPECT_FALSE(store->requests().reopenDraft->hasPendingAttachments);

    store->setReopenDraft(std::nullopt);  // the window took it
    advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(store->requests().reopenDraft);
    EXPECT_EQ(store->requests().reopenDraft->id, second.id) << "the open one is skipped";

    // Nobody takes the second: withdrawn after about 3 s, the third waits for the next launch.
    for (int step = 0; step < 31 && !ended; ++step) advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(store->requests().reopenDraft);
}

}  // namespace
}  // namespace corvane::testing
