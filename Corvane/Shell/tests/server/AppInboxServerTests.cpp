// The real app against the harness's Dovecot and Postfix, as a person sees it: one account whose
// password waits in a private gnome-keyring, the inbox from the server, a message sent through
// Postfix appearing without a click, and opening it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "ViewTexts.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewTestSession;
using fixtures::MailServerEnv;
using testing::sendThroughPostfix;
using testing::shows;
using testing::texts;

const char* kUser = "emil";

TEST(AppInbox, ShowsTheServersInboxAndNewMailArrivesWithoutAClick) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kUser);
    const auto account = testing::serverAccount(env, user);

    testing::AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "server-inbox", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto waiting = "Waiting " + Uuid::random().string().substr(0, 8);
    sendThroughPostfix(env, kUser, session.home(), waiting, "Already there when the app starts.");

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", waiting); }, std::chrono::seconds(60)))
        << session.logFile();
    // The folder list can land a moment after the inbox's first messages.
    EXPECT_TRUE(session.waitUntil([&] {
        return shows(session, "accountHeading", user.address) && shows(session, "mailboxTitle", "Inbox") &&
               shows(session, "mailboxTitle", "Sent");
    })) << session.logFile();
    EXPECT_FALSE(session.grab("inbox").empty());

    // Mail sent now arrives while the app is open, with no click.
    const auto arriving = "Arriving " + Uuid::random().string().substr(0, 8);
    sendThroughPostfix(env, kUser, session.home(), arriving, "Hello Carol, this came in while you watched.");
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", arriving); }, std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_FALSE(session.grab("new-mail").empty());

    // Opening it shows its text.
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == arriving) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", arriving); }));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto body = texts(session, "readerBody");
        return !body.empty() && body[0].find("this came in while you watched") != std::string::npos;
    }));
    EXPECT_FALSE(session.grab("opened").empty());

    // L puts it in Reply Later: the pile strip appears under the inbox, opens while pointed at,
    // and its row's button takes the message off again, the strip with it. Items are looked up
    // again for each step: the strip moves as it opens.
    const auto shown = [&](const std::string& name) {
        std::optional<viewtest::ViewItem> found;
        session.waitUntil([&] {
            const auto items = session.itemsNamed(name);
            if (!items.empty()) found = items.front();
            return found.has_value();
        });
        return found;
    };
    ASSERT_TRUE(session.type("l"));
    const auto bar = shown("pileBar");
    ASSERT_TRUE(bar) << session.logFile();
    ASSERT_TRUE(session.hover(&*bar));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "pileRowSubject", arriving); }))
        << session.logFile();
    // Off the bar (its tooltip) and onto the open list, which keeps it open.
    const auto header = shown("pileHeader");
    ASSERT_TRUE(header);
    ASSERT_TRUE(session.hover(&*header));
    testing::snapshotLightAndDark(session, 0, "pile-strip",
                                  std::filesystem::path(session.logFile()).parent_path());
    const auto done = shown("pileRowAction");
    ASSERT_TRUE(done);
    ASSERT_TRUE(session.click(*done));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("pileBar").empty(); }))
        << session.logFile();
    ASSERT_TRUE(session.hover(nullptr));

    // The main menu's "Open in New Window" gives the message a window of its own.
    int main = -1;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("visible", false) && w.value("title", "") == "Inbox — Corvane") main = w.value("index", -1);
    }
    ASSERT_GE(main, 0);
    ASSERT_TRUE(session.key("Ctrl+O", main));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "messageSubject", arriving); })) << session.logFile();
}


// The sidebar's folders, top to bottom, of the account's own list.
std::vector<std::string> sidebarFolders(ViewTestSession& session) {
    auto items = session.itemsNamed("mailboxTitle");
    std::ranges::stable_sort(items, [](const viewtest::ViewItem& a, const viewtest::ViewItem& b) { return a.y < b.y; });
    std::vector<std::string> titles;
    for (const auto& item : items)
        if (item.window == 0 && item.text) titles.push_back(*item.text);
    return titles;
}

std::string line(const std::vector<std::string>& titles) {
    std::string out;
    for (const auto& title : titles) out += (out.empty() ? "" : ", ") + title;
    return out;
}

// The folders keep the order of the first sync when the app starts again from what it kept, and
// after that start's own sync.
TEST(AppInbox, FoldersKeepTheirOrderAfterARestart) {
    // A user of its own: the other test's first sync lists no folders of this one.
    const char* folderUser = "folke";
    const auto env = MailServerEnv::load();
    const auto& user = env.user(folderUser);
    const auto account = testing::serverAccount(env, user);
    for (const std::string folder : {"Receipts", "Projects", "Bills"})
        fixtures::MaildirDrop(env, folderUser, folder).makeFolderOnly();

    testing::AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "server-folder-order", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto listed = [&] {
        const auto titles = sidebarFolders(session);
        return std::ranges::find(titles, "Receipts") != titles.end() && std::ranges::find(titles, "Sent") != titles.end();
    };
    auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(listed, std::chrono::seconds(60))) << session.logFile();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the first sync's counts and statuses
    const auto first = sidebarFolders(session);
    EXPECT_EQ(std::ranges::find(first, "Bills") < std::ranges::find(first, "Projects"), true) << line(first);

    session.stop();
    failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(listed, std::chrono::seconds(60))) << session.logFile();
    EXPECT_EQ(line(sidebarFolders(session)), line(first));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(line(sidebarFolders(session)), line(first));
}

}  // namespace
}  // namespace corvane
