#pragma once
// The least sync hook-up that keeps inboxes current without the app's scheduler: each request runs
// at once, account after account, through the accounts' sessions: the folder list when asked, then
// the inbox, whose result goes to the message library, the unified inbox, the folder counts and
// the new-mail hand-off. Blocked accounts (a failed login) are left out until unblocked.
#include <set>

#include "MailStore/core/SyncHookup.h"

namespace corvane {

class DirectSyncHookup : public SyncHookup {
public:
    bool hasScheduler() const override { return true; }
    std::optional<TaskHandle> syncJobs(MailStore& store, const SyncRequest& request) override;
    void blockAccount(const Uuid& account, const std::string& reason) override;
    void forgetAccount(const Uuid& account) override { blocked_.erase(account); }
    void reportSyncFailure(MailStore& store, const StoreSession::Error& error, const Uuid& account) override;

private:
    std::set<Uuid> blocked_;
};

}  // namespace corvane
