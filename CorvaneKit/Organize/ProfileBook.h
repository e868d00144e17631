#pragma once
// The one stored record of how the user arranged profiles and the sidebar (the content of
// Profiles.json): the profiles, the selected one, the order of accounts, a badge per account,
// the sidebar's expansion, the hidden and ordered favourites, and whether each account's inbox is
// listed. It answers which accounts a profile or the All view shows, whether an account may
// notify now, and when the next change of quiet state is due, and records drags of profiles,
// accounts and favourites. A plain value: the app loads, changes and saves it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/PersistedFile.h"
#include "Organize/AccountBadge.h"
#include "Organize/MailProfile.h"
#include "Organize/SidebarExpansion.h"
#include "Organize/UnifiedFolder.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct ProfileBook {
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;       // kept and written as read; nothing compares it
    std::vector<MailProfile> profiles;           // the tiles', menu's and digit shortcuts' order
    std::optional<Uuid> selectedProfileID;       // absent: the All view
    std::vector<Uuid> accountOrder;              // may lack new accounts and name removed ones
    std::map<std::string, AccountBadge> badges;  // by account UUID text
    SidebarExpansion expansion;
    std::set<UnifiedFolder> hiddenFavorites;
    std::vector<UnifiedFolder> favoriteOrder;  // may be partial and repeat (first one counts)
    std::optional<bool> showsAccountInboxes;   // absent: the number of accounts decides

    ProfileBook() = default;
    ProfileBook(std::vector<MailProfile> profiles, std::optional<Uuid> selectedProfileID,
                std::vector<Uuid> accountOrder, std::map<std::string, AccountBadge> badges,
                SidebarExpansion expansion, std::set<UnifiedFolder> hiddenFavorites,
                std::vector<UnifiedFolder> favoriteOrder, std::optional<bool> showsAccountInboxes);

    // --- Queries -------------------------------------------------------------------------------
    const MailProfile* selectedProfile() const;
    const MailProfile* profile(const Uuid& id) const;
    // The profiles that hold the account, in book order.
    std::vector<MailProfile> profilesContaining(const Uuid& account) const;
    // The accounts stably sorted by accountOrder; the ones it lacks follow in their given order.
    std::vector<Uuid> ordered(const std::vector<Uuid>& accounts) const;
    // What the profile (absent: All) shows, in the user's order. An id that names no profile
    // shows everything; All leaves out accounts only in profiles kept out of All.
    std::vector<Uuid> visibleAccounts(const std::vector<Uuid>& accounts,
                                      const std::optional<Uuid>& profileID) const;
    std::vector<Uuid> visibleAccounts(const std::vector<Uuid>& accounts) const;
    // The counts of the visible accounts added up (missing ones count 0).
    std::int64_t total(const std::optional<Uuid>& profileID, const std::vector<Uuid>& accounts,
                       const std::map<Uuid, std::int64_t>& counts) const;
    // Ctrl+digit: nullopt for no match; an inner nullopt for All (0); else the n-th profile's id.
    std::optional<std::optional<Uuid>> profileID(std::int64_t digit) const;
    // The stored badge unless it has no part.
    std::optional<AccountBadge> badge(const Uuid& account) const;
    // False below two accounts; else the stored choice; else true for two to five accounts.
    bool showsAccountInboxesFor(std::int64_t accountCount) const;
    // All eight kinds: favoriteOrder's first occurrences, then the rest in declaration order.
    std::vector<UnifiedFolder> effectiveFavoriteOrder() const;
    // The favourites shown: available and not hidden, in favourites order.
    std::vector<UnifiedFolder> unifiedFolders(const std::set<UnifiedFolder>& available) const;
    // A new profile with the first unused colour; the book is not changed.
    MailProfile makeProfile(std::string name, std::vector<Uuid> accountIDs) const;

    // --- Changes -------------------------------------------------------------------------------
    // Replaces the profile with the same id or appends it; its account ids lose repeats first.
    void save(MailProfile profile);
    void deleteProfile(const Uuid& id);
    // Selects the profile when it exists; otherwise (or for nullopt) the All view.
    void selectProfile(const std::optional<Uuid>& id);
    void setAccount(const Uuid& account, const Uuid& profileID, bool included);
    // An absent or empty badge removes the stored one.
    void setBadge(const std::optional<AccountBadge>& badge, const Uuid& account);
    void setFavorite(UnifiedFolder kind, bool hidden);
    // Forgets every account not kept (memberships, order, badge, expansion); true when the book
    // changed.
    bool prune(const std::vector<Uuid>& keeping);

    // --- Quiet time and the notification gate ------------------------------------------------------
    // True when the account is in no profile or one of its profiles is not quiet at `at`.
    bool allowsNotifications(const Uuid& accountID, Date at, const icu::Calendar& calendar) const;
    void setQuietUntil(const Uuid& profileID, const std::optional<Date>& until);
    // Clears every quiet-until at or before `now`; true when one was cleared.
    bool clearExpiredQuiet(Date now);
    // The earliest quiet-until later than `after`.
    std::optional<Date> nextQuietUntil(Date after) const;
    // The earliest moment after `after` at which some profile's quiet state can change: a
    // quiet-until, or an edge of quiet hours (midnight too when they cover the weekend) of a
    // profile whose notifications are on.
    std::optional<Date> nextQuietChange(Date after, const icu::Calendar& calendar) const;

    // --- Reordering ----------------------------------------------------------------------------------
    // Offsets and destinations outside the lists, and ids that name nothing, change nothing.
    void moveProfiles(const std::set<std::size_t>& offsets, std::size_t destination);
    // Drops one tile onto another: the moved profile ends where the target stood.
    void moveProfile(const Uuid& moved, const Uuid& onto);
    // Moves accounts within the shown list; accounts not shown keep their slots. accountOrder
    // becomes exactly `all` in the new order, and every profile's accounts follow it.
    void moveAccounts(const std::vector<Uuid>& visible, const std::vector<Uuid>& all,
                      const std::set<std::size_t>& offsets, std::size_t destination);
    // One shown account up (negative) or down (positive) by a number of places.
    void moveAccount(const Uuid& account, std::int64_t places, const std::vector<Uuid>& visible,
                     const std::vector<Uuid>& all);
    // Moves favourites within the shown ones; the others keep their slots.
    void moveFavorites(const std::vector<UnifiedFolder>& visible, const std::set<std::size_t>& offsets,
                       std::size_t destination);

    // Reads a stored book key by key, every key falling back to its default. Entries of the
    // profile, account-order, badge and expansion lists that cannot be read are dropped one by
    // one and counted in a partial result, so the loader keeps a copy of the file. Only a top
    // level that is not an object fails.
    static PersistedFile::DecodeResult<ProfileBook> read(const JsonReader& in);

    friend bool operator==(const ProfileBook&, const ProfileBook&) = default;
};

// The keys of the stored book; "selectedProfileID" and "showsAccountInboxes" only when present,
// "hiddenFavorites" sorted by raw value. Reading as ProfileBook::read, entries dropped or not.
template <>
struct JsonCodec<ProfileBook> {
    static void write(const JsonWriter& out, const ProfileBook& value);
    static JsonResult<ProfileBook> read(const JsonReader& in);
};

namespace PersistedFile {
template <>
struct TolerantJsonCodec<ProfileBook> {
    static DecodeResult<ProfileBook> read(const JsonReader& in) { return ProfileBook::read(in); }
};
}  // namespace PersistedFile

}  // namespace corvane

template <>
struct std::hash<corvane::ProfileBook> {
    std::size_t operator()(const corvane::ProfileBook& value) const noexcept;
};
