// A reply opened from the toolbar in the real app against the harness's servers: the store builds
// it, so it answers from the address the message was delivered to, ahead of the identity last used
// with the sender, and the window shows the original quoted under the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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

const char* kReplyUser = "anton";

// Alice writes to a list the user is on: nothing in the message names the user's own address.
void sendToTheList(const MailServerEnv& env, const std::filesystem::path& folder,
                   const std::string& subject) {
    submitThroughPostfix(
        env, kReplyUser, folder,
        "From: Alice <" + env.user("alice").address + ">\r\nTo: walkers@lists.example.test\r\nSubject: " +
            subject + "\r\nMessage-ID: <" + Uuid::random().string() +
            "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nWho brings the map?\r\n");
}

TEST(ReplyWindowServer, AToolbarReplyAnswersFromTheDeliveredAddressWithTheOriginalQuoted) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kReplyUser);
    auto account = serverAccount(env, user);
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "Walking Club", "club@example.test", std::nullopt, "", "", false)};

    AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "reply-window-identity", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    const auto support = session.dataHome() / "Corvane";
    ASSERT_TRUE(AccountStore(support).save({account}));
    // What an earlier send to Alice from the club's address left behind.
    std::ofstream(support / "IdentityMemory.json")
        << nlohmann::json{{"schemaVersion", 1},
                          {"lastFrom", {{env.user("alice").address, "club@example.test"}}}}
               .dump();
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"composeRememberIdentity", true}}.dump();

    const std::string subject = "Saturday walk " + Uuid::random().string().substr(0, 6);
    sendToTheList(env, session.home(), subject);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(
        session.waitUntil([&] { return shows(session, "rowSubject", subject); }, std::chrono::seconds(60)))
        << session.logFile();
    for (const auto& row : session.itemsNamed("rowSubject")) {
        if (row.text == subject) {
            ASSERT_TRUE(session.click(row));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] {
        const auto body = texts(session, "readerBody");
        return !body.empty() && body.front().find("map") != std::string::npos;
    })) << session.logFile();

    const auto reply = session.itemsNamed("toolbar_reply");
    ASSERT_FALSE(reply.empty());
    ASSERT_TRUE(session.click(reply.front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "subjectField", "Re: " + subject); }))
        << session.logFile();
    // The server's delivery header names the user's own address, and a reply to what was delivered
    // to an address of the user's comes from that address: it outranks the identity last used.
    EXPECT_EQ(texts(session, "fromAddress"), std::vector<std::string>{user.address});
    const auto items = session.items();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const viewtest::ViewItem& item) {
        return item.text && item.text->find("Who brings the map?") != std::string::npos;
    })) << "the original is quoted under the reply";
    const int compose = windowIndex(session, "Re: " + subject);
    ASSERT_GE(compose, 0);
    const auto shots = session.request({{"cmd", "snapshot"},
                                        {"window", compose},
                                        {"name", "reply-window"},
                                        {"folder", o.outputDirectory.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
}

}  // namespace
}  // namespace corvane::testing
