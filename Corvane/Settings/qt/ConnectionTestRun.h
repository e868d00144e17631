#pragma once
// One connection test of the set-up views: the credential is asked for first, then IMAP and SMTP
// are signed in to over the app's transport. The outcome is answered as soon as it is known; a
// failure that a server certificate caused is then probed for that certificate's report, which
// follows for the trust sheet (each probe may take its full time limit).
#include <asio/any_io_executor.hpp>

#include "Accounts/MailAccount.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailTransport.h"
#include "Settings/core/ConnectionTest.h"
#include "SignIn/CredentialProvider.h"

namespace corvane::ConnectionTestRun {

void start(asio::any_io_executor main, TransportFactory transport, MailAccount account, CredentialProvider credential,
           ConnectionTest::Reply reply);

}  // namespace corvane::ConnectionTestRun
