/*
 * Paces announcements by carrying a window start, a banner count and a list of held messages from
 * one call to the next. offer() first lets flush() release whatever has waited long enough, then
 * sorts the batch and turns each candidate into a banner, holds it or drops it. What it holds
 * leaves through a later flush(), which nextFlush() times, or is thrown away by beginCatchUp().
 * Nothing here reads a clock or runs a timer, so held messages wait until the owner calls again.
 */
#include "Triage/NotificationCoalescer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Support/Date.h"

namespace corvane {

namespace {
// Seconds from `from` to `to`. Exact in the clock's whole ticks, so that a flush scheduled at
// nextFlush() finds its window over; only dates far apart enough to overflow (message dates are
// outside input) go through floating point.
double secondsBetween(Date from, Date to) {
    constexpr double kTicksPerSecond =
        static_cast<double>(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(1)).count());
    const Date::rep a = from.time_since_epoch().count();
    const Date::rep b = to.time_since_epoch().count();
    Date::rep difference = 0;
    if (!__builtin_sub_overflow(b, a, &difference)) return static_cast<double>(difference) / kTicksPerSecond;
    return static_cast<double>(b) / kTicksPerSecond - static_cast<double>(a) / kTicksPerSecond;
}

// `moment` plus `seconds`, held within the clock's range.
Date later(Date moment, double seconds) {
    // NaN compares false with 0, so a failed addition would otherwise turn it into Date::min().
    if (std::isnan(seconds)) return moment;
    return checkedAddingSeconds(moment, seconds).value_or(seconds > 0 ? Date::max() : Date::min());
}

bool newerMessage(const NotificationCandidate& a, const NotificationCandidate& b) {
    return a.message.date > b.message.date;
}
}  // namespace

NotificationCoalescer::NotificationCoalescer(double window, int maxBannersPerWindow, double catchUpThreshold,
                                             double codeFreshness, int summarySampleSize)
    : window_(window),
      maxBannersPerWindow_(maxBannersPerWindow),
      catchUpThreshold_(catchUpThreshold),
      codeFreshness_(codeFreshness),
      summarySampleSize_(summarySampleSize) {}

NotificationCoalescer NotificationCoalescer::forApp() { return NotificationCoalescer(10, 3, 300, 600, 3); }

std::vector<NotificationDelivery> NotificationCoalescer::offer(std::vector<NotificationCandidate> candidates,
                                                               Date now) {
    std::vector<NotificationDelivery> deliveries;
    // Comes first so that the summary precedes this batch's banners, and the window it opens
    // already counts one: with a cap of 3, two more ordinary banners fit.
    if (auto due = flush(now)) deliveries.push_back(std::move(*due));
    const bool catchingUp = isCatchingUp(now);

    std::erase_if(candidates,
                  [&](const NotificationCandidate& c) { return mutedAccounts.contains(c.accountID); });
    // Newest first within a priority, so when the cap cuts a batch the latest messages get the
    // banners and the older ones wait. Equal dates keep their input order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return newerMessage(a, b);
    });

    for (NotificationCandidate& candidate : candidates) {
        if (catchingUp) {
            // A message dated in the future counts as fresh.
            if (candidate.priority == NotificationCandidate::Priority::code &&
                secondsBetween(candidate.message.date, now) <= codeFreshness_)
                deliveries.push_back(NotificationDelivery::banner(std::move(candidate)));
            continue;
        }
        if (candidate.priority != NotificationCandidate::Priority::normal) {
            // Codes and VIPs neither count against the window nor wait behind held messages.
            deliveries.push_back(NotificationDelivery::banner(std::move(candidate)));
            continue;
        }
        // A window opens with the first ordinary message after the last one ended, not on a fixed
        // grid: with 10 s windows, one opened at 0 and a message at 14 give a next window from 14
        // to 24.
        if (!windowStart_ || secondsBetween(*windowStart_, now) >= window_) {
            windowStart_ = now;
            bannersInWindow_ = 0;
        }
        // Five ordinary messages in a fresh window with a cap of 3 give three banners and two
        // held.
        if (bannersInWindow_ < maxBannersPerWindow_ && held_.empty()) {
            ++bannersInWindow_;
            deliveries.push_back(NotificationDelivery::banner(std::move(candidate)));
        } else {
            held_.push_back(std::move(candidate));
        }
    }
    return deliveries;
}

std::optional<NotificationDelivery> NotificationCoalescer::flush(Date now) {
    if (held_.empty() || !windowStart_ || secondsBetween(*windowStart_, now) < window_) return std::nullopt;
    std::vector<NotificationCandidate> taken = std::exchange(held_, {});
    // held_ may join several batches, each sorted only within itself.
    std::stable_sort(taken.begin(), taken.end(), newerMessage);
    // The delivery counts as the first banner of a window opening now.
    windowStart_ = now;
    bannersInWindow_ = 1;

    if (taken.size() == 1) return NotificationDelivery::banner(std::move(taken.front()));
    NotificationSummary summary;
    summary.total = static_cast<int>(taken.size());
    // Must count before the sample moves candidates out of taken.
    for (const NotificationCandidate& candidate : taken) ++summary.perAccount[candidate.accountID];
    // A negative sample size becomes 0, and the minimum keeps the end iterator inside taken: 5
    // held with a size of 3 give a total of 5 and the 3 newest.
    const std::size_t sampleSize =
        std::min(taken.size(), static_cast<std::size_t>(std::max(summarySampleSize_, 0)));
    summary.sample.assign(std::make_move_iterator(taken.begin()),
                          std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(sampleSize)));
    return NotificationDelivery::summary(std::move(summary));
}

std::optional<Date> NotificationCoalescer::nextFlush() const {
    if (held_.empty() || !windowStart_) return std::nullopt;
    return later(*windowStart_, window_);
}

void NotificationCoalescer::beginCatchUp(double gap, Date now, double duration) {
    // The negated test makes NaN, like a gap equal to the threshold, leave everything unchanged.
    if (!(gap > catchUpThreshold_)) return;
    catchUpUntil_ = later(now, duration);
    held_.clear();
}

// The end is exclusive: at catchUpUntil_ itself ordinary delivery is back.
bool NotificationCoalescer::isCatchingUp(Date at) const { return catchUpUntil_ && at < *catchUpUntil_; }

}  // namespace corvane
