// The toast at the foot of the main window: one at a time, with an optional undo, gone after the
// undo window (at least TriageToast::shortestSeconds) unless a newer one replaced it.
#include <algorithm>
#include <chrono>

#include "MailStore/core/MailStore.h"

namespace corvane {

// Keeps one toast, its undo closure and its expiry task in step. A new toast cancels the earlier
// task, and an expiring task clears the toast only if the id still matches its own. Performing,
// dismissing, withdrawing or expiry drops the closure, so one undo can't run twice.
void MailStore::showUndoToast(std::string title, std::string symbol, std::function<void()> undo) {
    const Uuid id = Uuid::random();
    toast_ = TriageToast{id, std::move(title), std::move(symbol), static_cast<bool>(undo)};
    toastUndo_ = std::move(undo);
    notify(StoreGroup::requests);
    if (toastTask_) (*toastTask_)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto seconds = std::max(undoSeconds_, TriageToast::shortestSeconds);
    auto clock = env_.clock;
    toastTask_ = StoreTask::spawn(env_.main, [weak, id, seconds, clock](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::seconds(seconds));
        if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
        auto self = weak.lock();
        if (!self || !self->toast_ || self->toast_->id != id) co_return;
        self->toast_.reset();
        self->toastUndo_ = nullptr;
        self->notify(StoreGroup::requests);
    });
}

void MailStore::performToastUndo() {
    if (!toastUndo_) return;
    // Taken out before the cleanup and run last, so a toast shown by the undo itself isn't wiped
    // by the lines between.
    auto undo = std::move(toastUndo_);
    toastUndo_ = nullptr;
    if (toastTask_) (*toastTask_)->cancel();
    toast_.reset();
    notify(StoreGroup::requests);
    undo();
}

void MailStore::dismissToast() {
    if (toastTask_) (*toastTask_)->cancel();
    toastUndo_ = nullptr;
    if (!toast_) return;
    toast_.reset();
    notify(StoreGroup::requests);
}

void MailStore::withdrawToastUndo(const Uuid& toastID) {
    // A late call for a toast that has since been replaced changes nothing; a matching toast stays
    // on screen without its undo.
    if (!toast_ || toast_->id != toastID || !toast_->canUndo) return;
    toast_->canUndo = false;
    toastUndo_ = nullptr;
    notify(StoreGroup::requests);
}

}  // namespace corvane
