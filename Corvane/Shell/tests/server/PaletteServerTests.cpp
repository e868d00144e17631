// The main window's palettes against the harness's servers, used the way a person uses them: keys
// into the command palette to switch the middle column, and a message moved through the move
// palette, then found in the folder it went to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;

const char* kPaletteUser = "nora";

TEST(MainWindowPalettes, KeysRunCommandsAndTheMovePaletteMovesOnTheServer) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kPaletteUser);
    const auto account = serverAccount(env, user);

    AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "main-window-palettes", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string keep = "Harbour visit " + tag;
    const std::string moving = "Garden plans " + tag;
    for (const auto& subject : {keep, moving}) sendThroughPostfix(env, kPaletteUser, session.home(), subject, "About " + subject + ".");

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", keep) && shows(session, "rowSubject", moving); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const int main = 0;

    // Ctrl+K, a few letters, Down past the search row, Return: the Outbox takes the list's place.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.type("outbox", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandRow_outbox").empty(); }));
    EXPECT_FALSE(session.itemsNamed("commandRow_search-mail").empty()) << "typed text offers a mail search first";
    const auto shots = session.request({{"cmd", "snapshot"}, {"window", main}, {"name", "CommandPalette"},
                                        {"folder", o.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
    ASSERT_TRUE(session.key("Down", main));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("outboxColumn").empty(); })) << session.logFile();
    EXPECT_TRUE(session.itemsNamed("commandPalette").empty());
    EXPECT_FALSE(shows(session, "rowSubject", keep));

    // Escape closes the palette and runs nothing; then back to the inbox the same way.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("commandPalette").empty(); }));
    EXPECT_FALSE(session.itemsNamed("outboxColumn").empty());
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.type("inbox", main));
    const auto inboxRow = "commandRow_mailbox." + account.id.string() + "\x1f" + "INBOX";
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed(inboxRow).empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed(inboxRow).front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", moving); })) << session.logFile();

    // Select a message, Move to Folder… in the toolbar, type, Return: it leaves the list.
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == moving) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", moving); }));
    ASSERT_FALSE(session.itemsNamed("toolbar_move").empty());
    ASSERT_TRUE(session.click(session.itemsNamed("toolbar_move").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); })) << session.logFile();
    EXPECT_FALSE(session.itemsNamed("folderRow_Archive").empty());
    ASSERT_TRUE(session.type("archi", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("folderRow_Trash").empty(); }));
    const auto moveShots = session.request({{"cmd", "snapshot"}, {"window", main}, {"name", "MovePalette"},
                                            {"folder", o.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(moveShots.value("ok", false)) << moveShots.dump();
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("movePalette").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] { return !shows(session, "rowSubject", moving); })) << session.logFile();
    EXPECT_TRUE(shows(session, "rowSubject", keep));

    // The Archive folder, opened through the palette, holds it once the server has it.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.type("archive", main));
    const auto archiveRow = "commandRow_mailbox." + account.id.string() + "\x1f" + "Archive";
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed(archiveRow).empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed(archiveRow).front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", moving); }, std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_FALSE(shows(session, "rowSubject", keep));
}

}  // namespace
}  // namespace corvane::testing
