// The two places the store looks at the draft journal: after each save (the server has the
// draft, or only this computer does, which the user is told), and once after launch, when the
// drafts the journal kept from the last run reopen one at a time.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <chrono>

#include "MailStore/core/DraftJournalPort.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Support/Clock.h"

namespace corvane {

void MailStore::setReopenDraft(std::optional<ComposeDraft> draft) {
    changeRequests([&](StoreRequests& requests) { requests.reopenDraft = std::move(draft); });
}

void MailStore::noteDraftSaved(const ComposeDraft& draft, bool onServer) {
    DraftJournalPort& journal = *env_.draftJournal;
    if (onServer) {
        // The journal itself keeps its copy while the window is open or the app is quitting.
        journal.noteSavedOnServer(draft);
        return;
    }
    // An open window shows its own save state.
    if (journal.isOpen(draft.id) || !journal.contains(draft) || journal.isTerminating()) return;
    const std::string subject = quotedSnippet(draft.subject);
    showUndoToast("Saved on this computer " + (subject.empty() ? std::string() : subject + " ") +
                      "\u2014 Drafts couldn't be reached",
                  "internaldrive", nullptr);
}

asio::awaitable<void> MailStore::reopenJournaledDrafts() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    auto journal = env_.draftJournal;
    auto background = env_.background;
    // A cancelled wait does not stop the restore.
    auto pause = clock->sleep(std::chrono::milliseconds(1500));
    co_await std::move(pause);
    auto restore = [journal]() -> asio::awaitable<std::vector<DraftJournalPort::Restored>> {
        co_return journal->restoreAll();
    };
    auto restoring = asio::co_spawn(background, std::move(restore), asio::use_awaitable);
    const auto restored = co_await std::move(restoring);
    for (const auto& entry : restored) {
        auto self = weak.lock();
        if (!self) co_return;
        if (journal->isOpen(entry.draft.id)) continue;
        ComposeDraft draft = entry.draft;
        draft.hasPendingAttachments = false;  // the compose window finds them in the journal
        self->setReopenDraft(draft);
        self.reset();
        bool taken = false;
        for (int step = 0; step < 30 && !taken; ++step) {
            auto tick = clock->sleep(std::chrono::milliseconds(100));
            co_await std::move(tick);
            auto store = weak.lock();
            if (!store) co_return;
            taken = store->requests().reopenDraft != draft;
        }
        if (taken) continue;
        if (auto store = weak.lock()) store->setReopenDraft(std::nullopt);
        co_return;
    }
}

}  // namespace corvane
