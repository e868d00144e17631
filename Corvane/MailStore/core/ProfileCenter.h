#pragma once
// The app's one profile book and the working state of the open unified folder. The sidebar's
// profile views complete it (saving Profiles.json, quiet timers); here it holds the book in memory,
// tells the store when the selected profile or the accounts it shows changed, and keeps the
// folder state that the store's unified-folder operations alone write.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MailStore/core/ChangeSignal.h"
#include "MailStore/core/StoreTask.h"
#include "Organize/ProfileBook.h"
#include "Organize/UnifiedFolderSource.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;

class ProfileCenter {
public:
    const ProfileBook& book() const { return book_; }
    ChangeSignal& changed() { return changed_; }

    // The store that follows the book; set once the store has started.
    void attach(std::weak_ptr<MailStore> store) { store_ = std::move(store); }

    // Changes a copy of the book; when it differs it is published, and the store re-applies the
    // selection when the selected profile or the accounts it shows changed.
    void update(const std::function<void(ProfileBook&)>& change);
    // Drops accounts the store no longer has from the profiles, as update() does.
    void syncAccounts();

    // --- The open unified folder
    std::vector<UnifiedFolderSource> folderSourceList;
    std::map<Uuid, std::vector<MessageSummary>> folderSources;
    std::unordered_set<MailboxRef> folderExhausted;
    std::optional<TaskHandle> folderTask;
    std::optional<TaskHandle> folderOlderTask;

private:
    ProfileBook book_;
    ChangeSignal changed_;
    std::weak_ptr<MailStore> store_;
};

}  // namespace corvane
