#pragma once
// Turns batches of new-mail candidates into a bounded stream of deliveries. Codes and VIPs are
// announced at once; ordinary messages get a few banners per window and the rest are held and
// announced together when the window ends. After a long sleep only fresh codes get through for a
// while. A plain value: every operation takes the current moment, so the owner decides what time
// it is (and tests run it in virtual time); the owner schedules flush(now) at nextFlush().
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/NotificationCandidate.h"
#include "Triage/NotificationDelivery.h"

namespace corvane {

class NotificationCoalescer {
public:
    // Durations are seconds.
    NotificationCoalescer(double window, int maxBannersPerWindow, double catchUpThreshold,
                          double codeFreshness, int summarySampleSize);

    // The app's coalescer: 10 s windows of at most 3 banners, catch-up after sleeps over 300 s
    // for codes up to 600 s old, summaries carrying 3 samples.
    static NotificationCoalescer forApp();
    // How long the app's catch-up period lasts after a wake.
    static constexpr double appCatchUpDuration = 120;

    // Deliveries to post now, in order: a summary whose window has ended, then the banners.
    std::vector<NotificationDelivery> offer(std::vector<NotificationCandidate> candidates, Date now);
    // The held candidates once their window has ended (a banner when only one was held), opening
    // a new window that counts it as one banner; nothing before then.
    std::optional<NotificationDelivery> flush(Date now);
    // When flush() will next have something to deliver.
    std::optional<Date> nextFlush() const;

    // After a sleep longer than the threshold: discard the held candidates without a summary and
    // let only fresh codes through for `duration` seconds. A shorter sleep changes nothing.
    void beginCatchUp(double gap, Date now, double duration);
    bool isCatchingUp(Date at) const;

    std::size_t heldCount() const { return held_.size(); }
    std::optional<Date> windowStart() const { return windowStart_; }
    int bannersInWindow() const { return bannersInWindow_; }

    // Accounts whose candidates are dropped.
    std::set<Uuid> mutedAccounts;

private:
    double window_;
    int maxBannersPerWindow_;
    double catchUpThreshold_;
    double codeFreshness_;
    int summarySampleSize_;

    std::optional<Date> windowStart_;
    int bannersInWindow_ = 0;
    std::vector<NotificationCandidate> held_;
    std::optional<Date> catchUpUntil_;
};

}  // namespace corvane
