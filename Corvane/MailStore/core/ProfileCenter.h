#pragma once
// The app's one profile book and the working state of the open unified folder. It keeps the book
// in Profiles.json, tells the store when the selected profile or the accounts it shows changed,
// and keeps the folder state that the store's unified-folder operations alone write.
#include <filesystem>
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

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

namespace corvane {

class MailStore;
template <class T> class LocalJSONStore;

class ProfileCenter {
public:
    const ProfileBook& book() const { return book_; }
    ChangeSignal& changed() { return changed_; }

    // The store that follows the book; set once the store has started.
    void attach(std::weak_ptr<MailStore> store) { store_ = std::move(store); }

    // Reads the book from `file` once, in the background. Changes made before it is read are
    // kept and applied over the book read (never the other way round, which would lose every
    // saved profile at the next save); from then on every change is saved. A file that could
    // not be read, or was written by a newer version, is reported through the store's notice.
    static void startLoading(const std::shared_ptr<ProfileCenter>& center, std::filesystem::path file,
                             const asio::any_io_executor& main, const asio::any_io_executor& background);
    bool isLoaded() const { return loaded_; }
    // Resumes once every save queued so far has reached the file.
    asio::awaitable<void> flush() const;

    // Changes a copy of the book; when it differs it is published (and saved once loaded), and
    // the store re-applies the selection when the selected profile or the accounts it shows changed.
    // Before the file is read the change is kept and run again over the book read, after the
    // caller has returned: it must own what it uses (capture by value, never by reference).
    void update(const std::function<void(ProfileBook&)>& change);
    // Drops accounts the store no longer has from the profiles, as update() does.
    void syncAccounts();

    // --- The profile editor: the profile it shows (a stored one, or a new one not yet in the book).
    const std::optional<MailProfile>& editing() const { return editing_; }
    // Opens the editor on the stored profile; nothing when no profile has the id.
    void edit(const Uuid& profileID);
    // Opens the editor on a new, unnamed profile holding these accounts.
    void startNewProfile(std::vector<Uuid> accountIDs);
    void finishEditing();

    // --- The open unified folder
    std::vector<UnifiedFolderSource> folderSourceList;
    std::map<Uuid, std::vector<MessageSummary>> folderSources;
    std::unordered_set<MailboxRef> folderExhausted;
    std::optional<TaskHandle> folderTask;
    std::optional<TaskHandle> folderOlderTask;

private:
    void finishLoading(ProfileBook loaded);

    ProfileBook book_;
    std::optional<MailProfile> editing_;
    bool loaded_ = false;
    std::shared_ptr<LocalJSONStore<ProfileBook>> file_;
    std::vector<std::function<void(ProfileBook&)>> early_;  // changes waiting for the file
    ChangeSignal changed_;
    std::weak_ptr<MailStore> store_;
};

}  // namespace corvane
