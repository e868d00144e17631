// Whole-program timing of the desktop app: a cold start (a new process) to the first painted
// frame of the inbox with 100,000 cached messages, and the app's resident memory at that moment.
// The data is written first as an earlier sync would have left it (one account, its folder list,
// the messages in the message store); the app runs on Qt's offscreen platform without a session
// bus, so nothing reaches a server and the keyring is not asked. The file cache is warm.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "Accounts/MailAccount.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Uuid.h"

namespace {

using namespace corvane;

constexpr int kMessages = 100'000;

long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void writeMailData(const std::filesystem::path& support) {
    MailAccount account;
    account.id = Uuid::random();
    account.email = "bench@example.test";
    account.username = account.email;
    account.imap.host = "imap.example.test";
    account.imap.port = 993;
    account.smtp.host = "smtp.example.test";
    account.smtp.port = 465;
    if (!AccountStore(support).save({account})) throw std::runtime_error("couldn't write the account file");

    asio::io_context context;
    MailCache::create(support / "Cache", context.get_executor())
        ->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, kMessages / 10, kMessages),
                         Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)},
                        account.id);

    std::vector<MessageSummary> messages;
    messages.reserve(kMessages);
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < kMessages; ++i) {
        MessageSummary m;
        m.uid = static_cast<std::uint32_t>(i + 1);
        m.mailbox = "INBOX";
        m.subject = "Weekly report " + std::to_string(i);
        m.from = {MailAddress(std::string("Sender ") + std::to_string(i % 500), "sender" + std::to_string(i % 500) + "@example.test")};
        m.to = {MailAddress(std::nullopt, account.email)};
        m.date = now - std::chrono::minutes(kMessages - i);
        m.messageID = "<bench" + std::to_string(i) + "@example.test>";
        if (i % 10 != 0) m.flags = {"\\Seen"};
        m.snippet = "The figures for this week are attached; the short version is that everything is on track.";
        messages.push_back(std::move(m));
    }
    auto library = MessageLibrary::create(support / "Cache", context.get_executor());
    library->applySyncWrite(MailboxSyncWrite{"INBOX", 7, std::move(messages), std::nullopt, kMessages}, account.id);
    asio::co_spawn(
        context,
        [library, id = account.id]() -> asio::awaitable<void> {
            auto pending = library->waitForPendingWork(id);
            co_await std::move(pending);
            auto close = library->closeAllStores();
            co_await std::move(close);
        },
        asio::detached);
    context.run();
}

}  // namespace

int main() {
    const auto home = std::filesystem::temp_directory_path() / ("corvane-start-bench-" + Uuid::random().string());
    const auto data = home / "data";
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::printf("writing %d cached messages...\n", kMessages);
    writeMailData(data / "Corvane");
    // The welcome window belongs to a first run; this is a later one.
    std::filesystem::create_directories(home / "config" / "Corvane");
    std::ofstream(home / "config" / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto report = home / "first-inbox";
    const long long started = monotonicNanoseconds();
    const pid_t app = ::fork();
    if (app == 0) {
        const std::vector<std::string> environment{
            "PATH=/usr/bin:/bin", "HOME=" + home.string(), "XDG_DATA_HOME=" + data.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_RUNTIME_DIR=" + (home / "run").string(), "QT_QPA_PLATFORM=offscreen",
            "CORVANE_START_REPORT=" + report.string(), "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(CORVANE_APP_PROGRAM), nullptr};
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(app, &status, 0);

    long long painted = 0;
    long residentKB = 0;
    int rows = 0;
    std::ifstream(report) >> painted >> residentKB >> rows;
    std::filesystem::remove_all(home);
    if (painted == 0) {
        std::fprintf(stderr, "the app ended (status %d) without painting the inbox\n", status);
        return 1;
    }
    const double seconds = static_cast<double>(painted - started) / 1e9;
    std::printf("cold start to the first painted inbox (%d cached messages): %.3f s (target <= 1 s)\n", kMessages, seconds);
    std::printf("rows in the painted list: %d\n", rows);
    std::printf("resident memory at that point: %.1f MB (target <= 300 MB)\n", static_cast<double>(residentKB) / 1024.0);
    return 0;
}
