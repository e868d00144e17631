#include "HelperRunner.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>

#include <chrono>
#include <exception>
#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/HelperIdentity.h"
#include "Accounts/HelperSchedule.h"
#include "Accounts/MailCache.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/NetworkPathMonitor.h"
#include "Platform/NotificationCenter.h"
#include "Support/AtomicFile.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Releases the owner lock on every way out of a pass.
struct LockRelease {
    OwnerLock& lock;
    ~LockRelease() { lock.unlock(); }
};

// A setting the app writes as a boolean; anything else reads as `fallback`. Read from the file
// as it is now: the app may have changed it since the last read.
bool readSwitch(DefaultsDomain* defaults, std::string_view key, bool fallback) {
    if (defaults == nullptr) return fallback;
    defaults->reload();
    return defaults->boolean(key).value_or(fallback);
}

}  // namespace

std::shared_ptr<HelperRunner> HelperRunner::create(asio::any_io_executor mainExecutor,
                                                   HelperServices services) {
    return std::make_shared<HelperRunner>(Token{}, std::move(mainExecutor), std::move(services));
}

HelperRunner::HelperRunner(Token, asio::any_io_executor mainExecutor, HelperServices services)
    : main_(std::move(mainExecutor)),
      services_(std::move(services)),
      lock_(services_.supportDirectory / "Outbox" / "owner.lock"),
      accountStore_(std::make_unique<AccountStore>(services_.supportDirectory)),
      outboxStore_(services_.supportDirectory / "Outbox" / "outbox.json", lock_, main_),
      followUpStore_(services_.supportDirectory / (std::string(FollowUpBook::bookName) + ".json"), main_),
      screenerStore_(services_.supportDirectory / (std::string(ScreenerBook::bookName) + ".json"), main_),
      snoozeStore_(services_.supportDirectory / "Snoozes", main_),
      cache_(MailCache::create(services_.supportDirectory / "Cache", main_)) {
    if (!services_.clock) services_.clock = std::make_shared<SystemClock>();
    if (!services_.libraryExecutor) services_.libraryExecutor = main_;
}

HelperRunner::~HelperRunner() {
    if (services_.pathMonitor) services_.pathMonitor->cancel();
}

Date HelperRunner::now() const { return services_.clock->now(); }

bool HelperRunner::helperEnabled() const {
    return readSwitch(services_.defaults.get(), HelperIdentity::enabledKey, false);
}

bool HelperRunner::notificationsEnabled() const {
    return readSwitch(services_.defaults.get(), "notificationsEnabled", true);
}

bool HelperRunner::followUpNotificationsEnabled() const {
    return readSwitch(services_.defaults.get(), "followUpNotifications", true);
}

void HelperRunner::start() {
    std::weak_ptr<HelperRunner> weak = weak_from_this();
    if (services_.notifications) {
        services_.notifications->setActivationHandler([weak](const std::optional<std::string>& link) {
            if (auto self = weak.lock()) self->handleActivation(link);
        });
    }
    if (services_.pathMonitor) {
        services_.pathMonitor->start([weak](bool satisfied) {
            if (auto self = weak.lock()) self->handlePathUpdate(satisfied);
        });
    }
    loop_.emplace();
    asio::co_spawn(main_, runLoop(), asio::bind_cancellation_slot(loop_->slot(), asio::detached));
}

void HelperRunner::stop() {
    stopRequested_ = true;
    if (services_.pathMonitor) services_.pathMonitor->cancel();
    if (loop_) loop_->emit(asio::cancellation_type::terminal);
}

void HelperRunner::handlePathUpdate(bool satisfied) {
    std::weak_ptr<HelperRunner> weak = weak_from_this();
    asio::post(main_, [weak, satisfied] {
        if (auto self = weak.lock()) self->networkUp_ = satisfied;
    });
}

// The loop holds the runner only for the length of a pass, so the process can let it go.
asio::awaitable<void> HelperRunner::runLoop() {
    std::weak_ptr<HelperRunner> weak = weak_from_this();
    std::shared_ptr<Clock> clock = services_.clock;
    for (;;) {
        auto state = co_await asio::this_coro::cancellation_state;
        if (state.cancelled() != asio::cancellation_type::none) co_return;
        double delay = maximumSleep;
        {
            auto self = weak.lock();
            if (!self) co_return;
            // A stop asked for during the pass lets the pass finish: its sends must be recorded.
            co_await asio::this_coro::reset_cancellation_state(asio::disable_cancellation());
            try {
                auto pass = self->tick();
                delay = co_await std::move(pass);
            } catch (const std::exception&) {
                // A pass reports nothing; the next one reads the files afresh.
            }
            co_await asio::this_coro::reset_cancellation_state();
            if (self->stopRequested_) co_return;
        }
        if (weak.expired()) co_return;
        const double seconds = delay > minimumSleep ? delay : minimumSleep;
        const auto duration =
            std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
        try {
            auto sleeping = clock->sleep(duration);
            (void)co_await std::move(sleeping);
        } catch (const std::exception&) {
            co_return;  // cancelled before the sleep began
        }
    }
}

void HelperRunner::takeOver() {
    (void)outboxStore_.failInterruptedSends();
    // Once per process: the saves of a process killed since are swept at the next start of the
    // app or of the helper, and a long-running helper doesn't walk the whole cache every pass.
    if (!sweptTemporaries_) {
        sweptTemporaries_ = true;
        (void)AtomicFile::removeStaleTemporaries(services_.supportDirectory, now());
    }
}

asio::awaitable<double> HelperRunner::tick() {
    if (!helperEnabled()) {
        if (services_.terminate) services_.terminate();
        co_return maximumSleep;
    }
    if (!lock_.tryLock()) co_return ownerBusySleep;
    LockRelease release{lock_};
    takeOver();

    const Date started = now();
    const std::vector<MailAccount> accounts = accountStore_->load();
    postSnoozeNotifications(accounts, started);
    if (networkUp_) {
        auto trusting = loadTrustedCertificates();
        co_await std::move(trusting);
        auto delivering = deliverOutbox(accounts);
        co_await std::move(delivering);
        if (networkUp_) {
            auto checking = checkFollowUps(accounts, now());
            co_await std::move(checking);
        }
    }

    std::vector<SnoozeBook> snoozes;
    for (const auto& account : accounts) {
        if (auto book = snoozeStore_.loadBook(account.id)) snoozes.push_back(std::move(*book));
    }
    std::optional<std::vector<OutboxItem>> outbox;
    if (auto loaded = outboxStore_.loadChecked().value()) outbox = std::move(loaded->items);
    const std::optional<FollowUpBook> followUps = followUpStore_.loadChecked().value();
    const Date current = now();
    const Date wake = HelperSchedule::nextWake(outbox, snoozes, followUps, current, maximumSleep);
    co_return std::chrono::duration<double>(wake - current).count();
}

}  // namespace corvane
