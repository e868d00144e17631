#pragma once
// Keeps the downloaded message bodies of all accounts within the one size limit the person chose:
// holds the limit, measures each account's cache folder, remembers when each body was last opened
// ("BodyAccess.json") and, after syncs, removes the least recently used bodies until the cache is
// at 90 % of the limit. Removed bodies download again when opened; nothing changes on the server.
//
// One per process (shared()), attached to the store when the main window shows. Its state lives
// on the store's main executor; listing, measuring and deleting files run on the background
// executor with copies of what they need, and their results come back to the main executor.
// The access log is handed to background work without a copy: a change made while a save or an
// eviction holds it copies it first, and the opens made during an eviction are merged once it ends.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/BodyKey.h"
#include "Accounts/CacheUsage.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/StorageLimit.h"
#include "MailStore/core/ChangeSignal.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class MailCache;
class MailStore;
struct MessageSummary;

class StorageController : public std::enable_shared_from_this<StorageController> {
public:
    // Defaults keys: the limit's raw value (0 for no limit), and when eviction last ran (seconds
    // since 1970).
    static constexpr const char* limitKey = "cacheLimitBytes";
    static constexpr const char* lastEvictionKey = "lastCacheEviction";
    // The access log is written at most this often.
    static constexpr std::chrono::seconds logSaveDelay{30};

    // The process's controller, made on first use.
    static std::shared_ptr<StorageController> shared();
    static void attachShared(MailStore& store);
    StorageController() = default;

    // Binds the controller to the store once (again only after that store is gone): reads the
    // limit, loads the access log, and follows the store's sync ends, opened messages and accounts.
    void attach(MailStore& store);
    // Measures every account's usage in the background.
    void measure();
    // Keeps the new limit and evicts at once; the limit it has already changes nothing.
    void setLimit(StorageLimit limit);
    // Deletes all cached bodies of the account, protected ones included.
    void clearCachedBodies(const Uuid& account);
    // After a sync: an eviction without measuring, at most once an hour.
    void evictIfDue();
    void evict(bool remeasure);
    void recordOpen(const MessageSummary& summary);
    void accountsChanged(const std::set<Uuid>& accounts);

    StorageLimit limit() const { return limit_; }
    const std::optional<std::map<Uuid, CacheUsage>>& usage() const { return usage_; }
    bool isWorking() const { return working_ > 0; }
    bool isAttached() const { return !store_.expired(); }
    const BodyAccessLog& log() const { return *log_; }
    // limit, usage and isWorking.
    ChangeSignal& changed() { return changed_; }
    // Resumes `done` on the main executor once the log's queued saves have been written (tests).
    void flushLogSave(std::function<void()> done);

private:
    struct EvictionResult;
    BodyAccessLog& mutableLog();
    void scheduleLogSave();
    void saveLogNow();
    void finishEviction(EvictionResult result, bool remeasure);
    void runWaitingEviction();
    std::shared_ptr<MailStore> liveStore() const { return store_.lock(); }

    StorageLimit limit_ = StorageLimit::defaultLimit();
    std::optional<std::map<Uuid, CacheUsage>> usage_;
    int working_ = 0;  // an eviction and a clearing may overlap
    std::weak_ptr<MailStore> store_;
    std::shared_ptr<MailCache> storage_;
    std::shared_ptr<BodyAccessLog> log_ = std::make_shared<BodyAccessLog>();
    bool logLoaded_ = false;
    bool logDirty_ = false;
    bool logSaveScheduled_ = false;
    std::optional<LocalJSONStore<BodyAccessLog>> logStore_;
    // While an eviction runs: what changed the log meanwhile, applied to the run's result.
    std::vector<std::pair<BodyKey, Date>> opensDuringRun_;
    std::vector<Uuid> accountsRemovedDuringRun_;
    bool runActive_ = false;
    // A run asked for while another worked (a new limit, say): made once that one ends, so the new
    // limit is never dropped; true when it should measure afterwards.
    std::optional<bool> runAfterWork_;
    std::set<Uuid> knownAccounts_;
    std::string lastOpenedID_;
    bool wasSyncing_ = false;
    ChangeSignal changed_;
};

}  // namespace corvane
