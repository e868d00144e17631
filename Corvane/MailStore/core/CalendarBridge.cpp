/*
 * Looks up, adds and removes invitation events and lists one day's events, all through a backend
 * that may be absent. Reads go through two caches, emptied on the first read after the revision
 * rises; the backend's change signal and the bridge's own successful writes raise it. A successful
 * add stores two entries under the invitation's uid, the saved event's id and the organizer's
 * address, and a removal has to agree with both. Callbacks handed to the backend hold a weak
 * liveness flag, so an answer that comes after the bridge is gone is dropped and `done` isn't run.
 */
#include "MailStore/core/CalendarBridge.h"

#include <algorithm>
#include <chrono>

#include "Calendar/InviteEvent.h"
#include "MailStore/core/BoundedDefaults.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Text.h"
#include "Support/Uuid.h"

namespace corvane {

namespace {

constexpr auto bridgeNearby = std::chrono::seconds(60);
constexpr std::string_view repeatDroppedNotice =
    "This invitation repeats in a way the calendar can't follow, so it was added as a single event.";

// Cut to whole seconds, so moments that differ only in the fraction share one cache key.
std::string secondsKey(Date date) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count());
}

// Spaces and tabs off both ends, lower-cased: how titles are compared.
std::string bridgeTitle(std::string_view title) {
    const auto first = title.find_first_not_of(" \t");
    // A title of nothing but blanks becomes empty, so two such titles count as equal.
    if (first == std::string_view::npos) return {};
    const auto last = title.find_last_not_of(" \t");
    return text::lowercased(title.substr(first, last - first + 1));
}

// An empty `left` matches nothing, not even another empty text; canRemove puts the stored
// organizer there.
bool sameAddressText(std::string_view left, std::string_view right) {
    return !left.empty() && text::lowercased(text::trimWhitespace(left)) == text::lowercased(text::trimWhitespace(right));
}

}  // namespace

CalendarBridge::CalendarBridge(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend,
                               std::function<Date(Date)> dayStart, std::function<Date()> now)
    : defaults_(defaults), backend_(std::move(backend)), dayStart_(std::move(dayStart)), now_(std::move(now)) {
    if (backend_) backend_->changed = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) changed();
    };
}

bool CalendarBridge::available() const { return backend_ && backend_->available(); }

void CalendarBridge::changed() {
    ++revision_;
    // Copied: an observer may add another.
    const auto observers = observers_;
    // The revision has already risen, so an observer that reads events here gets fresh answers,
    // not cached ones.
    for (const auto& observer : observers) observer();
}

void CalendarBridge::refreshCaches() {
    // `cacheRevision_` starts at -1 and the revision at 0, so the first read always goes through
    // the clearing below.
    if (cacheRevision_ == std::int64_t(revision_)) return;
    dayCache_.clear();
    existingCache_.clear();
    cacheRevision_ = std::int64_t(revision_);
}

// The smaller moment is subtracted from the larger, so the distance is never negative. The limit
// is exclusive: 59 seconds apart match, 60 don't.
bool CalendarBridge::sameStart(Date event, Date invite) {
    const auto apart = event > invite ? event - invite : invite - event;
    return apart < bridgeNearby;
}

std::vector<CalendarBridge::DayEvent> CalendarBridge::events(Date moment) {
    if (!available()) return {};
    refreshCaches();
    // Adding 36 hours to a day's start lands near the middle of the next day, at 13:00 after a
    // 23-hour day and 11:00 after a 25-hour one. Taking the day start of that moment gives the
    // next midnight in both cases.
    const Date from = dayStart_(moment);
    const auto key = secondsKey(from);
    if (const auto cached = dayCache_.find(key); cached != dayCache_.end()) return cached->second;
    // The next local day's start: a day is 23 or 25 hours long across a clock change.
    const Date to = dayStart_(from + std::chrono::hours(36));
    auto found = backend_->events(from, to);
    // Stable, so events that start together keep the service's order.
    std::stable_sort(found.begin(), found.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.isAllDay != b.isAllDay) return a.isAllDay;
        return a.start < b.start;
    });
    std::vector<DayEvent> day;
    for (const auto& event : found) {
        // The cut comes after the sort, so what drops out is the latest events of a full day.
        if (day.size() == dayLimit) break;
        day.push_back(event);
        if (day.back().id.empty()) day.back().id = Uuid::random().string();
    }
    // Cached with the ids made up above, so an event without its own id keeps the same one until
    // the revision rises.
    dayCache_[key] = day;
    return day;
}

// Reads through `backend_` unchecked, so callers must have tested available() first. A remembered
// id whose event is gone from the calendar counts as not added.
std::optional<std::string> CalendarBridge::addedEventID(const CalendarInvite& invite) const {
    const auto added = BoundedDefaults::entries(defaults_, eventsKey);
    const auto found = added.find(invite.uid);
    if (found == added.end() || !backend_->event(found->second)) return std::nullopt;
    return found->second;
}

// The remembered id wins, so an added event is still found after its title or time was edited in
// the calendar.
std::optional<CalendarEvent> CalendarBridge::findEvent(const CalendarInvite& invite) const {
    if (const auto id = addedEventID(invite)) return backend_->event(*id);
    const auto wanted = bridgeTitle(invite.summary);
    // The range is a minute wider at both ends, so an event that starts slightly early still
    // overlaps it; the tests below decide.
    for (const auto& event : backend_->events(invite.start - bridgeNearby, invite.effectiveEnd() + bridgeNearby))
        if (sameStart(event.start, invite.start) && bridgeTitle(event.title) == wanted) return event;
    return std::nullopt;
}

std::optional<CalendarEvent> CalendarBridge::existingEvent(const CalendarInvite& invite) {
    if (!available()) return std::nullopt;
    refreshCaches();
    const auto key = invite.uid + "|" + secondsKey(invite.start);
    // Only the id is cached. A hit reads the event again, while a cached nullopt means it was
    // looked for and not found.
    if (const auto cached = existingCache_.find(key); cached != existingCache_.end())
        return cached->second ? backend_->event(*cached->second) : std::nullopt;
    auto found = findEvent(invite);
    existingCache_[key] = found && !found->id.empty() ? std::optional(found->id) : std::nullopt;
    return found;
}

void CalendarBridge::add(const CalendarInvite& invite, std::function<void(Outcome)> done) {
    // With no backend at all there is nothing to ask again, so this goes straight on to the
    // hand-off.
    if (available() || !backend_) return addToService(invite, std::move(done));
    // The service may have started since the card first asked for it: asked again before the
    // event goes to a calendar program.
    backend_->reconnect([this, alive = std::weak_ptr<bool>(alive_), invite, done = std::move(done)]() mutable {
        if (alive.lock()) addToService(invite, std::move(done));
    });
}

void CalendarBridge::addToService(const CalendarInvite& invite, std::function<void(Outcome)> done) {
    // On this path the app saves nothing and remembers no entry, so a later cancellation can't
    // remove the event through the bridge.
    if (!available()) {
        const auto handed = InviteEvent::handedOver(invite, now_());
        done({.error = std::nullopt,
              .notice = handed.repeatDropped ? std::optional<std::string>(repeatDroppedNotice) : std::nullopt,
              .handOff = handed.calendarFile()});
        return;
    }
    const auto made = InviteEvent::make(invite, Uuid::random().string(), now_());
    const std::optional<std::string> notice = made.repeatDropped ? std::optional<std::string>(repeatDroppedNotice) : std::nullopt;
    // An event already there counts as success without a notice, and no second copy is written.
    if (existingEvent(invite)) {
        done({});
        return;
    }
    const std::optional<std::string> organizer = invite.organizer ? std::optional(invite.organizer->email) : std::nullopt;
    // The uid, organizer and notice are captured by value because `invite` is a reference that may
    // be gone when the answer comes.
    backend_->add(made.vevent, [this, alive = std::weak_ptr<bool>(alive_), uid = invite.uid, organizer, notice,
                                done = std::move(done)](std::expected<std::string, std::string> saved) {
        if (!alive.lock()) return;
        if (!saved) {
            done({.error = saved.error(), .notice = std::nullopt, .handOff = std::nullopt});
            return;
        }
        if (!saved->empty()) {
            BoundedDefaults::setEntry(defaults_, *saved, uid, eventsKey);
            // Only this organizer's cancellation may take the event out again.
            BoundedDefaults::setEntry(defaults_, organizer ? std::optional(text::lowercased(*organizer)) : std::nullopt,
                                      uid, organizersKey);
        }
        // Raised before `done`, so a caller that looks the event up from its callback finds the
        // new state.
        changed();
        done({.error = std::nullopt, .notice = notice, .handOff = std::nullopt});
    });
}

bool CalendarBridge::canRemove(const CalendarInvite& cancel, std::string_view sender) {
    if (!available() || !cancel.isCancelled() || !cancel.organizer) return false;
    if (!addedEventID(cancel)) return false;
    const auto organizers = BoundedDefaults::entries(defaults_, organizersKey);
    const auto stored = organizers.find(cancel.uid);
    if (stored == organizers.end()) return false;
    return sameAddressText(stored->second, cancel.organizer->email) && sameAddressText(stored->second, sender);
}

void CalendarBridge::remove(const CalendarInvite& cancel, std::string_view sender,
                            std::function<void(std::optional<std::string>)> done) {
    if (!canRemove(cancel, sender)) {
        done(std::nullopt);
        return;
    }
    // canRemove has just found this id, so the optional holds a value.
    const auto id = *addedEventID(cancel);
    // A cancellation of one occurrence takes only that one; the series stays, and so does the entry.
    const auto occurrence = cancel.recurrenceID;
    backend_->remove(id, occurrence, [this, alive = std::weak_ptr<bool>(alive_), uid = cancel.uid, occurrence,
                                      done = std::move(done)](std::expected<void, std::string> removed) {
        if (!alive.lock()) return;
        if (!removed) {
            done(removed.error());
            return;
        }
        if (!occurrence) {
            BoundedDefaults::setEntry(defaults_, std::nullopt, uid, eventsKey);
            BoundedDefaults::setEntry(defaults_, std::nullopt, uid, organizersKey);
        }
        changed();
        done(std::nullopt);
    });
}

}  // namespace corvane
