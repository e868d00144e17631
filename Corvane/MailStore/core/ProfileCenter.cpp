#include "MailStore/core/ProfileCenter.h"

#include "MailStore/core/MailStore.h"

namespace corvane {

namespace {

std::vector<Uuid> accountIDs(const MailStore& store) {
    std::vector<Uuid> ids;
    for (const auto& account : store.accounts()) ids.push_back(account.id);
    return ids;
}

}  // namespace

void ProfileCenter::update(const std::function<void(ProfileBook&)>& change) {
    ProfileBook copy = book_;
    change(copy);
    if (copy == book_) return;
    auto store = store_.lock();
    const auto ids = store ? accountIDs(*store) : std::vector<Uuid>{};
    const bool selectionChanged = copy.selectedProfileID != book_.selectedProfileID ||
                                  copy.visibleAccounts(ids) != book_.visibleAccounts(ids);
    book_ = std::move(copy);
    changed_.emit();
    if (store && selectionChanged) store->applySelectedProfile();
}

void ProfileCenter::syncAccounts() {
    auto store = store_.lock();
    if (!store) return;
    const auto ids = accountIDs(*store);
    update([&ids](ProfileBook& book) { book.prune(ids); });
}

}  // namespace corvane
