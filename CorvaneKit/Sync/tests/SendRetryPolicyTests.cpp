/*
 * Pins down two decisions made after a failed send: whether the error is transient, permanent or
 * uncertain, and when the next attempt is due. The classifier is tried with mail errors, network
 * problems, system error codes and the transport error that can carry several of these. The retry
 * policy is tried separately, as a function of the attempts made and the current time.
 */
#include <gtest/gtest.h>

#include <asio/error.hpp>

#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>

#include "MIME/MailError.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TransportError.h"
#include "Support/Strand.h"
#include "Sync/SendFailureKind.h"
#include "Sync/SendRetryPolicy.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

TEST(SendFailureKind, ClassifiesMailErrors) {
    // Two kinds of error are judged by their text. A protocol error is transient when it starts
    // with "Server closed session" in exactly that case, so the lower-case variant is permanent. A
    // failed command goes by its reply code: 421 and 451 are transient, 550 is permanent, and an
    // empty reply has no code and is permanent too. An unknown outcome has its own class because
    // the message may already have gone out, and repeating it could deliver it twice.
    const std::pair<MailError, SendFailureKind> cases[] = {
        {MailError::protocolError("Server closed session"), SendFailureKind::transient},
        {MailError::protocolError("Server closed session: BYE"), SendFailureKind::transient},
        {MailError::protocolError("server closed session"), SendFailureKind::permanent},
        {MailError::protocolError("bad greeting"), SendFailureKind::permanent},
        {MailError::commandFailed("MAIL FROM", "421 Service not available"), SendFailureKind::transient},
        {MailError::commandFailed("RCPT TO", "451 try later"), SendFailureKind::transient},
        {MailError::commandFailed("RCPT TO", "550 No such user"), SendFailureKind::permanent},
        {MailError::commandFailed("DATA", ""), SendFailureKind::permanent},
        {MailError::temporarilyRefused("later"), SendFailureKind::transient},
        {MailError::connectionClosed(), SendFailureKind::transient},
        {MailError::timeout(), SendFailureKind::transient},
        {MailError::outcomeUnknown("maybe sent"), SendFailureKind::uncertain},
        {MailError::authenticationFailed("no"), SendFailureKind::permanent},
        {MailError::notFound("gone"), SendFailureKind::permanent},
        {MailError::insecureConnection("example.com"), SendFailureKind::permanent},
        {MailError::tlsUnavailable(), SendFailureKind::permanent},
        {MailError::plaintextAfterSTARTTLS(), SendFailureKind::permanent},
    };
    for (const auto& [error, kind] : cases) EXPECT_EQ(sendFailureKind(error), kind) << error.errorDescription();
}

TEST(SendFailureKind, ClassifiesNetworkProblemsCancellationAndTheRest) {
    // A certificate for the wrong host is permanent, whereas an untrusted certificate and a failed
    // TLS handshake belong to the transient group below.
    EXPECT_EQ(sendFailureKind(NetworkProblem::certificateWrongHost()), SendFailureKind::permanent);
    for (const auto& problem : {NetworkProblem::hostNotFound("x"), NetworkProblem::connectionRefused("x"),
                                NetworkProblem::offline(), NetworkProblem::timedOut(), NetworkProblem::connectionLost(),
                                NetworkProblem::certificateUntrusted(), NetworkProblem::tlsFailed()}) {
        EXPECT_EQ(sendFailureKind(problem), SendFailureKind::transient) << problem.message();
    }
    // The codes come from different categories: raw errno values, asio's own errors and the
    // generic std::errc. Cancellation appears as asio's operation_aborted and as
    // operation_canceled, and both must be transient, so that an interrupted send isn't taken for
    // a final failure.
    EXPECT_EQ(sendFailureKind(std::error_code(ECONNRESET, std::system_category())), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(std::error_code(ENETUNREACH, std::system_category())), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(std::error_code(asio::error::connection_reset)), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(std::error_code(asio::error::timed_out)), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(std::error_code(asio::error::operation_aborted)), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(std::make_error_code(std::errc::operation_canceled)), SendFailureKind::transient);
    EXPECT_EQ(sendFailureKind(make_error_code(AsyncErrc::failed)), SendFailureKind::permanent);
    EXPECT_EQ(sendFailureKind(std::make_error_code(std::errc::no_space_on_device)), SendFailureKind::permanent);
}

TEST(SendFailureKind, ClassifiesTransportErrors) {
    // Wrapping must not change the answer: an unknown outcome stays uncertain, and a 452 reply
    // stays transient. A connect failure is judged by the code it holds, here host_not_found,
    // which matches hostNotFound in the test above.
    const std::pair<TransportError, SendFailureKind> cases[] = {
        {MailError::outcomeUnknown("maybe"), SendFailureKind::uncertain},
        {MailError::commandFailed("DATA", "452 full"), SendFailureKind::transient},
        {MailError::authenticationFailed("no"), SendFailureKind::permanent},
        {std::error_code(asio::error::connection_reset), SendFailureKind::transient},
        {std::error_code(asio::error::operation_aborted), SendFailureKind::transient},
        {std::make_error_code(std::errc::no_space_on_device), SendFailureKind::permanent},
        {TransportError::ConnectFailure{"smtp.example.com", 465, asio::error::host_not_found, {}},
         SendFailureKind::transient},
    };
    for (const auto& [error, kind] : cases) EXPECT_EQ(sendFailureKind(error), kind) << error.description();
}

TEST(SendRetryPolicy, NextAttemptByAttemptsMade) {
    const Date now = std::chrono::sys_days{std::chrono::year{2025} / 6 / 1};
    // The number is the count of attempts already made, and nullopt means giving up. Zero and
    // negative counts are treated like 1. After the seventh attempt there is still a wait of an
    // hour, so the eighth is the last, at the earliest 60 + 300 + 900 + 4 * 3600 = 15660 s after
    // the first.
    const std::pair<int, std::optional<std::chrono::seconds>> cases[] = {
        {-4, 60s},   {0, 60s},    {1, 60s},    {2, 300s},          {3, 900s},
        {4, 3600s},  {5, 3600s},  {7, 3600s},  {8, std::nullopt}, {1000, std::nullopt},
    };
    for (const auto& [attempts, delay] : cases) {
        const auto next = SendRetryPolicy::nextAttempt(attempts, now);
        if (delay) {
            EXPECT_EQ(next, now + *delay) << attempts;
        } else {
            EXPECT_EQ(next, std::nullopt) << attempts;
        }
    }
    // The smallest int guards the lower limit: subtracting 1 from it to get a table index would
    // overflow, so the count must be limited before any arithmetic.
    EXPECT_EQ(SendRetryPolicy::nextAttempt(std::numeric_limits<int>::min(), now), now + 60s);
    // Adding 60 s to the latest possible date would overflow, so the result stays at that date.
    EXPECT_EQ(SendRetryPolicy::nextAttempt(1, Date::max()), Date::max());
    // Ties the constant to the table above, where 8 is the first count without a next attempt;
    // changing one means changing the other.
    EXPECT_EQ(SendRetryPolicy::maxAttempts, 8);
}

}  // namespace
}  // namespace corvane
