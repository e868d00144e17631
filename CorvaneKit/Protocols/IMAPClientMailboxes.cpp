// LIST (plain and with STATUS), STATUS, SELECT and EXAMINE. Mailbox names always go as astrings.
#include <string>
#include <utility>

#include "Protocols/FolderCountPlan.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientSupport.h"
#include "Support/Text.h"

namespace corvane {

using imapclient::failure;

// Sends the mailbox commands and turns their untagged answers into plain values. Each method
// builds its arguments, awaits command or pipeline, passes an error on unchanged and only then
// reads result->untagged. select and examine both go through open, which shares selectInfo with
// selectAndSearch. The state they share is selectedMailbox_: it is cleared before a mailbox is
// opened and set again only after a successful read-write open.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::vector<MailboxListing>>> IMAPClient::list(std::string reference,
                                                                                 std::string pattern) {
    auto commanding =
        command({IMAPArg::raw("LIST"), IMAPArg::astring(std::move(reference)), IMAPArg::astring(std::move(pattern))});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    std::vector<MailboxListing> listings;
    // Other untagged data that arrived during the command is passed over. When nothing matches the
    // pattern the caller gets an empty list, not an error.
    for (UntaggedResponse& untagged : result->untagged) {
        if (const auto* listing = untagged.as<MailboxListing>()) listings.push_back(*listing);
    }
    co_return listings;
}

// Asks for the folders and their counts in one command, using the LIST-STATUS extension. No
// capability is tested here, so the caller decides when the server can be asked this way.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<FolderCountPlan::ListStatusResult>> IMAPClient::listWithStatus(
    std::string reference, std::string pattern) {
    auto commanding = command({IMAPArg::raw("LIST"), IMAPArg::astring(std::move(reference)),
                               IMAPArg::astring(std::move(pattern)),
                               IMAPArg::raw("RETURN (STATUS (MESSAGES UNSEEN UIDNEXT))")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return FolderCountPlan::readListStatus(result->untagged);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<MailboxStatusInfo>> IMAPClient::status(std::string mailbox) {
    // The same three items as in listWithStatus, so both ways of counting ask for the same data.
    auto commanding = command(
        {IMAPArg::raw("STATUS"), IMAPArg::astring(std::move(mailbox)), IMAPArg::raw("(MESSAGES UNSEEN UIDNEXT)")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    // The first STATUS response answers, whichever mailbox it names.
    for (const UntaggedResponse& untagged : result->untagged) {
        if (const auto* counts = untagged.as<UntaggedResponse::MailboxStatus>()) {
            co_return MailboxStatusInfo::fromItems(counts->items);
        }
    }
    // An OK without any STATUS line is an error rather than zero counts, so a folder is not taken
    // for empty by mistake.
    co_return failure(MailError::protocolError("STATUS returned no data"));
}

// The keyword goes out raw and must match readWrite: SELECT with true, EXAMINE with false. After a
// successful EXAMINE selectedMailbox_ stays empty, because the mailbox is open for reading only.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::SelectInfo>> IMAPClient::open(std::string keyword, std::string mailbox,
                                                                             bool readWrite) {
    // Nothing counts as selected while the command runs, nor after it fails.
    selectedMailbox_.reset();
    // The name is copied here because it is still needed for selectedMailbox_ below.
    auto commanding = command({IMAPArg::raw(std::move(keyword)), IMAPArg::astring(mailbox)});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    if (readWrite) selectedMailbox_ = std::move(mailbox);
    co_return selectInfo(*result, readWrite);
}

// Collects the details from the untagged lines; if a kind repeats, the last one wins. Fields the
// server does not mention keep their defaults, and with readWrite false so do flags and uidNext.
IMAPClient::SelectInfo IMAPClient::selectInfo(const IMAPCommandResult& result, bool readWrite) {
    SelectInfo info;
    for (const UntaggedResponse& untagged : result.untagged) {
        if (const auto* flags = untagged.as<UntaggedResponse::Flags>()) {
            if (readWrite) info.flags = flags->flags;
        } else if (const auto* exists = untagged.as<UntaggedResponse::Exists>()) {
            info.exists = exists->count;
        } else if (const auto* status = untagged.as<UntaggedResponse::Status>(); status != nullptr && status->code) {
            const auto pieces = text::nonEmptyPieces(*status->code, ' ');
            // The code "UIDNEXT 4392" gives two pieces and sets uidNext to 4392. "READ-WRITE"
            // gives one piece and is skipped.
            if (pieces.size() != 2) continue;
            const auto number = imapclient::parseUInt32(pieces[1]);
            if (!number) continue;
            const std::string name = imapclient::upperASCII(pieces[0]);
            if (name == "UIDVALIDITY") {
                info.uidValidity = *number;
            } else if (name == "UIDNEXT" && readWrite) {
                info.uidNext = *number;
            }
        }
    }
    return info;
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::pair<IMAPClient::SelectInfo, std::vector<std::uint32_t>>>>
IMAPClient::selectAndSearch(std::string mailbox, std::vector<IMAPArg> criteria) {
    // Nothing counts as selected while the commands run, nor after the SELECT fails.
    selectedMailbox_.reset();
    // Slot 0 is the SELECT and slot 1 the search; the results are read back by the same positions
    // below.
    std::vector<std::vector<IMAPArg>> commands(2);
    commands[0].push_back(IMAPArg::raw("SELECT"));
    commands[0].push_back(IMAPArg::astring(mailbox));
    commands[1].push_back(IMAPArg::raw("UID SEARCH"));
    for (IMAPArg& argument : criteria) commands[1].push_back(std::move(argument));
    auto piping = pipeline(std::move(commands));
    auto results = co_await std::move(piping);
    if (!results) co_return std::unexpected(std::move(results.error()));
    // Reached only when the pipeline as a whole succeeded, so after any error from it no mailbox
    // counts as selected.
    selectedMailbox_ = std::move(mailbox);
    co_return std::pair{selectInfo((*results)[0], true), searchedUIDs((*results)[1])};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::SelectInfo>> IMAPClient::select(std::string mailbox) {
    auto opening = open("SELECT", std::move(mailbox), true);
    co_return co_await std::move(opening);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::SelectInfo>> IMAPClient::examine(std::string mailbox) {
    auto opening = open("EXAMINE", std::move(mailbox), false);
    co_return co_await std::move(opening);
}

}  // namespace corvane
