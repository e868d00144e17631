/*
 * Classifies a sync failure and words it for the user by passing whichever alternative the variant
 * holds to its own overload.
 */
#include "Sync/SyncError.h"

#include "Protocols/MailErrorText.h"

namespace corvane {

SyncFailureKind syncFailureKind(const SyncError& error) {
    return std::visit([](const auto& value) { return syncFailureKind(value); }, error);
}

std::string syncErrorMessage(const SyncError& error) {
    return std::visit([](const auto& value) { return MailErrorText::message(value); }, error);
}

}  // namespace corvane
