/*
 * Carries out the mail tools against the mail store: a call is checked, sent to the handler for
 * its name, and any failure becomes an error result. Handlers see only the accounts the current
 * policy shares. Message lists come from copies held in memory, then from the cache on disk, then
 * from the server, and a list counts as fresh while its age is under one shared limit. Changes to
 * a list are written back to both memory and disk. Mail text that goes out in JSON records is
 * wrapped as untrusted on the way.
 */
#include "AIAccess/core/MCPMailTools.h"

#include <algorithm>

#include "AI/SensitiveTextRedactor.h"
#include "AIAccess/core/MCPDraftsBook.h"
#include "Accounts/MailCache.h"
#include "Accounts/ModifiedUTF7.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeEntry.h"
#include "MCP/MCPArguments.h"
#include "MCP/MCPTools.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/MailErrorText.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

using namespace text;

namespace {

constexpr std::string_view stillStarting = "Corvane is still starting. Try again in a moment.";
constexpr std::string_view noSharedAccounts = "No accounts are shared with AI apps (Corvane ▸ Settings ▸ AI).";

// The enum's own order is the listing order, and a folder without a special use gets 99, so it
// sorts last as long as the enum's values stay below that.
int specialUseRank(const std::optional<SpecialUse>& use) { return use ? static_cast<int>(*use) : 99; }

// Ids go out in lower case; accounts() compares them ignoring case, so either form is accepted
// back.
std::string lowerUUID(const Uuid& id) { return asciiLowercased(id.string()); }

}  // namespace

// drafts_ reads clock_, because the parameter has already been moved from. Members are initialised
// in the order they are declared, so clock_ has to be declared before drafts_.
MCPMailTools::MCPMailTools(const std::filesystem::path& supportDirectory, asio::any_io_executor executor,
                           std::shared_ptr<Clock> clock, std::function<MCPAccessPolicy()> policy,
                           MCPMailApproval& approval, std::function<std::shared_ptr<MailStore>()> store)
    : clock_(std::move(clock)),
      policy_(std::move(policy)),
      approval_(approval),
      store_(std::move(store)),
      drafts_(std::make_unique<MCPDraftsBook>(supportDirectory, executor, clock_->now())) {}

MCPMailTools::~MCPMailTools() = default;

Date MCPMailTools::now() const { return clock_->now(); }

// Every failure leaves here as an error result with no log entries, whether it comes from the
// checks or from a handler. The checks run before the store is asked for, so a misspelt tool or
// argument is reported even while the app is starting.
asio::awaitable<MCPMailTools::Reply> MCPMailTools::call(std::string name, MCPJSON::Object arguments,
                                                        MCPClientInfo client, std::set<MCPScope> scopes) {
    const bool includeBodies = scopes.contains(MCPScope::readBodies);
    auto failed = [](std::string text) { return Reply{MCPToolResult::error(std::move(text)), {}}; };
    const auto* definition = MCPTools::definition(name);
    if (!definition) co_return failed("Unknown tool.");
    if (auto known = MCPArguments::rejectUnknown(arguments, *definition); !known)
        co_return failed(known.error().message);
    // Held for the whole call: the handlers get a plain reference and suspend, and this pointer
    // keeps the store alive until they finish.
    auto store = store_();
    if (!store) co_return failed(std::string(stillStarting));

    // Stays in place when a tool is defined but no branch below handles its name.
    Answer answer = std::unexpected(std::string("Unknown tool."));
    if (name == MCPTools::listMailboxes) {
        answer = listMailboxes(*store);
    } else if (name == MCPTools::listMessages) {
        // The arguments, client and store passed to a handler live in this coroutine's frame,
        // which lasts until the handler has been awaited.
        auto running = listMessages(arguments, *store, includeBodies);
        answer = co_await std::move(running);
    } else if (name == MCPTools::searchMessages) {
        auto running = searchMessages(arguments, *store, includeBodies);
        answer = co_await std::move(running);
    } else if (name == MCPTools::getThread) {
        auto running = getThread(arguments, *store);
        answer = co_await std::move(running);
    } else if (name == MCPTools::createDraft) {
        auto running = createDraft(arguments, *store, client);
        answer = co_await std::move(running);
    } else if (name == MCPTools::archive || name == MCPTools::move) {
        // Archiving is a move whose last argument is true, so both tools share one handler.
        auto running = moveMessages(arguments, *store, client, name == MCPTools::archive);
        answer = co_await std::move(running);
    } else if (name == MCPTools::flag) {
        // Flagging and marking as read also share a handler; they differ in the IMAP system flag
        // and the words passed along.
        auto running = changeFlag(arguments, *store, client, "\\Flagged", "flagged", "Flagged", "Unflagged");
        answer = co_await std::move(running);
    } else if (name == MCPTools::markRead) {
        auto running = changeFlag(arguments, *store, client, "\\Seen", "read", "Marked read", "Marked unread");
        answer = co_await std::move(running);
    } else if (name == MCPTools::sendDraft) {
        auto running = sendDraft(arguments, *store, client);
        answer = co_await std::move(running);
    }
    if (!answer) co_return failed(std::move(answer.error()));
    co_return std::move(*answer);
}

// --- Accounts and mailboxes ---------------------------------------------------------------

std::vector<MailAccount> MCPMailTools::sharedAccounts(const MailStore& store) const {
    // Asked for anew each time, so a change to the policy counts from the next lookup, while all
    // accounts in this loop are judged by the same one.
    const auto policy = policy_();
    std::vector<MailAccount> shared;
    for (const auto& account : store.accounts())
        if (policy.allowsAccount(account.id)) shared.push_back(account);
    return shared;
}

// Without a name, or with one that is only spaces and tabs, all shared accounts are returned.
// Otherwise the name is compared with the email address or id of the shared accounts only, so an
// account that exists but isn't shared gets the same answer as one that doesn't exist. Several
// accounts with the same email address are all kept.
MCPMailTools::Checked<std::vector<MailAccount>> MCPMailTools::accounts(const std::optional<std::string>& matching,
                                                                       const MailStore& store) const {
    auto shared = sharedAccounts(store);
    if (shared.empty()) return std::unexpected(std::string(noSharedAccounts));
    const auto wanted = matching ? std::string(trimSpacesAndTabs(*matching)) : std::string();
    if (wanted.empty()) return shared;
    const auto folded = lowercased(wanted);
    std::vector<MailAccount> kept;
    for (auto& account : shared)
        if (lowercased(account.email) == folded || equalsIgnoringAsciiCase(account.id.string(), wanted))
            kept.push_back(std::move(account));
    if (kept.empty()) return std::unexpected("No shared account “" + wanted + "”. Use list_mailboxes to see them.");
    return kept;
}

// Turns a name given by an app into the server's path. Nullopt covers an unknown folder, one kept
// from AI apps and one that can't be opened, without telling them apart.
std::optional<std::string> MCPMailTools::resolveMailbox(std::string_view name, const Uuid& account,
                                                        const MailStore& store) {
    // Settled before the folder list is looked at, so the inbox resolves even when no folders are
    // loaded. INBOX is the name IMAP reserves for it in any case.
    if (equalsIgnoringAsciiCase(name, "inbox")) {
        const auto inbox = store.specialMailbox(SpecialUse::inbox, account);
        return inbox ? inbox->path : std::string("INBOX");
    }
    const auto list = store.mailboxes().find(account);
    if (list == store.mailboxes().end() || list->second.empty()) return std::nullopt;
    const Mailbox* found = nullptr;
    // The exact path is tried over the whole list first, so it wins over an earlier folder that
    // merely reads the same once decoded.
    for (const auto& mailbox : list->second)
        if (mailbox.path == name) {
            found = &mailbox;
            break;
        }
    if (!found) {
        // Paths are stored in IMAP's modified UTF-7 while people type the readable name:
        // "Caf&AOk-" decodes to "Café", so "café" finds it.
        const auto wanted = caseFolded(name);
        for (const auto& mailbox : list->second)
            if (caseFolded(ModifiedUTF7::decode(mailbox.path)) == wanted) {
                found = &mailbox;
                break;
            }
    }
    // The same filter accountJSON applies, so a folder left out of the listing can't be reached by
    // guessing its name.
    if (!found || !MCPTools::includesMailbox(found->path, found->specialUse)) return std::nullopt;
    // In IMAP a \Noselect folder only holds other folders and can't be opened for messages.
    for (const auto& attribute : found->attributes)
        if (equalsIgnoringAsciiCase(attribute, "\\Noselect")) return std::nullopt;
    return found->path;
}

// Takes the exact server path, unlike resolveMailbox, and returns a copy that doesn't depend on
// the store's list staying unchanged.
std::optional<Mailbox> MCPMailTools::mailbox(std::string_view path, const Uuid& account, const MailStore& store) {
    const auto list = store.mailboxes().find(account);
    if (list == store.mailboxes().end()) return std::nullopt;
    for (const auto& mailbox : list->second)
        if (mailbox.path == path) return mailbox;
    return std::nullopt;
}

// Looks in memory, then on disk, and never asks the server. A copy from memory is always fresh,
// but one from disk is returned whatever its age, so callers that need a fresh one must check its
// updated time. Null means there is nothing on disk either. The copies are const because several
// callers may hold the same one.
asio::awaitable<std::shared_ptr<const CachedMailbox>> MCPMailTools::cachedCopy(MailboxRef ref, MailStore& store) {
    if (const auto kept = copies_.find(ref); kept != copies_.end()) {
        if (now() - kept->second->updated < freshness) co_return kept->second;
        copies_.erase(kept);
    }
    auto loading = store.cache().loadMessagesAsync(ref.accountID, ref.path);
    auto loaded = co_await std::move(loading);
    if (!loaded) co_return nullptr;
    auto copy = std::make_shared<const CachedMailbox>(std::move(*loaded));
    // Only a fresh list is worth keeping in memory; an old one would be thrown out at the next
    // lookup.
    if (now() - copy->updated < freshness) copies_.insert_or_assign(ref, copy);
    co_return copy;
}

// Saves to disk first, because the list is moved into memory afterwards. When the list is already
// too old, the entry in memory is dropped instead, so that an earlier version can't be served in
// place of the one just saved.
void MCPMailTools::keepCopy(const MailboxRef& ref, CachedMailbox copy, MailStore& store) {
    store.cache().saveMessagesAsync(copy, ref.accountID, ref.path);
    if (now() - copy.updated < freshness) copies_.insert_or_assign(ref, std::make_shared<const CachedMailbox>(std::move(copy)));
    else copies_.erase(ref);
}

// Asks the server only when the cached list is missing or too old. If there is no session or the
// sync fails, an old list is still returned rather than an error; the call fails only when there
// is no list at all.
asio::awaitable<MCPMailTools::Checked<std::shared_ptr<const CachedMailbox>>> MCPMailTools::freshList(MailboxRef ref,
                                                                                                     MailStore& store) {
    auto loading = cachedCopy(ref, store);
    auto copy = co_await std::move(loading);
    if (!copy || now() - copy->updated >= freshness) {
        if (auto session = store.session(ref.accountID)) {
            // The sync gets its own copy of the old list to start from, since the cached one is
            // shared and const.
            std::optional<CachedMailbox> previous;
            if (copy) previous = *copy;
            auto syncing = session->syncMailbox(ref.path, std::move(previous));
            auto synced = co_await std::move(syncing);
            if (synced) {
                CachedMailbox fresh;
                fresh.uidValidity = synced->uidValidity;
                fresh.messages = std::move(synced->messages);
                fresh.updated = now();
                // Copied, not moved: fresh is still needed for the next two calls, and the last of
                // them takes it over.
                copy = std::make_shared<const CachedMailbox>(fresh);
                store.noteUIDValidity(ref, fresh.uidValidity);
                keepCopy(ref, std::move(fresh), store);
            } else if (!copy) {
                co_return std::unexpected(MailErrorText::message(synced.error()));
            }
        }
    }
    if (!copy) co_return std::unexpected(std::string("Corvane couldn't load that mailbox yet."));
    // Message UIDs mean something only together with their mailbox's UIDVALIDITY. A value from a
    // cached list fills a gap but doesn't replace one the store already has; only a sync above
    // does that.
    if (!store.uidValidity().contains(ref)) store.noteUIDValidity(ref, copy->uidValidity);
    co_return copy;
}

asio::awaitable<MCPMailTools::Checked<std::vector<MessageSummary>>> MCPMailTools::freshSummaries(MailboxRef ref,
                                                                                                 MailStore& store) {
    auto loading = freshList(ref, store);
    auto list = co_await std::move(loading);
    if (!list) co_return std::unexpected(list.error());
    co_return (*list)->messages;
}

// Takes messages out of the cached list without asking the server, so that the next read doesn't
// show them. With nothing cached there is nothing to do. The updated time is left as it was: a
// list synced 40 seconds ago still counts as 40 seconds old, and the removal doesn't put off its
// next sync.
asio::awaitable<void> MCPMailTools::dropCachedMessages(std::set<std::uint32_t> uids, MailboxRef ref, MailStore& store) {
    auto loading = cachedCopy(ref, store);
    auto kept = co_await std::move(loading);
    if (!kept) co_return;
    CachedMailbox copy = *kept;
    std::erase_if(copy.messages, [&](const MessageSummary& message) { return uids.contains(message.uid); });
    keepCopy(ref, std::move(copy), store);
}

// The list on screen is reloaded if it is one of the changed mailboxes, or if the unified inbox is
// showing, whatever mailboxes changed. The folders of the accounts involved are refreshed in
// either case.
void MCPMailTools::refreshAfterChange(const std::vector<MailboxRef>& refs, MailStore& store) {
    const auto& selected = store.selectedMailbox();
    if (selected && (store.isUnifiedInboxSelected() || std::ranges::find(refs, *selected) != refs.end()))
        store.refreshSelected();
    std::vector<Uuid> accounts;
    for (const auto& ref : refs) accounts.push_back(ref.accountID);
    refreshFolders(accounts, store);
}

// Returns without waiting: each account gets its own task on the main executor, and failures are
// reported from there. Repeated ids are dropped first, so a move between two folders of one
// account, which gives two refs, causes one refresh.
void MCPMailTools::refreshFolders(const std::vector<Uuid>& accountIDs, MailStore& store) {
    std::vector<Uuid> accounts;
    for (const auto& id : accountIDs)
        if (std::ranges::find(accounts, id) == accounts.end()) accounts.push_back(id);
    // A waiting task doesn't keep the store alive; if the store has gone by the time it starts, it
    // ends at once.
    std::weak_ptr<MailStore> weak = store.weak_from_this();
    for (const auto& account : accounts) {
        StoreTask::spawn(store.environment().main, [weak, account](std::shared_ptr<StoreTask>) -> asio::awaitable<void> {
            auto store = weak.lock();
            if (!store) co_return;
            auto refreshing = store->refreshFolders(account);
            auto refreshed = co_await std::move(refreshing);
            store = weak.lock();
            if (refreshed || !store) co_return;
            // The session handling gets the error first, and only what it doesn't take is reported
            // as a sync failure.
            if (!store->handleSessionError(refreshed.error(), account)) store->reportSyncFailure(refreshed.error(), account);
        });
    }
}

// Gives "1 message" but "0 messages" and "2 messages"; it suits only nouns whose plural just adds
// an s.
std::string MCPMailTools::countPhrase(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// --- Records --------------------------------------------------------------------------------

std::string MCPMailTools::untrusted(std::string_view text) { return SensitiveTextRedactor::wrapUntrusted(text); }

// Special folders come first by rank, then the readable names decide. Both names are brought to
// NFC, so an accented letter sorts the same whether it is stored as one character or as a letter
// plus an accent.
bool MCPMailTools::mailboxOrder(const Mailbox& a, const Mailbox& b) {
    const auto rankA = specialUseRank(a.specialUse), rankB = specialUseRank(b.specialUse);
    if (rankA != rankB) return rankA < rankB;
    return nfc(ModifiedUTF7::decode(a.path)) < nfc(ModifiedUTF7::decode(b.path));
}

// Builds the record for one message. Names, subject and snippet are written by whoever sent the
// mail, so they are wrapped; the other values come from the account, the mailbox or the message's
// flags, date and attachments.
MCPJSON MCPMailTools::messageJSON(const MessageSummary& message, const MailAccount& account, const MailStore& store,
                                  bool category, bool snippet) {
    // All senders are listed but at most ten recipients: a message to 25 people shows the first
    // 10.
    MCPJSON::Array from, to;
    for (const auto& sender : message.from) from.emplace_back(untrusted(sender.displayString()));
    // A recipient's display name is the sender's to write, like the subject: wrapped as well.
    for (std::size_t index = 0; index < message.to.size() && index < 10; ++index)
        to.emplace_back(untrusted(message.to[index].displayString()));
    // Either list header is enough: a List-ID or a List-Unsubscribe.
    const bool mailingList =
        message.listInfo && (message.listInfo->listID() || message.listInfo->listUnsubscribe());
    // The id joins account, raw mailbox path and UID, while the mailbox field shows the decoded
    // name. Both may differ for the same folder.
    MCPJSON::Object record{
        {"id", MCPJSON(MCPMessageRef{account.id, message.mailbox, message.uid}.idString())},
        {"account", MCPJSON(account.email)},
        {"mailbox", MCPJSON(ModifiedUTF7::decode(message.mailbox))},
        {"from", MCPJSON(std::move(from))},
        {"to", MCPJSON(std::move(to))},
        {"subject", MCPJSON(untrusted(message.subject))},
        {"date", MCPJSON(iso8601::format(message.date))},
        {"unread", MCPJSON(!message.isSeen())},
        {"flagged", MCPJSON(message.isFlagged())},
        {"has_attachments", MCPJSON(message.hasAttachments)},
        {"mailing_list", MCPJSON(static_cast<bool>(mailingList))},
    };
    // Without being asked for, these two fields are absent rather than empty. The category is
    // worked out from this message alone, not from its conversation.
    if (snippet) record.emplace("snippet", MCPJSON(untrusted(message.snippet)));
    if (category) record.emplace("category", MCPJSON(std::string(store.inboxTab({message}).rawValue())));
    return MCPJSON(std::move(record));
}

MCPJSON MCPMailTools::accountJSON(const MailAccount& account, const MailStore& store) {
    std::vector<Mailbox> visible;
    if (const auto list = store.mailboxes().find(account.id); list != store.mailboxes().end())
        for (const auto& mailbox : list->second)
            if (MCPTools::includesMailbox(mailbox.path, mailbox.specialUse)) visible.push_back(mailbox);
    // Folders that compare equal keep the order the store has them in.
    std::ranges::stable_sort(visible, mailboxOrder);
    MCPJSON::Array mailboxes;
    for (const auto& mailbox : visible) {
        // Gives both the raw path and the readable name; resolveMailbox accepts either one back.
        MCPJSON::Object record{{"path", MCPJSON(mailbox.path)},
                               {"name", MCPJSON(ModifiedUTF7::decode(mailbox.path))},
                               {"unread", MCPJSON(mailbox.unreadCount)},
                               {"total", MCPJSON(mailbox.totalCount)}};
        if (mailbox.specialUse) record.emplace("role", MCPJSON(std::string(mailbox.specialUse->rawValue())));
        mailboxes.emplace_back(std::move(record));
    }
    return MCPJSON(MCPJSON::Object{{"id", MCPJSON(lowerUUID(account.id))},
                                   {"email", MCPJSON(account.email)},
                                   {"name", MCPJSON(account.name)},
                                   {"mailboxes", MCPJSON(std::move(mailboxes))}});
}

// An entry without a UID can't be pointed to as a message, so its record has no id and shows only
// what the entry itself remembers.
MCPJSON MCPMailTools::pileEntryJSON(const PileEntry& entry) {
    MCPJSON::Object record{{"subject", MCPJSON(untrusted(entry.subject))},
                           {"from", MCPJSON(untrusted(entry.sender))},
                           {"added", MCPJSON(iso8601::format(entry.added))}};
    if (entry.uid) record.emplace("id", MCPJSON(MCPMessageRef{entry.accountID, entry.mailbox, *entry.uid}.idString()));
    return MCPJSON(std::move(record));
}

// Differs from a pile entry in that the account for the id comes from the caller. Here too, an
// entry with no UID gets no id.
MCPJSON MCPMailTools::snoozedEntryJSON(const MailAccount& account, const SnoozeEntry& entry) {
    MCPJSON::Object record{{"subject", MCPJSON(untrusted(entry.subject))},
                           {"from", MCPJSON(untrusted(entry.sender))},
                           {"until", MCPJSON(iso8601::format(entry.until))}};
    if (entry.uid) record.emplace("id", MCPJSON(MCPMessageRef{account.id, entry.mailbox, *entry.uid}.idString()));
    return MCPJSON(std::move(record));
}

}  // namespace corvane
