#pragma once
// The app's one profile book and the working state of the open unified folder. It keeps the book
// in Profiles.json, tells the store when the selected profile or the accounts it shows changed,
// ends temporary quiet times when they run out (and tells its observers when quiet hours begin or
// end), and keeps the folder state that the store's unified-folder operations alone write.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MailStore/core/ChangeSignal.h"
#include "MailStore/core/StoreTask.h"
#include "Organize/ProfileBook.h"
#include "Organize/UnifiedFolderSource.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

#include <unicode/uversion.h>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class Clock;
class MailStore;
template <class T> class LocalJSONStore;

class ProfileCenter : public std::enable_shared_from_this<ProfileCenter> {
public:
    const ProfileBook& book() const { return book_; }
    ChangeSignal& changed() { return changed_; }

    // The store that follows the book; set once the store has started.
    void attach(std::weak_ptr<MailStore> store) { store_ = std::move(store); }

    // Reads the book from `file` once, in the background. Changes made before it is read are
    // kept and applied over the book read (never the other way round, which would lose every
    // saved profile at the next save); from then on every change is saved. A file that could
    // not be read, or was written by a newer version, is reported through the store's notice.
    // The quiet timer runs on `main` in `clock`'s time.
    static void startLoading(const std::shared_ptr<ProfileCenter>& center, std::filesystem::path file,
                             const asio::any_io_executor& main, const asio::any_io_executor& background,
                             std::shared_ptr<Clock> clock);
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

    // --- Named changes, each one update(). Ids that name no profile change nothing.
    // nullopt, or an id no profile has, selects All.
    void select(const std::optional<Uuid>& profileID);
    // Replaces or appends the profile; selects it when asked or when it is new to the book.
    void save(const MailProfile& profile, bool select);
    void saveProfiles(const std::vector<MailProfile>& profiles);
    void deleteProfile(const Uuid& profileID);
    // Blank names (after trimming spaces and line breaks) change nothing.
    void rename(const Uuid& profileID, const std::string& name);
    void moveProfiles(const std::set<std::size_t>& offsets, std::size_t destination);
    // One place up (negative) or down (positive); nothing past either end.
    void moveProfile(const Uuid& profileID, std::int64_t offset);
    // Drops one profile's tile onto another's place.
    void moveProfile(const Uuid& moved, const Uuid& onto);
    void setAccount(const Uuid& accountID, const Uuid& profileID, bool included);
    void setQuietHours(const std::optional<QuietHours>& hours, const Uuid& profileID);
    void setIncludeInAll(bool included, const Uuid& profileID);
    // Quiet for that many seconds from now; nullopt resumes notifications.
    void quiet(const Uuid& profileID, std::optional<double> seconds);
    // Turning notifications on also ends a quiet-until.
    void setNotificationsEnabled(bool enabled, const Uuid& profileID);
    void setSectionExpanded(const std::string& section, bool expanded);
    void setAllSectionsExpanded(bool expanded);
    void setAccountsExpanded(bool expanded, const std::vector<Uuid>& accountIDs);
    void setShowsAccountInboxes(bool shows);
    void setFavoriteHidden(UnifiedFolder kind, bool hidden);
    // Seconds from `now` to 08:00 on the next calendar day, at least 60.
    static double secondsUntilTomorrowMorning(Date now, const icu::Calendar& calendar);

    // --- The quiet timer: aimed at the next change of some profile's quiet state; clears the
    // quiet-untils that ran out, or tells the observers when quiet hours begin or end.
    void scheduleQuietTimer();
    // Clears the quiet-untils at or before now, as a change of the book.
    void expireQuietTimes();
    // The wall clock jumped (a test's clock, a wake from sleep): what ran out ends now.
    void clockMoved();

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
    std::shared_ptr<Clock> clock_;
    asio::any_io_executor main_;
    std::optional<TaskHandle> quietTask_;
};

}  // namespace corvane
