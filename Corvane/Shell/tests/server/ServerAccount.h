#pragma once
// An account of one of the harness's users, signing in over IMAPS and SMTPS with the harness's
// throwaway CA (the app trusts it through SSL_CERT_FILE).
#include "Accounts/MailAccount.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"

namespace corvane::testing {

inline MailAccount serverAccount(const fixtures::MailServerEnv& env, const fixtures::MailServerUser& user) {
    MailAccount account;
    account.id = Uuid::random();
    account.email = user.address;
    account.username = user.name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.smtpsPort(), ConnectionSecurity::tls};
    return account;
}

}  // namespace corvane::testing
