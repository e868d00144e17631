#include "Support/Cancellation.h"

#include <asio/error.hpp>

namespace corvane {

bool isCancellation(const std::error_code& error) {
    // Asio's own code is named as well: where it is not ECANCELED it maps to no generic condition.
    return error == asio::error::operation_aborted || error == std::errc::operation_canceled;
}

}  // namespace corvane
