#include "MailStore/core/ProfileCenter.h"

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreTask.h"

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
    if (file_ && !loaded_) early_.push_back(change);
    auto store = store_.lock();
    const auto ids = store ? accountIDs(*store) : std::vector<Uuid>{};
    const bool selectionChanged = copy.selectedProfileID != book_.selectedProfileID ||
                                  copy.visibleAccounts(ids) != book_.visibleAccounts(ids);
    book_ = std::move(copy);
    if (file_ && loaded_) file_->saveAsync(book_);
    changed_.emit();
    if (store && selectionChanged) store->applySelectedProfile();
}

void ProfileCenter::startLoading(const std::shared_ptr<ProfileCenter>& center, std::filesystem::path file,
                                 const asio::any_io_executor& main, const asio::any_io_executor& background) {
    if (center->file_) return;
    center->file_ = std::make_shared<LocalJSONStore<ProfileBook>>(std::move(file), background);
    std::weak_ptr<ProfileCenter> weak = center;
    StoreTask::spawn(main, [weak, fileStore = center->file_](TaskHandle) -> asio::awaitable<void> {
        auto reading = fileStore->loadCheckedAsync();
        auto load = co_await std::move(reading);
        auto self = weak.lock();
        if (!self) co_return;
        if (const auto problem = load.problem())
            if (auto store = self->store_.lock()) store->reportFileRecovery("profiles", problem->backup, problem->text);
        self->finishLoading(std::move(load).value().value_or(ProfileBook{}));
    });
}

asio::awaitable<void> ProfileCenter::flush() const {
    if (!file_) co_return;
    auto written = file_->flush();
    co_await std::move(written);
}

void ProfileCenter::finishLoading(ProfileBook loaded) {
    const auto changes = std::exchange(early_, {});
    for (const auto& change : changes) change(loaded);
    loaded_ = true;
    auto store = store_.lock();
    const auto ids = store ? accountIDs(*store) : std::vector<Uuid>{};
    const bool selectionChanged = loaded.selectedProfileID != book_.selectedProfileID ||
                                  loaded.visibleAccounts(ids) != book_.visibleAccounts(ids);
    book_ = std::move(loaded);
    // The early changes exist only in memory so far.
    if (!changes.empty()) file_->saveAsync(book_);
    changed_.emit();
    syncAccounts();
    if (store && selectionChanged) store->applySelectedProfile();
}

void ProfileCenter::edit(const Uuid& profileID) {
    const MailProfile* profile = book_.profile(profileID);
    if (profile == nullptr) return;
    editing_ = *profile;
    changed_.emit();
}

void ProfileCenter::startNewProfile(std::vector<Uuid> accountIDs) {
    editing_ = book_.makeProfile("", std::move(accountIDs));
    changed_.emit();
}

void ProfileCenter::finishEditing() {
    if (!editing_) return;
    editing_.reset();
    changed_.emit();
}

void ProfileCenter::syncAccounts() {
    auto store = store_.lock();
    if (!store) return;
    const auto ids = accountIDs(*store);
    update([ids](ProfileBook& book) { book.prune(ids); });
}

}  // namespace corvane
