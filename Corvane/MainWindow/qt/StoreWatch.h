/*
 * Connects one callback to the change signal of every group passed in and keeps each returned
 * token beside its group, so that the destructor disconnects exactly those connections.
 */
#pragma once
// Runs one callback whenever any of the given store groups changes; lets go when destroyed.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "MailStore/core/MailStore.h"

namespace corvane {

class StoreWatch {
public:
    StoreWatch(MailStore& store, std::initializer_list<StoreGroup> groups, std::function<void()> onChange)
        : StoreWatch(store, std::vector<StoreGroup>(groups), std::move(onChange)) {}
    StoreWatch(MailStore& store, const std::vector<StoreGroup>& groups, const std::function<void()>& onChange)
        : store_(store) {
        for (const auto group : groups) tokens_.emplace_back(group, store_.changed(group).connect(onChange));
    }
    ~StoreWatch() {
        for (const auto& [group, token] : tokens_) store_.changed(group).disconnect(token);
    }
    // A copy would hold the same tokens and disconnect them a second time.
    StoreWatch(const StoreWatch&) = delete;
    StoreWatch& operator=(const StoreWatch&) = delete;

private:
    // Held by reference: the store must outlive the watch, whose destructor still calls into it.
    MailStore& store_;
    std::vector<std::pair<StoreGroup, std::size_t>> tokens_;
};

}  // namespace corvane
