/*
 * Keeps the user's arrangement of profiles, accounts and favourites in one value, which the
 * queries read and the changes edit in place. Account and favourite lists come in from the caller
 * and are sorted or filtered by the stored order, so a stored order may be incomplete or outdated.
 * Drags run on text: ids or raw values are rearranged as strings, turned back, and woven into the
 * full list by refill. Profiles are tied to the selection by id alone, so reading, deleting and
 * pruning end by clearing a selection that names no profile. Reading collects unreadable entries
 * instead of failing, and the plain codec then accepts such a partial book.
 */
#include "Organize/ProfileBook.h"

#include <algorithm>
#include <unordered_set>

#include "Organize/DroppedEntries.h"
#include "Organize/SidebarOrder.h"
#include "Support/HashCombine.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {

// Colour indexes count modulo this number, and makeProfile tries each value from 0 up to one below
// it.
constexpr std::int64_t kColorCount = 24;

// Needed because sortedByOrder and movedItems are given their order as strings; uuids is the way
// back.
std::vector<std::string> texts(const std::vector<Uuid>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (const Uuid& id : ids) out.push_back(id.string());
    return out;
}

// Text that does not parse is skipped, so the result can be shorter than the input; the order
// stays.
std::vector<Uuid> uuids(const std::vector<std::string>& texts) {
    std::vector<Uuid> out;
    out.reserve(texts.size());
    for (const std::string& text : texts)
        if (const auto id = Uuid::parse(text)) out.push_back(*id);
    return out;
}

// A linear search, because membership lists are vectors whose order matters to the user.
bool contains(const std::vector<Uuid>& list, const Uuid& id) {
    return std::ranges::find(list, id) != list.end();
}

// A destination is a gap between entries, so it may equal the size, while an offset names an entry
// and may not. With three entries, destination 3 is accepted and offset 3 refused. The set is
// sorted, so checking its largest offset covers the rest.
bool withinList(const std::set<std::size_t>& offsets, std::size_t destination, std::size_t size) {
    return destination <= size && (offsets.empty() || *offsets.rbegin() < size);
}

// `full` with every entry that `shown` holds replaced, slot by slot, by the next of `moved`; the
// others keep their slots.
template <class T, class Shown>
void refill(std::vector<T>& full, const Shown& shown, const std::vector<T>& moved) {
    // Example: full A B C D, shown A C D, moved D A C. A's slot takes D, B stays, C's slot takes A
    // and D's slot takes C, giving D B A C. Each entry is tested before it is overwritten, so the
    // test sees the old occupant of the slot.
    std::size_t next = 0;
    for (T& entry : full) {
        // Keeps moved[next] in range when `full` has more shown entries than `moved`; the slots
        // left over keep what they hold.
        if (next == moved.size()) break;
        if (shown(entry)) entry = moved[next++];
    }
}

}  // namespace

// Takes the parts as given and leaves version at its default. A selection that names no profile is
// not cleared here, so selectedProfile answers null for it and visibleAccounts shows everything.
ProfileBook::ProfileBook(std::vector<MailProfile> profiles, std::optional<Uuid> selectedProfileID,
                         std::vector<Uuid> accountOrder, std::map<std::string, AccountBadge> badges,
                         SidebarExpansion expansion, std::set<UnifiedFolder> hiddenFavorites,
                         std::vector<UnifiedFolder> favoriteOrder, std::optional<bool> showsAccountInboxes)
    : profiles(std::move(profiles)),
      selectedProfileID(selectedProfileID),
      accountOrder(std::move(accountOrder)),
      badges(std::move(badges)),
      expansion(std::move(expansion)),
      hiddenFavorites(std::move(hiddenFavorites)),
      favoriteOrder(std::move(favoriteOrder)),
      showsAccountInboxes(showsAccountInboxes) {}

// --- Queries ---------------------------------------------------------------------------------------

const MailProfile* ProfileBook::selectedProfile() const {
    // Null means either the All view or a selected id that names no profile.
    return selectedProfileID ? profile(*selectedProfileID) : nullptr;
}

// The pointer leads into the profiles vector, so it must not be kept across a save, deletion or
// reordering, which can move or remove the element. Null when no profile has the id.
const MailProfile* ProfileBook::profile(const Uuid& id) const {
    const auto found = std::ranges::find(profiles, id, &MailProfile::id);
    return found == profiles.end() ? nullptr : &*found;
}

// Returns copies, so the result stays usable after the book changes, but editing it does not
// change the book.
std::vector<MailProfile> ProfileBook::profilesContaining(const Uuid& account) const {
    std::vector<MailProfile> found;
    for (const MailProfile& candidate : profiles)
        if (contains(candidate.accountIDs, account)) found.push_back(candidate);
    return found;
}

std::vector<Uuid> ProfileBook::ordered(const std::vector<Uuid>& accounts) const {
    return sortedByOrder(accounts, texts(accountOrder), [](const Uuid& id) { return id.string(); });
}

std::vector<Uuid> ProfileBook::visibleAccounts(const std::vector<Uuid>& accounts,
                                               const std::optional<Uuid>& profileID) const {
    // Sorted first and only thinned out afterwards, so both views keep the user's order, and a
    // profile's account that is not in `accounts` never appears.
    std::vector<Uuid> result = ordered(accounts);
    if (profileID) {
        const MailProfile* chosen = profile(*profileID);
        // An unknown id skips the All view's exclusions too, so even accounts kept out of All are
        // returned.
        if (!chosen) return result;
        std::erase_if(result, [&](const Uuid& id) { return !contains(chosen->accountIDs, id); });
        return result;
    }
    // An account in a profile left out of All is hidden unless another profile that is part of All
    // holds it as well. In Work (out) alone it is hidden, in Work and Home (in) it is shown, and
    // in no profile it is in neither set and is shown.
    std::set<Uuid> excluded;
    std::set<Uuid> included;
    for (const MailProfile& each : profiles)
        (each.includeInAll ? included : excluded).insert(each.accountIDs.begin(), each.accountIDs.end());
    std::erase_if(result, [&](const Uuid& id) { return excluded.contains(id) && !included.contains(id); });
    return result;
}

std::vector<Uuid> ProfileBook::visibleAccounts(const std::vector<Uuid>& accounts) const {
    return visibleAccounts(accounts, selectedProfileID);
}

// Goes through visibleAccounts, so a count belonging to an account the view leaves out is not
// added.
std::int64_t ProfileBook::total(const std::optional<Uuid>& profileID, const std::vector<Uuid>& accounts,
                                const std::map<Uuid, std::int64_t>& counts) const {
    std::int64_t sum = 0;
    for (const Uuid& account : visibleAccounts(accounts, profileID))
        if (const auto found = counts.find(account); found != counts.end()) sum += found->second;
    return sum;
}

std::optional<std::optional<Uuid>> ProfileBook::profileID(std::int64_t digit) const {
    // Yields a filled outer optional with an empty inner one, which callers must tell apart from
    // the plain nullopt below: this one selects All, that one means the digit matches nothing.
    if (digit == 0) return std::optional<Uuid>{};
    // Negative digits are refused before the cast to an unsigned type. With three profiles, digit
    // 3 gives profiles[2] and digit 4 gives nothing; a tenth profile has no digit.
    if (digit < 1 || digit > 9 || static_cast<std::size_t>(digit) > profiles.size()) return std::nullopt;
    return std::optional<Uuid>{profiles[static_cast<std::size_t>(digit) - 1].id};
}

std::optional<AccountBadge> ProfileBook::badge(const Uuid& account) const {
    const auto found = badges.find(account.string());
    // setBadge stores no empty badge, but a badge that was read or passed to the constructor may
    // be empty and counts as absent here.
    if (found == badges.end() || found->second.isEmpty()) return std::nullopt;
    return found->second;
}

bool ProfileBook::showsAccountInboxesFor(std::int64_t accountCount) const {
    if (accountCount < 2) return false;
    // Reached only with two or more accounts, so a stored true does not list the inbox of a single
    // account.
    if (showsAccountInboxes) return *showsAccountInboxes;
    return accountCount < 6;
}

std::vector<UnifiedFolder> ProfileBook::effectiveFavoriteOrder() const {
    std::vector<UnifiedFolder> order;
    // Skips a kind already listed, which lets the stored order come first and the full list fill
    // the gaps. With kinds A B C and a stored order C A C, the result is C A B.
    const auto add = [&](UnifiedFolder kind) {
        if (std::ranges::find(order, kind) == order.end()) order.push_back(kind);
    };
    for (const UnifiedFolder kind : favoriteOrder) add(kind);
    for (const UnifiedFolder kind : UnifiedFolder::allCases()) add(kind);
    return order;
}

// Hiding a favourite does not touch the order, so it returns to its old place when shown again.
std::vector<UnifiedFolder> ProfileBook::unifiedFolders(const std::set<UnifiedFolder>& available) const {
    std::vector<UnifiedFolder> shown;
    for (const UnifiedFolder kind : effectiveFavoriteOrder())
        if (available.contains(kind) && !hiddenFavorites.contains(kind)) shown.push_back(kind);
    return shown;
}

MailProfile ProfileBook::makeProfile(std::string name, std::vector<Uuid> accountIDs) const {
    std::set<std::int64_t> used;
    // Brings any stored index into 0 to 23 before comparing. The remainder of a negative number is
    // negative in C++, hence the added count: -1 becomes 23, and 25 becomes 1.
    for (const MailProfile& each : profiles)
        used.insert(((each.colorIndex % kColorCount) + kColorCount) % kColorCount);
    // Stands only when every colour is taken, and then cycles with the number of profiles: 24
    // profiles give 0, 25 give 1.
    std::int64_t colour = static_cast<std::int64_t>(profiles.size() % kColorCount);
    for (std::int64_t candidate = 0; candidate < kColorCount; ++candidate) {
        if (!used.contains(candidate)) {
            colour = candidate;
            break;
        }
    }
    MailProfile made;
    // A fresh id makes a later save append this profile instead of replacing one.
    made.id = Uuid::random();
    made.name = std::move(name);
    made.colorIndex = colour;
    made.accountIDs = std::move(accountIDs);
    return made;
}

// --- Changes ---------------------------------------------------------------------------------------

void ProfileBook::save(MailProfile profile) {
    std::vector<Uuid> unique;
    for (const Uuid& account : profile.accountIDs)
        if (!contains(unique, account)) unique.push_back(account);
    profile.accountIDs = std::move(unique);
    // Replacing in place keeps the profile's position, and with it its digit, and leaves a
    // selection of it valid.
    const auto found = std::ranges::find(profiles, profile.id, &MailProfile::id);
    if (found != profiles.end())
        *found = std::move(profile);
    else
        profiles.push_back(std::move(profile));
}

void ProfileBook::deleteProfile(const Uuid& id) {
    std::erase_if(profiles, [&](const MailProfile& each) { return each.id == id; });
    // A selection left behind would name no profile, and visibleAccounts would then show accounts
    // that All leaves out.
    if (selectedProfileID == id) selectedProfileID.reset();
}

void ProfileBook::selectProfile(const std::optional<Uuid>& id) {
    selectedProfileID = id && profile(*id) ? id : std::nullopt;
}

// Repeating a call changes nothing: an account already present is not added again, and a new one
// goes to the end. An unknown profile is ignored.
void ProfileBook::setAccount(const Uuid& account, const Uuid& profileID, bool included) {
    const auto found = std::ranges::find(profiles, profileID, &MailProfile::id);
    if (found == profiles.end()) return;
    if (!included)
        std::erase(found->accountIDs, account);
    else if (!contains(found->accountIDs, account))
        found->accountIDs.push_back(account);
}

void ProfileBook::setBadge(const std::optional<AccountBadge>& badge, const Uuid& account) {
    if (!badge || badge->isEmpty())
        badges.erase(account.string());
    else
        badges.insert_or_assign(account.string(), *badge);
}

void ProfileBook::setFavorite(UnifiedFolder kind, bool hidden) {
    if (hidden)
        hiddenFavorites.insert(kind);
    else
        hiddenFavorites.erase(kind);
}

bool ProfileBook::prune(const std::vector<Uuid>& keeping) {
    // A full copy, compared at the end, so the result is true only if some field really differs,
    // whichever step changed it.
    const ProfileBook before = *this;
    const std::set<Uuid> kept(keeping.begin(), keeping.end());
    const auto gone = [&](const Uuid& id) { return !kept.contains(id); };
    for (MailProfile& each : profiles) std::erase_if(each.accountIDs, gone);
    std::erase_if(accountOrder, gone);
    std::set<std::string> keys;
    // Badges are keyed by the id's text, so the kept ids are needed in that form as well.
    for (const Uuid& id : kept) keys.insert(id.string());
    std::erase_if(badges, [&](const auto& entry) { return !keys.contains(entry.first); });
    expansion.prune(kept);
    // Profiles emptied above remain in the book, so this clears only a selection that named no
    // profile beforehand.
    if (selectedProfileID && !profile(*selectedProfileID)) selectedProfileID.reset();
    return *this != before;
}

// --- Quiet time ------------------------------------------------------------------------------------

bool ProfileBook::allowsNotifications(const Uuid& accountID, Date at, const icu::Calendar& calendar) const {
    // One profile that is not quiet is enough, whatever the others say. An account in a quiet Work
    // and a loud Home may notify, one in Work alone may not, and one in no profile may, which is
    // why membership is tracked separately.
    bool inProfile = false;
    for (const MailProfile& each : profiles) {
        if (!contains(each.accountIDs, accountID)) continue;
        inProfile = true;
        if (!each.isQuiet(at, calendar)) return true;
    }
    return !inProfile;
}

void ProfileBook::setQuietUntil(const Uuid& profileID, const std::optional<Date>& until) {
    const auto found = std::ranges::find(profiles, profileID, &MailProfile::id);
    if (found != profiles.end()) found->quietUntil = until;
}

bool ProfileBook::clearExpiredQuiet(Date now) {
    bool changed = false;
    for (MailProfile& each : profiles) {
        // A time equal to `now` counts as over. nextQuietUntil looks strictly later, so no moment
        // is both cleared here and reported there as still to come for the same time.
        if (each.quietUntil && *each.quietUntil <= now) {
            each.quietUntil.reset();
            changed = true;
        }
    }
    return changed;
}

std::optional<Date> ProfileBook::nextQuietUntil(Date after) const {
    std::optional<Date> earliest;
    for (const MailProfile& each : profiles)
        if (each.quietUntil && *each.quietUntil > after && (!earliest || *each.quietUntil < *earliest))
            earliest = each.quietUntil;
    return earliest;
}

std::optional<Date> ProfileBook::nextQuietChange(Date after, const icu::Calendar& calendar) const {
    // Starts from the quiet-until times of all profiles, including those with notifications off,
    // which the loop below skips.
    std::optional<Date> earliest = nextQuietUntil(after);
    WallCalendar wall(calendar);
    for (const MailProfile& each : profiles) {
        if (!each.notificationsEnabled || !each.quietHours) continue;
        // A set, so equal start and end times are looked up once. For quiet hours from 22:00 to
        // 07:00 asked at 23:00, the candidates are the next 07:00 and the next 22:00, and 07:00
        // wins.
        std::set<int> boundaries{each.quietHours->start, each.quietHours->end};
        // Cover of whole weekend days begins and ends at midnight. The lookup is given no weekday,
        // so midnight is a candidate on working days too, and the state may turn out unchanged at
        // the returned moment.
        if (each.quietHours->allWeekend) boundaries.insert(0);
        for (const int boundary : boundaries) {
            const auto t = wall.nextTimeOfDay(after, boundary);
            if (t && (!earliest || *t < *earliest)) earliest = t;
        }
    }
    return earliest;
}

// --- Reordering ------------------------------------------------------------------------------------

void ProfileBook::moveProfiles(const std::set<std::size_t>& offsets, std::size_t destination) {
    if (!withinList(offsets, destination, profiles.size())) return;
    // The ids are collected before `profiles` is moved into the sort, which then arranges the
    // profiles by the rearranged id list.
    std::vector<std::string> ids;
    for (const MailProfile& each : profiles) ids.push_back(each.id.string());
    profiles = sortedByOrder(std::move(profiles), movedItems(ids, offsets, destination),
                             [](const MailProfile& each) { return each.id.string(); });
}

void ProfileBook::moveProfile(const Uuid& moved, const Uuid& onto) {
    if (moved == onto) return;
    const auto s = std::ranges::find(profiles, moved, &MailProfile::id);
    const auto t = std::ranges::find(profiles, onto, &MailProfile::id);
    if (s == profiles.end() || t == profiles.end()) return;
    const auto from = static_cast<std::size_t>(s - profiles.begin());
    const auto to = static_cast<std::size_t>(t - profiles.begin());
    // The destination is a gap counted before the profile is taken out, so moving down needs the
    // gap behind the target. In A B C, A onto C gives destination 3 and B C A; C onto A gives
    // destination 0 and C A B.
    moveProfiles({from}, from < to ? to + 1 : to);
}

void ProfileBook::moveAccounts(const std::vector<Uuid>& visible, const std::vector<Uuid>& all,
                               const std::set<std::size_t>& offsets, std::size_t destination) {
    if (!withinList(offsets, destination, visible.size())) return;
    // Only the shown accounts are rearranged here; refill then puts them into the slots that shown
    // accounts hold in the full order. With all A B C and shown A C, moving C to the front gives C
    // A, and the full order becomes C B A.
    const std::vector<Uuid> moved = uuids(movedItems(texts(visible), offsets, destination));
    std::vector<Uuid> full = ordered(all);
    refill(
        full, [&](const Uuid& id) { return contains(visible, id); }, moved);
    // Replaces the old order outright, so ids that are not in `all` drop out of it.
    accountOrder = full;
    for (MailProfile& each : profiles) {
        // Rebuilt in two passes: members found in the new order first, then those it lacks in
        // their former order, so no membership is lost. With the order C B A, a profile holding X
        // A C becomes C A X.
        std::vector<Uuid> members;
        for (const Uuid& id : full)
            if (contains(each.accountIDs, id)) members.push_back(id);
        for (const Uuid& id : each.accountIDs)
            if (!contains(full, id)) members.push_back(id);
        each.accountIDs = std::move(members);
    }
}

void ProfileBook::moveAccount(const Uuid& account, std::int64_t places, const std::vector<Uuid>& visible,
                              const std::vector<Uuid>& all) {
    const auto found = std::ranges::find(visible, account);
    if (found == visible.end()) return;
    const auto i = static_cast<std::int64_t>(found - visible.begin());
    // `places` can be any 64-bit value, so the sum is checked for overflow before its range. A
    // move beyond either end is ignored, not shortened to fit.
    std::int64_t j = 0;
    if (__builtin_add_overflow(i, places, &j) || j < 0 || j >= static_cast<std::int64_t>(visible.size()))
        return;
    // Moving down aims at the gap behind the new position: from index 0 by 2, j is 2 and the
    // destination 3. Moving up aims at the new position itself: from index 2 by -1, the
    // destination is 1.
    moveAccounts(visible, all, {static_cast<std::size_t>(i)},
                 static_cast<std::size_t>(places > 0 ? j + 1 : j));
}

void ProfileBook::moveFavorites(const std::vector<UnifiedFolder>& visible,
                                const std::set<std::size_t>& offsets, std::size_t destination) {
    if (!withinList(offsets, destination, visible.size())) return;
    std::vector<std::string> raw;
    for (const UnifiedFolder kind : visible) raw.emplace_back(kind.rawValue());
    std::vector<UnifiedFolder> moved;
    for (const std::string& text : movedItems(raw, offsets, destination))
        if (const auto kind = UnifiedFolder::fromRawValue(text)) moved.push_back(*kind);
    // Starting from the effective order makes the stored one complete and free of repeats after
    // the first drag, and gives hidden kinds a slot to keep.
    std::vector<UnifiedFolder> full = effectiveFavoriteOrder();
    refill(
        full, [&](UnifiedFolder kind) { return std::ranges::find(visible, kind) != visible.end(); }, moved);
    favoriteOrder = std::move(full);
}

// --- Coding ----------------------------------------------------------------------------------------

PersistedFile::DecodeResult<ProfileBook> ProfileBook::read(const JsonReader& in) {
    // The only early return: anything wrong further down leaves a default or is recorded in
    // `dropped`.
    if (const JsonObjectReader probe(in); !probe.ok()) return std::unexpected(*probe.firstError());
    DroppedEntries dropped("ProfileBook");
    ProfileBook book;
    // Treats an explicit null like a missing key, so it leaves the default and is not counted as
    // dropped.
    const auto member = [&](std::string_view key) -> std::optional<JsonReader> {
        auto found = in.member(key);
        if (!found || found->isNull()) return std::nullopt;
        return found;
    };
    // A version of the wrong type is passed over without being recorded, as are such values for
    // the selection and showsAccountInboxes.
    if (const auto value = member("version"))
        if (auto version = value->read<std::int64_t>()) book.version = *version;
    if (const auto value = member("profiles")) {
        if (const auto size = value->arraySize()) {
            for (std::size_t i = 0; i < *size; ++i) {
                // `dropped` is handed on so that losses inside a profile can be recorded while the
                // profile itself is kept.
                auto profile = MailProfile::read(value->element(i), dropped);
                if (profile)
                    book.profiles.push_back(std::move(*profile));
                else
                    dropped.add(profile.error());
            }
        } else {
            dropped.add(size.error());
        }
    }
    if (const auto value = member("selectedProfileID"))
        if (auto id = value->read<Uuid>()) book.selectedProfileID = *id;
    if (const auto value = member("accountOrder")) book.accountOrder = dropped.array<Uuid>(*value);
    if (const auto value = member("badges")) book.badges = dropped.object<AccountBadge>(*value);
    if (const auto value = member("expansion")) {
        // Both maps are read independently, so one that is missing or damaged does not cost the
        // other.
        if (const JsonObjectReader probe(*value); probe.ok()) {
            if (const auto accounts = value->member("accounts"); accounts && !accounts->isNull())
                book.expansion.accounts = dropped.object<bool>(*accounts);
            if (const auto sections = value->member("sections"); sections && !sections->isNull())
                book.expansion.sections = dropped.object<bool>(*sections);
        } else {
            dropped.add(*probe.firstError());
        }
    }
    // Unknown kinds (a later version's, or damage) are skipped by design: they name nothing here.
    const auto kinds = [&](const JsonReader& array) {
        std::vector<UnifiedFolder> found;
        // A value that is not an array has no size here, so the loop does not run and the list
        // stays empty.
        const auto size = array.arraySize();
        for (std::size_t i = 0; size && i < *size; ++i)
            if (const auto text = array.element(i).read<std::string>())
                if (const auto kind = UnifiedFolder::fromRawValue(*text)) found.push_back(*kind);
        return found;
    };
    if (const auto value = member("hiddenFavorites")) {
        const std::vector<UnifiedFolder> hidden = kinds(*value);
        book.hiddenFavorites.insert(hidden.begin(), hidden.end());
    }
    if (const auto value = member("favoriteOrder")) book.favoriteOrder = kinds(*value);
    if (const auto value = member("showsAccountInboxes"))
        if (auto shows = value->read<bool>()) book.showsAccountInboxes = *shows;
    // Must follow the reading of the profiles: the selected one may have been dropped as
    // unreadable, and the book then opens in the All view.
    if (book.selectedProfileID && !book.profile(*book.selectedProfileID)) book.selectedProfileID.reset();
    return dropped.result(std::move(book));
}

void JsonCodec<ProfileBook>::write(const JsonWriter& out, const ProfileBook& value) {
    std::vector<std::string> hidden;
    for (const UnifiedFolder kind : value.hiddenFavorites) hidden.emplace_back(kind.rawValue());
    // The set is ordered by UnifiedFolder's own comparison; sorting the raw values makes the
    // written order depend on the text alone.
    std::ranges::sort(hidden);
    out.object()
        .set("version", value.version)
        .set("profiles", value.profiles)
        .set("selectedProfileID", value.selectedProfileID)
        .set("accountOrder", value.accountOrder)
        .set("badges", value.badges)
        .set("expansion", value.expansion)
        .set("hiddenFavorites", hidden)
        .set("favoriteOrder", value.favoriteOrder)
        .set("showsAccountInboxes", value.showsAccountInboxes);
}

JsonResult<ProfileBook> JsonCodec<ProfileBook>::read(const JsonReader& in) {
    auto book = ProfileBook::read(in);
    if (book) return std::move(*book);
    // A book with dropped entries counts as success here and the losses go unreported. A caller
    // that must know of them has to use ProfileBook::read or the tolerant codec.
    if (auto* partial = std::get_if<PersistedFile::PartialDecodeError<ProfileBook>>(&book.error()))
        return std::move(partial->readable);
    return std::unexpected(std::get<JsonError>(book.error()));
}

}  // namespace corvane

// Mixes in the fields that equality compares, in a fixed order; the map and the set iterate
// sorted, so equal books give equal hashes. A field added here must also take part in the
// comparison, or equal books could hash differently.
std::size_t std::hash<corvane::ProfileBook>::operator()(const corvane::ProfileBook& value) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(value.version);
    for (const corvane::MailProfile& profile : value.profiles)
        corvane::hashCombine(seed, std::hash<corvane::MailProfile>{}(profile));
    corvane::hashCombine(seed, std::hash<std::optional<corvane::Uuid>>{}(value.selectedProfileID));
    for (const corvane::Uuid& id : value.accountOrder)
        corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(id));
    for (const auto& [key, badge] : value.badges) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<corvane::AccountBadge>{}(badge));
    }
    corvane::hashCombine(seed, std::hash<corvane::SidebarExpansion>{}(value.expansion));
    for (const corvane::UnifiedFolder kind : value.hiddenFavorites)
        corvane::hashCombine(seed, std::hash<corvane::UnifiedFolder>{}(kind));
    for (const corvane::UnifiedFolder kind : value.favoriteOrder)
        corvane::hashCombine(seed, std::hash<corvane::UnifiedFolder>{}(kind));
    corvane::hashCombine(seed, std::hash<std::optional<bool>>{}(value.showsAccountInboxes));
    return seed;
}
