// A compose window's life around its draft: the first appearance, the autosave 4 s after the last
// change, explicit saves, discarding and the last save when the window goes. Main thread only;
// work that finishes after the window has gone touches only the store.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <algorithm>
#include <utility>

#include "Compose/TemplateEngine.h"
#include "MIME/MailAddress.h"
#include "MIME/OutgoingMessage.h"
#include "MailStore/core/MailStore.h"
#include "Support/Clock.h"
#include "Support/Text.h"
#include "Writing/core/ComposeView.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {

// Copies the attachments themselves, not the pointers, so the receiver's list is independent of
// the window.
std::vector<OutgoingAttachment> ComposeView::copies(const std::vector<Attachment>& attachments) {
    std::vector<OutgoingAttachment> out;
    out.reserve(attachments.size());
    for (const auto& attachment : attachments) out.push_back(*attachment);
    return out;
}

// Runs once; later calls return at the first line. The account is settled before the Message-ID,
// because the ID takes its domain from that account's address. If no account matches, the domain
// stays empty.
void ComposeView::prepareOnFirstAppearance() {
    if (appeared) return;
    appeared = true;
    MailStore& store = *services_.store;
    if (!draft.accountID) {
        if (const auto account = store.defaultComposeAccount()) draft.accountID = account->id;
    }
    if (!draft.messageID) {
        std::string domain;
        const auto& accounts = store.accounts();
        const auto found = std::find_if(accounts.begin(), accounts.end(), [&](const MailAccount& a) {
            return draft.accountID && a.id == *draft.accountID;
        });
        if (found != accounts.end())
            domain = MailAddress(std::nullopt, text::trimWhitespace(found->email)).domain();
        draft.messageID = OutgoingMessage::makeMessageID(domain);
    }
    // The flag is cleared once the files are taken over from the store, so they are fetched a
    // single time.
    if (draft.hasPendingAttachments) {
        attachments.clear();
        for (auto& attachment : store.takePendingAttachments(draft.id))
            attachments.push_back(std::make_shared<const OutgoingAttachment>(std::move(attachment)));
        draft.hasPendingAttachments = false;
    }
    // Taken after the account, the ID and the pending files are in place, so these do not count as
    // edits and an untouched window has nothing to save.
    lastSaved = currentSnapshot();
    if (draft.to.empty()) focus = Field::to;
    if (draft.templateID) {
        const auto& templates = store.books().templates;
        const auto found = std::find_if(templates.begin(), templates.end(),
                                        [&](const MailTemplate& t) { return t.id == *draft.templateID; });
        if (found != templates.end()) {
            draft.templateID.reset();
            // The template's id and name are combined with the draft's own subject and body, since
            // those are the texts whose variables are still to be filled.
            if (!TemplateEngine::variables(draft.subject + "\n" + draft.body).empty())
                templateToFill = MailTemplate{found->id, found->name, draft.subject, draft.body};
        }
    }
    services_.changed();
}

void ComposeView::finishAddingStartingFiles(ComposeAttachmentReadResult result, int count,
                                            const std::function<std::string(std::uint64_t)>& byteCount) {
    // No save yet and nothing changed since the first appearance: the starting point takes the
    // files in before anything is told of them, so neither the journal nor the autosave sees an edit.
    if (!finished && saveState.kind == SaveState::Kind::idle && lastSaved && holds(*lastSaved)) {
        // The ids go in where finishAdding will append the files. With 2 attachments held and 2
        // loaded, they land at index 2 and 3, and anything behind them moves back. This must
        // happen before finishAdding, which moves the files out and changes attachments.size().
        auto& ids = lastSaved->attachmentIDs;
        auto at = ids.begin() + static_cast<std::ptrdiff_t>(attachments.size());
        for (const auto& attachment : result.loaded) at = std::next(ids.insert(at, attachment->id));
    }
    finishAdding(std::move(result), count, byteCount);
}

// Each call raises the round, so only the newest wait still matches after its pause and saves.
// Three quick changes start three waits but lead to one save.
void ComposeView::scheduleAutosave() {
    if (!appeared || finished) return;
    const std::uint64_t round = ++autosaveRound_;
    auto wait = [this, alive = std::weak_ptr<bool>(alive_), clock = services_.store->environment().clock,
                 round]() -> asio::awaitable<void> {
        auto pause = clock->sleep(kAutosaveDelay);
        const std::error_code slept = co_await std::move(pause);
        // A newer change, the end of the window or the window gone: this save is not wanted.
        if (slept || alive.expired() || round != autosaveRound_) co_return;
        saveDraft(false);
    };
    asio::co_spawn(services_.store->environment().main, std::move(wait), asio::detached);
}

// The editor is flushed first, so the checks and the snapshot see the latest text. An autosave
// stops when nothing differs from lastSaved; an explicit request saves anyway.
void ComposeView::saveDraft(bool explicitRequest) {
    services_.flushEditor();
    if (finished || !hasContent()) return;
    if (!explicitRequest && lastSaved && holds(*lastSaved)) return;
    const Snapshot snapshot = currentSnapshot();
    // Set before the outcome is known, so a discard during the save also asks the store to delete
    // the server copy.
    draft.savedAsDraft = true;
    saveState = {SaveState::Kind::saving};
    services_.changed();
    const ComposeDraft saving = draft;
    std::weak_ptr<MailStore> weakStore = services_.store;
    services_.store->saveDraftOnServer(
        saving, copies(allAttachments()),
        [this, alive = std::weak_ptr<bool>(alive_), weakStore, saving, snapshot,
         explicitRequest](std::expected<bool, std::string> outcome) {
            auto store = weakStore.lock();
            // The store is told before the window is checked, because it needs the outcome even
            // when the window is gone. An error counts as not saved.
            if (store) store->noteDraftSaved(saving, outcome.value_or(false));
            if (alive.expired()) return;
            if (!outcome) {
                saveState = {SaveState::Kind::failed};
                if (explicitRequest) error = outcome.error();
            } else if (finished) {
                return;
            } else if (*outcome) {
                // The snapshot from the start of the save, not the present state: text typed
                // meanwhile still counts as unsaved.
                lastSaved = snapshot;
                saveState = SaveState::saved(store ? store->environment().clock->now() : Date{});
            } else {
                saveState = {SaveState::Kind::noDraftsMailbox};
            }
            services_.changed();
        });
}

// An empty draft that was never saved closes without a question. Otherwise the person has to
// confirm first.
void ComposeView::requestDiscard() {
    if (!hasContent() && !draft.savedAsDraft) {
        finished = true;
        ++autosaveRound_;
        services_.dismiss();
        return;
    }
    confirmDiscard = true;
    services_.changed();
}

void ComposeView::discard() {
    // Set before the window is dismissed, so that saveOnDisappear returns early and does not write
    // the discarded draft back. Raising the round stops a waiting autosave as well.
    finished = true;
    ++autosaveRound_;
    services_.dismissTemplatePopup();
    if (services_.journal) services_.journal->remove(draft.id);
    if (draft.savedAsDraft) services_.store->deleteDraftFromServer(draft);
    services_.dismiss();
}

// The last chance to save: it ends the waiting autosave, collects the editor's text and saves only
// content that differs from lastSaved.
void ComposeView::saveOnDisappear() {
    ++autosaveRound_;
    services_.dismissTemplatePopup();
    services_.flushEditor();
    if (finished || !hasContent() || (lastSaved && holds(*lastSaved))) return;
    // The window is gone by the time this ends: only the store hears of it.
    std::weak_ptr<MailStore> weakStore = services_.store;
    services_.store->saveDraftOnServer(draft, copies(allAttachments()),
                                       [weakStore, saved = draft](std::expected<bool, std::string> outcome) {
                                           if (auto store = weakStore.lock())
                                               store->noteDraftSaved(saved, outcome.value_or(false));
                                       });
}

}  // namespace corvane
