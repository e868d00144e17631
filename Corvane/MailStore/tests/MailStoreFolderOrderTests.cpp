// The folder list the store keeps, as the app fills it: a real session against a scripted server
// that has neither LIST-STATUS nor SPECIAL-USE, nests everything under the "INBOX." namespace and
// lists its folders in no particular order (a LIST, then one STATUS per folder).
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <filesystem>

#include "Accounts/AccountStore.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "MailStore/tests/server/RunLoopUntil.h"
#include "Platform/DefaultsDomain.h"
#include "Sync/tests/AccountSessionTestSupport.h"

namespace corvane {
namespace {

using sessiontest::ScriptedSessionConnection;
using sessiontest::ScriptedSessionServer;

// Chooses a whole reply, untagged lines and the tagged OK together, from the prefix of one
// command. The test installs it as the scripted server's handler, saves one account with its
// password, and starts a store whose connections all go to that server. It then runs the event
// loop until the folders have arrived, and checks their order, the commands used to fetch them and
// the folders found for two roles.
std::string nestedServerAnswer(const std::string& tag, const std::string& command) {
    if (command.starts_with("CAPABILITY"))
        return "* CAPABILITY IMAP4rev1 AUTH=PLAIN UIDPLUS NAMESPACE\r\n" + tag + " OK done\r\n";
    if (command.starts_with("NAMESPACE")) return "* NAMESPACE ((\"INBOX.\" \".\")) NIL NIL\r\n" + tag + " OK done\r\n";
    if (command.starts_with("LIST")) {
        // The order the server keeps them in: the folder made last comes first.
        std::string reply;
        // This order is neither alphabetical nor inbox first, so a store that merely kept the
        // server's order would fail. The attributes carry no role either, which leaves the names
        // as the only source for one.
        for (const char* name : {"INBOX.Clients", "INBOX.Trash", "INBOX.Projects", "INBOX.Archive", "INBOX.Sent",
                                 "INBOX", "INBOX.Receipts", "INBOX.Drafts", "INBOX.Junk"})
            reply += std::string("* LIST (\\HasNoChildren) \".\" ") + name + "\r\n";
        return reply + tag + " OK LIST completed\r\n";
    }
    if (command.starts_with("STATUS")) {
        // The quoted name starts at index 8, after the seven characters of "STATUS " and the
        // quote. For INBOX.Sent the closing quote is at 18, so 18 - 8 = 10 characters are taken.
        // The reply may leave the quotes out because none of these names holds a space.
        const std::string name = command.substr(8, command.find('"', 8) - 8);
        return "* STATUS " + name + " (MESSAGES 0 UNSEEN 0 UIDNEXT 1)\r\n" + tag + " OK done\r\n";
    }
    if (command.starts_with("SELECT") || command.starts_with("EXAMINE"))
        return "* 0 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n* OK [UIDNEXT 1] ok\r\n" + tag + " OK [READ-WRITE] done\r\n";
    // An empty result agrees with the "0 EXISTS" given on SELECT, so there are no messages to
    // fetch.
    if (command.starts_with("UID SEARCH")) return "* SEARCH\r\n" + tag + " OK done\r\n";
    return {};
}

TEST(MailStoreFolderOrder, NestedFoldersListedInAnyOrderComeInboxFirstThenInPathOrder) {
    const auto root = std::filesystem::temp_directory_path() / ("corvane-folder-order-" + Uuid::random().string());
    std::filesystem::create_directories(root / "support");
    MailAccount account = sessiontest::fakeAccount();
    account.id = Uuid::random();
    ASSERT_TRUE(AccountStore(root / "support").save({account}));
    auto keychain = std::make_shared<testing::FakeKeychain>();
    // The password is filed under the account's ID, so the ID has to be set before this and before
    // the account is saved.
    keychain->items[account.id.string()] = KeychainPort::Found{"secret"};
    ScriptedSessionServer server;
    // The greeting names the same capabilities as the CAPABILITY answer. Change both together, or
    // the session may take another path depending on which one it reads.
    server.greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN UIDPLUS NAMESPACE] ready\r\n";
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) {
        return nestedServerAnswer(tag, command);
    };

    asio::io_context context;
    AppEnvironmentOptions options;
    options.supportDirectory = root / "support";
    options.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    options.keychain = keychain;
    options.watchSleep = false;
    options.transportFactory = server.factory();
    auto store = MailStore::create(appEnvironment(context.get_executor(), context.get_executor(), options));
    store->checkForNewMail();  // the folder lists too
    // Looks the account up afresh on each call and gives an empty list while it has no entry, so
    // it can be polled from the start.
    const auto listed = [&] {
        std::vector<std::string> paths;
        if (const auto found = store->mailboxes().find(account.id); found != store->mailboxes().end())
            for (const auto& mailbox : found->second) paths.push_back(mailbox.path);
        return paths;
    };
    // Nine is the number of names in the LIST reply; change the two together.
    EXPECT_TRUE(opstest::runLoopUntil(context, [&] { return listed().size() == 9; }));
    // An extended LIST would carry RETURN. Its absence, with STATUS commands present, shows that
    // the counts came from the slower path.
    EXPECT_TRUE(server.sent("LIST \"\" \"*\" RETURN").empty()) << "a LIST and a STATUS per folder";
    EXPECT_FALSE(server.sent("STATUS").empty());
    EXPECT_EQ(listed(), (std::vector<std::string>{"INBOX", "INBOX.Archive", "INBOX.Clients", "INBOX.Drafts",
                                                  "INBOX.Junk", "INBOX.Projects", "INBOX.Receipts", "INBOX.Sent",
                                                  "INBOX.Trash"}));
    // The roles still come from the names.
    EXPECT_EQ(store->specialMailbox(SpecialUse::drafts, account.id)->path, "INBOX.Drafts");
    EXPECT_EQ(store->specialMailbox(SpecialUse::trash, account.id)->path, "INBOX.Trash");

    // The store goes first, then the loop gets a short while to finish what it left behind, before
    // its directory is removed. A stopped io_context returns from a run at once unless it is
    // restarted.
    store.reset();
    context.restart();
    context.run_for(std::chrono::milliseconds(200));
    // With an error code, a failed removal doesn't throw and so can't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
}  // namespace corvane
