#pragma once
// The mail tools on a store in virtual time: two signed-in accounts with an Inbox, an Archive and
// a few folders, an approval double that answers as told and records what it was asked, and a
// way to run a call to its end.
#include <asio/co_spawn.hpp>

#include <optional>

#include "AIAccess/core/MCPMailTools.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {

class RecordingApproval : public MCPMailApproval {
public:
    bool answer = true;
    std::vector<Request> requests;
    asio::awaitable<bool> requestApproval(Request request) override {
        requests.push_back(std::move(request));
        co_return answer;
    }
};

class MCPMailToolsHarness : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("ann@example.test");
        second = makeAccount("bob@example.test");
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
        start();
        for (const auto& account : {first, second})
            store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                             folder("Drafts", SpecialUse::drafts), folder("Projects", std::nullopt),
                                             folder("Junk", SpecialUse::junk)});
        for (const auto& session : createdSessions) session->calls.clear();
        tools = std::make_unique<MCPMailTools>(support(), context.get_executor(), clock, [this] { return policy; },
                                               approval, [this] { return store; });
    }
    void TearDown() override { tools.reset(); }

    // Puts a list into the cache as a sync at `updated` (now by default) would have.
    void cacheMailbox(const MailAccount& account, const std::string& path, std::vector<MessageSummary> messages,
                      std::optional<Date> updated = std::nullopt) {
        store->cache().saveMessages(CachedMailbox{7, std::move(messages), updated.value_or(clock->now())}, account.id,
                                    path);
    }

    // The account's session, made now when the store has none yet.
    FakeSession& sessionFor(const MailAccount& account) {
        return dynamic_cast<FakeSession&>(*store->session(account.id));
    }

    // The cached list once the cache's queued writes have run.
    std::optional<CachedMailbox> cached(const MailAccount& account, const std::string& path) {
        auto flushing = [this]() -> asio::awaitable<bool> {
            auto flush = store->cache().flush();
            co_await std::move(flush);
            co_return true;
        };
        run(flushing());
        return store->cache().loadMessages(account.id, path);
    }

    template <class T>
    T run(asio::awaitable<T> work) {
        std::optional<T> outcome;
        asio::co_spawn(context, std::move(work), [&outcome](std::exception_ptr failure, T value) {
            if (failure) std::rethrow_exception(failure);
            outcome = std::move(value);
        });
        settle();
        EXPECT_TRUE(outcome.has_value());
        return outcome ? std::move(*outcome) : T{};
    }

    MCPMailTools::Reply call(std::string name, MCPJSON::Object arguments, std::set<MCPScope> scopes = allScopes()) {
        return run(tools->call(std::move(name), std::move(arguments), MCPClientInfo{"Helper", std::nullopt, std::nullopt},
                               std::move(scopes)));
    }
    static std::set<MCPScope> allScopes() {
        return {MCPScope::readMetadata, MCPScope::readBodies, MCPScope::draft, MCPScope::organize, MCPScope::send};
    }
    static std::string idOf(const MailAccount& account, std::uint32_t uid, const std::string& mailbox) {
        return MCPMessageRef{account.id, mailbox, uid}.idString();
    }

    MailAccount first, second;
    MCPAccessPolicy policy;
    RecordingApproval approval;
    std::unique_ptr<MCPMailTools> tools;
};

}  // namespace corvane::testing
