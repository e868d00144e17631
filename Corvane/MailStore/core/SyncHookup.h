#pragma once
// What the store asks of the sync side of the app (search, paging, virtual lists, refreshes).
// Every member has a neutral default, so the store runs without it; the app's sync subsystem
// overrides them.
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
#include "Support/Uuid.h"

namespace corvane {

class MailStore;

class SyncHookup {
public:
    virtual ~SyncHookup() = default;

    virtual void resetOlderPaging(MailStore&) {}
    virtual void unifiedFolderSources(MailStore&, UnifiedFolder) {}
    virtual void rebuildMessages(MailStore&) {}
    virtual void refreshUnifiedFolder(MailStore&) {}
    virtual void runLocalSearch(MailStore&) {}
    virtual void hidingDeletedAndSnoozed(MailStore&) {}
    virtual void scheduleFlagRefresh(MailStore&, const MailboxRef&) {}
    virtual void storeServerResults(MailStore&, const std::set<std::string>& /*ids*/) {}
    virtual void refreshCountsAfterRemoval(MailStore&, const MailboxRef&) {}
    // Sets snooze files that cannot be read aside before anything writes them (off the main thread).
    virtual void loadSnoozes(const std::vector<Uuid>&) {}
    // The accounts of the selected profile; empty means every account.
    virtual std::optional<std::vector<Uuid>> visibleAccountIDs(const MailStore&) const { return std::nullopt; }
};

}  // namespace corvane
