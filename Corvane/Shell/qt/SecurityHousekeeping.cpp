/*
 * Runs two file chores on a one-thread pool: a single hardening of the mail cache and a repeated
 * sweep of expired attachment copies. Timers on the object's own thread decide when, and the pool
 * does the disk work.
 */
#include "Shell/qt/SecurityHousekeeping.h"

#include <chrono>

#include "Accounts/MailCache.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Shell/qt/AppStore.h"
#include "Trust/SecureTempFile.h"

namespace corvane {

namespace {
constexpr int storeChecks = 40;
// The first check is immediate, so the fortieth comes 39 × 250 ms, about 9.75 seconds, after the
// start.
constexpr std::chrono::milliseconds storeCheckSpacing{250};
constexpr std::chrono::hours attachmentSweepSpacing{1};
}  // namespace

SecurityHousekeeping::SecurityHousekeeping(AppStore& store, QObject* parent) : QObject(parent), store_(store) {
    pool_.setMaxThreadCount(1);
    sweep_.setInterval(attachmentSweepSpacing);
    connect(&sweep_, &QTimer::timeout, this, [this] {
        pool_.start([] {
            if (const auto folder = SecureTempFile::attachmentsDirectory())
                SecureTempFile::removeExpired(*folder, corvane::currentDate());
        });
    });
}

SecurityHousekeeping::~SecurityHousekeeping() {
    sweep_.stop();
    // A running job may still use the store's cache through a bare pointer, so this object has to
    // go before the store does.
    pool_.waitForDone();
}

void SecurityHousekeeping::start() {
    if (std::exchange(started_, true)) return;
    protectCacheWhenTheStoreExists(storeChecks);
    sweep_.start();  // the first sweep an hour after launch
}

void SecurityHousekeeping::protectCacheWhenTheStoreExists(int checksLeft) {
    if (!store_.exists()) {
        if (checksLeft > 1)
            QTimer::singleShot(storeCheckSpacing, this, [this, checksLeft] { protectCacheWhenTheStoreExists(checksLeft - 1); });
        // After the last check the cache is left as it is for this run; the sweeps go on
        // regardless.
        return;
    }
    MailCache* cache = &store_.object().store().cache();
    pool_.start([cache] { cache->hardenAtRest(); });
}

}  // namespace corvane
