#pragma once
// The two accounts of the benchmarks that list the mail of two (ann@example.test and
// ann@work.example), both on the servers given, over TLS.
#include <vector>

#include "Accounts/MailAccount.h"
#include "Support/Uuid.h"

namespace corvane::bench {

inline std::vector<MailAccount> twoAccounts(const ServerSettings& imap, const ServerSettings& smtp) {
    std::vector<MailAccount> accounts;
    for (const char* email : {"ann@example.test", "ann@work.example"}) {
        MailAccount account;
        account.id = Uuid::random();
        account.email = email;
        account.imap = imap;
        account.smtp = smtp;
        accounts.push_back(account);
    }
    return accounts;
}

}  // namespace corvane::bench
