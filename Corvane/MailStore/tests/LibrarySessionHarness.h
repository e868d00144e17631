#pragma once
// A store whose sessions are the library's own (LibraryStoreSession over AccountSession) on an
// in-memory IMAP server, in the store harness's virtual time: what a start or a sync asks of the
// server goes through the same wiring as in the app. With `watchers` its IDLE watchers are the
// library's too, on the same server; with `transport` both reach another server than `server`.
#include "MailStore/core/LibraryStoreSession.h"
#include "MailStore/core/LibraryStoreWatcher.h"
#include "MailStore/tests/StoreHarness.h"
#include "Sync/AccountSession.h"
#include "Sync/tests/AccountSessionOpsFakeServer.h"

namespace corvane::testing {

class LibrarySessionHarness : public StoreHarness {
protected:
    MailStoreEnvironment libraryEnvironment(bool watchers = false, TransportFactory transport = {}) {
        MailStoreEnvironment env = environment();
        if (!transport) transport = server->factory();
        env.makeSession = [this, transport](const MailAccount& account,
                                            CredentialProvider credentials) -> std::shared_ptr<StoreSession> {
            return std::make_shared<LibraryStoreSession>(std::make_shared<AccountSession>(
                context.get_executor(), account, std::move(credentials), transport, nullptr, clock));
        };
        if (watchers)
            env.makeWatcher = [this, transport](const MailAccount& account, const std::string& mailbox,
                                                CredentialProvider credentials,
                                                StoreWatcher::Callbacks callbacks) {
                return LibraryStoreWatcher::make(context.get_executor(), context.get_executor(), account,
                                                 mailbox, std::move(credentials), transport, clock,
                                                 std::move(callbacks));
            };
        return env;
    }
    // Saves the account with its password, its cached folders (an inbox and an archive) and its
    // inbox's cached messages, so that a start selects the inbox and syncs it.
    void writeSignedInAccount(const MailAccount& account, const std::vector<MessageSummary>& inbox,
                              std::int64_t inboxTotal) {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 0, inboxTotal),
                                          folder("Archive", SpecialUse::archive)});
        writeLibrary(account.id, "INBOX", inbox);
    }

    std::shared_ptr<opstest::FakeIMAPServer> server = std::make_shared<opstest::FakeIMAPServer>(*clock);
};

}  // namespace corvane::testing
