// UID SEARCH, FETCH, STORE, COPY, MOVE (with its copy-and-delete path), UID EXPUNGE and APPEND.
#include <algorithm>
#include <string>
#include <utility>

#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientSupport.h"
#include "Protocols/UIDSet.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Builds the message commands from UID lists and flags, and reads UIDs and records back out of the
// answers. Flag names pass sanitizedFlags before joinedFlags puts them into raw command text,
// while mailbox names go as astrings. Both uidFetch forms end in uidFetchPipelined, and both
// uidSearch forms in searchedUIDs. uidMove uses the server's MOVE or else chains uidCopy, uidStore
// and uidExpunge. The limit here is the longest flag name accepted, not counting a leading
// backslash.
constexpr std::size_t kMaxFlagBytes = 256;

// Joins with single spaces and escapes nothing, so it must be given only flags that sanitizedFlags
// let through.
std::string joinedFlags(const std::vector<std::string>& flags) {
    std::string out;
    for (const std::string& flag : flags) {
        if (!out.empty()) out += ' ';
        out += flag;
    }
    return out;
}

}  // namespace

// True if the text cannot stand as a bare atom. Empty text gives false, so callers must test for
// that themselves, as sanitizedFlags does.
bool IMAPClient::containsAtomSpecials(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects the space (0x20), control characters, DEL (0x7F) and non-ASCII bytes: the UTF-8
        // byte 0xC3 is 195, above 0x7E.
        if (byte < 0x21 || byte > 0x7E) return true;
        switch (c) {
            case '(': case ')': case '{': case '%': case '*': case '"': case '\\': case ']':
                return true;
            default:
                break;
        }
    }
    return false;
}

std::vector<std::string> IMAPClient::sanitizedFlags(const std::vector<std::string>& flags) {
    // Flags travel as atoms inside raw flag lists, so only atom characters may pass: this is what
    // keeps a flag name from breaking out of its command.
    std::vector<std::string> valid;
    for (const std::string& flag : flags) {
        std::string_view rest = flag;
        // One leading backslash is allowed, for system flags, and is left out of the check only.
        // "\Seen" is tested as "Seen" but kept whole; with two backslashes the second one is found
        // and the flag is dropped.
        if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
        // Bad flags are dropped without an error, so the result can be shorter than the input or
        // empty. A lone backslash leaves nothing to test and is dropped too; 256 bytes pass, 257
        // do not.
        if (rest.empty() || rest.size() > kMaxFlagBytes || containsAtomSpecials(rest)) continue;
        valid.push_back(flag);
    }
    return valid;
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::vector<std::uint32_t>>> IMAPClient::uidSearch(std::vector<IMAPArg> criteria) {
    std::vector<IMAPArg> arguments;
    arguments.reserve(criteria.size() + 1);
    arguments.push_back(IMAPArg::raw("UID SEARCH"));
    for (IMAPArg& argument : criteria) arguments.push_back(std::move(argument));
    auto commanding = command(std::move(arguments));
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return searchedUIDs(*result);
}

// Empties the result as it reads: the numbers may be moved out of it, so the SEARCH data must not
// be read from it again. No SEARCH line gives an empty list. Duplicates are kept.
std::vector<std::uint32_t> IMAPClient::searchedUIDs(IMAPCommandResult& result) {
    std::vector<std::uint32_t> uids;
    for (UntaggedResponse& untagged : result.untagged) {
        if (auto* search = untagged.as<UntaggedResponse::Search>()) {
            // Usually one line with the whole list: taken over rather than copied.
            if (uids.empty()) {
                uids = std::move(search->numbers);
            } else {
                // Further lines are appended: "7 9" followed by "3" gives 7 9 3, which the sort
                // below turns into 3 7 9.
                uids.insert(uids.end(), search->numbers.begin(), search->numbers.end());
            }
        }
    }
    // Servers list UIDs ascending as a rule; checking is cheaper than sorting again.
    if (!std::is_sorted(uids.begin(), uids.end())) std::sort(uids.begin(), uids.end());
    return uids;
}

// The criteria go out exactly as given, so they must already be valid search syntax. Values that
// need quoting belong in the other form, as astring arguments.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::vector<std::uint32_t>>> IMAPClient::uidSearch(std::string criteria) {
    std::vector<IMAPArg> arguments;
    arguments.push_back(IMAPArg::raw(std::move(criteria)));
    auto searching = uidSearch(std::move(arguments));
    co_return co_await std::move(searching);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::vector<FetchResponse>>> IMAPClient::uidFetch(std::vector<std::uint32_t> uids,
                                                                                    std::string items) {
    std::vector<FetchResponse> fetched;
    if (uids.empty()) co_return fetched;
    // One response per UID is the usual answer: the records go straight into their place as they
    // are parsed, rather than through the command's list of untagged responses.
    fetched.reserve(uids.size());
    // The reserve above has to come first, since the UID list is moved away here. The callback may
    // hold a reference to fetched because this coroutine waits until the fetch has ended.
    auto fetching = uidFetch(std::move(uids), std::move(items),
                             [&fetched](FetchResponse& response) { fetched.push_back(std::move(response)); });
    auto result = co_await std::move(fetching);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return fetched;
}

// A single fetch is a pipeline of one request, so records are filtered and handed over in one
// place.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::uidFetch(std::vector<std::uint32_t> uids, std::string items,
                                                              std::function<void(FetchResponse& response)> each) {
    std::vector<FetchRequest> requests;
    requests.push_back(FetchRequest{std::move(uids), std::move(items)});
    auto fetching = uidFetchPipelined(std::move(requests), std::move(each));
    co_return co_await std::move(fetching);
}

// Hands each record to the callback as it arrives, so the callback may already have run for some
// records when an error is returned. It gets a reference it can move from, as uidFetch does.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::uidFetchPipelined(
    std::vector<FetchRequest> requests, std::function<void(FetchResponse& response)> each) {
    std::vector<std::vector<IMAPArg>> commands;
    commands.reserve(requests.size());
    for (const FetchRequest& request : requests) {
        // A FETCH needs at least one UID, so such a request is left out. If none remain, the call
        // succeeds without sending anything.
        if (request.uids.empty()) continue;
        std::vector<IMAPArg> arguments;
        arguments.push_back(IMAPArg::raw("UID FETCH " + UIDSet(request.uids).text() + " " + request.items));
        commands.push_back(std::move(arguments));
    }
    if (commands.empty()) co_return Result<void>{};
    UntaggedSink hand = [&each](UntaggedResponse& untagged) {
        auto* fetch = untagged.as<FetchResponse>();
        if (fetch == nullptr) return false;
        // A record without a UID, such as "* 5 FETCH (FLAGS (\Seen))", is an unasked flag update
        // that cannot be matched to a requested message. It is not handed on, yet the sink still
        // returns true for it; false is for responses that are not FETCH.
        if (fetch->uid) each(*fetch);
        return true;
    };
    auto piping = pipeline(std::move(commands), std::move(hand));
    auto result = co_await std::move(piping);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::uidStore(std::vector<std::uint32_t> uids, bool add,
                                                               std::vector<std::string> flags) {
    const std::vector<std::string> valid = sanitizedFlags(flags);
    // If sanitizing leaves no flag, nothing is sent and the call still succeeds.
    if (uids.empty() || valid.empty()) co_return Result<void>{};
    const UIDSet set(uids);
    // For UID 7, add true and the flags \Seen and Work this gives "UID STORE 7 +FLAGS.SILENT
    // (\Seen Work)". Plus and minus change only the named flags, and SILENT asks the server not to
    // send the new flags back.
    auto commanding = command({IMAPArg::raw("UID STORE " + set.text() + " " + (add ? "+" : "-") + "FLAGS.SILENT (" +
                                            joinedFlags(valid) + ")")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::uidCopy(std::vector<std::uint32_t> uids, std::string mailbox) {
    const UIDSet set(uids);
    auto commanding = command({IMAPArg::raw("UID COPY " + set.text()), IMAPArg::astring(std::move(mailbox))}, false);
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return Result<void>{};
}

// Without MOVE the order matters: the originals are flagged only after the copy has succeeded, so
// a failed copy leaves them untouched. An error after that point leaves the messages in both
// mailboxes, and repeating the whole call would copy them again.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::RemovalOutcome>> IMAPClient::uidMove(std::vector<std::uint32_t> uids,
                                                                                   std::string mailbox) {
    // This return also covers uidCopy below, which sends its command whatever the list holds.
    if (uids.empty()) co_return RemovalOutcome::removed;
    if (supports("MOVE")) {
        const UIDSet set(uids);
        auto commanding = command({IMAPArg::raw("UID MOVE " + set.text()), IMAPArg::astring(std::move(mailbox))});
        auto result = co_await std::move(commanding);
        if (!result) co_return std::unexpected(std::move(result.error()));
        co_return RemovalOutcome::removed;
    }
    auto copying = uidCopy(uids, std::move(mailbox));
    auto copied = co_await std::move(copying);
    if (!copied) co_return std::unexpected(std::move(copied.error()));
    auto storing = uidStore(uids, true, {"\\Deleted"});
    auto stored = co_await std::move(storing);
    if (!stored) co_return std::unexpected(std::move(stored.error()));
    auto expunging = uidExpunge(std::move(uids));
    // The outcome is that of uidExpunge: without UIDPLUS it is markedDeleted, meaning the messages
    // are copied but the flagged originals are still in the source mailbox.
    co_return co_await std::move(expunging);
}

// UID EXPUNGE removes only those listed messages that already carry \Deleted, so the flag has to
// be stored first, as uidMove does.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::RemovalOutcome>> IMAPClient::uidExpunge(std::vector<std::uint32_t> uids) {
    if (uids.empty()) co_return RemovalOutcome::removed;
    // Never a plain EXPUNGE: it would also remove messages someone else flagged \Deleted.
    if (!supportsUIDPlus()) co_return RemovalOutcome::markedDeleted;
    const UIDSet set(uids);
    auto commanding = command({IMAPArg::raw("UID EXPUNGE " + set.text())});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return RemovalOutcome::removed;
}

// Returns the new message's UID if the server reports one. An empty optional is still a success:
// the message was stored, but its UID is unknown.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::optional<std::uint32_t>>> IMAPClient::append(std::string mailbox,
                                                                                    std::vector<std::string> flags,
                                                                                    std::string message) {
    std::vector<IMAPArg> arguments;
    arguments.push_back(IMAPArg::raw("APPEND"));
    arguments.push_back(IMAPArg::astring(std::move(mailbox)));
    // The flag list is optional in APPEND, so it is left out when no valid flag remains.
    if (const auto valid = sanitizedFlags(flags); !valid.empty()) {
        arguments.push_back(IMAPArg::raw("(" + joinedFlags(valid) + ")"));
    }
    arguments.push_back(IMAPArg::literal(std::move(message)));
    auto commanding = command(std::move(arguments), false);
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    std::optional<std::uint32_t> uid;
    if (result->code && imapclient::startsWithUpper(*result->code, "APPENDUID ")) {
        const auto pieces = text::nonEmptyPieces(*result->code, ' ');
        // "APPENDUID 38505 3955" splits into three pieces: the name, the target's UIDVALIDITY and
        // the UID. The result is 3955; the UIDVALIDITY is not returned.
        if (pieces.size() >= 3) uid = imapclient::parseUInt32(pieces[2]);
    }
    co_return uid;
}

}  // namespace corvane
