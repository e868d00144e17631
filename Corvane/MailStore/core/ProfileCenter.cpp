/*
 * Keeps the profile book in memory and passes edits of it through update(), which saves, re-arms
 * the quiet timer, signals changed_ and tells the store when the selection or the visible accounts
 * differ. startLoading() reads the file; edits made while it is being read are queued in early_
 * and replayed on the loaded book by finishLoading(). One waiting task wakes at the next
 * quiet-time change and, through clockMoved(), leads to the next wait. The draft in editing_ is
 * separate from the book and goes through none of this.
 */
#include "MailStore/core/ProfileCenter.h"

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreTask.h"
#include "Support/Clock.h"
#include "Support/Text.h"
#include "Support/WallCalendar.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include <unicode/calendar.h>

namespace corvane {

namespace {

std::vector<Uuid> accountIDs(const MailStore& store) {
    std::vector<Uuid> ids;
    for (const auto& account : store.accounts()) ids.push_back(account.id);
    return ids;
}

// The person's own calendar: quiet hours and "tomorrow" are wall-clock times.
std::unique_ptr<icu::Calendar> personalCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

// Works on a copy, so a change that alters nothing ends at the comparison with no save or signal.
// While the file is loading a change may run twice, now and again in finishLoading(), so it must
// capture its data by value and hold no pointers into the book.
void ProfileCenter::update(const std::function<void(ProfileBook&)>& change) {
    ProfileBook copy = book_;
    change(copy);
    if (copy == book_) return;
    if (file_ && !loaded_) early_.push_back(change);
    auto store = store_.lock();
    const auto ids = store ? accountIDs(*store) : std::vector<Uuid>{};
    // Both books are measured against the same ids, and before book_ is replaced, since afterwards
    // the old state is gone.
    const bool selectionChanged = copy.selectedProfileID != book_.selectedProfileID ||
                                  copy.visibleAccounts(ids) != book_.visibleAccounts(ids);
    // Replaced before the timer, the signal and the store run, so they see the new book.
    book_ = std::move(copy);
    if (file_ && loaded_) file_->saveAsync(book_);
    scheduleQuietTimer();
    changed_.emit();
    if (store && selectionChanged) store->applySelectedProfile();
}

void ProfileCenter::startLoading(const std::shared_ptr<ProfileCenter>& center, std::filesystem::path file,
                                 const asio::any_io_executor& main, const asio::any_io_executor& background,
                                 std::shared_ptr<Clock> clock) {
    if (center->file_) return;
    center->main_ = main;
    center->clock_ = std::move(clock);
    center->file_ = std::make_shared<LocalJSONStore<ProfileBook>>(std::move(file), background);
    std::weak_ptr<ProfileCenter> weak = center;
    // The task holds the file store but only a weak reference to the center, so a center released
    // during the read is not kept alive and the result is dropped.
    StoreTask::spawn(main, [weak, fileStore = center->file_](TaskHandle) -> asio::awaitable<void> {
        auto reading = fileStore->loadCheckedAsync();
        auto load = co_await std::move(reading);
        auto self = weak.lock();
        if (!self) co_return;
        if (const auto problem = load.problem())
            if (auto store = self->store_.lock()) store->reportFileRecovery("profiles", problem->backup, problem->text);
        self->finishLoading(std::move(load).value().value_or(ProfileBook{}));
    });
}

asio::awaitable<void> ProfileCenter::flush() const {
    if (!file_) co_return;
    auto written = file_->flush();
    co_await std::move(written);
}

// Replays the queued changes in their original order on the loaded book. loaded_ has to be set
// before the signal and syncAccounts(): an update made there would otherwise go into early_, which
// has just been emptied and is not read again, instead of being saved.
void ProfileCenter::finishLoading(ProfileBook loaded) {
    const auto changes = std::exchange(early_, {});
    for (const auto& change : changes) change(loaded);
    loaded_ = true;
    auto store = store_.lock();
    const auto ids = store ? accountIDs(*store) : std::vector<Uuid>{};
    const bool selectionChanged = loaded.selectedProfileID != book_.selectedProfileID ||
                                  loaded.visibleAccounts(ids) != book_.visibleAccounts(ids);
    book_ = std::move(loaded);
    // The early changes exist only in memory so far.
    if (!changes.empty()) file_->saveAsync(book_);
    scheduleQuietTimer();
    changed_.emit();
    syncAccounts();
    if (store && selectionChanged) store->applySelectedProfile();
}

void ProfileCenter::edit(const Uuid& profileID) {
    const MailProfile* profile = book_.profile(profileID);
    if (profile == nullptr) return;
    editing_ = *profile;
    changed_.emit();
}

void ProfileCenter::startNewProfile(std::vector<Uuid> accountIDs) {
    editing_ = book_.makeProfile("", std::move(accountIDs));
    changed_.emit();
}

void ProfileCenter::finishEditing() {
    if (!editing_) return;
    editing_.reset();
    changed_.emit();
}

// Returns without a store rather than prune against an empty account list.
void ProfileCenter::syncAccounts() {
    auto store = store_.lock();
    if (!store) return;
    const auto ids = accountIDs(*store);
    update([ids](ProfileBook& book) { book.prune(ids); });
}

void ProfileCenter::select(const std::optional<Uuid>& profileID) {
    update([profileID](ProfileBook& book) { book.selectProfile(profileID); });
}

void ProfileCenter::save(const MailProfile& profile, bool select) {
    update([profile, select](ProfileBook& book) {
        // Asked before book.save(), after which the profile would be found in either case. A new
        // profile becomes selected even when select is false.
        const bool isNew = book.profile(profile.id) == nullptr;
        book.save(profile);
        if (select || isNew) book.selectProfile(profile.id);
    });
}

// One update for the whole list, so one save and one signal; unlike save(), it selects nothing
// itself.
void ProfileCenter::saveProfiles(const std::vector<MailProfile>& profiles) {
    update([profiles](ProfileBook& book) {
        for (const auto& profile : profiles) book.save(profile);
    });
}

void ProfileCenter::deleteProfile(const Uuid& profileID) {
    update([profileID](ProfileBook& book) { book.deleteProfile(profileID); });
}

void ProfileCenter::rename(const Uuid& profileID, const std::string& name) {
    const std::string trimmed(text::trimWhitespaceAndNewlines(name));
    if (trimmed.empty()) return;
    update([profileID, trimmed](ProfileBook& book) {
        const MailProfile* found = book.profile(profileID);
        if (found == nullptr) return;
        MailProfile renamed = *found;
        renamed.name = trimmed;
        book.save(std::move(renamed));
    });
}

void ProfileCenter::moveProfiles(const std::set<std::size_t>& offsets, std::size_t destination) {
    update([offsets, destination](ProfileBook& book) { book.moveProfiles(offsets, destination); });
}

void ProfileCenter::moveProfile(const Uuid& profileID, std::int64_t offset) {
    const auto& profiles = book_.profiles;
    const auto found = std::ranges::find(profiles, profileID, &MailProfile::id);
    if (found == profiles.end()) return;
    const auto index = static_cast<std::int64_t>(found - profiles.begin());
    const std::int64_t target = index + offset;
    // A step past either end is ignored, not clamped.
    if (target < 0 || target >= static_cast<std::int64_t>(profiles.size())) return;
    // The destination is the gap to insert at, counted with the profile still in place. Index 1
    // moved by +1 has target 2 and destination 3; moved by -1 it has target and destination 0.
    moveProfiles({static_cast<std::size_t>(index)}, static_cast<std::size_t>(offset > 0 ? target + 1 : target));
}

void ProfileCenter::moveProfile(const Uuid& moved, const Uuid& onto) {
    update([moved, onto](ProfileBook& book) { book.moveProfile(moved, onto); });
}

void ProfileCenter::setAccount(const Uuid& accountID, const Uuid& profileID, bool included) {
    update([accountID, profileID, included](ProfileBook& book) { book.setAccount(accountID, profileID, included); });
}

namespace {

// The change that edits one stored profile in place; nothing when the book no longer has it.
std::function<void(ProfileBook&)> editingProfile(const Uuid& profileID, std::function<void(MailProfile&)> edit) {
    // Looks the profile up each time it runs, so a queued change finds it again in the loaded
    // book.
    return [profileID, edit = std::move(edit)](ProfileBook& book) {
        const MailProfile* found = book.profile(profileID);
        if (found == nullptr) return;
        MailProfile changed = *found;
        edit(changed);
        book.save(std::move(changed));
    };
}

}  // namespace

void ProfileCenter::setQuietHours(const std::optional<QuietHours>& hours, const Uuid& profileID) {
    update(editingProfile(profileID, [hours](MailProfile& profile) { profile.quietHours = hours; }));
}

void ProfileCenter::setIncludeInAll(bool included, const Uuid& profileID) {
    update(editingProfile(profileID, [included](MailProfile& profile) { profile.includeInAll = included; }));
}

// The end time is fixed here, not inside the change, so replaying it after loading does not extend
// the quiet period.
void ProfileCenter::quiet(const Uuid& profileID, std::optional<double> seconds) {
    std::optional<Date> until;
    if (seconds) {
        const Date now = clock_ ? clock_->now() : corvane::currentDate();
        until = checkedAddingSeconds(now, *seconds);
        // A sum out of range must stop here: an empty until would otherwise be passed on as if no
        // seconds had been given.
        if (!until) return;
    }
    update([profileID, until](ProfileBook& book) {
        if (book.profile(profileID) != nullptr) book.setQuietUntil(profileID, until);
    });
}

void ProfileCenter::setNotificationsEnabled(bool enabled, const Uuid& profileID) {
    update(editingProfile(profileID, [enabled](MailProfile& profile) {
        profile.notificationsEnabled = enabled;
        // Turning notifications on also ends a timed quiet; turning them off keeps its end time.
        if (enabled) profile.quietUntil.reset();
    }));
}

void ProfileCenter::setSectionExpanded(const std::string& section, bool expanded) {
    update([section, expanded](ProfileBook& book) { book.expansion.setSection(section, expanded); });
}

void ProfileCenter::setAllSectionsExpanded(bool expanded) {
    update([expanded](ProfileBook& book) {
        for (const char* section : {"inboxes", "favorites", "accounts"}) book.expansion.setSection(section, expanded);
    });
}

void ProfileCenter::setAccountsExpanded(bool expanded, const std::vector<Uuid>& accountIDs) {
    update([expanded, accountIDs](ProfileBook& book) { book.expansion.setAccounts(accountIDs, expanded); });
}

void ProfileCenter::setShowsAccountInboxes(bool shows) {
    update([shows](ProfileBook& book) { book.showsAccountInboxes = shows; });
}

void ProfileCenter::setFavoriteHidden(UnifiedFolder kind, bool hidden) {
    update([kind, hidden](ProfileBook& book) { book.setFavorite(kind, hidden); });
}

// Aims at 8:00 on the calendar day after now. At 21:00 that is normally 11 hours away, 39600
// seconds; at 02:00 it is 30 hours, since the day counts from midnight. If the calendar can't work
// it out, 12 hours are used, and the result is at least 60 seconds.
double ProfileCenter::secondsUntilTomorrowMorning(Date now, const icu::Calendar& calendar) {
    WallCalendar wall(calendar);
    std::optional<Date> target;
    if (const auto today = wall.startOfDay(now))
        if (const auto tomorrow = wall.addingDays(*today, 1)) target = wall.atTime(*tomorrow, 8, 0);
    const Date morning = target.value_or(now + std::chrono::hours(12));
    return std::max(60.0, std::chrono::duration<double>(morning - now).count());
}

void ProfileCenter::scheduleQuietTimer() {
    if (quietTask_) (*quietTask_)->cancel();
    quietTask_.reset();
    if (!clock_ || !main_) return;
    const auto calendar = personalCalendar();
    if (!calendar) return;
    const Date now = clock_->now();
    const auto next = book_.nextQuietChange(now, *calendar);
    if (!next) return;
    // Wakes half a second after the change so that it has passed, and waits at least one second:
    // 90 seconds ahead gives 90.5, 0.2 gives 1.
    const double delay = std::max(1.0, std::chrono::duration<double>(*next - now).count() + 0.5);
    std::weak_ptr<ProfileCenter> weak = weak_from_this();
    quietTask_ = StoreTask::spawn(main_, [weak, clock = clock_, delay](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(delay)));
        const std::error_code slept = co_await std::move(sleep);
        if (slept || task->isCancelled()) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // Cleared first, because clockMoved() schedules again and would otherwise cancel the task
        // it is running in.
        self->quietTask_.reset();
        self->clockMoved();
    });
}

void ProfileCenter::expireQuietTimes() {
    if (!clock_) return;
    const Date now = clock_->now();
    update([now](ProfileBook& book) { book.clearExpiredQuiet(now); });
}

void ProfileCenter::clockMoved() {
    if (!clock_) return;
    // Tests on a copy whether a timed quiet has expired. If so, update() does the signalling and
    // scheduling; at a quiet-hours edge it would see an equal book and return, so both are done
    // directly below.
    ProfileBook probe = book_;
    if (probe.clearExpiredQuiet(clock_->now())) return expireQuietTimes();
    // A quiet-hours edge: the book stays, but quiet marks and menus read the time anew.
    changed_.emit();
    scheduleQuietTimer();
}

}  // namespace corvane
