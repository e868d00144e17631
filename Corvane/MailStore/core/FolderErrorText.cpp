/*
 * Looks for a refused command inside a transport error and quotes the server's response; a miss at
 * any layer falls through to the general message.
 */
#include "MailStore/core/FolderErrorText.h"

#include "Protocols/MailErrorText.h"

namespace corvane {

std::string folderErrorText(const StoreSession::Error& error) {
    if (const auto* transport = std::get_if<TransportError>(&error))
        if (const auto* mail = transport->as<MailError>())
            if (const auto* refused = std::get_if<MailError::CommandFailed>(&mail->value()))
                return "The server said: " + refused->response;
    return MailErrorText::message(error);
}

}  // namespace corvane
