#pragma once
// The app's one link to the person's calendars. The invitation card asks it whether an
// invitation's event is in the calendar, adds it and removes it; the day column reads one day.
// Answers are cached per revision, which rises whenever the calendar may have changed, and the
// events the app added are remembered across launches, with the organizer who sent them: only a
// cancellation that organizer sends takes such an event out again, and only their cancellation
// of the whole series takes the future occurrences with it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "MailStore/core/CalendarBackend.h"
#include "Support/Date.h"

namespace corvane {

class DefaultsDomain;

class CalendarBridge {
public:
    // A day's event as the calendar gives it; one without an id gets a fresh one.
    using DayEvent = CalendarEvent;

    // What an add came to. `error`: nothing was saved, show it. `notice`: saved, with something
    // to say. `handOff`: no calendar service runs, asked again, the calendar file goes to the
    // desktop's calendar program instead.
    struct Outcome {
        std::optional<std::string> error;
        std::optional<std::string> notice;
        std::optional<std::string> handOff;
    };

    static constexpr std::string_view eventsKey = "readerInviteEvents";
    static constexpr std::string_view organizersKey = "readerInviteOrganizers";
    static constexpr std::size_t dayLimit = 8;

    // `dayStart` gives the start of the local day holding a moment; `now` stamps saved events.
    CalendarBridge(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend, std::function<Date(Date)> dayStart,
                   std::function<Date()> now);

    bool available() const;
    std::uint64_t revision() const { return revision_; }
    // Run after every rise of the revision.
    void onChange(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

    // The events of the local day holding `moment`: all-day ones first, then by start, at most 8.
    std::vector<DayEvent> events(Date moment);
    // The calendar's event for the invitation: the one the app added for it, else one that
    // starts less than a minute from it under the same title (letter case and spaces at the ends
    // aside).
    std::optional<CalendarEvent> existingEvent(const CalendarInvite& invite);
    // The same start and title test the lookup uses, for anyone who must agree with it.
    static bool sameStart(Date event, Date invite);

    void add(const CalendarInvite& invite, std::function<void(Outcome)> done);
    // A cancellation may remove the event only when the app added it and both the mail's sender
    // and the cancellation's organizer are the organizer stored when it was added.
    bool canRemove(const CalendarInvite& cancel, std::string_view sender);
    void remove(const CalendarInvite& cancel, std::string_view sender, std::function<void(std::optional<std::string>)> done);

private:
    void addToService(const CalendarInvite& invite, std::function<void(Outcome)> done);
    void changed();
    void refreshCaches();
    std::optional<CalendarEvent> findEvent(const CalendarInvite& invite) const;
    std::optional<std::string> addedEventID(const CalendarInvite& invite) const;

    DefaultsDomain& defaults_;
    std::unique_ptr<CalendarBackend> backend_;
    std::function<Date(Date)> dayStart_;
    std::function<Date()> now_;
    std::uint64_t revision_ = 0;
    std::int64_t cacheRevision_ = -1;
    std::map<std::string, std::vector<DayEvent>> dayCache_;
    std::map<std::string, std::optional<std::string>> existingCache_;
    std::vector<std::function<void()>> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
