/*
 * Holds unsent replies by conversation, a list of the boxes on screen, and the latest focus and
 * insert requests. A request is recorded first and then announced to the observers, who read its
 * details back from the center. With no visible box it is refused before any state changes.
 */
#include "Kit/core/QuickReplyCenter.h"

namespace corvane {

QuickReplyCenter& QuickReplyCenter::shared() {
    static QuickReplyCenter center;
    return center;
}

// The pointer stays valid until the entry is removed; storing under the same key changes the reply
// it points to.
const QuickReplyCenter::Saved* QuickReplyCenter::saved(const std::string& key) const {
    const auto found = saved_.find(key);
    return found == saved_.end() ? nullptr : &found->second;
}

void QuickReplyCenter::store(const std::string& key, Saved saved) { saved_.insert_or_assign(key, std::move(saved)); }

void QuickReplyCenter::remove(const std::string& key) { saved_.erase(key); }

void QuickReplyCenter::markSavedAsDraft(const std::string& key) {
    // Does nothing for an unknown key, so no empty reply is created.
    if (const auto found = saved_.find(key); found != saved_.end()) found->second.draft.savedAsDraft = true;
}

std::optional<std::string> QuickReplyCenter::visibleKey() const {
    if (visible_.empty()) return std::nullopt;
    return visible_.back().second;
}

void QuickReplyCenter::setVisible(int box, const std::string& key) {
    // Removing the box first keeps it listed once and moves it to the end: with 1:A and 2:B,
    // showing C in box 1 leaves 2:B, 1:C.
    clearVisible(box);
    visible_.emplace_back(box, key);
}

void QuickReplyCenter::clearVisible(int box) {
    std::erase_if(visible_, [box](const auto& shown) { return shown.first == box; });
}

bool QuickReplyCenter::requestFocus(bool all) {
    if (visible_.empty()) return false;
    // The mode is set before the count moves: the box reads it when the count changes.
    focusAll_ = all;
    ++focusRequest_;
    notify(Event::focus);
    return true;
}

bool QuickReplyCenter::requestInsert(std::string text) {
    if (visible_.empty()) return false;
    // A fresh id makes two requests with the same text compare as different.
    insertRequest_ = InsertRequest{Uuid::random(), std::move(text)};
    notify(Event::insert);
    return true;
}

int QuickReplyCenter::observe(Observer observer) {
    const int token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void QuickReplyCenter::unobserve(int token) { observers_.erase(token); }

void QuickReplyCenter::notify(Event event) {
    // An observer may stop observing while it is told.
    const auto observers = observers_;
    // The loop runs over a copy, so observers may come and go meanwhile. One removed during the
    // round is skipped, and one added waits for the next event.
    for (const auto& [token, observer] : observers)
        if (observers_.contains(token)) observer(event);
}

}  // namespace corvane
