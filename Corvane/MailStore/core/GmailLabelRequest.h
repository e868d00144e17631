#pragma once
// A pending Gmail label picker for some messages of one account.
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"

namespace corvane {

struct GmailLabelRequest {
    Uuid id;
    Uuid accountID;
    std::vector<MessageSummary> messages;
    std::string title;

    friend bool operator==(const GmailLabelRequest&, const GmailLabelRequest&) = default;
};

}  // namespace corvane
