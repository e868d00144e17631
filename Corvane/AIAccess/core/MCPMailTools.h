#pragma once
// The one way AI apps' tool calls reach the mail: the host hands every admitted tools/call to
// call(), which checks the name and the argument names, finds the store and runs the tool. Each
// tool answers with its result and the lines for the activity log; changes carry an undo action
// that undo() carries out later. Everything runs on the store's main executor: calls of several
// apps interleave only at their waits (cache, server, the person's answer).
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AIAccess/core/MCPMailApproval.h"
#include "Accounts/CachedMailbox.h"
#include "Accounts/MailAccount.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MCP/MCPAccessPolicy.h"
#include "MCP/MCPActivityEntry.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPJSON.h"
#include "MCP/MCPMessageRef.h"
#include "MCP/MCPScope.h"
#include "MCP/MCPToolResult.h"
#include "MCP/MCPUndoAction.h"

namespace corvane {

class Clock;
class MailStore;
class MCPDraftsBook;
struct ParsedMessage;
struct PileEntry;
struct SnoozeEntry;

class MCPMailTools {
public:
    // What one call did, for one activity-log line.
    struct Entry {
        std::string summary;
        MCPActivityEntry::Outcome outcome = MCPActivityEntry::Outcome::read;
        std::optional<MCPUndoAction> undo;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Reply {
        MCPToolResult result;
        std::vector<Entry> entries;
    };
    // A tool's answer, or the text the AI app gets as the failed result.
    using Answer = std::expected<Reply, std::string>;
    template <class T>
    using Checked = std::expected<T, std::string>;

    // The messages of one account's mailbox that one call names, in the order given.
    struct Group {
        MailAccount account;
        MailboxRef ref;
        std::vector<std::uint32_t> uids;
    };

    static constexpr auto freshness = std::chrono::seconds(120);
    static constexpr std::size_t bulkConfirmation = 26;

    // `policy` is read anew on every call; `store` finds the app's store (none while it starts).
    MCPMailTools(const std::filesystem::path& supportDirectory, asio::any_io_executor executor,
                 std::shared_ptr<Clock> clock, std::function<MCPAccessPolicy()> policy, MCPMailApproval& approval,
                 std::function<std::shared_ptr<MailStore>()> store);
    ~MCPMailTools();
    MCPMailTools(const MCPMailTools&) = delete;
    MCPMailTools& operator=(const MCPMailTools&) = delete;

    // Never fails: a failure comes back as an error result without entries.
    asio::awaitable<Reply> call(std::string name, MCPJSON::Object arguments, MCPClientInfo client,
                                std::set<MCPScope> scopes);
    // Reverses a logged change; the text of the failure for the person.
    asio::awaitable<std::expected<void, std::string>> undo(MCPUndoAction action);

    MCPDraftsBook& drafts() { return *drafts_; }

    // --- Shared by the tools ---------------------------------------------------------------
    std::vector<MailAccount> sharedAccounts(const MailStore& store) const;
    // The shared accounts an "account" argument names (address or id, any letter case), all of
    // them when it is absent or blank.
    Checked<std::vector<MailAccount>> accounts(const std::optional<std::string>& matching,
                                               const MailStore& store) const;
    // A mailbox name an AI app typed, as the path of a mailbox it may use; none otherwise.
    static std::optional<std::string> resolveMailbox(std::string_view name, const Uuid& account,
                                                     const MailStore& store);
    static std::optional<Mailbox> mailbox(std::string_view path, const Uuid& account, const MailStore& store);
    // The mailbox's list, from the cache while it is younger than `freshness`, else synced.
    asio::awaitable<Checked<std::vector<MessageSummary>>> freshSummaries(MailboxRef ref, MailStore& store);
    asio::awaitable<void> dropCachedMessages(std::set<std::uint32_t> uids, MailboxRef ref, MailStore& store);
    static void refreshAfterChange(const std::vector<MailboxRef>& refs, MailStore& store);
    // Fetches each account's folder list again in the background; failures go to the store's
    // account error handling.
    static void refreshFolders(const std::vector<Uuid>& accounts, MailStore& store);
    static std::string countPhrase(std::size_t count, std::string_view noun);

    // --- Records ---------------------------------------------------------------------------
    static MCPJSON messageJSON(const MessageSummary& message, const MailAccount& account, const MailStore& store,
                               bool category, bool snippet);
    static MCPJSON accountJSON(const MailAccount& account, const MailStore& store);
    static MCPJSON pileEntryJSON(const PileEntry& entry);
    static MCPJSON snoozedEntryJSON(const MailAccount& account, const SnoozeEntry& entry);
    static bool mailboxOrder(const Mailbox& a, const Mailbox& b);
    // Text an AI app reads that a sender wrote: links and codes hidden, inside the untrusted wrapper.
    static std::string untrusted(std::string_view text);

    // --- Tools -----------------------------------------------------------------------------
    Answer listMailboxes(const MailStore& store) const;
    asio::awaitable<Answer> listMessages(const MCPJSON::Object& arguments, MailStore& store, bool includeBodies);
    asio::awaitable<Answer> searchMessages(const MCPJSON::Object& arguments, MailStore& store, bool includeBodies);
    asio::awaitable<Answer> getThread(const MCPJSON::Object& arguments, MailStore& store);
    asio::awaitable<Answer> createDraft(const MCPJSON::Object& arguments, MailStore& store,
                                       const MCPClientInfo& client);
    asio::awaitable<Answer> sendDraft(const MCPJSON::Object& arguments, MailStore& store,
                                     const MCPClientInfo& client);
    asio::awaitable<Answer> moveMessages(const MCPJSON::Object& arguments, MailStore& store,
                                         const MCPClientInfo& client, bool archive);
    asio::awaitable<Answer> changeFlag(const MCPJSON::Object& arguments, MailStore& store,
                                       const MCPClientInfo& client, std::string flag, std::string argument,
                                       std::string onWord, std::string offWord);

    // --- Grouping and confirmation ---------------------------------------------------------
    Checked<std::vector<Group>> groupByMailbox(const std::vector<MCPMessageRef>& refs, const MailStore& store) const;
    static std::size_t conversationCount(const std::vector<Group>& groups,
                                         const std::unordered_map<MailboxRef, std::vector<MessageSummary>>& summaries);
    asio::awaitable<Checked<void>> confirmBulkChange(std::size_t count, std::string verb, const MCPClientInfo& client);

private:
    // One account's list of the mailbox a reading tool names.
    struct Source {
        MailAccount account;
        std::string path;
        bool inbox = false;
        std::shared_ptr<const CachedMailbox> list;
    };
    // The "mailbox" and "account" arguments: the mailbox text and the chosen accounts.
    Checked<std::pair<std::optional<std::string>, std::vector<MailAccount>>> mailboxAndAccounts(
        const MCPJSON::Object& arguments, const MailStore& store) const;
    // The fresh lists of the mailbox in each account that has it; refused when none has it.
    asio::awaitable<Checked<std::vector<Source>>> sources(std::optional<std::string> mailbox,
                                                          std::vector<MailAccount> accounts, MailStore& store);
    // The fresh list of every group's mailbox.
    asio::awaitable<Checked<std::unordered_map<MailboxRef, std::vector<MessageSummary>>>> groupLists(
        std::vector<Group> groups, MailStore& store);
    // The mailbox's cached list: the copy the tools last read or wrote while it is fresh (reading
    // a large list file again on every call would cost more than the call itself), else the file.
    asio::awaitable<std::shared_ptr<const CachedMailbox>> cachedCopy(MailboxRef ref, MailStore& store);
    // freshSummaries without copying the list.
    asio::awaitable<Checked<std::shared_ptr<const CachedMailbox>>> freshList(MailboxRef ref, MailStore& store);
    // Writes the list to the cache and keeps it as the fresh copy.
    void keepCopy(const MailboxRef& ref, CachedMailbox copy, MailStore& store);
    // Sets or clears the flag in the cached list and in the loaded messages of that mailbox.
    asio::awaitable<void> applyFlag(MailStore& store, MailboxRef ref, std::set<std::uint32_t> uids, std::string flag,
                                    bool on);
    // The message a message id names, with its account and its mailbox's fresh list; `message`
    // is null when the list no longer holds it.
    struct Located {
        MCPMessageRef ref;
        MailAccount account;
        std::shared_ptr<const CachedMailbox> list;
        const MessageSummary* message = nullptr;
    };
    asio::awaitable<Checked<Located>> locate(std::string idText, std::string key, MailStore& store);
    Date now() const;
    // The message from the body cache, else fetched and cached; parsed in the background and
    // indexed for search.
    static asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> loadBody(
        MessageSummary message, MailboxRef ref, std::uint32_t uidValidity, MailStore& store);

    std::shared_ptr<Clock> clock_;
    std::function<MCPAccessPolicy()> policy_;
    MCPMailApproval& approval_;
    std::function<std::shared_ptr<MailStore>()> store_;
    std::unique_ptr<MCPDraftsBook> drafts_;
    std::unordered_map<MailboxRef, std::shared_ptr<const CachedMailbox>> copies_;
};

}  // namespace corvane
