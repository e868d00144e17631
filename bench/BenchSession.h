#pragma once
// What the benchmarks that run an AccountSession against the harness's Dovecot share: bob's
// account and the fill of a fresh mailbox with generated messages.
#include <asio/awaitable.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Sync/AccountSession.h"
#include "BenchMailServer.h"
#include "RealisticMail.h"

namespace corvane::bench {

inline MailAccount benchAccount(const fixtures::MailServerEnv& env) {
    MailAccount account;
    account.email = env.bob().address;
    account.username = env.bob().name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.submissionPort(), ConnectionSecurity::startTLS};
    return account;
}

// Creates `mailbox` (unless `create` is false: it exists, as INBOX does) and appends `messages`
// realistic messages (RealisticMail), one MULTIAPPEND command with non-synchronising literals per 500.
[[gnu::noinline]] inline asio::awaitable<void> fillThroughSession(const fixtures::MailServerEnv& env,
                                                                  const std::string& mailbox, int messages,
                                                                  bool create = true) {
    constexpr int batch = 500;
    auto connecting = AccountSession::connectIMAP(benchAccount(env), MailCredential::password(env.bob().password),
                                                  defaultTransportFactory);
    auto client = need(co_await std::move(connecting), "sign-in");
    if (create) {
        auto creating = client->command({IMAPArg::raw("CREATE"), IMAPArg::astring(mailbox)});
        need(co_await std::move(creating), "CREATE");
    }
    if (!client->supports("LITERAL+") || !client->supports("MULTIAPPEND")) throw std::runtime_error("no LITERAL+ or MULTIAPPEND");
    for (int first = 0; first < messages; first += batch) {
        std::vector<IMAPArg> arguments = {IMAPArg::raw("APPEND"), IMAPArg::astring(mailbox)};
        for (int n = first; n < std::min(messages, first + batch); ++n) arguments.push_back(IMAPArg::literal(RealisticMail::make(n).raw));
        auto appending = client->command(std::move(arguments), false);
        need(co_await std::move(appending), "APPEND");
    }
    auto leaving = client->logout();
    (void)co_await std::move(leaving);
}

// Each message's text section, as the session picks it for the snippet, read once: the raw
// replays send the snippet FETCHes in the session's groups.
inline std::map<std::uint32_t, std::string> textSections(asio::io_context& context, const fixtures::MailServerEnv& env,
                                                         const std::string& mailbox) {
    std::map<std::uint32_t, std::string> sections;
    fixtures::runCoroutine(context, [&]() -> asio::awaitable<void> {
        auto connecting = AccountSession::connectIMAP(benchAccount(env), MailCredential::password(env.bob().password),
                                                      defaultTransportFactory);
        auto client = need(co_await std::move(connecting), "sign-in");
        auto examining = client->examine(mailbox);
        need(co_await std::move(examining), "EXAMINE");
        auto searching = client->uidSearch("ALL");
        auto uids = need(co_await std::move(searching), "UID SEARCH");
        auto fetching = client->uidFetch(uids, "(UID BODYSTRUCTURE)", [&sections](FetchResponse& response) {
            if (!response.bodyStructure) return;
            if (auto part = response.bodyStructure->preferredTextPart()) sections[*response.uid] = part->first;
        });
        need(co_await std::move(fetching), "UID FETCH");
        auto leaving = client->logout();
        (void)co_await std::move(leaving);
    });
    return sections;
}

}  // namespace corvane::bench
