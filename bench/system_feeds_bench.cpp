// The widget and desktop-search feeds over a 20,000-message inbox of realistic mail, headless in
// virtual time: a change settles and both feeds refresh. Printed, as the median of the rounds: the
// main-thread time of one refresh of both (the store runs on this one thread and does nothing else
// meanwhile).
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "CachedInbox.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "Platform/DefaultsDomain.h"
#include "RealisticMail.h"
#include "Support/Clock.h"
#include "System/core/DesktopSearchIndex.h"
#include "System/core/SystemIntegration.h"

namespace corvane {
namespace {

using Wall = std::chrono::steady_clock;
constexpr int kMessages = 20'000;
constexpr int kRounds = 9;

struct Figures {
    double totalMs = 0;
};

}  // namespace
}  // namespace corvane

int main() {
    using namespace corvane;
    const auto root = std::filesystem::temp_directory_path() / ("corvane-feeds-bench-" + Uuid::random().string());
    const MailAccount account = bench::writeBenchAccount(root);
    asio::io_context main;
    auto clock = std::make_shared<VirtualClock>(main);
    auto env = bench::offlineEnvironment(root, main.get_executor(), main.get_executor(), clock);
    (void)env.defaults->set("spotlightIndexing", true);
    auto store = MailStore::create(std::move(env));
    clock->advance(std::chrono::seconds(1));

    std::vector<MessageSummary> inbox;
    inbox.reserve(kMessages + kRounds);
    for (int i = kMessages; i >= 1; --i) {
        auto summary = bench::RealisticMail::make(i, false).summary(static_cast<std::uint32_t>(i), "INBOX");
        summary.accountID = account.id;
        inbox.push_back(std::move(summary));
    }
    store->setInboxLists(account.id, inbox);
    auto index = std::make_shared<DesktopSearchIndex>();
    auto integration = SystemIntegration::create({.container = root / "Shared", .index = index, .writeSnapshot = {}});
    integration->start(*store);
    clock->advance(std::chrono::seconds(61));  // the first refresh

    std::vector<Figures> rounds;
    for (int round = 0; round < kRounds; ++round) {
        // The feeds' intervals are waited out so that both refresh; then a change of the settings
        // (any key) asks both to refresh over the unchanged inbox, the store doing nothing else.
        clock->advance(std::chrono::seconds(61));
        Figures figures;
        const auto start = Wall::now();
        integration->defaultsChanged();
        clock->advance(std::chrono::seconds(1));  // the settle, then both refreshes
        figures.totalMs = std::chrono::duration<double, std::milli>(Wall::now() - start).count();
        rounds.push_back(figures);
        std::printf("round %d: %.1f ms main-thread\n", round + 1, figures.totalMs);
    }
    std::sort(rounds.begin(), rounds.end(), [](const Figures& a, const Figures& b) { return a.totalMs < b.totalMs; });
    std::printf("widget and desktop-search feeds over %d inbox messages: median %.1f ms of main-thread time per "
                "refresh (limit 30 ms)\n",
                kMessages, rounds[kRounds / 2].totalMs);
    integration.reset();
    store.reset();
    clock->advance(std::chrono::milliseconds(100));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
