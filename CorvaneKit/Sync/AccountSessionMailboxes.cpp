/*
 * Lists the account's mailboxes with their unread and total counts, and asks for the counts of
 * single mailboxes. The listing prefers one combined LIST and STATUS command and otherwise sends a
 * STATUS per planned mailbox, where a periodic full sweep widens the plan. Counts that were not
 * refreshed are left to a merge with the previous listing. A command the server refuses is told
 * apart from other errors throughout: a refusal can often be skipped, while anything else ends the
 * call.
 */
#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "Protocols/FolderCountPlan.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

// True only for a command the server answered with a failure; errors that are not mail errors,
// such as transport ones, give false.
bool isRefusal(const AccountSession::Error& error) {
    const MailError* mail = mailErrorOf(error);
    return mail != nullptr && mail->is<MailError::CommandFailed>();
}

}  // namespace

// The whole job runs on the strand, where `lastFullCountSweep_` is read and written.
AccountSession::Task<std::vector<Mailbox>> AccountSession::mailboxesWithCounts(
    std::optional<std::set<std::string>> priority, std::vector<Mailbox> previous) {
    auto job = [this, priority = std::move(priority),
                previous = std::move(previous)]() -> Task<std::vector<Mailbox>> {
        // The sweep decision is taken when the call starts, before waiting for the lock.
        const Date start = clock_->now();
        // With earlier counts in hand but no sweep on record, the sweep clock starts now. The
        // elapsed time below is then 0 seconds, so this call need not count every mailbox.
        if (!lastFullCountSweep_ && !previous.empty()) lastFullCountSweep_ = start;
        bool fullSweep = true;
        // Without priorities or earlier counts there is nothing to narrow the work by, so the
        // sweep stays full.
        if (priority && !previous.empty() && lastFullCountSweep_) {
            fullSweep = std::chrono::duration<double>(start - *lastFullCountSweep_).count() >= fullCountSweepInterval;
        }

        // Captures by reference, which holds because the job's own frame owns these values and
        // awaits the body before it ends.
        auto body = [&](IMAPClient& client) -> Task<std::vector<Mailbox>> {
            if (client.supportsListStatus()) {
                auto listing = client.listWithStatus("", "*");
                auto listed = co_await std::move(listing);
                if (listed) {
                    std::vector<Mailbox> mailboxes = Mailbox::fromListings(listed->listings);
                    std::unordered_set<std::string> refreshed;
                    for (const auto& [path, info] : listed->statuses) refreshed.insert(path);
                    for (Mailbox& mailbox : mailboxes) {
                        const auto found = listed->statuses.find(mailbox.path);
                        // A mailbox listed without a status stays out of `refreshed`, which tells
                        // the merge that its count is not new.
                        if (found == listed->statuses.end()) continue;
                        mailbox.unreadCount = found->second.unseen;
                        mailbox.totalCount = found->second.messages;
                    }
                    co_return FolderCountPlan::mergeCounts(mailboxes, previous, refreshed);
                }
                // A server that refuses the return option still answers the plain commands.
                if (!isRefusal(listed.error())) co_return std::unexpected(std::move(listed.error()));
            }

            auto listing = client.list("", "*");
            auto listed = co_await std::move(listing);
            if (!listed) co_return std::unexpected(std::move(listed.error()));
            std::vector<Mailbox> mailboxes = Mailbox::fromListings(*listed);

            std::unordered_set<std::string> priorityPaths;
            if (priority) priorityPaths.insert(priority->begin(), priority->end());
            std::unordered_set<std::string> refreshed;
            // The plan picks which paths get a STATUS from the listing, the priority paths and the
            // sweep decision; each one costs a round trip.
            for (const std::string& path : FolderCountPlan::fromListings(mailboxes, priorityPaths, fullSweep)) {
                const auto mailbox = std::find_if(mailboxes.begin(), mailboxes.end(),
                                                  [&](const Mailbox& candidate) { return candidate.path == path; });
                if (mailbox == mailboxes.end()) continue;
                auto asking = client.status(path);
                auto status = co_await std::move(asking);
                if (!status) {
                    if (isRefusal(status.error())) continue;  // gone since the LIST, say
                    co_return std::unexpected(std::move(status.error()));
                }
                mailbox->unreadCount = status->unseen;
                mailbox->totalCount = status->messages;
                refreshed.insert(path);
            }
            co_return FolderCountPlan::mergeCounts(mailboxes, previous, refreshed);
        };

        // The lock is taken here by hand and held across the listing and every STATUS, so the
        // selection of mailboxes and their counts come from one uninterrupted turn on the
        // connection.
        auto waiting = lock_.lock();
        auto guard = co_await std::move(waiting);
        if (!guard) co_return std::unexpected(Error{TransportError{guard.error()}});
        auto running = withConnection(body);
        auto result = co_await std::move(running);
        guard->unlock();
        // Recorded only on success, so a failed sweep is still due at the next call. The time kept
        // is when the call began, not when it finished.
        if (result && fullSweep) lastFullCountSweep_ = start;
        co_return result;
    };
    return onStrand(std::move(job));
}

AccountSession::Task<MailboxStatusInfo> AccountSession::status(std::string mailbox) {
    return runLocked([mailbox = std::move(mailbox)](IMAPClient& client) -> Task<MailboxStatusInfo> {
        auto asking = client.status(mailbox);
        auto status = co_await std::move(asking);
        if (!status) co_return std::unexpected(std::move(status.error()));
        co_return *status;
    });
}

// Asks for each distinct mailbox in turn. A refused one is missing from the table, so callers must
// not expect an entry for every name they passed.
AccountSession::Task<std::map<std::string, MailboxStatusInfo>> AccountSession::statuses(
    std::vector<std::string> mailboxes) {
    // The set removes repeated names, so no mailbox is asked about twice.
    const std::set<std::string> paths(mailboxes.begin(), mailboxes.end());
    if (paths.empty()) co_return std::map<std::string, MailboxStatusInfo>{};
    // `paths` can be captured by reference because this coroutine stays suspended, with the set
    // alive, until the locked work is done.
    auto running = runLocked([&paths](IMAPClient& client) -> Task<std::map<std::string, MailboxStatusInfo>> {
        std::map<std::string, MailboxStatusInfo> table;
        for (const std::string& path : paths) {
            auto asking = client.status(path);
            auto status = co_await std::move(asking);
            if (status) {
                table[path] = *status;
            } else if (!isRefusal(status.error())) {
                co_return std::unexpected(std::move(status.error()));
            }
        }
        co_return table;
    });
    co_return co_await std::move(running);
}

}  // namespace corvane
