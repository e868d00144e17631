/*
 * Picks the text for an error by its kind: fixed sentences for starting and locked, the carried
 * message for a failure.
 */
#include "System/core/MailIntentError.h"

namespace corvane {

std::string MailIntentError::text() const {
    switch (kind) {
        case Kind::notReady:
            return "Corvane is still starting. Try again in a moment.";
        case Kind::appLocked:
            return "Corvane is locked. Unlock it with your password, then run the command again.";
        case Kind::failed:
            break;
    }
    return message;
}

}  // namespace corvane
