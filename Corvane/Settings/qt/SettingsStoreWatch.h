#pragma once
// A settings model's hold on the store it shows: while it follows a store, changes of the store
// groups it names (and of the profile book, for the models that show profiles) run its callback.
// A store that went first is let go of without a word.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "MailStore/core/MailStore.h"

namespace corvane {

class SettingsStoreWatch {
public:
    SettingsStoreWatch(std::vector<StoreGroup> groups, bool profiles, std::function<void()> onChange);
    ~SettingsStoreWatch();
    SettingsStoreWatch(const SettingsStoreWatch&) = delete;
    SettingsStoreWatch& operator=(const SettingsStoreWatch&) = delete;

    // Follows `store` from now on (none: nothing); false when it already followed that one.
    bool follow(MailStore* store);
    // The store followed, while there is one.
    MailStore* store() const;

private:
    void letGo();

    std::vector<StoreGroup> groups_;
    bool profiles_ = false;
    std::function<void()> onChange_;
    MailStore* store_ = nullptr;
    // Set when the store is shared (as the app's is): its end is seen through it.
    std::weak_ptr<MailStore> shared_;
    bool isShared_ = false;
    std::vector<std::pair<StoreGroup, std::size_t>> tokens_;
    std::size_t profileToken_ = 0;
};

}  // namespace corvane
