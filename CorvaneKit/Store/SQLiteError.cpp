/*
 * Renders an error's code and message as one readable line.
 */
#include "Store/SQLiteError.h"

#include <fmt/format.h>

namespace corvane {

std::string SQLiteError::description() const { return fmt::format("SQLite error {}: {}", code, message); }

}  // namespace corvane
