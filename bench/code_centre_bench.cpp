// The code centre on new mail under the size cap: from the sync's hand-over of one message to the
// card on the code card surface, the message fetched (from a session that answers at once),
// parsed off the main executor and scanned (within 50 ms).
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

#include "CachedInbox.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "Support/Clock.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Answers every fetch with the same verification mail.
class CodeMailSession final : public bench::OfflineSession {
public:
    Task<std::string> fetchBody(std::uint32_t, std::string) override {
        co_return std::string(
            "From: Acme Security <security@acme.test>\r\nTo: bench@example.test\r\nSubject: Your Acme sign-in "
            "code\r\n"
            "Message-ID: <code@acme.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello,\r\n\r\n"
            "Your verification code is 482913.\r\nIt expires in 10 minutes.\r\n");
    }
};

void BM_NewCodeMailToCard(benchmark::State& state) {
    const auto root =
        std::filesystem::temp_directory_path() / ("corvane-code-bench-" + Uuid::random().string());
    const MailAccount account = bench::writeBenchAccount(root);
    asio::io_context main;
    asio::thread_pool background(2);
    MailStoreEnvironment env =
        bench::offlineEnvironment(root, main.get_executor(), background.get_executor(), std::make_shared<SystemClock>());
    env.makeSession = [](const MailAccount&, CredentialProvider) -> std::shared_ptr<StoreSession> {
        return std::make_shared<CodeMailSession>();
    };
    auto store = MailStore::create(std::move(env));
    main.run_for(std::chrono::milliseconds(200));
    bool shown = false;
    store->codeCenter().setSurfaces({.cardPlaceable = [] { return true; },
                                     .appLocked = [] { return false; },
                                     .showCard = [&shown](const CodeCenter::Card&) { shown = true; },
                                     .cardsChanged = {},
                                     .activate = {}});
    std::uint32_t uid = 1;
    for (auto _ : state) {
        MessageSummary message;
        message.uid = uid;
        message.mailbox = "INBOX";
        message.subject = "Your Acme sign-in code";
        message.from = {MailAddress(std::string_view("Acme Security"), "security@acme.test")};
        message.date = corvane::currentDate();
        message.messageID = "<code-" + std::to_string(uid) + "@acme.test>";
        message.size = 2048;
        message.snippet = "Your verification code is 482913.";
        shown = false;
        const auto start = std::chrono::steady_clock::now();
        store->codeCenter().ingest({message}, MailboxRef{account.id, "INBOX"});
        while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            main.restart();
            main.run_one_for(std::chrono::milliseconds(1));
        }
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown) {
            state.SkipWithError("no card");
            break;
        }
        state.SetIterationTime(elapsed);
        // The next message is a new card, not the same code again.
        for (const auto& card : std::vector<CodeCenter::Card>(store->codeCenter().cards()))
            store->codeCenter().dismiss(card.id);
        ++uid;
    }
    store->codeCenter().setSurfaces({});
    store.reset();
    main.run_for(std::chrono::milliseconds(20));
    background.join();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_NewCodeMailToCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
