#pragma once
// An unsubscribe waiting for the user's confirmation: how the list is left, whom it names and
// from which account; the confirmation sheet shows it while the store publishes it.
#include <string>

#include "MIME/MailAddress.h"
#include "Support/Uuid.h"
#include "Triage/UnsubscribeMethod.h"

namespace corvane {

struct UnsubscribeRequest {
    Uuid id;  // new for every request
    UnsubscribeMethod method;
    MailAddress sender;  // the message's first sender
    Uuid accountID;      // the account of the message's mailbox
    std::string subject;

    friend bool operator==(const UnsubscribeRequest&, const UnsubscribeRequest&) = default;
};

}  // namespace corvane
