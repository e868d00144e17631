/*
 * Runs isCancellation over a table of error codes, so that a cancelled wait can be told from
 * success, timeouts and real failures.
 */
#include <gtest/gtest.h>

#include <asio/error.hpp>

#include <cerrno>
#include <system_error>

#include "Support/Cancellation.h"
#include "Support/Strand.h"

using namespace corvane;

TEST(Cancellation, OnlyCancelledWaitsCount) {
    // Cancellation must be recognised whichever category reports it, generic or system, while a
    // default error code means success and does not count.
    const struct {
        std::error_code error;
        bool cancelled;
    } cases[] = {
        {asio::error::operation_aborted, true},
        {std::make_error_code(std::errc::operation_canceled), true},
        {std::error_code(ECANCELED, std::system_category()), true},
        {std::error_code(), false},
        {std::make_error_code(std::errc::timed_out), false},
        {asio::error::connection_reset, false},
        {asio::error::eof, false},
        {make_error_code(AsyncErrc::timedOut), false},
        {make_error_code(AsyncErrc::failed), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isCancellation(c.error), c.cancelled) << c.error.message();
}
