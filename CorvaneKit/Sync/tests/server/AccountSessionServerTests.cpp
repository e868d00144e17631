// The session against the harness's Dovecot and Postfix over TLS: sync with flag refresh and a
// UIDVALIDITY change, a dropped connection in the middle of an operation, and the connection
// test. Every test works in mailboxes of its own, since the tests share the servers.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <cstdlib>

#include "Protocols/EventLoopMailTransport.h"
#include "Sync/AccountSession.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane {
namespace {

using fixtures::MailServerEnv;
using fixtures::harness;
using fixtures::need;
using fixtures::runCoroutine;
using fixtures::uniqueName;
using Error = AccountSession::Error;

// IMAP uses TLS from the first byte while submission starts in plain text and upgrades, so the two
// ways of securing a connection are both covered by the connection test.
MailAccount accountFor(const fixtures::MailServerUser& user) {
    const auto& env = harness();
    MailAccount account;
    account.email = user.address;
    account.username = user.name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.submissionPort(), ConnectionSecurity::startTLS};
    return account;
}

// The Date is fixed so that messages from here tie on date and sort by UID. The List-Id and the
// single line of body text are what the sync test expects back as list info and snippet; changing
// them here breaks those checks.
std::string message(const std::string& subject) {
    return "From: Alice <alice@example.test>\r\nTo: bob@example.test\r\nSubject: " + subject +
           "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\nMessage-ID: <" + uniqueName("m") +
           "@example.test>\r\nList-Id: <news.example.test>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\nHello Bob, about " + subject + ".\r\n";
}

// A second, independent client for setting up and changing mailboxes behind the session's back.
asio::awaitable<std::shared_ptr<IMAPClient>> helperClient(const fixtures::MailServerUser& user) {
    // Signs in with AccountSession's own connect step but stays outside any session, so a session
    // under test can't know what this client changes.
    auto connecting = AccountSession::connectIMAP(accountFor(user), MailCredential::password(user.password),
                                                  defaultTransportFactory);
    co_return need(co_await std::move(connecting), "helper sign-in");
}

// Appends one after the other into a new mailbox, so "note 1" gets UID 1, "note 2" UID 2 and so
// on. The tests rely on this when they name UIDs directly.
asio::awaitable<void> fill(IMAPClient& client, const std::string& mailbox, int count) {
    auto creating = client.command({IMAPArg::raw("CREATE"), IMAPArg::astring(mailbox)});
    need(co_await std::move(creating), "CREATE");
    for (int index = 1; index <= count; ++index) {
        auto appending = client.append(mailbox, {}, message("note " + std::to_string(index)));
        need(co_await std::move(appending), "APPEND");
    }
}

asio::awaitable<void> remove(IMAPClient& client, const std::string& mailbox) {
    // Leaves the mailbox first, since the helper may have it selected and would otherwise delete
    // the mailbox it is working in.
    auto leaving = client.select("INBOX");
    need(co_await std::move(leaving), "SELECT INBOX");
    auto deleting = client.command({IMAPArg::raw("DELETE"), IMAPArg::astring(mailbox)});
    need(co_await std::move(deleting), "DELETE");
}

// Takes one mailbox through three syncs: without a cache, with a cache that another client's
// changes have made out of date, and with a cache from a mailbox that has since been deleted and
// created again under the same name.
TEST(AccountSessionServer, SyncRefreshesFlagsAndResetsOnANewUIDValidity) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        const std::string mailbox = uniqueName("SessionSync");
        auto connecting = helperClient(env.alice());
        auto helper = co_await std::move(connecting);
        auto filling = fill(*helper, mailbox, 3);
        co_await std::move(filling);

        auto executor = co_await asio::this_coro::executor;
        // The provider holds its own copy of the password and hands it out whenever the session
        // asks, so it doesn't depend on the environment object.
        AccountSession session(executor, accountFor(env.alice()), [password = env.alice().password]() {
            return std::expected<std::string, CredentialError>(password);
        }, defaultTransportFactory);

        // No cached window is passed, so everything in the result has to come from the server.
        auto syncing = session.syncMailbox(mailbox, std::nullopt);
        auto first = need(co_await std::move(syncing), "first sync");
        REQUIRE(first.totalCount == 3);
        REQUIRE(first.messages.size() == 3);
        REQUIRE(first.messages.front().uid == 3);  // equal dates: higher UID first
        REQUIRE(first.messages.front().subject == "note 3");
        REQUIRE(first.messages.front().snippet == "Hello Bob, about note 3.");
        REQUIRE(first.messages.front().listInfo &&
                first.messages.front().listInfo->listID() == "<news.example.test>");
        REQUIRE(!first.messages.front().hasFlag("\\Seen"));  // BODY.PEEK only

        // Another client flags one message and deletes another.
        auto selecting = helper->select(mailbox);
        need(co_await std::move(selecting), "helper SELECT");
        // UID 1 is already in the first sync's result without this flag, so the next sync can
        // report it only by asking again for the flags of messages it knows.
        auto flagging = helper->uidStore({1}, true, {"\\Flagged"});
        need(co_await std::move(flagging), "flag");
        // Only flagged, not expunged: the message stays in the mailbox and keeps counting, which
        // the totals below depend on.
        auto deleting = helper->uidStore({2}, true, {"\\Deleted"});
        need(co_await std::move(deleting), "delete");

        // The window from the first sync, still under the current UIDVALIDITY, so its UIDs remain
        // meaningful and may be reused.
        CachedMailbox cached{first.uidValidity, first.messages, {}};
        auto resyncing = session.syncMailbox(mailbox, cached);
        auto second = need(co_await std::move(resyncing), "second sync");
        // UID 2 has dropped out because of its \Deleted flag, which leaves 3 and 1 in that order;
        // the flagged message is therefore at the back.
        REQUIRE(second.messages.size() == 2);
        REQUIRE(second.messages.back().uid == 1);
        REQUIRE(second.messages.back().hasFlag("\\Flagged"));
        // The total is the server's own count and still includes the message flagged \Deleted, so
        // it is one more than the list: 3 against 2.
        REQUIRE(second.totalCount == 3);

        // The body comes whole and unread; an expunged UID is gone.
        auto fetching = session.fetchBody(3, mailbox);
        const std::string body = need(co_await std::move(fetching), "body");
        REQUIRE(body.find("Hello Bob, about note 3.") != std::string::npos);
        // All three bodies contain the phrase, so without the exclusion of \Deleted messages this
        // would find three.
        auto searching = session.searchText("about note", mailbox, 10);
        auto found = need(co_await std::move(searching), "text search");
        REQUIRE(found.size() == 2);  // the message flagged \Deleted is left out
        // The mailbox never had a UID 99. IMAP answers a fetch of an unknown UID with a plain OK
        // and no data, so the session has to turn the absence into an error of its own.
        auto missing = session.fetchBody(99, mailbox);
        auto gone = co_await std::move(missing);
        REQUIRE(!gone && mailErrorOf(gone.error()) &&
                *mailErrorOf(gone.error()) == MailError::notFound("The message is no longer on the server."));

        // Recreated: a new UIDVALIDITY, and the cached window is ignored.
        auto removing = remove(*helper, mailbox);
        co_await std::move(removing);
        auto refilling = fill(*helper, mailbox, 1);
        co_await std::move(refilling);
        // Holds UIDs 3 and 1 under the old UIDVALIDITY. The new mailbox gives UID 1 to a different
        // message, so matching by UID alone would pass off a cached message as the new one.
        CachedMailbox stale{second.uidValidity, second.messages, {}};
        auto again = session.syncMailbox(mailbox, stale);
        auto third = need(co_await std::move(again), "sync after recreating");
        // A single message shows that the old window was dropped: had it been merged, the former
        // UID 3 would still be listed.
        REQUIRE(third.uidValidity != first.uidValidity);
        REQUIRE(third.messages.size() == 1);
        REQUIRE(third.messages.front().subject == "note 1");

        auto cleaning = remove(*helper, mailbox);
        co_await std::move(cleaning);
        auto disconnecting = session.disconnect();
        co_await std::move(disconnecting);
        auto leaving = helper->logout();
        co_await std::move(leaving);
    });
}

TEST(AccountSessionServer, OneMessageNestedTooDeepStillSyncsWithTheOthers) {
    // Anyone can send MIME parts nested 150 deep; the server's BODYSTRUCTURE then nests past what
    // the IMAP reader reads. That message must cost at most its own structure, never the window.
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        // Two ordinary messages surround the case: if the reader's failure on the deep one spoiled
        // the whole FETCH reply, they would be missing from the result too.
        const std::string mailbox = uniqueName("SessionDeep");
        auto connecting = helperClient(env.alice());
        auto helper = co_await std::move(connecting);
        auto filling = fill(*helper, mailbox, 2);
        co_await std::move(filling);
        // Dated a day after the ordinary messages, so it must sort to the front by date.
        std::string deep = "From: Mallory <mallory@example.test>\r\nTo: bob@example.test\r\nSubject: deep"
                           "\r\nDate: Tue, 2 Jan 2024 10:00:00 +0000\r\nMessage-ID: <" + uniqueName("deep") +
                           "@example.test>\r\nMIME-Version: 1.0\r\n";
        constexpr int kLevels = 150;
        // Each round opens a multipart and its first delimiter, and the next round's Content-Type
        // becomes the header of that part. Level 0 writes the header for b0, a blank line and
        // --b0; level 1 then declares b1 inside it, down to b149.
        for (int level = 0; level < kLevels; ++level)
            deep += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(level) + "\"\r\n\r\n--b" +
                    std::to_string(level) + "\r\n";
        deep += "Content-Type: text/plain\r\n\r\nat the bottom\r\n";
        // Closes from the inside out, --b149-- first and --b0-- last, so the message is properly
        // nested and its depth is the only unusual thing about it.
        for (int level = kLevels - 1; level >= 0; --level) deep += "--b" + std::to_string(level) + "--\r\n";
        auto appending = helper->append(mailbox, {}, deep);
        need(co_await std::move(appending), "APPEND deep");

        auto executor = co_await asio::this_coro::executor;
        AccountSession session(executor, accountFor(env.alice()), [password = env.alice().password]() {
            return std::expected<std::string, CredentialError>(password);
        }, defaultTransportFactory);
        auto syncing = session.syncMailbox(mailbox, std::nullopt);
        auto synced = need(co_await std::move(syncing), "sync");
        REQUIRE(synced.totalCount == 3);
        // The deep message has to be present with its subject, not merely skipped: losing its
        // structure is acceptable, losing its row is not.
        REQUIRE(synced.messages.size() == 3);
        REQUIRE(synced.messages.front().subject == "deep");

        auto cleaning = remove(*helper, mailbox);
        co_await std::move(cleaning);
        auto disconnecting = session.disconnect();
        co_await std::move(disconnecting);
        auto leaving = helper->logout();
        co_await std::move(leaving);
    });
}

// Forwards to a real transport; once, when the client writes a command containing `dropOn`, the
// bytes still go out, and then the connection is closed under the client.
class DroppingTransport final : public MailTransport, public ReadTimeoutAdjustable {
public:
    DroppingTransport(std::shared_ptr<MailTransport> inner, std::shared_ptr<std::string> dropOn)
        : inner_(std::move(inner)), dropOn_(std::move(dropOn)) {}

    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        // Worked out before the bytes are moved away. The check for an empty text is needed
        // because find() matches an empty string at position 0, which would drop the connection on
        // every write once the trigger had been used.
        const bool drop = !dropOn_->empty() && bytes.find(*dropOn_) != std::string::npos;
        auto sending = inner_->send(std::move(bytes));
        auto sent = co_await std::move(sending);
        if (drop) {
            // Disarms the trigger for every transport that shares it, so the same command passes
            // on the next connection. Without this a repeated read would be cut off each time.
            dropOn_->clear();
            auto closing = inner_->close();
            (void)co_await std::move(closing);
        }
        // Gives the result of the write, not of the close, so the client takes the command as sent
        // and notices the loss while waiting for the reply.
        co_return sent;
    }
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        auto receiving = inner_->receive();
        co_return co_await std::move(receiving);
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        auto upgrading = inner_->upgradeToTLS(std::move(host));
        co_return co_await std::move(upgrading);
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        auto closing = inner_->close();
        co_return co_await std::move(closing);
    }
    double readTimeout() const override { return timeout_; }
    void setReadTimeout(double seconds) override { timeout_ = seconds; }

private:
    std::shared_ptr<MailTransport> inner_;
    // Shared with the test and with the transports of later connections: the test arms it by
    // assigning a text, and whichever transport sees that text first clears it.
    std::shared_ptr<std::string> dropOn_;
    // Kept only to be given back by readTimeout(); receive() doesn't consult it.
    double timeout_ = 90;
};

// A search can be repeated without harm, but a second UID COPY would leave a duplicate. The same
// kind of drop must therefore lead to a silent retry in one case and to an error in the other, and
// the number of connections tells the two apart.
TEST(AccountSessionServer, ADroppedConnectionRepeatsReadsButNotACopy) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        const std::string mailbox = uniqueName("SessionDrop");
        const std::string target = uniqueName("SessionDropTarget");
        auto connecting = helperClient(env.bob());
        auto helper = co_await std::move(connecting);
        auto filling = fill(*helper, mailbox, 2);
        co_await std::move(filling);
        auto creating = helper->command({IMAPArg::raw("CREATE"), IMAPArg::astring(target)});
        need(co_await std::move(creating), "CREATE target");

        // Starts out empty, so nothing is dropped until the test assigns a command.
        auto dropOn = std::make_shared<std::string>();
        int connections = 0;
        // This lambda is itself a coroutine, so its captures live in the closure and not in the
        // coroutine's frame: the closure has to outlive each connection attempt. The counter is
        // taken by reference and is declared before the session for the same reason.
        TransportFactory factory = [dropOn, &connections](std::string host, int port, ConnectionSecurity security)
            -> asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> {
            ++connections;
            auto opening = defaultTransportFactory(std::move(host), port, security);
            auto opened = co_await std::move(opening);
            if (!opened) co_return std::unexpected(opened.error());
            // Every connection gets the same trigger, so the text can be set before or after the
            // connection that will meet it is opened.
            co_return std::make_shared<DroppingTransport>(*opened, dropOn);
        };
        auto executor = co_await asio::this_coro::executor;
        AccountSession session(executor, accountFor(env.bob()), [password = env.bob().password]() {
            return std::expected<std::string, CredentialError>(password);
        }, factory);

        // A read (UID SEARCH) cut off: repeated once on a new connection.
        *dropOn = "UID SEARCH";
        auto syncing = session.syncMailbox(mailbox, std::nullopt);
        auto synced = need(co_await std::move(syncing), "sync over a dropped connection");
        REQUIRE(synced.messages.size() == 2);
        REQUIRE(connections == 2);

        // A UID COPY cut off after it went out: not repeated, the outcome is unknown.
        *dropOn = "UID COPY";
        // Runs the copy as a custom operation under the session's lock, so it goes through the
        // session's handling of lost connections like the built-in ones. Errors are handed back
        // unchanged so that the session can judge them.
        auto copying = session.runLocked([&](IMAPClient& client) -> AccountSession::Task<int> {
            // The copy names its source by UID alone, so the right mailbox has to be selected on
            // this connection first.
            auto selecting = AccountSession::selectIfNeeded(client, mailbox);
            if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
            auto copy = client.uidCopy({1}, target);
            if (auto copied = co_await std::move(copy); !copied) co_return std::unexpected(copied.error());
            co_return 1;
        });
        auto copied = co_await std::move(copying);
        REQUIRE(!copied);
        REQUIRE(mailErrorOf(copied.error()) &&
                *mailErrorOf(copied.error()) == MailError::outcomeUnknown(std::string(AccountSession::outcomeUnknownText)));
        // Still two: the session neither repeated the copy nor opened a new connection on its own.
        REQUIRE(connections == 2);
        REQUIRE(!session.isConnected());
        // Asked through the helper, whose connection was never dropped, since the session has none
        // at this point.
        auto counting = helper->status(target);
        auto count = need(co_await std::move(counting), "STATUS target");
        REQUIRE(count.messages <= 1);  // at most the one copy, never a repeat

        // The session needs no disconnect here, as it was just shown to be without a connection;
        // only the helper's mailboxes and sign-in remain to be cleared up.
        auto removing = remove(*helper, mailbox);
        co_await std::move(removing);
        auto removingTarget = remove(*helper, target);
        co_await std::move(removingTarget);
        auto leaving = helper->logout();
        co_await std::move(leaving);
    });
}

TEST(AccountSessionServer, ConnectionTestPassesAndFailsWithItsTexts) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        // The passing case comes first and shows that the harness accepts this account, so the
        // refusals below come from what each one changes.
        auto testing = AccountSession::testConnection(accountFor(env.carol()), env.carol().password,
                                                      defaultTransportFactory);
        need(co_await std::move(testing), "connection test");

        int opened = 0;
        // Counts when the factory is called, before the connection is awaited, so even an attempt
        // that fails to connect is counted.
        TransportFactory counting = [&opened](std::string host, int port, ConnectionSecurity security) {
            ++opened;
            return defaultTransportFactory(std::move(host), port, security);
        };
        // The one connection counted is IMAP's. Going on to SMTP with a password already refused
        // would only add a second failed sign-in.
        auto wrong = AccountSession::testConnection(accountFor(env.carol()), "not the password", counting);
        auto refused = co_await std::move(wrong);
        REQUIRE(!refused && mailErrorOf(refused.error()) &&
                mailErrorOf(refused.error())->is<MailError::AuthenticationFailed>());
        REQUIRE(opened == 1);  // no SMTP connection after the IMAP refusal

        MailAccount remote = accountFor(env.carol());
        // An account without encryption for a host outside the harness. The settings alone must be
        // enough to refuse it, before the password could travel in plain text.
        remote.imap = ServerSettings{"mail.example.test", 143, ConnectionSecurity::none};
        auto insecure = AccountSession::testConnection(remote, env.carol().password, counting);
        auto refusedInsecure = co_await std::move(insecure);
        REQUIRE(!refusedInsecure && mailErrorOf(refusedInsecure.error()) &&
                *mailErrorOf(refusedInsecure.error()) == MailError::insecureConnection("mail.example.test"));
        // Unchanged from the previous case, so the factory wasn't called at all: the refusal came
        // before any connection was tried.
        REQUIRE(opened == 1);
    });
}

}  // namespace
}  // namespace corvane
