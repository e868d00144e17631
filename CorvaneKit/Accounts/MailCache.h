#pragma once
// The on-disk mail cache: per account its mailbox list, each mailbox's summaries and the raw
// bytes of downloaded messages, as plain files under one root (the "Cache" folder of the support
// folder). Nothing is kept in memory: every read goes to disk.
//
//   <ACCOUNT>/                              upper-case UUID of the account
//   <ACCOUNT>/mailboxes.json                JSON array of Mailbox
//   <ACCOUNT>/mailbox-<E>.json              one CachedMailbox
//   <ACCOUNT>/bodies/<E>/<V>-<U>.eml        the raw message as downloaded
//
// <E> is escapedName() of the mailbox path, <V> the UIDVALIDITY and <U> the UID in decimal. The
// JSON files are compact, with dates as seconds since 1970. Other files in an account folder (the
// message store's database) count towards its usage and go with it when the account is removed.
//
// Every write replaces its file atomically and first makes each folder from the root down to the
// file's own owner-only, taking each step within the folder before it and never through a link
// (one planted in the cache leads the write nowhere); files get the process's default mode
// (hardenAtRest() narrows them later).
// Writes never report failures; reads give nothing for a missing or damaged file, read all or
// nothing.
//
// The synchronous forms run on the caller's thread. The queued forms run the same steps as jobs,
// one at a time in the order queued, on a strand of the executor given; each job keeps the cache
// alive until it has run, which is why a cache is always held by a shared_ptr. A plain mutex
// guards the JSON files (and the summaries query) so that synchronous reads and queued writes in
// one process never interleave; bodies take no lock.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/MailCacheStorage.h"
#include "Accounts/Mailbox.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class MailCache final : public MailCacheStorage, public std::enable_shared_from_this<MailCache> {
    struct Token {};

public:
    // Touches no file.
    static std::shared_ptr<MailCache> create(std::filesystem::path root, const asio::any_io_executor& executor);
    MailCache(Token, std::filesystem::path root, const asio::any_io_executor& executor);
    ~MailCache() override;
    MailCache(const MailCache&) = delete;
    MailCache& operator=(const MailCache&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The name of the cache's queue.
    static constexpr std::string_view queueLabel = "app.tandrel.corvane.cache";
    // The coding of the JSON files: compact, dates as seconds since 1970, "/" escaped.
    static JsonOptions fileOptions();

    // A mailbox path as one file-name component: ASCII letters, digits, "_" and "-" stay, every
    // other byte becomes "%XX" (upper-case hex); the empty path becomes "_".
    static std::string escapedName(std::string_view mailbox);

    // Creates the root owner-only and narrows every folder below it to 0700.
    void secureDirectories() const;
    // Narrows the root's folders and files to owner-only and marks the root as a cache folder
    // that backups leave out.
    void hardenAtRest() const;
    // Deletes the stale temporary files of cut-short saves anywhere below the root (see
    // AtomicFile::removeStaleTemporaries; the app's start sweeps the whole support folder, this
    // root included). Returns how many.
    std::size_t removeStaleTemporaries(Date now) const;

    std::optional<std::vector<Mailbox>> loadMailboxes(const Uuid& account) const;
    void saveMailboxes(const std::vector<Mailbox>& mailboxes, const Uuid& account) const;
    std::optional<CachedMailbox> loadMessages(const Uuid& account, const std::string& mailbox) const;
    void saveMessages(const CachedMailbox& messages, const Uuid& account, const std::string& mailbox) const;
    std::optional<std::string> loadBody(const Uuid& account, const std::string& mailbox, std::uint32_t uidValidity,
                                        std::uint32_t uid) const;
    void saveBody(std::string_view bytes, const Uuid& account, const std::string& mailbox, std::uint32_t uidValidity,
                  std::uint32_t uid) const;
    void removeAccount(const Uuid& account) const override;

    // The queued forms: loads and flush() resume the caller once their job has run (flush():
    // every job queued before it); saves and removal return at once.
    asio::awaitable<std::optional<std::vector<Mailbox>>> loadMailboxesAsync(Uuid account) const;
    void saveMailboxesAsync(std::vector<Mailbox> mailboxes, Uuid account) const;
    asio::awaitable<std::optional<CachedMailbox>> loadMessagesAsync(Uuid account, std::string mailbox) const;
    void saveMessagesAsync(CachedMailbox messages, Uuid account, std::string mailbox) const;
    asio::awaitable<std::optional<std::string>> loadBodyAsync(Uuid account, std::string mailbox,
                                                              std::uint32_t uidValidity, std::uint32_t uid) const;
    void saveBodyAsync(std::string bytes, Uuid account, std::string mailbox, std::uint32_t uidValidity,
                       std::uint32_t uid) const;
    void removeAccountAsync(Uuid account) const;
    asio::awaitable<void> flush() const;

    // MailCacheStorage.
    CacheUsage usage(const Uuid& account) const override;
    std::vector<CachedBody> cachedBodies(const Uuid& account) const override;
    std::vector<MessageSummary> cachedSummaries(const Uuid& account, const std::string& mailbox) const override;
    void removeBodies(const std::vector<CachedBody>& bodies) const override;
    void removeAllBodies(const Uuid& account) const override;
    void removeStaleTemporaries(const Uuid& account, Date now) const override;

private:
    struct Queue;

    std::filesystem::path accountFolder(const Uuid& account) const;
    std::filesystem::path mailboxFile(const Uuid& account, const std::string& mailbox) const;
    std::filesystem::path bodyFile(const Uuid& account, const std::string& mailbox, std::uint32_t uidValidity,
                                   std::uint32_t uid) const;
    std::optional<CachedMailbox> readMessagesLocked(const Uuid& account, const std::string& mailbox) const;
    void post(std::function<void()> job) const;

    std::filesystem::path root_;
    mutable std::mutex lock_;  // the JSON files
    std::unique_ptr<Queue> queue_;
};

}  // namespace corvane
