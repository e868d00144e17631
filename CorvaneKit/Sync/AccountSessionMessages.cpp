// Flags, copies, moves and removals of messages on the server, and the two operations that find a
// saved draft by its Message-ID.
//
// A draft is removed only when its Message-ID is exactly the one asked for: the id must be one
// bracketed token, and because IMAP's HEADER search matches substrings, every hit is confirmed by
// fetching its Message-ID before anything is flagged \Deleted. A short or wrong id therefore never
// deletes another draft.
//
// Both search a mailbox the connection may have selected long ago, and a server may add what was
// appended since (the previous save of the same draft) to that view only at its next rescan
// (RFC 3501 lets the EXISTS come late). So when no SELECT goes out, a NOOP does first: without
// it every save would leave the older copy behind.
#include <algorithm>
#include <cctype>

#include "MIME/MessageHeaders.h"
#include "Support/Text.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

using Error = AccountSession::Error;
template <class T>
using Task = AccountSession::Task<T>;

constexpr std::size_t kEmptyChunk = 500;
constexpr std::string_view kDeleted = "\\Deleted";
constexpr std::string_view kBadMessageIDText =
    "The draft has no valid Message-ID, so no draft on the server was changed.";

std::expected<void, Error> ok() { return {}; }

// One "<...>" token without white space or control characters inside.
bool isExactMessageID(std::string_view id) {
    if (id.size() < 3 || id.front() != '<' || id.back() != '>') return false;
    const std::string_view inner = id.substr(1, id.size() - 2);
    return std::none_of(inner.begin(), inner.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '<' || c == '>';
    });
}

Task<std::vector<std::uint32_t>> searchByMessageID(IMAPClient& client, const std::string& messageID) {
    auto searching = client.uidSearch(
        std::vector<IMAPArg>{IMAPArg::raw("UNDELETED HEADER Message-ID"), IMAPArg::astring(messageID)});
    co_return co_await std::move(searching);
}

// The UIDs among `uids` whose Message-ID header is exactly `messageID`.
Task<std::vector<std::uint32_t>> confirmMessageID(IMAPClient& client, std::vector<std::uint32_t> uids,
                                                  const std::string& messageID) {
    std::vector<std::uint32_t> confirmed;
    if (uids.empty()) co_return confirmed;
    auto fetching = client.uidFetch(std::move(uids), "(UID BODY.PEEK[HEADER.FIELDS (MESSAGE-ID)])");
    auto responses = co_await std::move(fetching);
    if (!responses) co_return std::unexpected(std::move(responses.error()));
    for (const FetchResponse& response : *responses) {
        if (!response.uid) continue;
        for (const auto& [name, bytes] : response.sections) {
            if (!text::asciiLowercased(name).starts_with("header.fields")) continue;
            MessageHeaders headers{MessageHeaders::fieldsFromBytes(bytes)};
            if (headers.first("Message-ID") == messageID) confirmed.push_back(*response.uid);
            break;
        }
    }
    std::sort(confirmed.begin(), confirmed.end());
    confirmed.erase(std::unique(confirmed.begin(), confirmed.end()), confirmed.end());
    co_return confirmed;
}

// The UIDs in the selected mailbox whose Message-ID is exactly `messageID`: the HEADER search
// matches substrings, so every hit is confirmed before anything is done to it.
Task<std::vector<std::uint32_t>> exactMessageIDMatches(IMAPClient& client, const std::string& messageID) {
    auto searching = searchByMessageID(client, messageID);
    auto candidates = co_await std::move(searching);
    if (!candidates) co_return std::unexpected(std::move(candidates.error()));
    auto confirming = confirmMessageID(client, std::move(*candidates), messageID);
    co_return co_await std::move(confirming);
}

// The selection step of the Message-ID operations: SELECT when another mailbox is selected,
// otherwise a NOOP, so the search that follows sees every message appended since the SELECT.
Task<void> selectWithCurrentView(IMAPClient& client, const std::string& mailbox) {
    if (client.selectedMailbox() != mailbox) {
        auto selecting = AccountSession::selectIfNeeded(client, mailbox);
        co_return co_await std::move(selecting);
    }
    auto nooping = client.noop();
    auto nooped = co_await std::move(nooping);
    if (!nooped) co_return std::unexpected(std::move(nooped.error()));
    co_return ok();
}

// \Deleted on the messages, then UID EXPUNGE of exactly them where the server offers UIDPLUS.
Task<RemovalOutcome> flagAndExpunge(IMAPClient& client, std::vector<std::uint32_t> uids) {
    auto storing = client.uidStore(uids, true, {std::string(kDeleted)});
    if (auto stored = co_await std::move(storing); !stored) co_return std::unexpected(std::move(stored.error()));
    auto expunging = client.uidExpunge(std::move(uids));
    co_return co_await std::move(expunging);
}

}  // namespace

AccountSession::Task<void> AccountSession::setFlag(std::string flag, bool on, std::vector<std::uint32_t> uids,
                                                   std::string mailbox) {
    auto body = [flag = std::move(flag), on, uids = std::move(uids),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<void> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return selected;
        auto storing = client.uidStore(uids, on, {flag});
        co_return co_await std::move(storing);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::updateFlags(std::vector<std::string> adding,
                                                       std::vector<std::string> removing,
                                                       std::vector<std::uint32_t> uids, std::string mailbox) {
    if (uids.empty()) co_return ok();
    auto body = [adding = std::move(adding), removing = std::move(removing), uids = std::move(uids),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<void> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return selected;
        if (!adding.empty()) {
            auto storing = client.uidStore(uids, true, adding);
            if (auto stored = co_await std::move(storing); !stored) co_return stored;
        }
        if (!removing.empty()) {
            auto storing = client.uidStore(uids, false, removing);
            if (auto stored = co_await std::move(storing); !stored) co_return stored;
        }
        co_return ok();
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<RemovalOutcome> AccountSession::move(std::vector<std::uint32_t> uids, std::string from,
                                                          std::string to) {
    auto body = [uids = std::move(uids), from = std::move(from),
                 to = std::move(to)](IMAPClient& client) -> Task<RemovalOutcome> {
        auto selecting = selectIfNeeded(client, from);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto moving = client.uidMove(uids, to);
        co_return co_await std::move(moving);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::copy(std::vector<std::uint32_t> uids, std::string from, std::string to) {
    if (uids.empty()) co_return ok();
    auto body = [uids = std::move(uids), from = std::move(from),
                 to = std::move(to)](IMAPClient& client) -> Task<void> {
        auto selecting = selectIfNeeded(client, from);
        if (auto selected = co_await std::move(selecting); !selected) co_return selected;
        auto copying = client.uidCopy(uids, to);
        co_return co_await std::move(copying);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<RemovalOutcome> AccountSession::deleteMessages(std::vector<std::uint32_t> uids,
                                                                    std::string mailbox) {
    auto body = [uids = std::move(uids), mailbox = std::move(mailbox)](IMAPClient& client) -> Task<RemovalOutcome> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto removing = flagAndExpunge(client, uids);
        co_return co_await std::move(removing);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<std::pair<RemovalOutcome, std::int64_t>> AccountSession::emptyMailbox(
    std::string mailbox, std::optional<std::uint32_t> upTo, std::optional<std::uint32_t> uidValidity) {
    using Result = std::pair<RemovalOutcome, std::int64_t>;
    if (upTo == 0u) co_return Result{RemovalOutcome::removed, 0};
    auto body = [mailbox = std::move(mailbox), upTo, uidValidity](IMAPClient& client) -> Task<Result> {
        // Always a fresh SELECT: its EXISTS count tells whether there is anything to do.
        auto selecting = client.select(mailbox);
        auto selected = co_await std::move(selecting);
        if (!selected) co_return std::unexpected(std::move(selected.error()));
        if (selected->exists < 1) co_return Result{RemovalOutcome::removed, 0};
        if (uidValidity && selected->uidValidity != *uidValidity) co_return Result{RemovalOutcome::removed, 0};

        const std::string criteria = upTo ? "UID 1:" + std::to_string(*upTo) + " UNDELETED" : "UNDELETED";
        auto searching = client.uidSearch(criteria);
        auto found = co_await std::move(searching);
        if (!found) co_return std::unexpected(std::move(found.error()));
        const std::vector<std::uint32_t>& uids = *found;
        if (uids.empty()) co_return Result{RemovalOutcome::removed, 0};

        std::vector<std::vector<std::uint32_t>> chunks;
        for (std::size_t start = 0; start < uids.size(); start += kEmptyChunk) {
            const std::size_t end = std::min(uids.size(), start + kEmptyChunk);
            chunks.emplace_back(uids.begin() + static_cast<std::ptrdiff_t>(start),
                                uids.begin() + static_cast<std::ptrdiff_t>(end));
        }
        for (const auto& chunk : chunks) {
            auto storing = client.uidStore(chunk, true, {std::string(kDeleted)});
            if (auto stored = co_await std::move(storing); !stored) co_return std::unexpected(stored.error());
        }
        RemovalOutcome outcome = RemovalOutcome::removed;
        for (const auto& chunk : chunks) {
            auto expunging = client.uidExpunge(chunk);
            auto expunged = co_await std::move(expunging);
            if (!expunged) co_return std::unexpected(std::move(expunged.error()));
            if (*expunged == RemovalOutcome::markedDeleted) outcome = RemovalOutcome::markedDeleted;
        }
        co_return Result{outcome, static_cast<std::int64_t>(uids.size())};
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<RemovalOutcome> AccountSession::deleteMessage(std::string messageID, std::string mailbox) {
    if (!isExactMessageID(messageID)) co_return std::unexpected(failure(MailError::notFound(std::string(kBadMessageIDText))));
    auto body = [messageID = std::move(messageID),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<RemovalOutcome> {
        auto selecting = selectWithCurrentView(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto finding = exactMessageIDMatches(client, messageID);
        auto matches = co_await std::move(finding);
        if (!matches) co_return std::unexpected(std::move(matches.error()));
        if (matches->empty()) co_return RemovalOutcome::removed;
        auto removing = flagAndExpunge(client, std::move(*matches));
        co_return co_await std::move(removing);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<std::optional<std::uint32_t>> AccountSession::saveDraft(std::string raw, std::string messageID,
                                                                            std::string mailbox) {
    if (!isExactMessageID(messageID)) co_return std::unexpected(failure(MailError::notFound(std::string(kBadMessageIDText))));
    auto body = [raw = std::move(raw), messageID = std::move(messageID),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<std::optional<std::uint32_t>> {
        auto selecting = selectWithCurrentView(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        // The older copies are found and confirmed before the new one goes in, so the repeatable
        // reads all come before the one command that is not.
        auto finding = exactMessageIDMatches(client, messageID);
        auto older = co_await std::move(finding);
        if (!older) co_return std::unexpected(std::move(older.error()));

        auto appending = client.append(mailbox, {"\\Draft", "\\Seen"}, raw);
        auto appended = co_await std::move(appending);
        if (!appended) co_return std::unexpected(std::move(appended.error()));
        const std::optional<std::uint32_t> newUID = *appended;
        if (newUID) std::erase(*older, *newUID);
        if (!older->empty()) {
            auto removing = flagAndExpunge(client, std::move(*older));
            if (auto removed = co_await std::move(removing); !removed) co_return std::unexpected(removed.error());
        }
        co_return newUID;
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

}  // namespace corvane
