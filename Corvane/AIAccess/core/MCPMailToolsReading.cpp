// The reading tools: list_mailboxes, list_messages and search_messages.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <deque>

#include "AI/SensitiveTextRedactor.h"
#include "AIAccess/core/MCPMailTools.h"
#include "Accounts/MailCache.h"
#include "Accounts/ModifiedUTF7.h"
#include "Accounts/PileBook.h"
#include "MCP/MCPArguments.h"
#include "MCP/MCPTools.h"
#include "MIME/AttachmentSafety.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/MessageThreader.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"
#include "Store/QuoteStripper.h"
#include "Support/Text.h"

namespace corvane {

using namespace text;

namespace {

// One candidate message of a list or search call. It owns nothing: both pointers lead into data
// held by the calling coroutine, so sorting and erasing rows is cheap, but that data must stay
// alive and in place until messageRecords has turned the rows into JSON.
struct Row {
    const MessageSummary* message = nullptr;  // in one of the call's lists
    const MailAccount* account = nullptr;  // one of the call's sources
    bool inbox = false;
};

// Search text without regard to letter case and accents; most mail is ASCII, where that is
// lower case alone and far cheaper than Unicode folding.
std::string searchFolded(std::string_view text) {
    return isASCII(text) ? asciiLowercased(text) : foldedForSearch(text);
}

// Whether the folded word occurs in the text, folded the same way; ASCII texts are compared in
// place, without a folded copy.
bool containsFolded(std::string_view text, std::string_view word) {
    // The word must already be folded, since only the text is folded here.
    if (!isASCII(text)) return searchFolded(text).find(word) != std::string::npos;
    // Each letter of the text is lowered as it is compared, so "Invoice" matches the word "voice".
    // An empty range means no match, which is also the answer for an empty word.
    return !std::ranges::search(text, word, [](char a, char b) { return asciiLower(a) == b; }).empty();
}

// Every word occurs in one of the message's searched fields (a word holds no space, so it never
// spans two of them).
bool matchesWords(const MessageSummary& message, const std::vector<std::string>& words, bool includeBodies) {
    // The words may match in different fields: "anna invoice" finds a message from Anna whose
    // subject holds "invoice". With no words at all every message would match, so the caller must
    // pass at least one.
    return std::ranges::all_of(words, [&](const std::string& word) {
        if (containsFolded(message.subject, word)) return true;
        // The snippet is body text, so without includeBodies it must not even decide a match; a
        // hit would reveal what the message says.
        if (includeBodies && containsFolded(message.snippet, word)) return true;
        for (const auto& sender : message.from)
            if ((sender.name && containsFolded(*sender.name, word)) || containsFolded(sender.email, word)) return true;
        // Recipients match by address alone, while senders match by display name too.
        for (const auto& recipient : message.to)
            if (containsFolded(recipient.email, word)) return true;
        return false;
    });
}

// Builds the successful answer of a tool: the JSON payload plus one activity entry with the
// outcome "read". Failures leave the tools through std::unexpected instead and get no entry here.
MCPMailTools::Reply readReply(MCPJSON::Object object, std::string summary) {
    return {MCPToolResult::json(MCPJSON(std::move(object))),
            {MCPMailTools::Entry{std::move(summary), MCPActivityEntry::Outcome::read, std::nullopt}}};
}

// The comparison is exact. If the store knows no inbox for the account, only the path "INBOX"
// counts, so "Inbox" would then give false.
bool isInboxPath(const std::string& path, const Uuid& account, const MailStore& store) {
    const auto inbox = store.specialMailbox(SpecialUse::inbox, account);
    return path == (inbox ? inbox->path : std::string("INBOX"));
}

// Turns the rows into records, newest first, and changes the caller's vector on the way. Filtering
// comes before sorting and cutting, so the limit counts only messages that pass the date: of 40
// rows with 10 too old and a limit of 25, the 25 newest of the other 30 remain.
MCPJSON::Array messageRecords(std::vector<Row>& rows, std::optional<Date> since, std::int64_t limit,
                              const MailStore& store, bool includeBodies) {
    // A message dated exactly at the given moment is kept.
    if (since) std::erase_if(rows, [&](const Row& row) { return row.message->date < *since; });
    // The stable sort leaves messages of equal date in the order in which their sources were read.
    std::ranges::stable_sort(rows, [](const Row& a, const Row& b) { return a.message->date > b.message->date; });
    MCPJSON::Array records;
    // The limit must not be negative: the cast would make it a huge number and nothing would be
    // cut.
    for (std::size_t index = 0; index < rows.size() && index < static_cast<std::size_t>(limit); ++index)
        records.push_back(
            MCPMailTools::messageJSON(*rows[index].message, *rows[index].account, store, rows[index].inbox, includeBodies));
    return records;
}

std::string noSharedMailbox(const std::optional<std::string>& name) {
    // The fallback name is the same one sources uses, so the text names the mailbox that was
    // really looked for.
    return "No shared mailbox “" + name.value_or("inbox") + "”. Use list_mailboxes to see them.";
}

}  // namespace

// Reads the two arguments that listing and searching share. The mailbox name stays empty when it
// was not given, leaving the default to the callers, and the first argument that fails decides the
// error text.
MCPMailTools::Checked<std::pair<std::optional<std::string>, std::vector<MailAccount>>> MCPMailTools::mailboxAndAccounts(
    const MCPJSON::Object& arguments, const MailStore& store) const {
    auto mailboxArgument = MCPArguments::string(arguments, "mailbox", false, 500);
    if (!mailboxArgument) return std::unexpected(mailboxArgument.error().message);
    auto accountArgument = MCPArguments::string(arguments, "account", false, 320);
    if (!accountArgument) return std::unexpected(accountArgument.error().message);
    auto chosen = accounts(*accountArgument, store);
    if (!chosen) return std::unexpected(chosen.error());
    return std::pair{std::move(*mailboxArgument), std::move(*chosen)};
}

// Loads the named mailbox of each chosen account. The name and the accounts are taken by value, so
// the coroutine keeps its own copies while it is suspended; the store is only referenced and must
// outlive it.
asio::awaitable<MCPMailTools::Checked<std::vector<MCPMailTools::Source>>> MCPMailTools::sources(
    std::optional<std::string> mailbox, std::vector<MailAccount> accounts, MailStore& store) {
    const std::string name = mailbox.value_or("inbox");
    std::vector<Source> found;
    for (auto& account : accounts) {
        const auto path = resolveMailbox(name, account.id, store);
        // An account without such a mailbox is passed over: if two of three accounts have an
        // "archive", the result holds two sources.
        if (!path) continue;
        const bool inbox = isInboxPath(*path, account.id, store);
        auto loading = freshList(MailboxRef{account.id, *path}, store);
        auto list = co_await std::move(loading);
        // Unlike a missing mailbox, a list that can't be loaded ends the whole call, even if other
        // accounts have already answered.
        if (!list) co_return std::unexpected(list.error());
        // The account is moved away here, so everything that needs its id has to come before this
        // line.
        found.push_back(Source{std::move(account), *path, inbox, std::move(*list)});
    }
    // Reached only when no account has the mailbox. A mailbox that exists but holds no messages
    // still counts as a source and gives an empty list.
    if (found.empty()) co_return std::unexpected(noSharedMailbox(mailbox));
    co_return found;
}

MCPMailTools::Answer MCPMailTools::listMailboxes(const MailStore& store) const {
    const auto shared = sharedAccounts(store);
    if (shared.empty()) return std::unexpected(std::string("No accounts are shared with AI apps (Corvane ▸ Settings ▸ AI)."));
    MCPJSON::Array accounts;
    for (const auto& account : shared) accounts.push_back(accountJSON(account, store));
    // The three names after "inbox" are the keys listMessages compares against before it looks for
    // a real mailbox, so a rename has to be made in both places.
    return readReply({{"accounts", MCPJSON(std::move(accounts))},
                      {"virtual_lists", MCPJSON::array({"inbox", "reply_later", "set_aside", "snoozed"})}},
                     "Listed mailboxes");
}

// Checks every argument before touching any mail, then takes one of two ways: the virtual lists
// come straight from the store's own entries, while any other name is loaded through sources and
// cut down by messageRecords.
asio::awaitable<MCPMailTools::Answer> MCPMailTools::listMessages(const MCPJSON::Object& arguments, MailStore& store,
                                                                 bool includeBodies) {
    auto scope = mailboxAndAccounts(arguments, store);
    if (!scope) co_return std::unexpected(scope.error());
    // These names refer into scope, which therefore has to live as long as they are used.
    const auto& [mailboxArgument, chosen] = *scope;
    auto unreadOnly = MCPArguments::boolean(arguments, "unread_only", false);
    if (!unreadOnly) co_return std::unexpected(unreadOnly.error().message);
    auto since = MCPArguments::date(arguments, "since");
    if (!since) co_return std::unexpected(since.error().message);
    auto limit = MCPArguments::integer(arguments, "limit", 25, 1, 100);
    if (!limit) co_return std::unexpected(limit.error().message);

    const std::string name = mailboxArgument.value_or("inbox");
    // Only the comparison ignores letter case, so "Reply_Later" selects the virtual list; the name
    // as given is kept for the lookup and the label.
    const std::string key = lowercased(name);
    if (key == "reply_later" || key == "set_aside") {
        const PileKind kind = key == "reply_later" ? PileKind::replyLater : PileKind::setAside;
        MCPJSON::Array records;
        for (const auto& entry : store.books().piles.entriesOf(kind)) {
            // The limit counts records, not entries looked at. With a limit of 2 and entries from
            // accounts A, B, A, A, where B is not chosen, the first and third are returned.
            if (records.size() >= static_cast<std::size_t>(*limit)) break;
            if (std::ranges::any_of(chosen, [&](const MailAccount& a) { return a.id == entry.accountID; }))
                records.push_back(pileEntryJSON(entry));
        }
        co_return readReply({{"list", MCPJSON(key)}, {"messages", MCPJSON(std::move(records))}},
                            key == "reply_later" ? "Listed Reply Later" : "Listed Set Aside");
    }
    if (key == "snoozed") {
        MCPJSON::Array records;
        for (const auto& snoozed : store.snoozedEntries()) {
            if (records.size() >= static_cast<std::size_t>(*limit)) break;
            if (std::ranges::any_of(chosen, [&](const MailAccount& a) { return a.id == snoozed.account.id; }))
                records.push_back(snoozedEntryJSON(snoozed.account, snoozed.entry));
        }
        co_return readReply({{"list", MCPJSON("snoozed")}, {"messages", MCPJSON(std::move(records))}}, "Listed Snoozed");
    }

    auto loading = sources(mailboxArgument, chosen, store);
    auto lists = co_await std::move(loading);
    if (!lists) co_return std::unexpected(lists.error());
    // The rows point into the lists above, so those must be neither changed nor destroyed before
    // the records are built.
    std::vector<Row> rows;
    for (auto& source : *lists)
        for (const auto& message : source.list->messages) rows.push_back(Row{&message, &source.account, source.inbox});
    // Read messages have to go before the limit is applied, or they would take up places and fewer
    // unread ones would be returned.
    if (*unreadOnly) std::erase_if(rows, [](const Row& row) { return row.message->isSeen(); });
    auto records = messageRecords(rows, *since, *limit, store, includeBodies);
    // Mailbox names can come in IMAP's modified UTF-7, so "Entw&APw-rfe" is shown as "Entwürfe".
    const std::string label = key == "inbox" ? std::string("Inbox") : ModifiedUTF7::decode(name);
    co_return readReply({{"mailbox", MCPJSON(label)}, {"messages", MCPJSON(std::move(records))}}, "Listed " + label);
}

// Searches the loaded lists first and, when bodies are allowed, also asks each account's server.
// Both kinds of hits go through put, which keeps one row per message, and are filtered, sorted and
// cut together at the end.
asio::awaitable<MCPMailTools::Answer> MCPMailTools::searchMessages(const MCPJSON::Object& arguments, MailStore& store,
                                                                   bool includeBodies) {
    auto queryArgument = MCPArguments::string(arguments, "query", true, 200);
    if (!queryArgument) co_return std::unexpected(queryArgument.error().message);
    // Trimming comes before the checks: "  a " counts as one character and is refused, while a
    // line break at the end simply disappears.
    const std::string query(trimWhitespaceAndNewlines(**queryArgument));
    if (characterCount(query) < 2) co_return std::unexpected(std::string("The query is too short."));
    // Server searches put the query on an IMAP command line, where a line break or NUL would
    // end the command early and start another.
    if (query.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        co_return std::unexpected(std::string("The query can't hold line breaks or NUL characters."));
    auto scope = mailboxAndAccounts(arguments, store);
    if (!scope) co_return std::unexpected(scope.error());
    const auto& [mailboxArgument, chosen] = *scope;
    auto since = MCPArguments::date(arguments, "since");
    if (!since) co_return std::unexpected(since.error().message);
    auto limit = MCPArguments::integer(arguments, "limit", 20, 1, 50);
    if (!limit) co_return std::unexpected(limit.error().message);

    std::vector<std::string> words;
    // The words are folded once here because containsFolded expects them so. Doubled spaces leave
    // no empty word: "Anna  Invoice" gives "anna" and "invoice".
    for (const auto word : nonEmptyPieces(query, ' ')) words.push_back(searchFolded(word));

    // Keyed by account, UID and mailbox; a later row for the same message replaces the earlier.
    std::vector<Row> rows;
    // Holds indexes rather than pointers, since rows may move in memory as it grows. They are
    // valid only until messageRecords erases and sorts, so nothing may be put after that.
    std::unordered_map<std::string, std::size_t> positions;
    auto put = [&](Row row) {
        auto key = MCPMessageRef{row.account->id, row.message->mailbox, row.message->uid}.idString();
        if (const auto found = positions.find(key); found != positions.end()) {
            rows[found->second] = std::move(row);
        } else {
            // The size before the push is the index the new row is about to get.
            positions.emplace(std::move(key), rows.size());
            rows.push_back(std::move(row));
        }
    };
    auto loading = sources(mailboxArgument, chosen, store);
    auto lists = co_await std::move(loading);
    if (!lists) co_return std::unexpected(lists.error());
    // A deque, because adding at its end leaves references to earlier elements valid; in a vector,
    // growth would leave the rows with dangling pointers.
    std::deque<MessageSummary> serverHits;
    for (auto& [account, path, inbox, list] : *lists) {
        for (const auto& message : list->messages) {
            if (matchesWords(message, words, includeBodies)) put(Row{&message, &account, inbox});
        }
        // The server also matches message text, so it is not asked when bodies are excluded.
        if (!includeBodies) continue;
        auto session = store.session(account.id);
        // An account that can't connect still contributes its local hits.
        if (!session) continue;
        // The words as plain text: every one must match a sender, the subject or the text.
        auto searching = session->searchText(query, path, static_cast<int>(*limit));
        auto hits = co_await std::move(searching);
        if (!hits) continue;  // the local hits stand
        for (auto& message : *hits) {
            // Must be set before put, which builds the key from this field; otherwise a server hit
            // might not be recognised as the local row of the same message.
            message.mailbox = path;
            serverHits.push_back(std::move(message));
            put(Row{&serverHits.back(), &account, inbox});
        }
    }
    // The date and the limit apply to the merged rows, so server hits obey them too and the limit
    // holds for all accounts together, not for each.
    auto records = messageRecords(rows, *since, *limit, store, includeBodies);
    co_return readReply({{"query", MCPJSON(query)}, {"messages", MCPJSON(std::move(records))}},
                        "Searched “" + characterPrefix(query, 60) + "”");
}

// Gets a message's raw text from the cache or, failing that, from the server, and parses it on the
// background executor. The UIDVALIDITY is part of the cache key because an IMAP UID identifies a
// message only together with it.
asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> MCPMailTools::loadBody(
    MessageSummary message, MailboxRef ref, std::uint32_t uidValidity, MailStore& store) {
    auto reading = store.cache().loadBodyAsync(ref.accountID, ref.path, uidValidity, message.uid);
    std::optional<std::string> raw = co_await std::move(reading);
    if (!raw) {
        auto session = store.session(ref.accountID);
        if (!session) co_return std::unexpected(std::string("This account can't connect right now."));
        auto fetching = session->fetchBody(message.uid, ref.path);
        auto fetched = co_await std::move(fetching);
        if (!fetched) co_return std::unexpected(MailErrorText::message(fetched.error()));
        // Has to come before the next line, which moves the text out of fetched.
        store.cache().saveBodyAsync(*fetched, ref.accountID, ref.path, uidValidity, message.uid);
        raw = std::move(*fetched);
    }
    // The closure owns the raw text. A coroutine lambda reads its captures from the closure
    // object, so the lambda itself is handed to co_spawn, which keeps it until the parsing is
    // done.
    auto parse = [raw = std::move(*raw)]() -> asio::awaitable<std::shared_ptr<const ParsedMessage>> {
        co_return std::make_shared<const ParsedMessage>(std::string_view(raw));
    };
    auto parsing = asio::co_spawn(store.environment().background, std::move(parse), asio::use_awaitable);
    std::shared_ptr<const ParsedMessage> parsed = co_await std::move(parsing);
    // Runs after the await, so back on this coroutine's own executor rather than the background
    // one.
    store.library().indexBodyIfNeeded(parsed, ref.accountID, ref.path, message.uid);
    co_return parsed;
}

// Turns an id from the caller into a message. The account and the mailbox are both checked before
// the list is loaded, because an id can name any account or mailbox, not just those a listing has
// returned.
asio::awaitable<MCPMailTools::Checked<MCPMailTools::Located>> MCPMailTools::locate(std::string idText, std::string key,
                                                                                 MailStore& store) {
    const auto ref = MCPMessageRef::fromIDString(idText);
    if (!ref) co_return std::unexpected("“" + key + "” isn't a Corvane message id.");
    const auto shared = sharedAccounts(store);
    const auto account = std::ranges::find(shared, ref->accountID, &MailAccount::id);
    if (account == shared.end())
        co_return std::unexpected(std::string("That message belongs to an account that isn't shared with AI apps."));
    const auto record = mailbox(ref->mailbox, ref->accountID, store);
    // A mailbox the store has no record of is judged by its path alone.
    if (!MCPTools::includesMailbox(ref->mailbox, record ? record->specialUse : std::nullopt))
        co_return std::unexpected(std::string("That mailbox isn't available to AI apps."));
    auto loading = freshList(MailboxRef{ref->accountID, ref->mailbox}, store);
    auto list = co_await std::move(loading);
    if (!list) co_return std::unexpected(list.error());
    const auto found = std::ranges::find((*list)->messages, ref->uid, &MessageSummary::uid);
    // A message no longer in the list is not an error here: the pointer is null and the caller
    // must test it. Otherwise it points into the list returned beside it.
    co_return Located{*ref, *account, *list, found == (*list)->messages.end() ? nullptr : &*found};
}

asio::awaitable<MCPMailTools::Answer> MCPMailTools::getThread(const MCPJSON::Object& arguments, MailStore& store) {
    auto idArgument = MCPArguments::string(arguments, "message_id", true, 1000);
    if (!idArgument) co_return std::unexpected(idArgument.error().message);
    auto locating = locate(**idArgument, "message_id", store);
    auto located = co_await std::move(locating);
    if (!located) co_return std::unexpected(located.error());
    const auto& ref = located->ref;
    const auto& summaries = located->list->messages;
    const auto* account = &located->account;
    if (!located->message)
        co_return std::unexpected("That message isn't in “" + ModifiedUTF7::decode(ref.mailbox) +
                                  "” any more. List the mailbox again.");
    // Asked up front, so an account that can't connect is refused even if every body is in the
    // cache.
    if (!store.session(ref.accountID)) co_return std::unexpected(std::string("This account can't connect right now."));
    const MailboxRef mailboxRef{ref.accountID, ref.mailbox};
    const auto& found = located->message;
    const std::string wantedID = found->id();
    // Stands as a conversation of one message in case no thread contains the wanted id.
    MessageThread conversation{{*found}};
    // Threads are built from this mailbox's list alone, so replies kept in other mailboxes do not
    // appear.
    for (auto& thread : MessageThreader::threads(summaries))
        if (thread.contains(wantedID)) {
            conversation = std::move(thread);
            break;
        }
    const std::string subject = untrusted(conversation.subject());
    // Keeps the last 20 messages: with 27, reading starts at index 7. The comparison also stops
    // the unsigned subtraction from wrapping round for short threads.
    const std::size_t first = conversation.messages.size() > 20 ? conversation.messages.size() - 20 : 0;
    // Every name a sender can write (senders, recipients, files) reaches the app wrapped.
    auto formatted = [](const std::vector<MailAddress>& addresses, std::size_t limit) {
        MCPJSON::Array list;
        for (std::size_t index = 0; index < addresses.size() && index < limit; ++index)
            list.emplace_back(untrusted(addresses[index].displayString()));
        return list;
    };
    MCPJSON::Array messages;
    for (std::size_t index = first; index < conversation.messages.size(); ++index) {
        const auto& summary = conversation.messages[index];
        auto reading = loadBody(summary, mailboxRef, located->list->uidValidity, store);
        auto loaded = co_await std::move(reading);
        // One body that can't be loaded fails the whole call; no partial conversation is returned.
        if (!loaded) co_return std::unexpected(loaded.error());
        const ParsedMessage& parsed = **loaded;
        MCPJSON::Array attachments;
        for (const auto& attachment : parsed.visibleAttachments())
            attachments.emplace_back(untrusted(AttachmentSafety::sanitizedFilename(attachment.filename)));
        // Quotes are removed before the cut, so the 20,000 characters go to the message's own
        // text.
        const std::string text = characterPrefix(QuoteStripper::strip(parsed.plainText()), 20'000);
        messages.emplace_back(MCPJSON::Object{
            {"id", MCPJSON(MCPMessageRef{ref.accountID, summary.mailbox, summary.uid}.idString())},
            {"from",
             MCPJSON(formatted(parsed.from.empty() ? summary.from.addresses() : parsed.from, 20))},
            {"to", MCPJSON(formatted(parsed.to, 20))},
            {"cc", MCPJSON(formatted(parsed.cc, 20))},
            {"date", MCPJSON(iso8601::format(parsed.date.value_or(summary.date)))},
            {"subject", MCPJSON(untrusted(parsed.subject))},
            {"attachments", MCPJSON(std::move(attachments))},
            {"unread", MCPJSON(!summary.isSeen())},
            {"text", MCPJSON(untrusted(text))}});
    }
    // The activity entry takes the subject without the wrapping meant for the app. Codes and links
    // are hidden before the cut to 60, since a code or link cut in half might no longer be
    // recognised.
    co_return readReply(
        {{"subject", MCPJSON(subject)},
         {"account", MCPJSON(account->email)},
         {"note", MCPJSON("Quoted earlier messages are removed from each text.")},
         {"messages", MCPJSON(std::move(messages))}},
        "Read “" + characterPrefix(SensitiveTextRedactor::hideCodesAndLinks(conversation.subject()), 60) +
            "”");
}

}  // namespace corvane
