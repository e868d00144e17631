#pragma once
// The message list of the benchmarks that show it in process: a store over the unified inbox of
// two accounts holding 100,000 messages of realistic mail, offline, with the list's controller
// bound to it as the window binds it.
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include "Accounts/AccountStore.h"
#include "BenchAccounts.h"
#include "Kit/qt/QtMainContext.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "Platform/DefaultsDomain.h"
#include "RealisticMail.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane::bench {

constexpr int listBenchMessages = 100'000;

inline void ensureBenchApp() {
    static int argc = 1;
    static char name[] = "corvane-bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    else qputenv("QT_QPA_PLATFORM", "xcb");
    new QGuiApplication(argc, argv);
}

struct ListBench {
    QObject receiver;
    std::unique_ptr<QtMainContext> main;
    asio::thread_pool background{2};
    std::filesystem::path root;
    std::vector<MailAccount> accounts;
    std::vector<MessageSummary> messages;
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<MailStore> store;
    std::unique_ptr<MessageListController> list;
    std::uint32_t nextUID = 10'000'000;

    ListBench() {
        ensureBenchApp();
        main = std::make_unique<QtMainContext>(&receiver);
        root = std::filesystem::temp_directory_path() / ("corvane-listview-bench-" + Uuid::random().string());
        accounts = twoAccounts(ServerSettings{"imap.example.test", 993, ConnectionSecurity::tls},
                               ServerSettings{"smtp.example.test", 465, ConnectionSecurity::tls});
        std::filesystem::create_directories(root);
        (void)AccountStore(root).save(accounts);
        MailStoreEnvironment env =
            offlineEnvironment(root, main->get_executor(), background.get_executor(), std::make_shared<SystemClock>());
        defaults = env.defaults;
        store = MailStore::create(std::move(env));
        pump(200);
        // The unified inbox holds the 100,000 messages of the two accounts' inboxes, newest first.
        for (const auto& account : accounts)
            store->setMailboxes(account.id,
                                {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, listBenchMessages / 2)});
        store->setSelectedMailbox(MailboxRef::allInboxes());
        pump(50);
        messages.reserve(listBenchMessages + 100);
        for (int uid = listBenchMessages; uid >= 1; --uid) {
            auto summary =
                RealisticMail::make(uid, false).summary(static_cast<std::uint32_t>(uid), "INBOX");
            summary.accountID = accounts[static_cast<std::size_t>(uid % 2)].id;
            messages.push_back(std::move(summary));
        }
        std::ranges::sort(messages, [](const MessageSummary& a, const MessageSummary& b) { return a.date > b.date; });
        store->setMessages(messages);
        list = std::make_unique<MessageListController>();
        list->setStore(store.get());
        settle();
    }
    ~ListBench() {
        list.reset();
        store.reset();
        background.stop();
        background.join();
        main->close();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static void pump(int ms) {
        QDeadlineTimer until(ms);
        while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Runs the Qt loop until the list shows the store's rows, the background base and lines included.
    // `filled`: until the list holds lines too (its first showing); a tab or filter may rightly
    // show none.
    void settle(bool filled = true) {
        QDeadlineTimer limit(60'000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            list->refresh();
        } while ((store->listPipeline().computing() || list->building() ||
                  (filled && list->model().rowCount() == 0)) &&
                 !limit.hasExpired());
    }
    int rows() const { return list->model().rowCount(); }
    // The id of the top line: a conversation's newest message.
    std::string topID() const {
        for (const auto& line : list->model().items())
            if (line.kind == ListItem::Kind::thread) return line.rowID;
        return {};
    }
    // The inbox with one new unread message on top, as the sync hands it to the store: building
    // it is the benchmark's own work, not the list's.
    std::vector<MessageSummary> withNewMessage(std::string& id) {
        // From a sender the inbox already holds mail of, so the Screener lets it through.
        auto message = RealisticMail::make(1 + static_cast<int>(nextUID % listBenchMessages), false).summary(nextUID, "INBOX");
        message.date = corvane::currentDate();
        message.flags.clear();
        message.messageID = "<new-" + std::to_string(nextUID) + "@example.test>";
        ++nextUID;
        message.accountID = accounts[0].id;
        id = message.id();
        messages.insert(messages.begin(), message);
        return messages;
    }
    // The accounts' message stores hold the same messages, so a search finds what the person
    // would; written once.
    void fillLibrary() {
        if (std::exchange(libraryFilled, true)) return;
        std::map<Uuid, std::vector<MessageSummary>> byAccount;
        for (const auto& message : messages) byAccount[*message.accountID].push_back(message);
        for (auto& [account, list] : byAccount) {
            for (std::size_t start = 0; start < list.size(); start += 1000) {
                std::vector<MessageSummary> batch(list.begin() + static_cast<std::ptrdiff_t>(start),
                                                  list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), start + 1000)));
                store->library().applySyncWrite(
                    MailboxSyncWrite{"INBOX", 1, std::move(batch), std::nullopt, static_cast<std::int64_t>(list.size())},
                    account);
            }
        }
    }
    bool libraryFilled = false;
};

}  // namespace corvane::bench
