// Quitting the real app with an account on the harness's Dovecot, the ways a person quits it (on a
// desktop without a tray, closing the main window quits too): whether the server accepts the
// sign-in (a connection stays open, idling) or refuses it, the process ends by itself, with
// status 0, soon after it was asked.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "ViewTexts.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using testing::AppDesktop;
using testing::texts;
using viewtest::ViewTestSession;

enum class Server { accepting, refusing };
enum class Way { ctrlQ, sigterm, trayQuit, closeWithoutTray };

struct Case {
    Server server;
    Way way;
    std::string name;
};

// The shown main window's index and title ("Inbox — Corvane"), or -1.
std::pair<int, std::string> mainWindow(ViewTestSession& session) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        const auto title = w.value("title", "");
        if (w.value("visible", false) && title.ends_with("Corvane")) return {w.value("index", -1), title};
    }
    return {-1, ""};
}

class AppQuit : public ::testing::TestWithParam<Case> {};

TEST_P(AppQuit, TheProcessEndsCleanlySoonAfterItIsAsked) {
    const auto& param = GetParam();
    const auto env = MailServerEnv::load();
    const auto& user = env.user("jonas");
    const auto account = testing::serverAccount(env, user);
    AppDesktop::Launch launch;
    launch.tray = param.way != Way::closeWithoutTray;
    launch.password = {account.id.string(),
                       param.server == Server::accepting ? user.password : "wrong-" + Uuid::random().string()};
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "quit-" + param.name, launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(session);
    // Signed in, the server's folders are listed and the inbox is watched; refused, the first sync
    // has ended with no folder of the server's.
    ASSERT_TRUE(session.waitUntil(
        [&] {
            const auto titles = texts(session, "mailboxTitle");
            const bool listed = std::find(titles.begin(), titles.end(), "Sent") != titles.end();
            if (param.server == Server::accepting) return listed;
            return !listed && texts(session, "listStatus") == std::vector<std::string>{"No Messages"};
        },
        60s))
        << session.logFile();
    ASSERT_FALSE(desktop.exitStatus()) << "the app ended by itself: " << session.logFile();

    switch (param.way) {
    case Way::ctrlQ:
        ASSERT_TRUE(session.key("Ctrl+Q", mainWindow(session).first));
        break;
    case Way::sigterm:
        ASSERT_EQ(::kill(desktop.pid(), SIGTERM), 0);
        break;
    case Way::trayQuit:
        ASSERT_TRUE(session.waitUntil([&] { return desktop.tray("ClickMenuItem", "Quit Corvane").has_value(); }));
        break;
    case Way::closeWithoutTray:
        // The title follows the selected mailbox and may change between reading and closing.
        ASSERT_TRUE(session.waitUntil([&] { return desktop.closeWindow(mainWindow(session).second); }));
        break;
    }
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, 10s))
        << "the app still runs 10 s after it was asked to quit: " << session.logFile();
    EXPECT_EQ(*desktop.exitStatus(), 0) << "(128 + n: ended by signal n) " << session.logFile();
    // The windows go before the objects their bindings read: no binding sees them gone.
    std::ifstream log(session.logFile());
    const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("TypeError"), std::string::npos) << session.logFile();
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(ServerAndWay, AppQuit,
                         ::testing::Values(Case{Server::accepting, Way::ctrlQ, "accepting_ctrl_q"},
                                           Case{Server::accepting, Way::sigterm, "accepting_sigterm"},
                                           Case{Server::accepting, Way::trayQuit, "accepting_tray_quit"},
                                           Case{Server::accepting, Way::closeWithoutTray, "accepting_close_without_tray"},
                                           Case{Server::refusing, Way::ctrlQ, "refusing_ctrl_q"},
                                           Case{Server::refusing, Way::sigterm, "refusing_sigterm"},
                                           Case{Server::refusing, Way::trayQuit, "refusing_tray_quit"},
                                           Case{Server::refusing, Way::closeWithoutTray, "refusing_close_without_tray"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvane
