#pragma once
// Whether a failure means the task that waited for it was cancelled: Asio's operation_aborted, or
// ECANCELED in any category (std::errc::operation_canceled).
#include <system_error>

namespace corvane {

bool isCancellation(const std::error_code& error);

}  // namespace corvane
