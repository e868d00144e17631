/*
 * Compares the window's state with the one last noted in `last_` and passes real differences to
 * the journal. appeared() and restore() note the state they leave, so neither counts as a change
 * when changed() runs next. left() then decides what becomes of the copy.
 */
#include "Writing/core/ComposeDraftSafety.h"

#include <utility>

#include "Writing/core/DraftJournalStore.h"

namespace corvane {

ComposeDraftSafety::ComposeDraftSafety(std::shared_ptr<DraftJournalStore> journal, ComposeView& view)
    : journal_(std::move(journal)), view_(view), id_(view.draft.id) {}

ComposeDraftSafety::Key ComposeDraftSafety::key() const {
    return {view_.currentSnapshot(), view_.needsSave(), {view_.sendAt, view_.followUpDays}};
}

void ComposeDraftSafety::appeared() {
    journal_->setOpen(id_, true);
    last_ = key();
}

void ComposeDraftSafety::restore(const std::optional<DraftJournalPort::Restored>& entry) {
    if (!entry) return;
    std::vector<Uuid> keptIDs;
    for (const auto& attachment : entry->attachments) keptIDs.push_back(attachment.id);
    const auto current = view_.currentSnapshot();
    const bool sameContent = current.content && entry->draft.content() == *current.content;
    // The order counts too: the same attachments in another order are taken as different.
    const bool sameAttachments = keptIDs == current.attachmentIDs;
    if (sameContent && sameAttachments &&
        entry->send == DraftJournalPort::SendChoice{view_.sendAt, view_.followUpDays})
        return;
    if (!sameContent) {
        view_.draft = entry->draft;
        view_.draft.hasPendingAttachments = false;
    }
    // Skipped only when neither side has attachments. Equal, non-empty lists are still rebuilt
    // from the entry.
    if (!(sameAttachments && entry->attachments.empty())) {
        view_.attachments.clear();
        view_.inlineImages.clear();
        for (const auto& attachment : entry->attachments) {
            auto shared = std::make_shared<const OutgoingAttachment>(attachment);
            (attachment.contentID ? view_.inlineImages : view_.attachments).push_back(std::move(shared));
        }
    }
    view_.sendAt = entry->send.sendAt;
    view_.followUpDays = entry->send.followUpDays;
    last_ = key();
}

void ComposeDraftSafety::changed() {
    const bool needsSave = view_.needsSave();
    const DraftJournalPort::SendChoice send{view_.sendAt, view_.followUpDays};
    if (last_ && last_->needsSave == needsSave && last_->send == send && view_.holds(last_->snapshot)) return;
    last_ = key();
    // Nothing unsaved and no copy: nothing to write. An existing copy is still updated, so it
    // doesn't keep text the person has since undone.
    if (!needsSave && !journal_->contains(id_)) return;
    journal_->save(id_, view_.draft, view_.allAttachments(), send);
}

void ComposeDraftSafety::dontSave() { journal_->remove(id_); }

void ComposeDraftSafety::left() {
    // Comes before the early returns, so the draft is no longer marked open even when its copy
    // stays.
    journal_->setOpen(id_, false);
    if (journal_->isTerminating()) return;
    // A sent draft keeps its copy: the store drops it once the outbox file holds the message, so a
    // crash in between still leaves the draft to restore.
    if (view_.finished && view_.sending) return;
    if (view_.needsSave())
        journal_->writeNow(id_);
    else
        journal_->remove(id_);
}

}  // namespace corvane
