/*
 * Takes reopened drafts from the store's requests one at a time and either opens each in a window
 * or appends it to a list. A change in the requests group drives this, and the destructor ends
 * that subscription because its callback captures this object.
 */
#include "Writing/qt/DraftReopener.h"

#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreRequests.h"

namespace corvane {

DraftReopener::DraftReopener(std::shared_ptr<MailStore> store, std::function<void(const ComposeDraft&)> open,
                             std::function<void()> showList, std::size_t maxWindows, QObject* parent)
    : QObject(parent),
      store_(std::move(store)),
      open_(std::move(open)),
      showList_(std::move(showList)),
      maxWindows_(maxWindows) {
    connection_ = store_->changed(StoreGroup::requests).connect([this] { take(); });
}

DraftReopener::~DraftReopener() { store_->changed(StoreGroup::requests).disconnect(connection_); }

void DraftReopener::take() {
    auto draft = store_->requests().reopenDraft;
    if (!draft) return;
    // Taken: the store goes on with the next one.
    store_->setReopenDraft(std::nullopt);
    // Counts windows opened so far, not those still open, so closing one frees no place: with a
    // limit of 5, the sixth draft is listed.
    if (opened_ < maxWindows_) {
        ++opened_;
        open_(*draft);
        return;
    }
    listed_.push_back(std::move(*draft));
    Q_EMIT listedChanged();
    // Size 1 means the list was empty before this draft, so later additions don't show it again.
    if (listed_.size() == 1 && showList_) showList_();
}

QStringList DraftReopener::listed() const {
    QStringList titles;
    for (const auto& draft : listed_)
        titles << (draft.subject.empty() ? QStringLiteral("New Message") : QString::fromStdString(draft.subject));
    return titles;
}

void DraftReopener::openListed(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= listed_.size()) return;
    // Copied first, since erasing invalidates a reference into the vector.
    const ComposeDraft draft = listed_[static_cast<std::size_t>(index)];
    listed_.erase(listed_.begin() + index);
    Q_EMIT listedChanged();
    open_(draft);
}

}  // namespace corvane
