/*
 * Checks the way from a failed sync to what the account shows and when it is tried again: an error
 * is put in a class, the class picks a back-off policy, the policy gives a delay, and the status
 * and countdown turn the retry date into text. The current time and the random draw are passed in
 * as arguments, so the results are exact and repeatable. The tests are independent of one another
 * and share only the fixed time and its helper.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include <asio/error.hpp>

#include "MIME/MailError.h"
#include "Protocols/IMAPParseError.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TransportError.h"
#include "SignIn/AccountStatus.h"
#include "SignIn/BackoffPolicy.h"
#include "SignIn/RetryCountdown.h"
#include "SignIn/SyncFailureKind.h"
#include "Support/Strand.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// 9:00 UTC on a fixed day, the "now" that the tests pass in.
const Date kNow = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + 9h;

// The cast is needed because a time point with floating-point seconds doesn't convert implicitly
// to Date; it cuts off what is finer than the clock's tick.
Date after(double seconds) {
    return kNow + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

TEST(AccountStatus, LabelsAndSentences) {
    struct Case {
        AccountStatus status;
        std::string label;
        std::optional<std::string> detail;
    };
    const Case cases[] = {
        {AccountStatus::idle(), "Up to date", std::nullopt},
        {AccountStatus::idle(kNow - 1h), "Up to date", std::nullopt},
        {AccountStatus::retrying(after(30), "The server did not respond in time."), "Retrying in 30 s",
         "The server did not respond in time."},
        {AccountStatus::needsPassword("Sign-in failed: nope"), "Password needed", "Sign-in failed: nope"},
        {AccountStatus::syncing(), "Syncing\u2026", std::nullopt},
        {AccountStatus::offline(), "Offline",
         "This computer isn't connected to the internet. Corvane catches up when it's back."},
        {AccountStatus::paused(), "Paused", "Sync is paused for this account. Resume it to get new mail."},
    };
    for (const auto& c : cases) {
        // The label needs the current time for its countdown: after(30) seen from kNow gives
        // "Retrying in 30 s".
        EXPECT_EQ(c.status.label(kNow), c.label);
        EXPECT_EQ(c.status.detail(), c.detail) << c.label;
        EXPECT_EQ(c.status.isPaused(), c.status.is<AccountStatus::Paused>());
        EXPECT_EQ(c.status.isPasswordNeeded(), c.status.is<AccountStatus::NeedsPassword>());
    }
    // The loop only shows that the shortcuts agree with is<>(); these two lines prove that they
    // can be true.
    EXPECT_TRUE(AccountStatus::paused().isPaused());
    EXPECT_TRUE(AccountStatus::needsPassword("x").isPasswordNeeded());
}

TEST(AccountStatus, EqualityComparesPayloads) {
    // A default status is idle without a date, which is not equal to idle with one.
    EXPECT_EQ(AccountStatus(), AccountStatus::idle());
    EXPECT_NE(AccountStatus::idle(), AccountStatus::idle(kNow));
    EXPECT_EQ(AccountStatus::idle(kNow), AccountStatus::idle(kNow));
    // Dates are compared at full precision, so one microsecond makes two statuses differ.
    EXPECT_NE(AccountStatus::idle(kNow), AccountStatus::idle(kNow + 1us));
    EXPECT_NE(AccountStatus::retrying(kNow, "a"), AccountStatus::retrying(kNow, "b"));
    EXPECT_NE(AccountStatus::retrying(kNow, "a"), AccountStatus::retrying(kNow + 1s, "a"));
    EXPECT_NE(AccountStatus::offline(), AccountStatus::paused());
    // Both hold an empty text, so the case itself must take part in the comparison.
    EXPECT_NE(AccountStatus::needsPassword(""), AccountStatus::retrying(kNow, ""));
}

TEST(RetryCountdown, RoundsUpToTheUnitShown) {
    // Less than one second left reads as now. Under 60 s the seconds round up and keep their unit,
    // so 59.5 gives "60 s", not "1 min". From there minutes round up, and 60 of them become an
    // hour: 3540 / 60 = 59 min, but 3541 / 60 rounds up to 60 and shows "1 h". Hours are the
    // largest unit, so 90000 s stays "25 h".
    const std::pair<double, std::string> cases[] = {
        {0.4, "Retrying now"},          {0, "Retrying now"},           {-3, "Retrying now"},
        {0.999, "Retrying now"},        {1, "Retrying in 1 s"},        {1.2, "Retrying in 2 s"},
        {59.5, "Retrying in 60 s"},     {60, "Retrying in 1 min"},     {61, "Retrying in 2 min"},
        {3540, "Retrying in 59 min"},   {3541, "Retrying in 1 h"},     {3600, "Retrying in 1 h"},
        {3601, "Retrying in 2 h"},      {7200, "Retrying in 2 h"},     {90000, "Retrying in 25 h"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(RetryCountdown::text(after(seconds), kNow), text) << seconds;
    // Far-apart dates neither overflow nor wrap round.
    EXPECT_EQ(RetryCountdown::text(Date::min(), Date::max()), "Retrying now");
    // Only the prefix is compared, so the number shown for such a distance is left open.
    EXPECT_EQ(RetryCountdown::text(Date::max(), Date::min()).substr(0, 12), "Retrying in ");
}

TEST(SyncFailureKind, ClassifiesErrors) {
    // A protocol error counts as `network` when its text begins with "Server closed session", with
    // or without a reason after it. The match is case-sensitive, so the lower-case variant falls
    // to `server`. The friendly wording in the commandFailed row doesn't change its class.
    const std::pair<MailError, SyncFailureKind> mailCases[] = {
        {MailError::authenticationFailed("bad password"), SyncFailureKind::credentials},
        {MailError::temporarilyRefused("later"), SyncFailureKind::temporaryRefusal},
        {MailError::protocolError("Server closed session"), SyncFailureKind::network},
        {MailError::protocolError("Server closed session: BYE idle for too long"), SyncFailureKind::network},
        {MailError::protocolError("server closed session: bye"), SyncFailureKind::server},
        {MailError::protocolError("garbage"), SyncFailureKind::server},
        {MailError::connectionClosed(), SyncFailureKind::network},
        {MailError::timeout(), SyncFailureKind::network},
        {MailError::commandFailed("SELECT", "* OK all good, try again"), SyncFailureKind::server},
        {MailError::notFound("gone"), SyncFailureKind::server},
        {MailError::insecureConnection("example.com"), SyncFailureKind::server},
        {MailError::outcomeUnknown("?"), SyncFailureKind::server},
        {MailError::tlsUnavailable(), SyncFailureKind::server},
        {MailError::plaintextAfterSTARTTLS(), SyncFailureKind::server},
    };
    for (const auto& [error, kind] : mailCases) EXPECT_EQ(syncFailureKind(error), kind) << error.errorDescription();

    // Cancellation can arrive as Asio's own code or as the portable std::errc value, which belong
    // to different error categories on POSIX. Both must count, or a stopped task would be taken
    // for a network failure and retried.
    EXPECT_EQ(syncFailureKind(std::error_code(asio::error::operation_aborted)), SyncFailureKind::cancelled);
    EXPECT_EQ(syncFailureKind(std::make_error_code(std::errc::operation_canceled)), SyncFailureKind::cancelled);
    EXPECT_EQ(syncFailureKind(std::error_code(ECONNRESET, std::system_category())), SyncFailureKind::network);
    EXPECT_EQ(syncFailureKind(std::error_code(asio::error::host_not_found)), SyncFailureKind::network);
    // A code from the program's own category has no special case and is `network` like other codes
    // that aren't cancellation.
    EXPECT_EQ(syncFailureKind(make_error_code(AsyncErrc::failed)), SyncFailureKind::network);
    EXPECT_EQ(syncFailureKind(NetworkProblem::certificateWrongHost()), SyncFailureKind::network);
    EXPECT_EQ(syncFailureKind(IMAPParseError{"unexpected token"}), SyncFailureKind::network);

    // The wrapper adds no class of its own for a mail error or a code: each keeps the class it has
    // when passed directly.
    const std::pair<TransportError, SyncFailureKind> transportCases[] = {
        {MailError::authenticationFailed("bad"), SyncFailureKind::credentials},
        {MailError::commandFailed("SELECT", "NO"), SyncFailureKind::server},
        {std::error_code(asio::error::operation_aborted), SyncFailureKind::cancelled},
        {std::error_code(asio::error::connection_reset), SyncFailureKind::network},
        {TransportError::ConnectFailure{"imap.example.com", 993, std::nullopt, {}}, SyncFailureKind::network},
        {TransportError::TLSFailure{}, SyncFailureKind::network},
    };
    for (const auto& [error, kind] : transportCases) EXPECT_EQ(syncFailureKind(error), kind) << error.description();

    // Credentials wait for the user and a cancelled task was stopped on purpose, so neither is
    // tried again by itself.
    EXPECT_FALSE(isRetryable(SyncFailureKind::credentials));
    EXPECT_TRUE(isRetryable(SyncFailureKind::temporaryRefusal));
    EXPECT_TRUE(isRetryable(SyncFailureKind::network));
    EXPECT_TRUE(isRetryable(SyncFailureKind::server));
    EXPECT_FALSE(isRetryable(SyncFailureKind::cancelled));
}

TEST(BackoffPolicy, StandardPoliciesWithoutJitter) {
    // Attempts count from 0 and the delay doubles up to the cap: 15 * 2^5 = 480, then 15 * 2^6 =
    // 960 is cut to 900. For refusals 120 * 2^4 = 1920 is cut to 1800.
    const double network[] = {15, 30, 60, 120, 240, 480, 900, 900};
    const double refusal[] = {120, 240, 480, 960, 1800, 1800, 1800, 1800};
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A draw of 0.5 is the middle of the jitter range and leaves the delay unchanged.
        EXPECT_DOUBLE_EQ(BackoffPolicy::network.delay(attempt, 0.5), network[attempt]) << attempt;
        EXPECT_DOUBLE_EQ(BackoffPolicy::refusal.delay(attempt, 0.5), refusal[attempt]) << attempt;
    }
    EXPECT_EQ(BackoffPolicy::forKind(SyncFailureKind::temporaryRefusal), BackoffPolicy::refusal);
    // Kinds that are never retried get a policy too, so forKind has an answer for each kind.
    for (auto kind : {SyncFailureKind::credentials, SyncFailureKind::network, SyncFailureKind::server,
                      SyncFailureKind::cancelled}) {
        EXPECT_EQ(BackoffPolicy::forKind(kind), BackoffPolicy::network);
    }
    // The inner parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    EXPECT_EQ(BackoffPolicy::network, (BackoffPolicy{15, 2, 900, 0.2}));
    EXPECT_NE(BackoffPolicy::network, BackoffPolicy::refusal);
}

TEST(BackoffPolicy, JitterAttemptClampsAndDegeneratePolicies) {
    const auto& network = BackoffPolicy::network;
    // The draw maps 0..1 to a factor of 0.8..1.2: 0 gives 15 * 0.8 = 12, and 0.75 gives 15 * 1.1 =
    // 16.5. Draws outside the range are clamped to its ends, so -3 acts like 0 and 7 like 1.
    const std::pair<double, double> jitter[] = {{0, 12}, {0.5, 15}, {1, 18}, {-3, 12}, {7, 18}, {0.75, 16.5}};
    for (const auto& [random, delay] : jitter) EXPECT_DOUBLE_EQ(network.delay(0, random), delay) << random;

    // A negative attempt counts as the first one.
    EXPECT_EQ(network.delay(-5, 0.3), network.delay(0, 0.3));
    EXPECT_EQ(network.delay(1000, 0.3), network.delay(30, 0.3));
    EXPECT_DOUBLE_EQ(network.delay(1000, 1), 1080);  // the cap plus its jitter, never more
    EXPECT_DOUBLE_EQ(BackoffPolicy::refusal.delay(1000, 0.5), 1800);

    // A cap of 0 gives no delay, and a negative base ends at 0 instead of a negative time.
    EXPECT_EQ((BackoffPolicy{15, 2, 0, 0.2}.delay(3, 1)), 0);
    EXPECT_EQ((BackoffPolicy{-15, 2, 900, 0.2}.delay(3, 1)), 0);
    // NaN passes through an ordinary clamp, so it needs its own handling: it acts like 0.5, giving
    // 15 * 2^2 = 60.
    const double nanDraw = network.delay(2, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(nanDraw, 60);
    // 1e300 to the power of 30 overflows to infinity; the cap still brings it down to 900.
    const double huge = BackoffPolicy{15, 1e300, 900, 0.2}.delay(30, 0.5);
    EXPECT_DOUBLE_EQ(huge, 900);
}

}  // namespace
}  // namespace corvane
