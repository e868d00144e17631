#pragma once
// What the store asks of the sync side of the app (scheduler jobs, search, virtual lists, the
// network monitor). Every member has a neutral default, so the store runs without it; the app's
// sync subsystem overrides them.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MailStore/core/StoreSession.h"
#include "MailStore/core/StoreTask.h"
#include "Organize/UnifiedFolder.h"
#include "SignIn/SyncFailureKind.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;

// One request for scheduler jobs.
struct SyncRequest {
    std::optional<std::vector<Uuid>> accountIDs;  // none: every visible account
    bool folderLists = false;
    bool retryNow = false;  // clear the accounts' back-off first
    double delaySeconds = 0;
    // Run on the scheduler before the jobs are queued.
    std::optional<std::pair<std::optional<std::string>, Uuid>> hostFamily;  // setHostFamily
    std::optional<Uuid> unblock;                                            // unblock

    friend bool operator==(const SyncRequest&, const SyncRequest&) = default;
};

class SyncHookup {
public:
    virtual ~SyncHookup() = default;

    virtual void startScheduler(MailStore&) {}
    virtual bool hasScheduler() const { return false; }
    // The started task, or none without a scheduler.
    virtual std::optional<TaskHandle> syncJobs(MailStore&, const SyncRequest&) { return std::nullopt; }
    virtual void blockAccount(const Uuid&, const std::string& /*reason*/) {}
    virtual void noteFailure(const Uuid&, SyncFailureKind, const std::string& /*reason*/) {}
    virtual void forgetAccount(const Uuid&) {}
    virtual void startNetworkMonitor(MailStore&) {}
    virtual void noteWakeFromSleep(MailStore&) {}

    virtual void resetOlderPaging(MailStore&) {}
    virtual void unifiedFolderSources(MailStore&, UnifiedFolder) {}
    virtual void rebuildMessages(MailStore&) {}
    virtual void refreshUnifiedFolder(MailStore&) {}
    virtual void hidingDeletedAndSnoozed(MailStore&) {}
    virtual void scheduleFlagRefresh(MailStore&, const MailboxRef&) {}
    virtual void storeServerResults(MailStore&, const std::set<std::string>& /*ids*/) {}
    virtual void refreshCountsAfterRemoval(MailStore&, const MailboxRef&) {}
    virtual void reportSyncFailure(MailStore&, const StoreSession::Error&, const Uuid&) {}
    virtual void offerNewMailNotifications(MailStore&, const std::vector<MessageSummary>&, const MailAccount&,
                                           const std::string& /*mailbox*/) {}
    // Sets snooze files that cannot be read aside before anything writes them (off the main thread).
    virtual void loadSnoozes(const std::vector<Uuid>&) {}
    // The accounts of the selected profile; empty means every account.
    virtual std::optional<std::vector<Uuid>> visibleAccountIDs(const MailStore&) const { return std::nullopt; }
};

}  // namespace corvane
