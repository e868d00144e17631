#pragma once
// The view of the mail cache that storage management needs: sizes, the bodies on disk, one
// mailbox's cached summaries, and removal. Synchronous, on the caller's thread; nothing fails
// (what cannot be read gives empty results, failed removals are skipped).
#include <vector>

#include "Accounts/CacheUsage.h"
#include "Accounts/CachedBody.h"
#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class MailCacheStorage {
public:
    virtual ~MailCacheStorage() = default;

    // Bytes of the account folder's files, below bodies/ and elsewhere; temporary files of saves
    // (see AtomicFile) are left out.
    virtual CacheUsage usage(const Uuid& account) const = 0;
    // Every body file of the account, in listing order.
    virtual std::vector<CachedBody> cachedBodies(const Uuid& account) const = 0;
    // The summaries of one cached mailbox; empty when missing, unreadable or undecodable.
    virtual std::vector<MessageSummary> cachedSummaries(const Uuid& account, const std::string& mailbox) const = 0;
    // Deletes each body's file; emptied mailbox folders stay.
    virtual void removeBodies(const std::vector<CachedBody>& bodies) const = 0;
    // Deletes the account's bodies/ folder; its mailbox files stay.
    virtual void removeAllBodies(const Uuid& account) const = 0;
    // Deletes the account folder with everything in it.
    virtual void removeAccount(const Uuid& account) const = 0;
    // Deletes the temporary files that saves cut short left in the account folder, once they are
    // older than AtomicFile::kStaleTemporaryAge at `now`; each eviction (CacheEvictionRun) does
    // this first.
    virtual void removeStaleTemporaries(const Uuid& account, Date now) const = 0;
};

}  // namespace corvane
