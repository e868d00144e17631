/*
 * Maps each kind to the sentence its caller shows, filling in the detail or the server's error
 * where the kind carries one.
 */
#include "MailStore/core/RouteActionError.h"

#include "Protocols/MailErrorText.h"

namespace corvane {

std::string RouteActionError::description() const {
    switch (kind) {
        case Kind::noSession: return "Password needed for " + detail + ". Open Corvane to enter it.";
        case Kind::noMailbox: return "This account has no " + detail + " mailbox.";
        case Kind::noAccount: return "That account isn't in Corvane any more.";
        case Kind::notFound: return "The message isn't in that mailbox any more.";
        case Kind::pastDate: return "Choose a time in the future.";
        case Kind::noMessageID: return "This message can't be snoozed because it has no Message-ID.";
        // The fields are public, so a server kind may lack its error; it then gives empty text.
        case Kind::server: return server ? MailErrorText::message(*server) : std::string();
    }
    return {};
}

}  // namespace corvane
