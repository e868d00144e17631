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

    virtual void hidingDeletedAndSnoozed(MailStore&) {}
};

}  // namespace corvane
