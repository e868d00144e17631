// Passes of the helper against the harness's Postfix and Dovecot: delivery, the Sent copy, the
// replied-to message, and the follow-up check's view of the inbox.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Accounts/MailCache.h"
#include "HelperTestSupport.h"
#include "Sync/AccountSession.h"
#include "mailserver/MailServerTestSupport.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;
using fixtures::harness;
using fixtures::uniqueName;

namespace {

MailAccount harnessAccount(const std::string& user) {
    const auto& env = harness();
    const auto& who = env.user(user);
    MailAccount account;
    account.id = Uuid::random();
    account.email = who.address;
    account.name = "Alice";
    account.username = who.name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.smtpsPort(), ConnectionSecurity::tls};
    return account;
}

// A session of its own for looking at the servers from outside the helper.
class Peek {
public:
    explicit Peek(const std::string& user) {
        const std::string password = harness().user(user).password;
        session_ = std::make_shared<AccountSession>(
            context_.get_executor(), harnessAccount(user),
            AccountSession::PasswordProvider([password]() -> std::expected<std::string, CredentialError> { return password; }),
            TransportFactory([](std::string host, std::int64_t port, ConnectionSecurity security) {
                return EventLoopMailTransport::connect(std::move(host), port, security);
            }));
    }
    ~Peek() { run(session_->disconnect()); }

    template <class T>
    T run(asio::awaitable<T> operation) {
        std::optional<T> out;
        auto body = [&]() -> asio::awaitable<void> { out.emplace(co_await std::move(operation)); };
        asio::co_spawn(context_, body(), asio::detached);
        for (auto until = std::chrono::steady_clock::now() + 60s; !out && std::chrono::steady_clock::now() < until;) {
            context_.restart();
            context_.run_for(20ms);
        }
        if (!out) throw std::runtime_error("the server did not answer within a minute");
        return std::move(*out);
    }
    void run(asio::awaitable<void> operation) {
        bool done = false;
        auto body = [&]() -> asio::awaitable<void> {
            co_await std::move(operation);
            done = true;
        };
        asio::co_spawn(context_, body(), asio::detached);
        for (auto until = std::chrono::steady_clock::now() + 60s; !done && std::chrono::steady_clock::now() < until;) {
            context_.restart();
            context_.run_for(20ms);
        }
    }

    std::string newMailbox(const std::string& stem) {
        const std::string path = uniqueName(stem);
        if (!run(session_->createMailbox(path))) throw std::runtime_error("could not create " + path);
        return path;
    }
    std::vector<std::uint32_t> find(const std::string& messageID, const std::string& mailbox) {
        return run(session_->uids({messageID}, mailbox)).value_or(std::vector<std::uint32_t>{});
    }
    // Delivery through Postfix takes a moment.
    bool arrives(const std::string& messageID, const std::string& mailbox) {
        for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
            if (!find(messageID, mailbox).empty()) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
    std::vector<std::string> flags(std::uint32_t uid, const std::string& mailbox) {
        auto found = run(session_->flags({uid}, mailbox));
        if (!found || !found->contains(uid)) return {};
        return found->at(uid);
    }
    void append(const std::string& raw, const std::string& mailbox) {
        if (!run(session_->append(raw, mailbox, {}))) throw std::runtime_error("could not append");
    }

private:
    asio::io_context context_;
    std::shared_ptr<AccountSession> session_;
};

std::string rawMessage(const std::string& messageID, const std::string& subject,
                       std::optional<std::string> inReplyTo = std::nullopt) {
    std::string raw = "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: " + subject +
                      "\r\nMessage-ID: " + messageID + "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\n";
    if (inReplyTo) raw += "In-Reply-To: " + *inReplyTo + "\r\n";
    return raw + "\r\nHello\r\n";
}

Mailbox mailbox(std::string path, std::optional<SpecialUse> use) {
    return Mailbox(std::move(path), std::string("/"), {}, use, 0, 0);
}

void cacheMailboxes(HelperHarness& h, const MailAccount& account, const std::vector<Mailbox>& mailboxes) {
    MailCache::create(h.support() / "Cache", h.context.get_executor())->saveMailboxes(mailboxes, account.id);
}

}  // namespace

TEST(HelperServer, ADueItemGoesOutWithItsSentCopyAndTheLaterOneWaitsItsTurn) {
    HelperHarness h;
    const auto alice = harnessAccount("alice");
    h.writeAccounts({alice});
    h.setSecret(alice, harness().alice().password);
    Peek alicePeek("alice");
    Peek bobPeek("bob");
    const std::string sentBox = alicePeek.newMailbox("HelperSent");
    cacheMailboxes(h, alice, {mailbox("INBOX", SpecialUse::inbox), mailbox(sentBox, SpecialUse::sent)});

    const Date now = h.clock->now();
    auto first = outboxItem(alice, now - 1s, uniqueName("helper first"));
    auto second = outboxItem(alice, now + 90s, uniqueName("helper second"));
    h.writeOutbox(Outbox{{first, second}});
    SnoozeBook snoozed;
    SnoozeEntry entry;
    entry.messageID = "<snoozed@example.test>";
    entry.until = now - 1s;
    entry.mailbox = "INBOX";
    entry.sender = "Carol";
    snoozed.entries[entry.messageID] = entry;
    ASSERT_TRUE(h.snoozes().write(snoozed, alice.id));

    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_TRUE(bobPeek.arrives(first.messageID, "INBOX"));
    EXPECT_EQ(alicePeek.find(first.messageID, sentBox).size(), 1u);
    ASSERT_EQ(h.readOutbox()->items.size(), 1u);
    EXPECT_EQ(h.readOutbox()->items[0], second);
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Snoozed: Carol");

    h.clock->advance(60s);
    EXPECT_DOUBLE_EQ(h.tick(), 30);
    EXPECT_EQ(h.readOutbox()->items.at(0), second);

    h.clock->advance(30s);
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_TRUE(h.readOutbox()->items.empty());
    EXPECT_TRUE(bobPeek.arrives(second.messageID, "INBOX"));
    EXPECT_TRUE(alicePeek.arrives(second.messageID, sentBox));
}

TEST(HelperServer, AReplyMarksTheOriginalAnsweredAndArchivesIt) {
    for (const bool alreadyArchived : {false, true}) {
        SCOPED_TRACE(alreadyArchived ? "already in the archive" : "in another folder");
        HelperHarness h;
        const auto alice = harnessAccount("alice");
        h.writeAccounts({alice});
        h.setSecret(alice, harness().alice().password);
        Peek alicePeek("alice");
        const std::string archive = alicePeek.newMailbox("HelperArchive");
        const std::string folder = alreadyArchived ? archive : alicePeek.newMailbox("HelperReplied");
        const std::string original = "<" + uniqueName("original") + "@example.test>";
        alicePeek.append(rawMessage(original, "Question"), folder);
        const auto uids = alicePeek.find(original, folder);
        ASSERT_EQ(uids.size(), 1u);
        cacheMailboxes(h, alice, {mailbox("INBOX", SpecialUse::inbox), mailbox(archive, SpecialUse::archive)});

        auto reply = outboxItem(alice, h.clock->now() - 1s, "Re: Question");
        reply.replyMailbox = folder;
        reply.replyUID = uids[0];
        reply.archiveOriginal = true;
        h.writeOutbox(Outbox{{reply}});

        h.tick();
        EXPECT_TRUE(h.readOutbox()->items.empty());
        const auto archived = alicePeek.find(original, archive);
        ASSERT_EQ(archived.size(), 1u);
        const auto flags = alicePeek.flags(archived[0], archive);
        EXPECT_NE(std::find(flags.begin(), flags.end(), "\\Answered"), flags.end());
        if (!alreadyArchived) {
            EXPECT_TRUE(alicePeek.find(original, folder).empty());
        }
    }
}

TEST(HelperServer, AReplyInTheSyncedInboxAnswersItsFollowUp) {
    HelperHarness h;
    const auto alice = harnessAccount("alice");
    h.writeAccounts({alice});
    h.setSecret(alice, harness().alice().password);
    Peek alicePeek("alice");
    const std::string answered = "<" + uniqueName("asked") + "@example.test>";
    const std::string waiting = "<" + uniqueName("unanswered") + "@example.test>";
    alicePeek.append(rawMessage("<" + uniqueName("reply") + "@example.test>", "Re: plan", answered), "INBOX");

    const Date now = h.clock->now();
    const auto followUp = [&](const std::string& id) {
        return FollowUp{id, alice.id, "Plan", {"bob@example.test"}, now - 72h, now - 1min, false};
    };
    LocalJSONStore<FollowUpBook> store(h.support() / "FollowUps.json", h.context.get_executor());
    ASSERT_TRUE(store.save(FollowUpBook({followUp(answered), followUp(waiting)})));

    h.tick();
    const auto book = store.load();
    EXPECT_FALSE(book->items.contains(answered));
    ASSERT_TRUE(book->items.contains(waiting));
    EXPECT_TRUE(book->items.at(waiting).notified);
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].identifier, "followup-" + alice.id.string() + "-" + waiting);
}
