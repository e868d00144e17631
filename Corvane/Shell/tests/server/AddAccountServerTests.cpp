// Adding an account as a person does against the harness's Dovecot and Postfix: the address typed
// in the welcome window, a wrong password refused with its advice, the right one signing in to
// both servers, and the account saved with its password in the private keyring and its inbox read.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "AtspiTree.h"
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

// The app started on a fresh desktop with an unlocked keyring (holding an entry of no account),
// the address typed in the welcome window and handed to the wizard, which is walked to its servers
// step with `password`.
class AddAccount : public ::testing::Test {
protected:
    MailServerEnv env = MailServerEnv::load();
    const fixtures::MailServerUser& user = env.user("iris");
    std::unique_ptr<ViewTestSession> started;
    int main = -1;

    void openAtServers(const std::string& name, const std::string& password, bool screenReader = false) {
        testing::AppDesktop::Launch launch;
        launch.password = {Uuid::random().string(), "unused"};
        auto o = testing::AppDesktop::options(
            screenReader ? ViewTestSession::Display::xvfb : ViewTestSession::Display::offscreen, name, launch);
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        if (screenReader) testing::AtspiTree::screenReaderBeside(o);
        started = std::make_unique<ViewTestSession>(o);
        ViewTestSession& session = *started;
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "Welcome to Corvane") >= 0; }))
            << session.logFile();
        const int welcome = testing::windowIndex(session, "Welcome to Corvane");
        ASSERT_TRUE(session.key("Right", welcome));
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("emailField").empty(); }));
        ASSERT_TRUE(session.click(session.itemsNamed("emailField")[0]));
        ASSERT_TRUE(session.type(user.address, welcome));
        clickNamed(session, "setUpButton");
        ASSERT_TRUE(session.waitUntil([&] {
            return testing::texts(session, "wizardEmail") == std::vector<std::string>{user.address};
        })) << session.logFile();
        main = testing::windowIndex(session, "Corvane");
        ASSERT_GE(main, 0);
        retype(session, main, "wizardName", "Bob Example");
        // No preset knows the domain: the domain check runs and the step asks for the mail password.
        clickNamed(session, "wizardContinue");
        ASSERT_TRUE(session.waitUntil([&] {
            return testing::texts(session, "appPasswordHeading") == std::vector<std::string>{"Your mail password"};
        }, std::chrono::seconds(60))) << session.logFile();
        retype(session, main, "wizardPassword", password);
        clickNamed(session, "wizardContinue");
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardImapHost").size() == 1; }));
    }

    // Types the harness's servers into the form, IMAP at `imapPort`.
    void typeServers(std::uint16_t imapPort) {
        ViewTestSession& session = *started;
        retype(session, main, "wizardUsername", user.name);
        retype(session, main, "wizardImapHost", env.host());
        retype(session, main, "wizardImapPort", std::to_string(imapPort));
        retype(session, main, "wizardSmtpHost", env.host());
        retype(session, main, "wizardSmtpPort", std::to_string(env.smtpsPort()));
    }

    void runTest() {
        ViewTestSession& session = *started;
        // Typing the user name cleared any earlier result, so what shows next is this test's.
        clickNamed(session, "testConnection");
        ASSERT_TRUE(session.waitUntil([&] {
            return !session.itemsNamed("testFailure").empty() || !session.itemsNamed("testSuccess").empty();
        }, std::chrono::seconds(60))) << session.logFile();
    }
};

TEST_F(AddAccount, TypedAddressWrongThenRightPasswordSignsInAndTheInboxFills) {
    ASSERT_NO_FATAL_FAILURE(openAtServers("add-account-server", "not-" + user.password));
    ViewTestSession& session = *started;
    // The servers form: the harness's servers typed in, then tested with the wrong password.
    ASSERT_NO_FATAL_FAILURE(typeServers(env.imapsPort()));
    ASSERT_NO_FATAL_FAILURE(runTest());
    const auto advice = testing::texts(session, "testFailure");
    ASSERT_EQ(advice.size(), 1U);
    // No provider advice fits a typed server: the refusal in words is the advice, what it means
    // and then the server's own words, never its protocol.
    EXPECT_EQ(advice[0], "The server didn't accept the username or password. (Authentication failed.)");
    EXPECT_FALSE(session.grab("wrong-password", main).empty());

    // The right password: entering the servers again tests at once and signs in to both.
    clickNamed(session, "wizardBack");
    retype(session, main, "wizardPassword", user.password);
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "testSuccess", "Signed in to IMAP and SMTP."); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_FALSE(session.grab("signed-in", main).empty());
    // Another port is a setting the test never tried: the verdict goes and Finish says so; tried
    // again on the right port, the test passes.
    retype(session, main, "wizardImapPort", "1");
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("testSuccess").empty(); }));
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; }));
    EXPECT_EQ(testing::texts(session, "notVerified").size(), 1U) << "the new port was never tried";
    clickNamed(session, "wizardBack");
    retype(session, main, "wizardImapPort", std::to_string(env.imapsPort()));
    ASSERT_NO_FATAL_FAILURE(runTest());
    ASSERT_TRUE(showsText(session, "testSuccess", "Signed in to IMAP and SMTP.")) << session.logFile();
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; }));
    EXPECT_TRUE(session.itemsNamed("notVerified").empty()) << "the test passed";
    clickNamed(session, "wizardAdd");

    // The account is saved and syncs: its heading in the sidebar, and its inbox read from the server.
    ASSERT_TRUE(session.waitUntil([&] {
        // The sidebar titles an account by the name typed for it.
        return showsText(session, "accountHeading", "Bob Example") &&
               testing::texts(session, "listStatus") == std::vector<std::string>{"No Messages"};
    }, std::chrono::seconds(60))) << session.logFile() << " " << session.grab("not-added", main);
    EXPECT_FALSE(session.grab("added").empty());
    std::ifstream accounts(session.dataHome() / "Corvane" / "accounts.json");
    const std::string saved((std::istreambuf_iterator<char>(accounts)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find(user.address), std::string::npos);
    EXPECT_EQ(saved.find(user.password), std::string::npos) << "the password lives in the keyring only";
}

TEST_F(AddAccount, ALocalServersUntrustedCertificateIsTrustedThroughTheSheetAndTheTestPasses) {
    ASSERT_NO_FATAL_FAILURE(openAtServers("add-account-certificate", user.password));
    ViewTestSession& session = *started;
    // This IMAP port presents a certificate past its end date.
    ASSERT_NO_FATAL_FAILURE(typeServers(env.expiredImapsPort()));
    ASSERT_NO_FATAL_FAILURE(runTest());
    ASSERT_TRUE(session.waitUntil([&] {
        return testing::texts(session, "certificateTitle") == std::vector<std::string>{"Corvane can't verify " + env.host()};
    }, std::chrono::seconds(30))) << session.logFile();
    EXPECT_FALSE(session.itemsNamed("certificateTrust").empty());
    EXPECT_FALSE(session.grab("trust-sheet", main).empty());
    clickNamed(session, "certificateCompared");
    clickNamed(session, "certificateTrust");
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "testSuccess", "Signed in to IMAP and SMTP."); },
                                  std::chrono::seconds(60)))
        << session.logFile() << ::testing::PrintToString(testing::texts(session, "testFailure"));
    EXPECT_TRUE(session.itemsNamed("certificateTrustSheet").empty());
}

// With a screen reader listening, the sheet goes once the account is added while the security
// pickers' lists, opened and closed from the keyboard, still stand in it: the app carries on.
TEST_F(AddAccount, TheSheetClosesAfterItsPickersListsWereOpenedWithAScreenReaderOn) {
    ASSERT_NO_FATAL_FAILURE(openAtServers("add-account-pickers-read", user.password, true));
    ViewTestSession& session = *started;
    const testing::AppDesktop desktop(session);
    ASSERT_NO_FATAL_FAILURE(typeServers(env.imapsPort()));
    for (const std::string picker : {"wizardImapSecurity", "wizardSmtpSecurity"}) {
        clickNamed(session, picker);
        ASSERT_TRUE(session.key("Escape", main));
        ASSERT_TRUE(session.key("space", main));
        ASSERT_TRUE(session.key("Escape", main));
    }
    ASSERT_NO_FATAL_FAILURE(runTest());
    clickNamed(session, "wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; })) << session.logFile();
    clickNamed(session, "wizardAdd");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").empty(); })) << session.logFile();
    // The sheet and its pickers are deleted once it has gone.
    EXPECT_TRUE(session.waitUntil([&] { return showsText(session, "accountHeading", "Bob Example"); },
                                  std::chrono::seconds(30)))
        << session.logFile();
    EXPECT_FALSE(desktop.exitStatus()) << "(128 + n: ended by signal n) " << session.logFile();
}

}  // namespace
}  // namespace corvane
