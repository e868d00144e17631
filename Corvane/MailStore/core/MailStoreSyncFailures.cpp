// Failures of background sync as one current problem per account, and the online state: the
// network monitor's reports reach the scheduler, and a return or a move to another network (Wi-Fi
// to a cable, say) drops every connection and syncs everything again.
#include "MailStore/core/MailStore.h"
#include "MailStore/core/NetworkMonitor.h"
#include "Platform/Logger.h"
#include "Protocols/MailErrorText.h"
#include "Support/LinuxWording.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

void MailStore::reportSyncFailure(const StoreSession::Error& error, const Uuid& account) {
    const SyncFailureKind kind = syncFailureKind(error);
    // Credentials and refusals show through the scheduler's status; a cancellation is no failure.
    if (kind != SyncFailureKind::network && kind != SyncFailureKind::server) return;
    SyncState::AccountIssue issue;
    // While offline, network and server failures alike get the same fixed text, so what the error
    // says reaches only the log.
    if (sync_.isOnline) {
        issue.status = std::visit([](const auto& failure) { return MailErrorText::shortTitle(failure); }, error);
        issue.detail = MailErrorText::message(error);
    } else {
        issue.status = "Offline";
        issue.detail =
            LinuxWording::localized("This Mac isn't connected to the internet. Corvane catches up when it's back.");
    }
    // Observers are notified only when the account's issue is new or differs, so a failure that
    // repeats on every sync does not cause repeated updates.
    const auto stored = sync_.accountIssues.find(account);
    if (stored == sync_.accountIssues.end() || stored->second != issue) {
        sync_.accountIssues[account] = std::move(issue);
        notify(StoreGroup::activity);
    }
    // Logged even when the stored issue is unchanged. The text is made from the error again
    // because the issue may have been moved from by now.
    Logger("sync").info("Corvane: background sync failed: " + MailErrorText::message(error));
}

void MailStore::clearAccountIssue(const Uuid& account) {
    // Clearing an account that has no issue notifies nobody.
    if (sync_.accountIssues.erase(account) > 0) notify(StoreGroup::activity);
}

void MailStore::noteServerStall(const Uuid& account, const void* session, bool stalled,
                                std::optional<Date> givenUpBy) {
    if (stalled) {
        const auto current = sessions_.find(account);
        // The session pointer is only compared, never dereferenced. A stall reported by a session
        // that is no longer the account's current one is dropped.
        if (current == sessions_.end() || current->second.get() != session) return;
        sync_.serverStalls[account] = SyncState::ServerStall{session, givenUpBy};
    } else {
        const auto stall = sync_.serverStalls.find(account);
        // The end of a stall is checked against the session that reported it, so an older session
        // cannot clear the stall of its successor.
        if (stall == sync_.serverStalls.end() || stall->second.session != session) return;
        sync_.serverStalls.erase(stall);
    }
    notify(StoreGroup::activity);
}

void MailStore::startNetworkMonitor() {
    if (sync_.monitor) return;
    auto monitor = std::make_shared<NetworkMonitor>(env_.main, env_.clock);
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The store holds the monitor and the monitor holds this callback, so a strong capture would
    // keep both alive forever. It is set before the start so that the first report finds it.
    monitor->onChange = [weak](bool online, bool changed) {
        if (auto self = weak.lock()) self->networkChanged(online, changed);
    };
    sync_.monitor = monitor;
    monitor->start(env_.observeNetworkPath);
}

void MailStore::networkChanged(bool online, bool pathChanged) {
    // The state changes before observers are notified, so they read the new value. Going offline
    // stops at this block; a report of online with a new path while already online skips it and
    // only reconnects.
    if (online != sync_.isOnline) {
        sync_.isOnline = online;
        notify(StoreGroup::activity);
        if (auto scheduler = sync_.scheduler)
            StoreTask::spawn(env_.main, [scheduler, online](TaskHandle) -> asio::awaitable<void> {
                auto telling = scheduler->setOnline(online);
                co_await std::move(telling);
            });
    }
    // A new path while already online (another network) reconnects too.
    if (online && pathChanged) reconnectAfterNetworkChange();
}

void MailStore::reconnectAfterNetworkChange() {
    if (!sync_.accountIssues.empty()) {
        sync_.accountIssues.clear();
        notify(StoreGroup::activity);
    }
    // The copied pointers keep each session alive and the loop valid if the session map changes
    // while the task is suspended.
    std::vector<std::shared_ptr<StoreSession>> sessions;
    for (const auto& [account, session] : sessions_) sessions.push_back(session);
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, sessions](TaskHandle) -> asio::awaitable<void> {
        for (const auto& session : sessions) {
            auto telling = session->networkDidChange();
            co_await std::move(telling);
        }
        // The store is locked only after the last session has been told, so the waiting does not
        // keep it alive. Watchers, sync and outbox restart after that, not between sessions.
        auto self = weak.lock();
        if (!self) co_return;
        self->restartWatchers();
        self->resyncAll(3);
        self->restartOutboxTask();
    });
}

}  // namespace corvane
