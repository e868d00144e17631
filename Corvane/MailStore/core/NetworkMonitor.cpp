/*
 * Turns raw connectivity reports into settled online and offline changes on the main executor. The
 * first report is committed at once; each later one replaces the pending state and restarts a
 * two-second wait, after which commit compares it with the last committed state and decides
 * whether onChange is called.
 */
#include "MailStore/core/NetworkMonitor.h"

#include <asio/post.hpp>

#include "Support/Clock.h"

namespace corvane {

NetworkMonitor::NetworkMonitor(asio::any_io_executor main, std::shared_ptr<Clock> clock)
    : main_(std::move(main)), clock_(std::move(clock)) {}

NetworkMonitor::~NetworkMonitor() {
    if (debounce_) (*debounce_)->cancel();
}

void NetworkMonitor::start(const PathSource& source) {
    if (!source || token_) return;
    std::weak_ptr<NetworkMonitor> weak = weak_from_this();
    auto main = main_;
    token_ = source([weak, main](bool online, std::string signature) {
        asio::post(main, [weak, online, signature = std::move(signature)]() mutable {
            if (auto self = weak.lock()) self->pathUpdated(online, std::move(signature));
        });
    });
}

void NetworkMonitor::pathUpdated(bool online, std::string signature) {
    pending_ = std::make_pair(online, std::move(signature));
    if (!committed_) {
        committed_ = pending_;
        if (onChange) onChange(online, false);
        return;
    }
    if (debounce_) (*debounce_)->cancel();
    std::weak_ptr<NetworkMonitor> weak = weak_from_this();
    auto clock = clock_;
    debounce_ = StoreTask::spawn(main_, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::seconds(2));
        (void)co_await std::move(sleep);
        auto self = weak.lock();
        // The sleep's result is ignored, so this check is what stops a replaced wait from
        // committing early.
        if (!self || task->isCancelled()) co_return;
        self->commit();
    });
}

void NetworkMonitor::commit() {
    if (!pending_ || !committed_) return;
    const auto before = *committed_;
    committed_ = pending_;
    const auto& [online, signature] = *committed_;
    if (online) {
        // A short drop leaves no trace: online "a", offline, online "a" within two seconds ends
        // here, while online "b" calls onChange(true, true).
        if (before.first && before.second == signature) return;
        if (onChange) onChange(true, true);
    } else if (before.first) {
        if (onChange) onChange(false, false);
    }
}

}  // namespace corvane
