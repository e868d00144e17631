#pragma once
// One address a message can be sent from: an account and one of its sending identities, with
// what the From list shows of the account. Its key ("<ACCOUNT ID>|<address in lower case>") names
// it in the From list and in the stored recent senders. Main thread only.
#include <string>
#include <vector>

#include "Accounts/MailIdentity.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;

struct ComposeFromOption {
    Uuid accountID;
    MailIdentity identity;
    std::string accountName;
    std::string accountEmail;
    int colorIndex = 0;
    // The account was set up with the Gmail preset.
    bool isGmail = false;

    std::string id() const;
    friend bool operator==(const ComposeFromOption&, const ComposeFromOption&) = default;

    // Every identity of every account, in the store's order; nothing merged or sorted.
    static std::vector<ComposeFromOption> all(const MailStore& store);
};

}  // namespace corvane
