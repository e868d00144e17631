#pragma once
// The actions that still wait out their grace period: each can be taken back until its deadline,
// and is handed back for committing once the deadline has come. The window keeps no timer: its
// owner passes the current time and wakes itself at nextDeadline().
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

template <class Payload>
class UndoWindow {
public:
    // Deadlines are on the monotonic clock, the one Clock::sleepUntil takes.
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Entry {
        Uuid id;
        TimePoint deadline;
        Payload payload;
    };

    // Appends an entry due `seconds` after now (zero or less: due at once); gives back the id.
    Uuid add(Payload payload, const Uuid& id, TimePoint now, double seconds) {
        entries_.push_back(Entry{id, advanced(now, seconds), std::move(payload)});
        return id;
    }

    // The payload of the first entry with that id while its deadline is still ahead, removing
    // it; nullopt otherwise, leaving a lapsed entry for expire().
    std::optional<Payload> take(const Uuid& id, TimePoint now) {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (found == entries_.end() || found->deadline <= now) return std::nullopt;
        Payload payload = std::move(found->payload);
        entries_.erase(found);
        return payload;
    }

    // Removes the entries whose deadline has come; their payloads earliest deadline first (equal
    // deadlines in the order added).
    std::vector<Payload> expire(TimePoint now) {
        std::vector<Entry> due;
        std::vector<Entry> running;
        for (Entry& e : entries_) (e.deadline <= now ? due : running).push_back(std::move(e));
        entries_ = std::move(running);
        std::stable_sort(due.begin(), due.end(),
                         [](const Entry& a, const Entry& b) { return a.deadline < b.deadline; });
        return payloads(std::move(due));
    }

    // Removes every entry; the payloads in the order added.
    std::vector<Payload> drain() {
        std::vector<Entry> all = std::move(entries_);
        entries_.clear();
        return payloads(std::move(all));
    }

    std::optional<TimePoint> nextDeadline() const {
        if (entries_.empty()) return std::nullopt;
        return std::min_element(entries_.begin(), entries_.end(),
                                [](const Entry& a, const Entry& b) { return a.deadline < b.deadline; })
            ->deadline;
    }

    bool isEmpty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // The owner may move a deadline or change a payload; ids stay as made.
    Entry* find(const Uuid& id) {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        return found == entries_.end() ? nullptr : &*found;
    }

private:
    // now + seconds, held to the clock's range: a huge or infinite length never overflows, and
    // NaN counts as zero.
    static TimePoint advanced(TimePoint now, double seconds) {
        if (std::isnan(seconds)) return now;
        using Ticks = TimePoint::duration;
        // In long double, which holds every tick count exactly, so that neither the sum nor the
        // distance to the clock's ends can overflow.
        const long double target =
            static_cast<long double>(now.time_since_epoch().count()) +
            static_cast<long double>(seconds) * Ticks::period::den / Ticks::period::num;
        if (target >= static_cast<long double>(Ticks::max().count())) return TimePoint::max();
        if (target <= static_cast<long double>(Ticks::min().count())) return TimePoint::min();
        return TimePoint(Ticks(static_cast<Ticks::rep>(std::llround(target))));
    }

    static std::vector<Payload> payloads(std::vector<Entry> entries) {
        std::vector<Payload> out;
        out.reserve(entries.size());
        for (Entry& e : entries) out.push_back(std::move(e.payload));
        return out;
    }

    std::vector<Entry> entries_;
};

}  // namespace corvane
