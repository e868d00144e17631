#include "Settings/qt/ConnectionTestRun.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "Protocols/TLSPinRegistry.h"
#include "Settings/core/CertificateTrustSheet.h"
#include "Sync/AccountSession.h"

namespace corvane::ConnectionTestRun {

void start(asio::any_io_executor main, TransportFactory transport, MailAccount account, CredentialProvider credential,
           ConnectionTest::Reply reply) {
    asio::co_spawn(
        main,
        [transport = std::move(transport), account = std::move(account), credential = std::move(credential),
         reply = std::move(reply)]() -> asio::awaitable<void> {
            auto asking = credential(std::nullopt);
            auto login = co_await std::move(asking);
            if (!login) {
                IMAPClientError failure = std::visit([](auto& error) { return IMAPClientError(TransportError(error)); },
                                                     login.error());
                reply.tested({std::move(failure)});
                reply.probed(std::nullopt);
                co_return;
            }
            auto testing = AccountSession::testServers(account, *login, transport);
            auto tested = co_await std::move(testing);
            if (tested) {
                reply.tested({});
                co_return;
            }
            reply.tested({tested.error().error, tested.error().server});
            // The pins the transport consulted: the sheet asks only about a certificate not yet trusted.
            auto probing =
                CertificateTrustSheet::reportFor(tested.error().error, account, TLSPinRegistry::shared().snapshot());
            auto report = co_await std::move(probing);
            reply.probed(std::move(report));
        },
        asio::detached);
}

}  // namespace corvane::ConnectionTestRun
