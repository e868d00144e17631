#include "Settings/qt/SettingsStoreWatch.h"

#include "MailStore/core/ProfileCenter.h"

namespace corvane {

SettingsStoreWatch::SettingsStoreWatch(std::vector<StoreGroup> groups, bool profiles, std::function<void()> onChange)
    : groups_(std::move(groups)), profiles_(profiles), onChange_(std::move(onChange)) {}

SettingsStoreWatch::~SettingsStoreWatch() { letGo(); }

MailStore* SettingsStoreWatch::store() const {
    if (isShared_ && shared_.expired()) return nullptr;
    return store_;
}

bool SettingsStoreWatch::follow(MailStore* store) {
    if (store == store_ && store_ == this->store()) return false;
    letGo();
    store_ = store;
    if (!store_) return true;
    shared_ = store_->weak_from_this();
    isShared_ = !shared_.expired();
    for (const auto group : groups_) tokens_.emplace_back(group, store_->changed(group).connect(onChange_));
    if (profiles_) profileToken_ = store_->profileCenter().changed().connect(onChange_);
    return true;
}

void SettingsStoreWatch::letGo() {
    if (MailStore* store = this->store()) {
        for (const auto& [group, token] : tokens_) store->changed(group).disconnect(token);
        if (profiles_) store->profileCenter().changed().disconnect(profileToken_);
    }
    tokens_.clear();
    store_ = nullptr;
    shared_.reset();
    isShared_ = false;
}

}  // namespace corvane
