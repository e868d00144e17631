// The organising tools (archive, move, flag, mark_read), their grouping and confirmation, and
// the undo of what they and create_draft did.
#include <algorithm>

#include "AIAccess/core/MCPDraftsBook.h"
#include "AIAccess/core/MCPMailTools.h"
#include "Accounts/MailCache.h"
#include "Accounts/ModifiedUTF7.h"
#include "MCP/MCPArguments.h"
#include "MCP/MCPTools.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/MailErrorText.h"
#include "MessageList/MessageThreader.h"

namespace corvane {

namespace {

constexpr std::string_view notShared = "That message belongs to an account that isn't shared with AI apps.";

// What the groups changed before one of them failed: the change stays, is logged and can be
// undone, and the AI app is told where it stopped.
MCPMailTools::Reply changeReply(std::string countKey, std::size_t total, std::vector<MCPMailTools::Entry> entries,
                                const std::optional<std::string>& stopped) {
    MCPJSON::Object object{{countKey, MCPJSON(static_cast<std::int64_t>(total))}};
    if (countKey == "moved") object.emplace("note", MCPJSON("Listed in Corvane's Activity with Undo."));
    if (stopped) object.emplace("stopped", MCPJSON(*stopped + " The remaining messages were not changed."));
    return {MCPToolResult::json(MCPJSON(std::move(object))), std::move(entries)};
}

}  // namespace

MCPMailTools::Checked<std::vector<MCPMailTools::Group>> MCPMailTools::groupByMailbox(
    const std::vector<MCPMessageRef>& refs, const MailStore& store) const {
    const auto shared = sharedAccounts(store);
    std::vector<Group> groups;
    for (const auto& ref : refs) {
        const auto account = std::ranges::find(shared, ref.accountID, &MailAccount::id);
        if (account == shared.end()) return std::unexpected(std::string(notShared));
        const auto record = mailbox(ref.mailbox, ref.accountID, store);
        if (!MCPTools::includesMailbox(ref.mailbox, record ? record->specialUse : std::nullopt))
            return std::unexpected(std::string("That mailbox isn't available to AI apps."));
        const MailboxRef key{ref.accountID, ref.mailbox};
        auto group = std::ranges::find(groups, key, &Group::ref);
        if (group == groups.end()) group = groups.insert(groups.end(), Group{*account, key, {}});
        group->uids.push_back(ref.uid);
    }
    return groups;
}

std::size_t MCPMailTools::conversationCount(const std::vector<Group>& groups,
                                            const std::unordered_map<MailboxRef, std::vector<MessageSummary>>& summaries) {
    std::size_t count = 0;
    for (const auto& group : groups) {
        const std::set<std::uint32_t> uids(group.uids.begin(), group.uids.end());
        const auto found = summaries.find(group.ref);
        std::vector<MessageSummary> list = found == summaries.end() ? std::vector<MessageSummary>{} : found->second;
        std::set<std::uint32_t> known;
        for (const auto& message : list) known.insert(message.uid);
        for (const auto& thread : MessageThreader::threads(std::move(list)))
            if (std::ranges::any_of(thread.messages, [&](const MessageSummary& m) { return uids.contains(m.uid); }))
                ++count;
        for (const auto uid : uids)
            if (!known.contains(uid)) ++count;
    }
    return count;
}

asio::awaitable<MCPMailTools::Checked<std::unordered_map<MailboxRef, std::vector<MessageSummary>>>>
MCPMailTools::groupLists(std::vector<Group> groups, MailStore& store) {
    std::unordered_map<MailboxRef, std::vector<MessageSummary>> lists;
    for (const auto& group : groups) {
        if (lists.contains(group.ref)) continue;
        auto loading = freshSummaries(group.ref, store);
        auto loaded = co_await std::move(loading);
        if (!loaded) co_return std::unexpected(loaded.error());
        lists.emplace(group.ref, std::move(*loaded));
    }
    co_return lists;
}

asio::awaitable<MCPMailTools::Checked<void>> MCPMailTools::confirmBulkChange(std::size_t count, std::string verb,
                                                                             const MCPClientInfo& client) {
    if (count < bulkConfirmation) co_return Checked<void>{};
    MCPMailApproval::Request request;
    request.symbol = "tray.full";
    request.title = verb + " " + std::to_string(count) + " conversations?";
    request.message = "“" + client.displayName() + "” wants to change more than " +
                      std::to_string(bulkConfirmation - 1) +
                      " conversations at once. Each change can be undone in Settings ▸ AI ▸ Activity.";
    request.confirmTitle = verb;
    request.cancelTitle = "Don't Allow";
    request.timeoutSeconds = 600;
    auto asking = approval_.requestApproval(std::move(request));
    const bool approved = co_await std::move(asking);
    if (!approved) co_return std::unexpected(std::string("The person declined in Corvane. Nothing was changed."));
    co_return Checked<void>{};
}

asio::awaitable<MCPMailTools::Answer> MCPMailTools::moveMessages(const MCPJSON::Object& arguments, MailStore& store,
                                                                 const MCPClientInfo& client, bool archive) {
    auto refs = MCPArguments::messageRefs(arguments, "message_ids");
    if (!refs) co_return std::unexpected(refs.error().message);
    std::optional<std::string> destinationName;
    if (!archive) {
        auto name = MCPArguments::string(arguments, "mailbox", true, 500);
        if (!name) co_return std::unexpected(name.error().message);
        destinationName = **name;
    }
    auto grouped = groupByMailbox(*refs, store);
    if (!grouped) co_return std::unexpected(grouped.error());

    std::vector<std::pair<Group, std::string>> kept;
    for (auto& group : *grouped) {
        std::optional<std::string> destination;
        if (archive) {
            auto special = store.specialMailbox(SpecialUse::archive, group.account.id);
            if (!special) special = store.specialMailbox(SpecialUse::all, group.account.id);
            if (!special) co_return std::unexpected(group.account.email + " has no Archive mailbox.");
            destination = special->path;
        } else {
            destination = resolveMailbox(*destinationName, group.account.id, store);
            if (!destination)
                co_return std::unexpected("No shared mailbox “" + *destinationName + "” in " + group.account.email +
                                          ". Use list_mailboxes.");
        }
        if (*destination == group.ref.path) continue;
        kept.emplace_back(std::move(group), std::move(*destination));
    }
    if (kept.empty()) co_return std::unexpected(std::string("Those messages are already there."));

    std::vector<Group> groups;
    for (const auto& [group, destination] : kept) groups.push_back(group);
    auto loading = groupLists(groups, store);
    auto lists = co_await std::move(loading);
    if (!lists) co_return std::unexpected(lists.error());
    auto& summaries = *lists;
    auto confirming = confirmBulkChange(conversationCount(groups, summaries), archive ? "Archive" : "Move", client);
    if (auto confirmed = co_await std::move(confirming); !confirmed) co_return std::unexpected(confirmed.error());

    std::size_t total = 0;
    std::vector<Entry> entries;
    std::vector<MailboxRef> touched;
    std::optional<std::string> stopped;
    for (const auto& [group, destination] : kept) {
        auto session = store.session(group.account.id);
        if (!session) {
            stopped = group.account.email + " can't connect right now.";
            break;
        }
        std::vector<std::string> messageIDs;
        const auto& list = summaries[group.ref];
        for (const auto uid : group.uids) {
            const auto found = std::ranges::find(list, uid, &MessageSummary::uid);
            if (found != list.end() && found->messageID) messageIDs.push_back(*found->messageID);
        }
        auto moving = session->move(group.uids, group.ref.path, destination);
        if (auto moved = co_await std::move(moving); !moved) {
            stopped = MailErrorText::message(moved.error());
            break;
        }
        total += group.uids.size();
        auto dropping = dropCachedMessages(std::set<std::uint32_t>(group.uids.begin(), group.uids.end()), group.ref, store);
        co_await std::move(dropping);
        std::string summary = (archive ? "Archived " : "Moved ") + countPhrase(group.uids.size(), "message");
        if (!archive) summary += " to " + ModifiedUTF7::decode(destination);
        if (kept.size() >= 2) summary += " (" + group.account.email + ")";
        std::optional<MCPUndoAction> undo;
        if (messageIDs.size() == group.uids.size())
            undo = MCPUndoAction{MCPUndoAction::Move{group.account.id, group.ref.path, destination, messageIDs}};
        entries.push_back(Entry{std::move(summary), MCPActivityEntry::Outcome::done, std::move(undo)});
        touched.push_back(group.ref);
        touched.push_back(MailboxRef{group.account.id, destination});
    }
    if (entries.empty() && stopped) co_return std::unexpected(*stopped);
    refreshAfterChange(touched, store);
    co_return changeReply("moved", total, std::move(entries), stopped);
}

asio::awaitable<void> MCPMailTools::applyFlag(MailStore& store, MailboxRef ref, std::set<std::uint32_t> uids,
                                               std::string flag, bool on) {
    auto loading = cachedCopy(ref, store);
    if (auto kept = co_await std::move(loading)) {
        CachedMailbox copy = *kept;
        for (auto& message : copy.messages)
            if (uids.contains(message.uid)) message.setFlag(flag, on);
        keepCopy(ref, std::move(copy), store);
    }
    const auto& selected = store.selectedMailbox();
    std::set<std::string> ids;
    for (const auto& message : store.messages()) {
        if (!uids.contains(message.uid)) continue;
        std::optional<MailboxRef> own;
        if (message.accountID) own = MailboxRef{*message.accountID, message.mailbox};
        else if (selected && !MailStore::isVirtualSource(*selected)) own = *selected;
        if (own && *own == ref) ids.insert(message.id());
    }
    if (!ids.empty()) store.applyFlagLocally(flag, on, ids);
}

asio::awaitable<MCPMailTools::Answer> MCPMailTools::changeFlag(const MCPJSON::Object& arguments, MailStore& store,
                                                               const MCPClientInfo& client, std::string flag,
                                                               std::string argument, std::string onWord,
                                                               std::string offWord) {
    auto refs = MCPArguments::messageRefs(arguments, "message_ids");
    if (!refs) co_return std::unexpected(refs.error().message);
    auto value = MCPArguments::boolean(arguments, argument, true);
    if (!value) co_return std::unexpected(value.error().message);
    const std::string word = *value ? onWord : offWord;
    auto grouped = groupByMailbox(*refs, store);
    if (!grouped) co_return std::unexpected(grouped.error());
    auto loading = groupLists(*grouped, store);
    auto lists = co_await std::move(loading);
    if (!lists) co_return std::unexpected(lists.error());
    auto confirming = confirmBulkChange(conversationCount(*grouped, *lists), word, client);
    if (auto confirmed = co_await std::move(confirming); !confirmed) co_return std::unexpected(confirmed.error());

    std::size_t total = 0;
    std::vector<Entry> entries;
    std::vector<Uuid> touched;
    std::optional<std::string> stopped;
    for (const auto& group : *grouped) {
        auto session = store.session(group.account.id);
        if (!session) {
            stopped = group.account.email + " can't connect right now.";
            break;
        }
        auto storing = session->storeFlags(flag, *value, group.uids, group.ref.path);
        if (auto stored = co_await std::move(storing); !stored) {
            stopped = MailErrorText::message(stored.error());
            break;
        }
        total += group.uids.size();
        auto applying = applyFlag(store, group.ref, std::set<std::uint32_t>(group.uids.begin(), group.uids.end()), flag,
                                  *value);
        co_await std::move(applying);
        entries.push_back(Entry{word + " " + countPhrase(group.uids.size(), "message"), MCPActivityEntry::Outcome::done,
                                MCPUndoAction{MCPUndoAction::Flag{group.account.id, group.ref.path, group.uids, flag,
                                                                  *value}}});
        touched.push_back(group.account.id);
    }
    if (entries.empty() && stopped) co_return std::unexpected(*stopped);
    // The loaded lists already show the change; only unread counts need the server again.
    if (flag == "\\Seen") refreshFolders(touched, store);
    co_return changeReply("changed", total, std::move(entries), stopped);
}

asio::awaitable<std::expected<void, std::string>> MCPMailTools::undo(MCPUndoAction action) {
    auto store = store_();
    if (!store) co_return std::unexpected(std::string("Corvane is still starting. Try again in a moment."));
    if (const auto* move = std::get_if<MCPUndoAction::Move>(&action.action)) {
        auto session = store->session(move->accountID);
        if (!session) co_return std::unexpected(std::string("This account can't connect right now."));
        std::vector<std::string> messageIDs;
        for (const auto& id : move->messageIDs)
            if (!id.empty()) messageIDs.push_back(id);
        std::vector<std::uint32_t> uids;
        if (!messageIDs.empty()) {
            auto finding = session->uids(messageIDs, move->to);
            auto found = co_await std::move(finding);
            if (!found) co_return std::unexpected(MailErrorText::message(found.error()));
            uids = std::move(*found);
        }
        if (uids.empty())
            co_return std::unexpected("Those messages aren't in “" + ModifiedUTF7::decode(move->to) + "” any more.");
        auto moving = session->move(uids, move->to, move->from);
        if (auto moved = co_await std::move(moving); !moved) co_return std::unexpected(MailErrorText::message(moved.error()));
        auto dropping = dropCachedMessages(std::set<std::uint32_t>(uids.begin(), uids.end()),
                                           MailboxRef{move->accountID, move->to}, *store);
        co_await std::move(dropping);
        const MailboxRef source{move->accountID, move->from};
        auto loading = cachedCopy(source, *store);
        if (auto kept = co_await std::move(loading)) {
            CachedMailbox copy = *kept;
            copy.updated = Date{};  // the next fresh list of the source syncs it
            keepCopy(source, std::move(copy), *store);
        }
        refreshAfterChange({MailboxRef{move->accountID, move->from}, MailboxRef{move->accountID, move->to}}, *store);
        co_return std::expected<void, std::string>{};
    }
    if (const auto* flag = std::get_if<MCPUndoAction::Flag>(&action.action)) {
        auto session = store->session(flag->accountID);
        if (!session) co_return std::unexpected(std::string("This account can't connect right now."));
        auto storing = session->storeFlags(flag->flag, !flag->on, flag->uids, flag->mailbox);
        if (auto stored = co_await std::move(storing); !stored) co_return std::unexpected(MailErrorText::message(stored.error()));
        auto applying = applyFlag(*store, MailboxRef{flag->accountID, flag->mailbox},
                                  std::set<std::uint32_t>(flag->uids.begin(), flag->uids.end()), flag->flag, !flag->on);
        co_await std::move(applying);
        co_return std::expected<void, std::string>{};
    }
    const auto& draft = std::get<MCPUndoAction::Draft>(action.action);
    ComposeDraft empty;
    empty.id = Uuid::random();
    empty.accountID = draft.accountID;
    empty.messageID = draft.messageID;
    store->deleteDraftFromServer(empty);
    drafts_->removeMessageID(draft.messageID);
    co_return std::expected<void, std::string>{};
}

}  // namespace corvane
