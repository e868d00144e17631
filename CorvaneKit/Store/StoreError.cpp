/*
 * Puts the stored failure into words and tells whether it makes the database file unusable.
 */
#include "Store/StoreError.h"

#include <fmt/format.h>

namespace corvane {

std::string LegacyImportError::description() const {
    return fmt::format(
        "The mail cache import of mailbox \"{}\" could not be verified: expected {} messages, found {}.",
        mailbox, expected, found);
}

std::string StoreError::description() const {
    struct Describe {
        std::string operator()(const SQLiteError& error) const { return error.description(); }
        std::string operator()(const StoreSchema::MigrationError& error) const { return error.description(); }
        std::string operator()(const LegacyImportError& error) const { return error.description(); }
        std::string operator()(const StoreFolderError& error) const {
            return fmt::format("Couldn't create the folder {}: {}", error.folder.string(),
                               error.error.message());
        }
    };
    // std::visit needs a call operator for each alternative, so a new error type in Value does not
    // compile until Describe handles it.
    return std::visit(Describe{}, value_);
}

bool StoreError::isUnusableDatabase() const {
    // An SQLite failure counts only when it reports corruption. A migration error always counts;
    // import and folder errors never do.
    if (const SQLiteError* error = sqlite()) return error->isCorruption();
    return std::holds_alternative<StoreSchema::MigrationError>(value_);
}

}  // namespace corvane
