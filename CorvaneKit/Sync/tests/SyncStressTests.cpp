// A long random walk through the scheduler's and the gate's operations with a fixed seed. A small
// model keeps only what must hold whatever the timing: which jobs are queued per account, and
// which accounts are paused or blocked. After every step the scheduler has to agree with it.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <algorithm>
#include <cstddef>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MIME/MailError.h"
#include "SchedulerHarness.h"
#include "Sync/ConnectionGate.h"

namespace corvane {
namespace {

using testing::accountNumber;
using testing::SchedulerHarness;

constexpr int kOperations = 100000;
constexpr int kAccounts = 6;
constexpr int kMaxConcurrent = 3;
constexpr int kGateLimit = 2;

struct Model {
    std::map<Uuid, std::set<std::pair<int, std::string>>> queued;  // kind and target ("" for none)
    std::set<Uuid> paused;
    std::set<Uuid> blocked;
    std::set<Uuid> removedWhileRunning;

    static std::pair<int, std::string> key(const SyncJob& job) {
        return {SyncJob::rawValue(job.kind), job.target ? "=" + *job.target : ""};
    }
    int total() const {
        std::size_t count = 0;
        for (const auto& [id, jobs] : queued) count += jobs.size();
        return static_cast<int>(count);
    }
};

// Clients of the gate: each takes a slot and keeps it until the walk releases it.
struct GateClients {
    explicit GateClients(asio::io_context& context) : context(context) {}

    asio::io_context& context;
    ConnectionGate gate{kGateLimit};
    int arrived = 0;
    std::vector<int> granted;  // client numbers in the order they got their slot
    std::vector<int> holding;

    static asio::awaitable<void> client(GateClients& self, int number) {
        co_await self.gate.acquire();
        self.granted.push_back(number);
        self.holding.push_back(number);
    }
    void arrive() { asio::co_spawn(context, client(*this, arrived++), asio::detached); }
};

TEST(SyncSchedulerStress, RandomWalkKeepsEveryInvariant) {
    std::mt19937_64 rng(0x5EED2025);
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    SchedulerHarness h(testing::schedulerConfiguration(kMaxConcurrent, 2));
    h.recordStatuses(SchedulerHarness::Handler::yielding);
    std::vector<Uuid> accounts;
    for (int i = 0; i < kAccounts; ++i) accounts.push_back(accountNumber(i));
    // Two accounts share a family, so the family limit of 2 can bite alongside the global one.
    h.run(h.scheduler.setHostFamily("google", accounts[0]));
    h.run(h.scheduler.setHostFamily("google", accounts[1]));
    h.run(h.scheduler.setHostFamily("google", accounts[2]));

    Model model;
    GateClients gate(h.context);
    std::size_t seenStarts = 0;
    std::map<Uuid, AccountStatus> lastDelivered;
    std::size_t seenDeliveries = 0;
    std::size_t comparedChanges = 0;
    const std::vector<std::optional<std::string>> targets{std::nullopt, "INBOX", "Archive", "Sent"};
    const double delays[] = {0, 0, 0, 1, 5, 30};
    const double steps[] = {0.5, 2, 10, 60, 400};

    const auto randomOutcome = [&]() -> SchedulerHarness::Outcome {
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                return std::nullopt;
            case 4:
                return MailError::timeout();
            case 5:
                return MailError::commandFailed("SELECT", "NO busy");
            case 6:
                return MailError::temporarilyRefused("later");
            case 7:
                return std::error_code(ECONNRESET, std::system_category());
            case 8:
                return MailError::authenticationFailed("bad");
            default:
                return std::error_code(asio::error::operation_aborted);
        }
    };

    // Every job that entered the runner since the last look must have been queued, and leaves
    // the queue as it starts: a job lost, invented or started twice shows up here.
    const auto checkStarts = [&](int step) {
        for (; seenStarts < h.started.size(); ++seenStarts) {
            const SyncJob& job = h.started[seenStarts];
            const auto removed = model.queued[job.accountID].erase(Model::key(job));
            ASSERT_EQ(removed, 1u) << "step " << step << ": started " << job.description() << " unqueued";
            ASSERT_FALSE(model.paused.contains(job.accountID)) << "step " << step;
            ASSERT_FALSE(model.blocked.contains(job.accountID)) << "step " << step;
        }
    };

    const auto checkInvariants = [&](int step) {
        checkStarts(step);
        ASSERT_EQ(h.overlaps, 0) << "step " << step;
        const auto active = h.activeAccounts();
        ASSERT_LE(static_cast<int>(active.size()), kMaxConcurrent) << "step " << step;
        ASSERT_LE(h.runningCount(), kMaxConcurrent) << "step " << step;
        int google = 0;
        for (const Uuid& id : active) google += id == accounts[0] || id == accounts[1] || id == accounts[2];
        ASSERT_LE(google, 2) << "step " << step;
        ASSERT_EQ(h.queued(), model.total()) << "step " << step;

        // Status deliveries: never two at once, never a repeat, and the last one of each account
        // is what the scheduler holds.
        h.run(h.scheduler.waitForStatusDelivery());
        ASSERT_FALSE(h.concurrentDeliveries) << "step " << step;
        for (; seenDeliveries < h.deliveries.size(); ++seenDeliveries) {
            const auto& delivery = h.deliveries[seenDeliveries];
            const auto last = lastDelivered.find(delivery.accountID);
            ASSERT_TRUE(last == lastDelivered.end() || !(last->second == delivery.status)) << "step " << step;
            lastDelivered.insert_or_assign(delivery.accountID, delivery.status);
        }
        for (const auto& [id, status] : h.run(h.scheduler.statuses())) {
            const auto last = lastDelivered.find(id);
            ASSERT_TRUE(last != lastDelivered.end()) << "step " << step;
            ASSERT_EQ(last->second, status) << "step " << step;
        }
        // Once all is delivered, the handler has been told exactly the changes the scheduler made,
        // in the order it made them (and so each account's in its order): none lost, repeated,
        // swapped or invented.
        ASSERT_EQ(h.deliveries.size(), h.changes.size()) << "step " << step;
        for (; comparedChanges < h.changes.size(); ++comparedChanges) {
            ASSERT_EQ(h.deliveries[comparedChanges], h.changes[comparedChanges])
                << "step " << step << ", change " << comparedChanges;
        }

        // The gate: never over its limit, a waiter only while it is full, slots in arrival order.
        ASSERT_EQ(gate.gate.inUseCount(), static_cast<int>(gate.holding.size())) << "step " << step;
        ASSERT_LE(gate.gate.inUseCount(), kGateLimit) << "step " << step;
        const int waiting = gate.arrived - static_cast<int>(gate.granted.size());
        ASSERT_TRUE(waiting == 0 || gate.gate.inUseCount() == kGateLimit) << "step " << step;
        for (std::size_t i = 0; i < gate.granted.size(); ++i) {
            ASSERT_EQ(gate.granted[i], static_cast<int>(i)) << "step " << step;
        }
    };

    // Ends the account's running job and applies to the model what its end must do.
    const auto finishJob = [&](const Uuid& id, const SchedulerHarness::Outcome& outcome) {
        const SyncJob job = *h.runningJob(id);
        if (model.removedWhileRunning.erase(id) > 0) {
            lastDelivered.erase(id);  // its status goes without a report
        } else if (outcome) {
            const auto kind = syncFailureKind(*outcome);
            if (kind == SyncFailureKind::credentials) {
                model.blocked.insert(id);
                model.queued.erase(id);
            } else if (isRetryable(kind) && !model.paused.contains(id) && !model.blocked.contains(id)) {
                model.queued[id].insert(Model::key(job));
            }
        }
        h.finish(id, outcome);
    };

    for (int step = 0; step < kOperations; ++step) {
        const Uuid& a = accounts[static_cast<std::size_t>(pick(kAccounts))];
        const int roll = pick(1000);
        if (roll < 330) {
            SyncJob job(a, SyncJob::allKinds[static_cast<std::size_t>(pick(4))],
                        targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))]);
            if (!model.paused.contains(a) && !model.blocked.contains(a)) model.queued[a].insert(Model::key(job));
            h.enqueue(job, delays[pick(6)]);
        } else if (roll < 580) {
            const auto active = h.activeAccounts();
            if (active.empty()) continue;
            const Uuid id = active[static_cast<std::size_t>(pick(static_cast<int>(active.size())))];
            finishJob(id, randomOutcome());
        } else if (roll < 740) {
            h.advance(steps[pick(5)]);
        } else if (roll < 765) {
            model.paused.insert(a);
            model.queued.erase(a);
            h.run(h.scheduler.pause(a));
        } else if (roll < 800) {
            model.paused.erase(a);
            h.run(h.scheduler.resume(a));
        } else if (roll < 815) {
            model.blocked.insert(a);
            model.queued.erase(a);
            h.run(h.scheduler.block(a, "bad password"));
        } else if (roll < 850) {
            model.blocked.erase(a);
            h.run(h.scheduler.unblock(a));
        } else if (roll < 875) {
            const SyncFailureKind kinds[] = {SyncFailureKind::network, SyncFailureKind::server,
                                             SyncFailureKind::temporaryRefusal, SyncFailureKind::credentials};
            h.run(h.scheduler.noteFailure(a, kinds[pick(4)], "noted"));
        } else if (roll < 895) {
            h.run(h.scheduler.retryNow(a));
        } else if (roll < 905) {
            h.run(h.scheduler.retryAll());
        } else if (roll < 930) {
            h.run(h.scheduler.setOnline(chance(0.6)));
        } else if (roll < 938) {
            if (h.isActive(a)) model.removedWhileRunning.insert(a);
            model.queued.erase(a);
            model.paused.erase(a);
            model.blocked.erase(a);
            lastDelivered.erase(a);  // its status goes without a report
            h.run(h.scheduler.removeAccount(a));
            if (!h.isActive(a)) model.removedWhileRunning.erase(a);  // the job ended on cancellation
            // Removal forgets the family too; the account comes back as the same kind of server.
            if (a == accounts[0] || a == accounts[1] || a == accounts[2]) h.run(h.scheduler.setHostFamily("google", a));
        } else if (roll < 942) {
            model.queued.clear();
            h.run(h.scheduler.stop());
        } else if (roll < 950) {
            h.run(h.scheduler.setFocus(chance(0.2) ? std::nullopt : std::optional<Uuid>(a)));
        } else if (roll < 960) {
            h.makeNextJobsStubborn(a);
        } else if (roll < 980) {
            gate.arrive();
            h.clock.runReady();
        } else {
            if (gate.holding.empty()) continue;
            const auto index = static_cast<std::size_t>(pick(static_cast<int>(gate.holding.size())));
            gate.holding.erase(gate.holding.begin() + static_cast<std::ptrdiff_t>(index));
            gate.gate.release();
            h.clock.runReady();
        }
        checkInvariants(step);
        if (::testing::Test::HasFatalFailure()) return;
    }

    // Drain: with every account free and online, all queued work has to run to the end.
    h.run(h.scheduler.setOnline(true));
    for (const Uuid& id : accounts) {
        model.paused.erase(id);
        model.blocked.erase(id);
        h.run(h.scheduler.resume(id));
        h.run(h.scheduler.unblock(id));
        h.run(h.scheduler.retryNow(id));
    }
    checkInvariants(kOperations);
    for (int round = 0; round < 10000 && (model.total() > 0 || !h.activeAccounts().empty()); ++round) {
        for (const Uuid& id : h.activeAccounts()) finishJob(id, std::nullopt);
        h.advance(60);
        checkInvariants(kOperations);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(model.total(), 0);
    EXPECT_EQ(h.queued(), 0);
    EXPECT_TRUE(h.run(h.scheduler.isIdle()));
    h.run(h.scheduler.waitUntilIdle());
    const auto metrics = h.run(h.scheduler.metrics());
    EXPECT_EQ(metrics.started, static_cast<int>(h.started.size()));
    EXPECT_LE(metrics.maxInFlight, kMaxConcurrent);
    // The walk really exercised the scheduler.
    EXPECT_GT(metrics.started, 5000);
    EXPECT_GT(metrics.succeeded, 1000);
    EXPECT_GT(metrics.failed, 1000);
    EXPECT_GT(metrics.merged, 500);
    EXPECT_GT(h.changes.size(), 10000u);
    EXPECT_GT(h.cancelledJobs, 100);
    EXPECT_GT(gate.gate.acquired(), 1000);
}

}  // namespace
}  // namespace corvane
