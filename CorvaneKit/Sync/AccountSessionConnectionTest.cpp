#include "Protocols/SMTPClient.h"
#include "Sync/AccountSession.h"

namespace corvane {

AccountSession::Task<void> AccountSession::testConnection(MailAccount account, MailCredential credential,
                                                          TransportFactory transportFactory) {
    auto checked = checkCredential(credential, account);
    if (!checked) co_return std::unexpected(failure(std::move(checked.error())));

    // A server that answers a byte at a time still ends the test within the command deadlines.
    static SystemClock systemClock;
    auto openingIMAP = openIMAP(account, *checked, transportFactory, std::nullopt, &systemClock);
    auto imap = co_await std::move(openingIMAP);
    if (!imap) co_return std::unexpected(std::move(imap.error()));
    auto listing = imap->client->list("", "INBOX");
    auto listed = co_await std::move(listing);
    if (!listed) {
        // Dropped without LOGOUT: the connection may be unusable after a refusal of this kind.
        auto closing = imap->transport->close();
        (void)co_await std::move(closing);
        co_return std::unexpected(std::move(listed.error()));
    }
    auto leaving = imap->client->logout();
    (void)co_await std::move(leaving);

    auto openingSMTP = connectSMTP(std::move(account), std::move(*checked), std::move(transportFactory));
    auto smtp = co_await std::move(openingSMTP);
    if (!smtp) co_return std::unexpected(std::move(smtp.error()));
    // Once the SMTP server has accepted the sign-in, the test has succeeded.
    auto quitting = (*smtp)->command("QUIT", SMTPClient::CodeRange{200, 299});
    (void)co_await std::move(quitting);
    auto closing = (*smtp)->transport()->close();
    (void)co_await std::move(closing);
    co_return std::expected<void, Error>{};
}

AccountSession::Task<void> AccountSession::testConnection(MailAccount account, std::string password,
                                                          TransportFactory transportFactory) {
    auto testing = testConnection(std::move(account), MailCredential::password(std::move(password)),
                                  std::move(transportFactory));
    co_return co_await std::move(testing);
}

}  // namespace corvane
