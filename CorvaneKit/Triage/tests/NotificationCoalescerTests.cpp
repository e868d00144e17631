/*
 * Drives the notification coalescer with made-up times and checks what it delivers at once, holds
 * or drops. Time comes only from the arguments, so no test has to wait. Ordinary mail gets up to
 * three banners in a 10-second window and the rest is held; a flush at the window's end, or the
 * next offer after it, delivers what is held. Within a test the steps build on one coalescer's
 * state, so their order matters. The evening test puts the notification policy in front and plays
 * the owner's timer itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Support/tests/TestCalendar.h"
#include "Triage/NotificationCoalescer.h"
#include "Triage/NotificationPolicy.h"
#include "Triage/NotificationSettings.h"

namespace corvane {
namespace {

using testing::at;
using Priority = NotificationCandidate::Priority;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

const Uuid kWork = *Uuid::parse("0F3A2C1E-8B7D-4E55-9A10-3C2B1D0E9F11");
const Uuid kHome = *Uuid::parse("7C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5");

// The sent date decides the order among candidates and how fresh a code is; the window runs on the
// time given to offer and flush.
NotificationCandidate candidate(const std::string& subject, Date sent, Priority priority = Priority::normal,
                                const Uuid& account = kWork, std::optional<std::string> sound = "default") {
    MessageSummary message;
    message.subject = subject;
    message.date = sent;
    message.from = {MailAddress("Ada Lovelace", "ada@example.com")};
    return {account, "INBOX", std::move(message), priority, std::move(sound)};
}

// Turns a summary into text with its total, so one list comparison covers both the kind of each
// delivery and the order.
std::vector<std::string> subjects(const std::vector<NotificationDelivery>& deliveries) {
    std::vector<std::string> out;
    for (const auto& delivery : deliveries)
        out.push_back(delivery.asBanner() ? delivery.asBanner()->message.subject.str()
                                          : "summary of " + std::to_string(delivery.asSummary()->total));
    return out;
}

std::vector<std::string> subjects(const std::vector<NotificationCandidate>& candidates) {
    std::vector<std::string> out;
    for (const auto& c : candidates) out.push_back(c.message.subject);
    return out;
}

using Subjects = std::vector<std::string>;

class NotificationCoalescerTest : public ::testing::Test {
protected:
    NotificationCoalescer coalescer = NotificationCoalescer::forApp();
    Date t = at("2026-06-10T09:00:00Z");
};

// A burst at one moment: three banners for the newest, two held; the window's end delivers them
// as one summary and opens a window that counts it as a banner.
TEST_F(NotificationCoalescerTest, BurstGivesThreeBannersThenOneSummaryWhenTheWindowEnds) {
    std::vector<NotificationCandidate> burst;
    // m1 is sent 9 minutes before t and m5 5 minutes before, so higher numbers are newer. The two
    // oldest are held, and as m2 belongs to the other account, the summary counts one for each.
    for (int i = 1; i <= 5; ++i)
        burst.push_back(candidate("m" + std::to_string(i), t - minutes(10 - i), Priority::normal,
                                  i == 2 ? kHome : kWork));
    EXPECT_EQ(subjects(coalescer.offer(burst, t)), (Subjects{"m5", "m4", "m3"}));
    EXPECT_EQ(coalescer.heldCount(), 2u);
    EXPECT_EQ(coalescer.nextFlush(), t + seconds(10));

    // At 9.9 seconds the window is still open, so an early flush returns nothing and keeps what is
    // held.
    EXPECT_FALSE(coalescer.flush(t + milliseconds(9900)));
    const auto due = coalescer.flush(t + seconds(10));
    ASSERT_TRUE(due && due->asSummary());
    const NotificationSummary& summary = *due->asSummary();
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.perAccount, (std::map<Uuid, int>{{kWork, 1}, {kHome, 1}}));
    EXPECT_EQ(subjects(summary.sample), (Subjects{"m2", "m1"}));  // newest first
    EXPECT_EQ(coalescer.windowStart(), t + seconds(10));
    EXPECT_EQ(coalescer.bannersInWindow(), 1);
    EXPECT_FALSE(coalescer.nextFlush());
    EXPECT_FALSE(coalescer.flush(t + seconds(30)));  // nothing held: nothing to deliver

    // The summary counted as one banner: two more fit in its window, the third is held.
    const auto next = coalescer.offer(
        {candidate("a", t), candidate("b", t - seconds(1)), candidate("c", t - seconds(2))}, t + seconds(11));
    EXPECT_EQ(subjects(next), (Subjects{"a", "b"}));
    EXPECT_EQ(coalescer.heldCount(), 1u);
    // Counted from the window the summary opened at t + 10 s, not from the offer at t + 11 s.
    EXPECT_EQ(coalescer.nextFlush(), t + seconds(20));
    // One held candidate comes back as a banner, not as a summary.
    const auto single = coalescer.flush(t + seconds(20));
    ASSERT_TRUE(single && single->asBanner());
    EXPECT_EQ(single->asBanner()->message.subject, "c");
}

// The owner schedules its flush at exactly nextFlush(); whatever fraction of a second the window
// opened at, that flush must find the window over.
TEST(NotificationCoalescer, AFlushAtNextFlushAlwaysDelivers) {
    // If nextFlush() were rounded to even a microsecond before the true end, the flush would find
    // the window open and return nothing, and the held mail would stay behind.
    for (const auto fraction : {std::chrono::microseconds(1), std::chrono::microseconds(123456),
                                std::chrono::microseconds(999999), std::chrono::microseconds(300001)}) {
        NotificationCoalescer coalescer = NotificationCoalescer::forApp();
        const Date opened = at("2026-06-10T09:00:00Z") + fraction;
        coalescer.offer({candidate("1", opened), candidate("2", opened), candidate("3", opened),
                         candidate("4", opened), candidate("5", opened)},
                        opened);
        ASSERT_TRUE(coalescer.nextFlush());
        EXPECT_TRUE(coalescer.flush(*coalescer.nextFlush())) << fraction.count();
    }
}

TEST_F(NotificationCoalescerTest, AnOfferAfterTheWindowDeliversTheDueSummaryFirst) {
    coalescer.offer(
        {candidate("1", t), candidate("2", t), candidate("3", t), candidate("4", t), candidate("5", t)}, t);
    // No flush ran at t + 10 s (the timer was late); the next batch brings the summary first.
    const auto deliveries =
        coalescer.offer({candidate("6", t), candidate("7", t), candidate("8", t)}, t + seconds(12));
    // The overdue summary takes one of the three places in the new window, so 6 and 7 fit and 8 is
    // held. All three have the same date, so ties keep the order of the offer.
    EXPECT_EQ(subjects(deliveries), (Subjects{"summary of 2", "6", "7"}));
    EXPECT_EQ(coalescer.heldCount(), 1u);
    // The new window starts at the offer, not at the old window's end, so 8 falls due at t + 22 s.
    EXPECT_EQ(coalescer.windowStart(), t + seconds(12));

    // An empty offer still delivers what is due.
    EXPECT_EQ(subjects(coalescer.offer({}, t + seconds(22))), (Subjects{"8"}));
}

TEST_F(NotificationCoalescerTest, CodesAndVIPsJumpTheQueueAndMutedAccountsAreDropped) {
    coalescer.offer({candidate("1", t), candidate("2", t), candidate("3", t), candidate("4", t)}, t);
    ASSERT_EQ(coalescer.heldCount(), 1u);
    const auto deliveries = coalescer.offer(
        {candidate("plain", t), candidate("vip old", t - minutes(5), Priority::vip),
         candidate("vip new", t, Priority::vip), candidate("code", t - minutes(9), Priority::code)},
        t + seconds(1));
    // The window is already full with 1, 2 and 3, yet codes and VIP mail go out at once. Priority
    // outranks age: the code is the oldest and still comes first.
    EXPECT_EQ(subjects(deliveries), (Subjects{"code", "vip new", "vip old"}));
    // Those three don't add to the banner count, which stays at 3; plain joins 4 among the held.
    EXPECT_EQ(coalescer.bannersInWindow(), 3);
    EXPECT_EQ(coalescer.heldCount(), 2u);

    // Muting applies to the next offer: even a code is dropped, and nothing is added to the held
    // mail.
    coalescer.mutedAccounts.insert(kHome);
    EXPECT_TRUE(coalescer
                    .offer({candidate("muted", t, Priority::code, kHome),
                            candidate("muted too", t, Priority::normal, kHome)},
                           t + seconds(2))
                    .empty());
    EXPECT_EQ(coalescer.heldCount(), 2u);
}

// After a long sleep only fresh codes get through, for 120 s; what was held is dropped unseen.
TEST_F(NotificationCoalescerTest, ALongSleepStartsACatchUpOfFreshCodesOnly) {
    coalescer.offer({candidate("1", t), candidate("2", t), candidate("3", t), candidate("4", t)}, t);
    const Date wake = t + std::chrono::hours(8);
    // A gap of exactly 300 seconds is not yet a long sleep, so what is held stays; 301 starts the
    // catch-up.
    coalescer.beginCatchUp(300, wake, NotificationCoalescer::appCatchUpDuration);
    EXPECT_FALSE(coalescer.isCatchingUp(wake));
    EXPECT_EQ(coalescer.heldCount(), 1u);

    coalescer.beginCatchUp(301, wake, NotificationCoalescer::appCatchUpDuration);
    EXPECT_EQ(coalescer.heldCount(), 0u);
    EXPECT_FALSE(coalescer.nextFlush());
    EXPECT_TRUE(coalescer.isCatchingUp(wake + seconds(119)));
    // The end is exclusive: 119 seconds in is still catching up, 120 is over.
    EXPECT_FALSE(coalescer.isCatchingUp(wake + seconds(120)));

    const auto during =
        coalescer.offer({candidate("ordinary", wake), candidate("vip", wake, Priority::vip),
                         candidate("code 9 min", wake - minutes(9), Priority::code),
                         candidate("code 11 min", wake - minutes(11), Priority::code),
                         candidate("code from the future", wake + minutes(5), Priority::code)},
                        wake + seconds(1));
    // Ordinary and VIP mail is dropped here, not held for later. The age limit for codes lies
    // between the 9 and 11 minutes tried, and a date in the future counts as fresh, so a sender's
    // fast clock doesn't hide a code.
    EXPECT_EQ(subjects(during), (Subjects{"code from the future", "code 9 min"}));
    EXPECT_EQ(coalescer.heldCount(), 0u);

    const auto after = coalescer.offer({candidate("ordinary", wake + seconds(120))}, wake + seconds(120));
    EXPECT_EQ(subjects(after), (Subjects{"ordinary"}));
}

TEST(NotificationSummary, HeadlineSoundAndLines) {
    const Date t = at("2026-06-10T09:00:00Z");
    const struct {
        int total;
        std::map<Uuid, int> perAccount;
        const char* headline;
    } rows[] = {{1, {{kWork, 1}}, "1 new message"},
                {2, {{kWork, 2}}, "2 new messages"},
                {5, {{kWork, 3}, {kHome, 2}}, "5 new messages in 2 accounts"}};
    for (const auto& row : rows)
        EXPECT_EQ((NotificationSummary{row.total, row.perAccount, {}}).headline(), row.headline);

    NotificationSummary summary{3, {{kWork, 3}}, {}};
    EXPECT_FALSE(summary.sound());
    summary.sample = {
        candidate("Lunch\non Friday", t, Priority::normal, kWork, std::nullopt),
        candidate("Your login code\r\n482913", t - minutes(1), Priority::normal, kWork, "Glass")};
    summary.sample.back().message.from.clear();
    EXPECT_FALSE(summary.sound());  // the newest is silent, whatever the older ones carry
    // Each line break character in a subject becomes one space, so a mail stays on one line; CR
    // and LF give the two spaces before the hidden code.
    EXPECT_EQ(summary.sampleLines(),
              "Ada Lovelace: Lunch on Friday\n(no sender): Your login code  [code hidden]");
    // Digits split by a space, 739 204, are hidden as one code.
    EXPECT_EQ(NotificationSummary::line("Bank", "Ihr Sicherheitscode: 739 204"),
              "Bank: Ihr Sicherheitscode: [code hidden]");
}

// One evening and night of mail through the policy and the coalescer, in virtual time: the
// owner's timer fires at nextFlush, quiet hours run 22:00-07:00 over midnight, and the machine
// sleeps from 23:40 to 06:59.
TEST(NewMailNotifications, AnEveningAndANightInVirtualTime) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    NotificationSettings settings(NotifyScope::all, {});
    // Minutes since midnight: 22 * 60 = 1320 and 7 * 60 = 420. The start is later than the end, so
    // the span runs over midnight. Only kWork gets quiet hours.
    settings.updateAccount(
        kWork, [](AccountNotificationSettings& entry) { entry.quietHours = QuietHours(1320, 420, false); });
    NotificationCoalescer coalescer = NotificationCoalescer::forApp();
    Subjects posted;
    std::optional<Date> timer;

    // Plays the arrival of new mail: the policy stops or passes each message and sets its sound,
    // the coalescer gets what is left, and the timer is set if something is held.
    const auto arrive = [&](Date now, std::vector<NotificationCandidate> messages) {
        std::vector<NotificationCandidate> allowed;
        for (auto& message : messages) {
            const auto decision =
                NotificationPolicy::decide(message.accountID, InboxTab::primary, ScreenerVerdict::inbox,
                                           message.priority == Priority::vip, settings, now, *berlin);
            if (const auto* post = std::get_if<NotificationDecision::Post>(&decision.value)) {
                message.sound = post->sound;
                allowed.push_back(std::move(message));
            }
        }
        for (const auto& s : subjects(coalescer.offer(std::move(allowed), now))) posted.push_back(s);
        if (const auto next = coalescer.nextFlush()) timer = next;
    };
    const auto runTimerUntil = [&](Date now) {
        if (timer && *timer <= now) {
            // Flushes at the time the timer was set for, not at now, as a timer that fires on time
            // would.
            if (auto due = coalescer.flush(*timer)) posted.push_back(subjects({*due}).front());
            timer.reset();
        }
    };

    const Date evening = at("2026-06-10T21:59:50+02:00");
    arrive(evening, {candidate("e1", evening), candidate("e2", evening), candidate("e3", evening),
                     candidate("e4", evening - seconds(1)), candidate("e5", evening - seconds(2))});
    EXPECT_EQ(posted, (Subjects{"e1", "e2", "e3"}));
    // The held pair was let through before 22:00 and is delivered when its window ends.
    runTimerUntil(at("2026-06-10T22:00:00+02:00"));
    // The window opened at 21:59:50 and ends at 22:00:00, just as quiet hours begin. The policy
    // judged the pair on arrival, so the summary still goes out.
    EXPECT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted.back(), "summary of 2");

    const Date late = at("2026-06-10T23:30:00+02:00");
    // The policy stops both, VIP or not, so the coalescer gets an empty batch.
    arrive(late, {candidate("late", late), candidate("late vip", late, Priority::vip)});
    arrive(late, {candidate("other account", late, Priority::normal, kHome)});  // no quiet hours there
    EXPECT_EQ(posted.back(), "other account");
    EXPECT_EQ(posted.size(), 5u);

    // Asleep from 23:40; on waking at 06:59 only fresh codes pass for two minutes.
    const Date wake = at("2026-06-11T06:59:00+02:00");
    // From 23:40 to 06:59 is 7 h 19 min, or 26340 seconds, far above the 300-second limit.
    coalescer.beginCatchUp(std::chrono::duration<double>(wake - at("2026-06-10T23:40:00+02:00")).count(),
                           wake, NotificationCoalescer::appCatchUpDuration);
    // All three go to kHome, which has no quiet hours, so the catch-up alone decides. The stale
    // code dates from 23:30, over seven hours earlier.
    arrive(wake, {candidate("overnight", late, Priority::normal, kHome),
                  candidate("stale code", late, Priority::code, kHome),
                  candidate("fresh code", wake - minutes(2), Priority::code, kHome)});
    EXPECT_EQ(posted.back(), "fresh code");
    EXPECT_EQ(posted.size(), 6u);
    // Two limits have passed by now: quiet hours ended at 07:00, and the catch-up ends at exactly
    // 07:01, 120 seconds after waking.
    const Date morning = at("2026-06-11T07:01:00+02:00");
    arrive(morning, {candidate("morning", morning)});
    EXPECT_EQ(posted.back(), "morning");
    EXPECT_EQ(posted.size(), 7u);
}

}  // namespace
}  // namespace corvane
