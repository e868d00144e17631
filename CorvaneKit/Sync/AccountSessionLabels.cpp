// Gmail label changes, finding messages by Message-ID, and paging older mail below the sync window.
#include <algorithm>

#include "Protocols/GmailLabels.h"
#include "Sync/AccountSession.h"

namespace corvane {

// Returns true when the change was stored or there was nothing to store, and false when the server
// lacks the Gmail extension, so false is not an error. Failures come back as the error.
AccountSession::Task<bool> AccountSession::changeGmailLabels(std::vector<std::string> labels, bool adding,
                                                             std::vector<std::uint32_t> uids, std::string mailbox) {
    // A label with a line break or NUL is refused here, before any connection is made.
    auto built = GmailLabels::storeCommand(uids, labels, adding);
    if (!built) co_return std::unexpected(failure(std::move(built.error())));
    // An empty optional means there is no command to send, which counts as success without taking
    // the lock or connecting.
    if (!*built) co_return true;
    std::vector<IMAPArg> command = std::move(**built);

    auto body = [command = std::move(command), mailbox = std::move(mailbox)](IMAPClient& client) -> Task<bool> {
        // Checked before the mailbox is selected, so an unsupported server is left in whatever
        // mailbox it had open.
        if (!client.supports(GmailLabels::capability)) co_return false;
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto storing = client.command(command);
        auto stored = co_await std::move(storing);
        if (!stored) co_return std::unexpected(std::move(stored.error()));
        co_return true;
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

// Gives the UIDs in `mailbox` of undeleted messages matching the given Message-IDs, ascending and
// without repeats. The result does not tell which ID matched which UID, and an ID without a match
// simply adds nothing.
AccountSession::Task<std::vector<std::uint32_t>> AccountSession::uids(std::vector<std::string> messageIDs,
                                                                      std::string mailbox) {
    // Empty IDs are dropped because a HEADER search for an empty string matches every message that
    // has the field at all.
    std::erase_if(messageIDs, [](const std::string& id) { return id.empty(); });
    if (messageIDs.empty()) co_return std::vector<std::uint32_t>{};
    auto body = [messageIDs = std::move(messageIDs),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<std::vector<std::uint32_t>> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        std::vector<std::uint32_t> found;
        // One search per ID, one after the other; the first that fails ends the call and discards
        // the hits gathered so far.
        for (const std::string& id : messageIDs) {
            auto searching = client.uidSearch(
                std::vector<IMAPArg>{IMAPArg::raw("UNDELETED HEADER Message-ID"), IMAPArg::astring(id)});
            auto hits = co_await std::move(searching);
            if (!hits) co_return std::unexpected(std::move(hits.error()));
            found.insert(found.end(), hits->begin(), hits->end());
        }
        // Two IDs can hit the same message: hits 7, 3 and then 7 become 3, 7. The sort has to come
        // first, since unique removes only neighbouring repeats.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        co_return found;
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

// Reads one page of up to `limit` undeleted messages with UIDs below `before`, or the newest page
// when `before` is absent.
AccountSession::Task<OlderMessagesResult> AccountSession::olderMessages(std::string mailbox,
                                                                        std::optional<std::uint32_t> before,
                                                                        int limit) {
    auto body = [mailbox = std::move(mailbox), before, limit](IMAPClient& client) -> Task<OlderMessagesResult> {
        // Always a fresh SELECT: the page is read against the UIDVALIDITY it reports.
        if (before && *before <= 1) {
            // No UID lies below 1, and subtracting would give the range 1:0 or, for 0, wrap around
            // to the largest 32-bit value. The SELECT is still made so that the caller gets the
            // UIDVALIDITY.
            auto selecting = client.select(mailbox);
            auto selected = co_await std::move(selecting);
            if (!selected) co_return std::unexpected(std::move(selected.error()));
            co_return OlderMessagesResult{selected->uidValidity, {}, false};
        }
        // The search goes with the SELECT, in one round trip.
        const std::string criteria = before ? "UID 1:" + std::to_string(*before - 1) + " UNDELETED" : "UNDELETED";
        auto selecting = client.selectAndSearch(mailbox, std::vector<IMAPArg>{IMAPArg::raw(criteria)});
        auto found = co_await std::move(selecting);
        if (!found) co_return std::unexpected(std::move(found.error()));
        OlderMessagesResult page;
        page.uidValidity = found->first.uidValidity;
        // An empty mailbox ends here with just the UIDVALIDITY filled in, and nothing is fetched.
        if (found->first.exists == 0) co_return page;
        std::vector<std::uint32_t> all = std::move(found->second);
        std::sort(all.begin(), all.end());
        // A limit of zero or less is raised to 1, so a page with hits always asks for at least one
        // message.
        const std::size_t size = static_cast<std::size_t>(std::max(limit, 1));
        // The highest UIDs are at the end after the sort, so the page is the tail: with 120 hits
        // and a limit of 50, `first` is 70 and the last 50 are taken.
        const std::size_t first = all.size() > size ? all.size() - size : 0;
        std::vector<std::uint32_t> window(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
        // Has to be worked out before `window` is moved into the fetch. It compares search hits,
        // so summaries dropped later do not change it.
        page.hasMore = window.size() < all.size();

        auto fetching = fetchSummaries(client, std::move(window), mailbox);
        auto summaries = co_await std::move(fetching);
        if (!summaries) co_return std::unexpected(std::move(summaries.error()));
        // A message can be flagged deleted between the search and the fetch, so a page may hold
        // fewer messages than its limit even when more remain.
        std::erase_if(*summaries, [](const MessageSummary& summary) { return summary.hasFlag("\\Deleted"); });
        sortNewestFirst(*summaries);
        page.messages = std::move(*summaries);
        co_return page;
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

}  // namespace corvane
