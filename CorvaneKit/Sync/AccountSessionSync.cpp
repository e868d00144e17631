#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "MIME/MessageHeaders.h"
#include "MIME/ParsedMessage.h"
#include "Protocols/FetchResponse.h"
#include "Protocols/GmailLabels.h"
#include "Protocols/UIDSet.h"
#include "Support/Text.h"
#include "Sync/AccountSession.h"
#include "Sync/SummaryFetch.h"

namespace corvane {

namespace {

constexpr std::size_t flagChunk = 500;
constexpr std::size_t headerChunk = 100;
// Header FETCHes out at once: enough that the server always has the next one, few enough that
// the messages waiting for their snippets stay a few chunks.
constexpr std::size_t headerWindow = 8;

std::vector<std::vector<std::uint32_t>> chunked(const std::vector<std::uint32_t>& uids, std::size_t size) {
    std::vector<std::vector<std::uint32_t>> chunks;
    for (std::size_t start = 0; start < uids.size(); start += size) {
        const std::size_t end = std::min(uids.size(), start + size);
        chunks.emplace_back(uids.begin() + static_cast<std::ptrdiff_t>(start),
                            uids.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return chunks;
}

std::optional<std::string> headerValue(const std::vector<MessageHeaders::Field>& fields, std::string_view name) {
    for (const auto& field : fields) {
        if (text::equalsIgnoringAsciiCase(field.name, name)) return field.value;
    }
    return std::nullopt;
}

// Takes over the response's texts: it is dropped once its summary is built.
MessageSummary summaryFrom(FetchResponse& response, const SharedText& mailbox) {
    MessageSummary summary;
    summary.uid = *response.uid;
    summary.mailbox = mailbox;
    if (response.envelope) {
        Envelope& envelope = *response.envelope;
        summary.subject = std::move(envelope.subject);
        summary.from = std::move(envelope.from);
        summary.to = std::move(envelope.to);
        summary.cc = std::move(envelope.cc);
        summary.messageID = std::move(envelope.messageID);
        summary.inReplyTo = std::move(envelope.inReplyTo);
    }
    if (response.envelope && response.envelope->date) {
        summary.date = *response.envelope->date;
    } else if (response.internalDate) {
        summary.date = *response.internalDate;
    } else {
        summary.date = Date{};  // 1970-01-01 00:00:00 UTC
    }
    summary.flags = std::move(response.flags).value_or(std::vector<std::string>{});
    summary.size = response.size.value_or(0);
    if (response.bodyStructure) {
        summary.hasAttachments = response.bodyStructure->hasAttachment();
        summary.attachmentNames = response.bodyStructure->attachmentNames();
    }
    summary.references = TextList();
    for (const auto& [name, bytes] : response.sections) {
        if (!text::uppercased(name).starts_with("HEADER.FIELDS")) continue;
        const auto fields = MessageHeaders::fieldsFromBytes(bytes);
        summary.references = ParsedMessage::messageIDs(headerValue(fields, "References").value_or(""));
        summary.listInfo = ListHeaders::fromHeaders(MessageHeaders{fields});
        break;
    }
    summary.labels = std::move(response.gmLabels);
    return summary;
}

}  // namespace

const std::string& AccountSession::headerFetchItems() {
    static const std::string items = [] {
        const auto& listHeaderNames = ListHeaders::fetchFieldNames;
        std::string text =
            "(UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (REFERENCES ";
        for (std::size_t index = 0; index < listHeaderNames.size(); ++index) {
            if (index > 0) text += ' ';
            text += listHeaderNames[index];
        }
        text += ")])";
        return text;
    }();
    return items;
}

AccountSession::Task<std::vector<MessageSummary>> AccountSession::fetchSummaries(IMAPClient& client,
                                                                                 std::vector<std::uint32_t> uids,
                                                                                 std::string mailbox) {
    SummaryFetch fetch;
    auto fetching = fetchSummaries(client, std::move(uids), std::move(mailbox), fetch);
    auto fetched = co_await std::move(fetching);
    if (!fetched) co_return std::unexpected(std::move(fetched.error()));
    co_return std::move(fetch.summaries);
}

AccountSession::Task<void> AccountSession::fetchSummaries(IMAPClient& client, std::vector<std::uint32_t> uids,
                                                          std::string mailbox, SummaryFetch& into) {
    std::string items = headerFetchItems();
    if (client.supports(GmailLabels::capability)) {
        items.pop_back();
        items += " X-GM-LABELS)";
    }
    std::vector<MessageSummary>& summaries = into.summaries;
    const std::size_t firstNew = summaries.size();
    const std::size_t unreadableBefore = client.unreadableResponses();
    summaries.reserve(summaries.size() + uids.size());
    // What waits for a snippet: only the section number, the part (packed) and where the summary
    // is; each snippet goes straight into its summary, and its entry is dropped.
    struct TextPart {
        std::size_t summary = 0;
        BodyStructure part;
    };
    std::map<std::uint32_t, std::string> sections;
    std::map<std::uint32_t, TextPart> textParts;
    const auto chunks = chunked(uids, headerChunk);
    const auto headerFetch = [&chunks, &items](std::size_t chunk) {
        std::vector<IMAPArg> command;
        command.push_back(IMAPArg::raw("UID FETCH " + UIDSet(chunks[chunk]).text() + " " + items));
        return command;
    };
    // The header chunk of each command of the batch, in the batch's order (nullopt for snippets).
    std::vector<std::optional<std::size_t>> chunkOfCommand;
    std::vector<std::vector<IMAPArg>> headerFetches;
    for (std::size_t chunk = 0; chunk < std::min(headerWindow, chunks.size()); ++chunk) {
        headerFetches.push_back(headerFetch(chunk));
        chunkOfCommand.emplace_back(chunk);
    }
    // Each summary is built as its response is parsed, while the server still sends the rest;
    // each snippet is cut as its response is parsed. A header response carries the envelope and
    // body structure, a snippet response neither.
    // Every summary of the fetch shares the one path.
    const SharedText path(mailbox);
    IMAPClient::UntaggedSink take = [&summaries, &sections, &textParts, &path](UntaggedResponse& untagged) {
        auto* response = untagged.as<FetchResponse>();
        if (response == nullptr) return false;
        if (!response->uid) return true;
        const std::uint32_t uid = *response->uid;
        if (response->envelope || response->bodyStructure) {
            auto part = response->bodyStructure ? response->bodyStructure->preferredTextPart() : std::nullopt;
            summaries.push_back(summaryFrom(*response, path));
            if (part) {
                sections.insert_or_assign(uid, std::move(part->first));
                textParts.insert_or_assign(uid, TextPart{summaries.size() - 1, BodyStructure(part->second)});
            } else {
                sections.erase(uid);
                textParts.erase(uid);
            }
            return true;
        }
        const auto part = textParts.find(uid);
        if (part == textParts.end()) return true;
        const std::string& section = sections.at(uid);
        for (const auto& [name, bytes] : response->sections) {
            if (!name.starts_with(section)) continue;
            std::string& kept = summaries[part->second.summary].snippet;
            kept = snippet(bytes, *part->second.part.single());
            kept.shrink_to_fit();  // the snippet is cut from a longer text
            textParts.erase(part);
            sections.erase(uid);
            break;
        }
        return true;
    };
    // The first header FETCHes go out together; as each chunk's headers are in, the next header
    // FETCH goes out, then that chunk's snippet FETCHes: the server always has the next command
    // while this side parses.
    std::size_t nextChunk = chunkOfCommand.size();
    IMAPClient::FollowUp snippetsOf = [&](std::size_t completed) {
        std::vector<std::vector<IMAPArg>> more;
        if (completed >= chunkOfCommand.size() || !chunkOfCommand[completed]) return more;
        const std::size_t chunk = *chunkOfCommand[completed];
        if (nextChunk < chunks.size()) {
            more.push_back(headerFetch(nextChunk));
            chunkOfCommand.emplace_back(nextChunk++);
        }
        for (auto& fetch : snippetFetches(chunks[chunk], sections)) {
            more.push_back(std::move(fetch));
            chunkOfCommand.emplace_back(std::nullopt);
        }
        return more;
    };
    // A response that can't be read costs only its own message, which is named below.
    client.setSkipsUnreadableFetchResponses(true);
    auto fetching = client.pipeline(std::move(headerFetches), std::move(take), std::move(snippetsOf));
    auto fetched = co_await std::move(fetching);
    client.setSkipsUnreadableFetchResponses(false);
    if (!fetched) co_return std::unexpected(std::move(fetched.error()));
    // The client left out responses it could not read: the UIDs that got no summary are theirs
    // (or were expunged meanwhile, which the next pass's search tells apart).
    if (client.unreadableResponses() > unreadableBefore) {
        std::set<std::uint32_t> arrived;
        for (std::size_t index = firstNew; index < summaries.size(); ++index) arrived.insert(summaries[index].uid);
        for (const std::uint32_t uid : uids) {
            if (!arrived.contains(uid)) into.unreadable.push_back(uid);
        }
        if (const auto& error = client.lastUnreadableResponse()) into.unreadableError = IMAPClientError(*error);
    }
    co_return std::expected<void, Error>{};
}

namespace {

// What a sync pass has read so far. It outlives each attempt: the repeat after a dropped
// connection fetches only what is still missing, and a pass that fails in the end still hands
// over what it read.
struct SyncPass {
    std::optional<CachedMailbox> cached;
    std::optional<std::uint32_t> uidValidity;
    std::int64_t exists = 0;
    std::vector<std::uint32_t> window;  // ascending
    SummaryFetch fetched;
};

// The cached summaries (same UIDVALIDITY) whose UID lies in the window, by UID.
std::map<std::uint32_t, const MessageSummary*> cachedInWindow(const SyncPass& pass) {
    std::map<std::uint32_t, const MessageSummary*> table;
    if (!pass.cached || pass.cached->uidValidity != pass.uidValidity) return table;
    // The window is ascending: a binary search tells whether a UID lies in it.
    for (const MessageSummary& summary : pass.cached->messages) {
        if (std::binary_search(pass.window.begin(), pass.window.end(), summary.uid)) table[summary.uid] = &summary;
    }
    return table;
}

// The pass's result from the known summaries (their refreshed flags and labels beside them) and
// the fetched ones; the window's UIDs found in neither are `unread`.
struct KnownSummary {
    const MessageSummary* cached = nullptr;
    std::optional<std::vector<std::string>> flags;
    std::optional<std::vector<std::string>> labels;
};

MailboxSyncResult syncResultOf(SyncPass& pass, std::map<std::uint32_t, KnownSummary>& known) {
    MailboxSyncResult result(*pass.uidValidity, {}, pass.exists);
    result.messages.reserve(known.size() + pass.fetched.summaries.size());
    std::set<std::uint32_t> present;
    for (auto& [uid, entry] : known) {
        MessageSummary& summary = result.messages.emplace_back(*entry.cached);
        if (entry.flags) summary.flags = std::move(*entry.flags);
        if (entry.labels) summary.labels = std::move(*entry.labels);
        present.insert(uid);
    }
    for (MessageSummary& summary : pass.fetched.summaries) {
        if (!std::binary_search(pass.window.begin(), pass.window.end(), summary.uid)) continue;
        if (!present.insert(summary.uid).second) continue;
        result.messages.push_back(std::move(summary));
    }
    pass.fetched.summaries.clear();
    for (const std::uint32_t uid : pass.window) {
        if (!present.contains(uid)) result.unread.push_back(uid);
    }
    std::erase_if(result.messages, [](const MessageSummary& summary) { return summary.isDeleted(); });
    AccountSession::sortNewestFirst(result.messages);
    return result;
}

}  // namespace

AccountSession::Task<MailboxSyncResult> AccountSession::syncMailbox(std::string mailbox,
                                                                    std::optional<CachedMailbox> cached) {
    const std::size_t limit = static_cast<std::size_t>(std::max(0, messageLimit()));
    auto pass = std::make_shared<SyncPass>();
    pass->cached = std::move(cached);
    auto running = runLocked([mailbox, limit, pass](IMAPClient& client) -> Task<MailboxSyncResult> {
        // Always SELECT: the pass needs fresh EXISTS and UIDVALIDITY. The search goes with it.
        auto selecting = client.selectAndSearch(mailbox, std::vector<IMAPArg>{IMAPArg::raw("ALL")});
        auto openedAndFound = co_await std::move(selecting);
        if (!openedAndFound) co_return std::unexpected(std::move(openedAndFound.error()));
        const SelectInfo& selected = openedAndFound->first;
        std::vector<std::uint32_t> all = selected.exists > 0 ? std::move(openedAndFound->second) : std::vector<std::uint32_t>{};
        // What an earlier attempt fetched names other messages once UIDVALIDITY has changed.
        if (pass->uidValidity != selected.uidValidity) pass->fetched.summaries.clear();
        pass->uidValidity = selected.uidValidity;
        pass->exists = selected.exists;
        pass->window.assign(all.end() - static_cast<std::ptrdiff_t>(std::min(limit, all.size())), all.end());
        pass->fetched.unreadable.clear();
        pass->fetched.unreadableError.reset();

        // The cached summaries stay where they are (a retried pass reads them again): the table
        // points at them, and only the flags and labels that arrive are kept beside.
        std::map<std::uint32_t, KnownSummary> known;
        for (const auto& [uid, summary] : cachedInWindow(*pass)) known[uid] = KnownSummary{summary, {}, {}};

        if (!known.empty()) {
            std::vector<std::uint32_t> knownUIDs;
            knownUIDs.reserve(known.size());
            for (const auto& [uid, summary] : known) knownUIDs.push_back(uid);
            const std::string items = client.supports(GmailLabels::capability) ? "(UID FLAGS X-GM-LABELS)" : "(UID FLAGS)";
            const auto take = [&known](FetchResponse& response) {
                const auto entry = known.find(*response.uid);
                if (entry == known.end()) return;
                if (response.flags) entry->second.flags = std::move(response.flags);
                if (response.gmLabels) entry->second.labels = std::move(response.gmLabels);
            };
            // A known message whose answer can't be read keeps its cached flags.
            client.setSkipsUnreadableFetchResponses(true);
            auto refreshing = client.uidFetch(std::move(knownUIDs), items, take);
            auto refreshed = co_await std::move(refreshing);
            client.setSkipsUnreadableFetchResponses(false);
            if (!refreshed) co_return std::unexpected(std::move(refreshed.error()));
        }

        std::set<std::uint32_t> fetchedBefore;
        for (const MessageSummary& summary : pass->fetched.summaries) fetchedBefore.insert(summary.uid);
        std::vector<std::uint32_t> missing;
        for (const std::uint32_t uid : pass->window) {
            if (!known.contains(uid) && !fetchedBefore.contains(uid)) missing.push_back(uid);
        }
        auto fetching = fetchSummaries(client, std::move(missing), mailbox, pass->fetched);
        auto fetched = co_await std::move(fetching);
        if (!fetched) co_return std::unexpected(std::move(fetched.error()));

        MailboxSyncResult result = syncResultOf(*pass, known);
        // UIDs that got no response at all were expunged meanwhile; only unreadable ones are missing.
        const std::set<std::uint32_t> unreadable(pass->fetched.unreadable.begin(), pass->fetched.unreadable.end());
        std::erase_if(result.unread, [&unreadable](std::uint32_t uid) { return !unreadable.contains(uid); });
        if (!result.unread.empty()) result.incomplete = pass->fetched.unreadableError;
        co_return result;
    });
    auto outcome = co_await std::move(running);
    if (outcome || isCancellation(outcome.error())) co_return outcome;
    // The pass failed after it had read new messages: they are kept, and the rest of the window
    // is named as unread with the failure.
    if (!pass->uidValidity || pass->fetched.summaries.empty()) co_return outcome;
    std::map<std::uint32_t, KnownSummary> known;
    for (const auto& [uid, summary] : cachedInWindow(*pass)) known[uid] = KnownSummary{summary, {}, {}};
    MailboxSyncResult partial = syncResultOf(*pass, known);
    partial.incomplete = std::move(outcome.error());
    co_return partial;
}

AccountSession::Task<std::map<std::uint32_t, std::vector<std::string>>> AccountSession::flags(
    std::vector<std::uint32_t> uids, std::string mailbox) {
    if (uids.empty()) co_return std::map<std::uint32_t, std::vector<std::string>>{};
    auto running = runLocked([&uids, &mailbox](IMAPClient& client)
                                 -> Task<std::map<std::uint32_t, std::vector<std::string>>> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto reading = flagTable(client, uids);
        co_return co_await std::move(reading);
    });
    co_return co_await std::move(running);
}

AccountSession::Task<MailboxFlags> AccountSession::flagsInSelection(std::vector<std::uint32_t> uids,
                                                                    std::string mailbox) {
    auto running = runLocked([&uids, &mailbox](IMAPClient& client) -> Task<MailboxFlags> {
        auto selecting = client.select(mailbox);
        auto selected = co_await std::move(selecting);
        if (!selected) co_return std::unexpected(std::move(selected.error()));
        MailboxFlags answer;
        answer.uidValidity = selected->uidValidity;
        auto reading = flagTable(client, uids);
        auto table = co_await std::move(reading);
        if (!table) co_return std::unexpected(std::move(table.error()));
        answer.flags = std::move(*table);
        co_return answer;
    });
    co_return co_await std::move(running);
}

AccountSession::Task<std::map<std::uint32_t, std::vector<std::string>>> AccountSession::flagTable(
    IMAPClient& client, std::vector<std::uint32_t> uids) {
    std::map<std::uint32_t, std::vector<std::string>> table;
    const auto chunks = chunked(uids, flagChunk);
    for (const auto& chunk : chunks) {
        auto fetching = client.uidFetch(chunk, "(UID FLAGS)");
        auto responses = co_await std::move(fetching);
        if (!responses) co_return std::unexpected(std::move(responses.error()));
        for (const FetchResponse& response : *responses) {
            if (response.uid && response.flags) table.insert_or_assign(*response.uid, *response.flags);
        }
    }
    co_return table;
}

}  // namespace corvane
