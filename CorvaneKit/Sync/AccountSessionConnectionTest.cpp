/*
 * Tries an account's settings by signing in to its IMAP server and then its SMTP server, on
 * connections opened just for the test. The steps run in order and stop at the first failure, so a
 * failure blamed on SMTP means the IMAP half has passed. The two public overloads narrow down to
 * one routine: a password is wrapped as a credential, and the record of which server failed is
 * dropped.
 */
#include "Protocols/SMTPClient.h"
#include "Sync/AccountSession.h"

namespace corvane {

asio::awaitable<std::expected<void, AccountSession::ConnectionTestFailure>> AccountSession::testServers(
    MailAccount account, MailCredential credential, TransportFactory transportFactory) {
    using Server = TLSCertificateInspector::MailProtocol;
    const auto failed = [](Server server, Error error) {
        return std::unexpected(ConnectionTestFailure{server, std::move(error)});
    };
    // A credential that does not pass is reported under IMAP although no server has been contacted
    // yet.
    auto checked = checkCredential(credential, account);
    if (!checked) co_return failed(Server::imap, failure(std::move(checked.error())));

    // A server that answers a byte at a time still ends the test within the command deadlines.
    static SystemClock systemClock;
    // Account, credential and factory are passed without a move because the SMTP half needs them
    // again; only that last use moves them.
    auto openingIMAP = openIMAP(account, *checked, transportFactory, std::nullopt, &systemClock);
    auto imap = co_await std::move(openingIMAP);
    if (!imap) co_return failed(Server::imap, std::move(imap.error()));
    // Listing INBOX makes the server carry out a command after the sign-in, so an account that
    // signs in but is refused there fails the test.
    auto listing = imap->client->list("", "INBOX");
    auto listed = co_await std::move(listing);
    if (!listed) {
        // Dropped without LOGOUT: the connection may be unusable after a refusal of this kind.
        auto closing = imap->transport->close();
        (void)co_await std::move(closing);
        co_return failed(Server::imap, std::move(listed.error()));
    }
    // The result is ignored: IMAP has already proved itself, and a failed goodbye must not fail
    // the test.
    auto leaving = imap->client->logout();
    (void)co_await std::move(leaving);

    auto openingSMTP = connectSMTP(std::move(account), std::move(*checked), std::move(transportFactory));
    auto smtp = co_await std::move(openingSMTP);
    if (!smtp) co_return failed(Server::smtp, std::move(smtp.error()));
    // Once the SMTP server has accepted the sign-in, the test has succeeded.
    auto quitting = (*smtp)->command("QUIT", SMTPClient::CodeRange{200, 299});
    (void)co_await std::move(quitting);
    auto closing = (*smtp)->transport()->close();
    (void)co_await std::move(closing);
    co_return std::expected<void, ConnectionTestFailure>{};
}

AccountSession::Task<void> AccountSession::testConnection(MailAccount account, MailCredential credential,
                                                          TransportFactory transportFactory) {
    auto testing = testServers(std::move(account), std::move(credential), std::move(transportFactory));
    auto tested = co_await std::move(testing);
    if (!tested) co_return std::unexpected(std::move(tested.error().error));
    co_return std::expected<void, Error>{};
}

AccountSession::Task<void> AccountSession::testConnection(MailAccount account, std::string password,
                                                          TransportFactory transportFactory) {
    auto testing = testConnection(std::move(account), MailCredential::password(std::move(password)),
                                  std::move(transportFactory));
    co_return co_await std::move(testing);
}

}  // namespace corvane
