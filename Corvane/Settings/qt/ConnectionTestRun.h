#pragma once
// One connection test of the set-up views: the credential is asked for first, then IMAP and SMTP
// are signed in to over the app's transport; a failure that a server certificate caused comes back
// with that certificate's report for the trust sheet.
#include <functional>
#include <optional>

#include <asio/any_io_executor.hpp>

#include "Accounts/MailAccount.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailTransport.h"
#include "Protocols/TLSCertificateReport.h"
#include "SignIn/CredentialProvider.h"

namespace corvane::ConnectionTestRun {

// `failure` is none when both servers accepted the credential.
using Reply = std::function<void(std::optional<IMAPClientError> failure, std::optional<TLSCertificateReport>)>;

void start(asio::any_io_executor main, TransportFactory transport, MailAccount account, CredentialProvider credential,
           Reply reply);

}  // namespace corvane::ConnectionTestRun
