// Adding an account as a person does against the harness's Dovecot and Postfix: the address typed
// in the welcome window, a wrong password refused with its advice, the right one signing in to
// both servers, and the account saved with its password in the private keyring and its inbox read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;

bool showsText(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& t : testing::texts(session, objectName)) {
        if (t == text) return true;
    }
    return false;
}

// Replaces the text of the named field as a person would: click, select all, type.
void retype(ViewTestSession& session, int window, const std::string& objectName, const std::string& text) {
    const auto fields = session.itemsNamed(objectName);
    ASSERT_EQ(fields.size(), 1U) << objectName;
    ASSERT_TRUE(session.click(fields[0]));
    ASSERT_TRUE(session.key("Ctrl+A", window));
    ASSERT_TRUE(session.type(text, window));
    ASSERT_TRUE(session.waitUntil([&] { return testing::texts(session, objectName) == std::vector<std::string>{text}; }))
        << objectName;
}

void clickNamed(ViewTestSession& session, const std::string& objectName) {
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed(objectName).size() == 1; })) << objectName;
    ASSERT_TRUE(session.click(session.itemsNamed(objectName)[0])) << objectName;
}

TEST(AddAccount, TypedAddressWrongThenRightPasswordSignsInAndTheInboxFills) {
    const auto env = MailServerEnv::load();
    const auto& user = env.bob();

    // The keyring is unlocked with an entry of no account, as a person's would be.
    testing::AppDesktop::Launch launch;
    launch.password = {Uuid::random().string(), "unused"};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::offscreen, "add-account-server", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "Welcome to Corvane") >= 0; })) << session.logFile();
    const int welcome = testing::windowIndex(session, "Welcome to Corvane");
    ASSERT_TRUE(session.key("Right", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("emailField").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("emailField")[0]));
    ASSERT_TRUE(session.type(user.address, welcome));
    clickNamed(session, "setUpButton");

    ASSERT_TRUE(session.waitUntil([&] { return testing::texts(session, "wizardEmail") == std::vector<std::string>{user.address}; }))
        << session.logFile();
    const int main = testing::windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    retype(session, main, "wizardName", "Bob Example");
    // No preset knows the domain: the domain check runs and the step asks for the mail password.
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return testing::texts(session, "appPasswordHeading") == std::vector<std::string>{"Your mail password"}; },
                                  std::chrono::seconds(60)))
        << session.logFile();
    retype(session, main, "wizardPassword", "not-" + user.password);
    clickNamed(session, "wizardContinue");

    // The servers form: the harness's servers typed in, then tested with the wrong password.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardImapHost").size() == 1; }));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("testConnection").size() == 1; }));
    retype(session, main, "wizardUsername", user.name);
    retype(session, main, "wizardImapHost", env.host());
    retype(session, main, "wizardImapPort", std::to_string(env.imapsPort()));
    retype(session, main, "wizardSmtpHost", env.host());
    retype(session, main, "wizardSmtpPort", std::to_string(env.smtpsPort()));
    // A test started for the guessed hosts ends before a new one may start.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("testConnection").size() == 1; }));
    ASSERT_TRUE(session.waitUntil([&] {
        clickNamed(session, "testConnection");
        return !session.itemsNamed("testFailure").empty();
    }, std::chrono::seconds(60))) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] {
        const auto advice = testing::texts(session, "testFailure");
        return !advice.empty() && advice[0].find(user.name) == std::string::npos && !advice[0].empty();
    }));
    EXPECT_FALSE(session.grab("wrong-password", main).empty());

    // The right password: entering the servers again tests at once and signs in to both.
    clickNamed(session, "wizardBack");
    retype(session, main, "wizardPassword", user.password);
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "testSuccess", "Signed in to IMAP and SMTP."); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_FALSE(session.grab("signed-in", main).empty());
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; }));
    EXPECT_TRUE(session.itemsNamed("notVerified").empty()) << "the test passed";
    clickNamed(session, "wizardAdd");

    // The account is saved and syncs: its heading in the sidebar, and its inbox read from the server.
    ASSERT_TRUE(session.waitUntil([&] {
        return showsText(session, "accountHeading", user.address) &&
               testing::texts(session, "listStatus") == std::vector<std::string>{"No Messages"};
    }, std::chrono::seconds(60))) << session.logFile();
    EXPECT_FALSE(session.grab("added").empty());
    std::ifstream accounts(session.dataHome() / "Corvane" / "accounts.json");
    const std::string saved((std::istreambuf_iterator<char>(accounts)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find(user.address), std::string::npos);
    EXPECT_EQ(saved.find(user.password), std::string::npos) << "the password lives in the keyring only";
}

}  // namespace
}  // namespace corvane
