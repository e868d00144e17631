// A first account set up as a new person does it, against the harness's Dovecot and Postfix: the
// address typed in the welcome window, servers guessed when the domain check finds nothing, each
// failed test told in words that fit its kind, a signed-in test and the finish page laid out
// clear of each other, and the welcome window ready for the next address once the account is in.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::account_setup {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

bool overlap(const ViewItem& a, const ViewItem& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string rect(const ViewItem& item) {
    return item.objectName + (item.text ? " \"" + *item.text + "\"" : std::string()) + " at " +
           std::to_string(item.x) + "," + std::to_string(item.y) + " " + std::to_string(item.width) + "x" +
           std::to_string(item.height);
}

// A loopback port nothing listens on: bound by the kernel's choice, then let go.
std::uint16_t closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void clickNamed(ViewTestSession& session, const std::string& objectName) {
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed(objectName).size() == 1; })) << objectName;
    ASSERT_TRUE(session.click(session.itemsNamed(objectName)[0])) << objectName;
}

// Replaces the text of the named field as a person would: click, select all, type.
void retype(ViewTestSession& session, int window, const std::string& objectName, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(clickNamed(session, objectName));
    ASSERT_TRUE(session.key("Ctrl+A", window));
    ASSERT_TRUE(session.type(text, window));
    ASSERT_TRUE(session.waitUntil([&] { return corvane::testing::texts(session, objectName) == Texts{text}; })) << objectName;
}

// The app on a fresh desktop in this appearance, with an unlocked keyring; the address typed on
// the welcome window's account page and handed to the wizard, which is walked to its Servers page
// with `password`. No preset knows the harness's domain, so the domain check runs on the way.
class AccountSetup : public ::testing::Test {
protected:
    MailServerEnv env = MailServerEnv::load();
    std::unique_ptr<ViewTestSession> started;
    int welcome = -1;
    int main = -1;

    void openAtServers(const std::string& name, const std::string& appearance,
                       const fixtures::MailServerUser& user, const std::string& password) {
        corvane::testing::AppDesktop::Launch launch;
        launch.password = {Uuid::random().string(), "unused"};
        auto o = corvane::testing::AppDesktop::options(ViewTestSession::Display::offscreen, name, launch);
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        started = std::make_unique<ViewTestSession>(o);
        ViewTestSession& session = *started;
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"tandrel.appearance", appearance}}.dump();
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session.waitUntil([&] { return corvane::testing::windowIndex(session, "Welcome to Corvane") >= 0; }))
            << session.logFile();
        welcome = corvane::testing::windowIndex(session, "Welcome to Corvane");
        ASSERT_TRUE(session.key("Right", welcome));
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "emailField"));
        ASSERT_TRUE(session.type(user.address, welcome));
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "setUpButton"));
        ASSERT_TRUE(session.waitUntil([&] { return corvane::testing::texts(session, "wizardEmail") == Texts{user.address}; }))
            << session.logFile();
        main = corvane::testing::windowIndex(session, "Corvane");
        ASSERT_GE(main, 0);
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "wizardContinue"));
        ASSERT_TRUE(session.waitUntil([&] {
            return corvane::testing::texts(session, "appPasswordHeading") == Texts{"Your mail password"};
        }, std::chrono::seconds(60))) << session.logFile();
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "wizardPassword"));
        ASSERT_TRUE(session.type(password, main));
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "wizardContinue"));
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardImapHost").size() == 1; }));
    }

    // Entering the Servers page tests the servers on show at once: waits for that test to end.
    void waitForTheTest() {
        ViewTestSession& session = *started;
        ASSERT_TRUE(session.waitUntil([&] {
            return !session.itemsNamed("testFailure").empty() || !session.itemsNamed("testSuccess").empty();
        }, std::chrono::seconds(60))) << session.logFile();
    }

    // The servers typed into the form as `user` signs in, then tested; IMAP at `imapPort`.
    void testServers(const fixtures::MailServerUser& user, std::uint16_t imapPort) {
        ViewTestSession& session = *started;
        // Typing the user name clears the earlier result, so what shows next is this test's.
        ASSERT_NO_FATAL_FAILURE(retype(session, main, "wizardUsername", user.name));
        ASSERT_NO_FATAL_FAILURE(retype(session, main, "wizardImapHost", env.host()));
        ASSERT_NO_FATAL_FAILURE(retype(session, main, "wizardImapPort", std::to_string(imapPort)));
        ASSERT_NO_FATAL_FAILURE(retype(session, main, "wizardSmtpHost", env.host()));
        ASSERT_NO_FATAL_FAILURE(retype(session, main, "wizardSmtpPort", std::to_string(env.smtpsPort())));
        ASSERT_TRUE(session.itemsNamed("testFailure").empty() && session.itemsNamed("testSuccess").empty());
        ASSERT_NO_FATAL_FAILURE(clickNamed(session, "testConnection"));
        ASSERT_NO_FATAL_FAILURE(waitForTheTest());
    }
};

// The first account's domain has no settings anywhere: its Servers page shows the guessed names
// and says what was looked up. Then each kind of failure is told in its own words, and only a
// server that couldn't be reached offers other host names to try.
TEST_F(AccountSetup, GuessedServersAndEachFailureToldByItsKind) {
    const auto& user = env.user("wanda");
    ASSERT_NO_FATAL_FAILURE(openAtServers("account-setup-failures", "light", user, "not-" + user.password));
    ViewTestSession& session = *started;
    EXPECT_EQ(corvane::testing::texts(session, "wizardImapHost"), Texts{"imap.example.test"});
    EXPECT_EQ(corvane::testing::texts(session, "wizardSmtpHost"), Texts{"smtp.example.test"});
    EXPECT_EQ(corvane::testing::texts(session, "lookupLine"),
              Texts{"Corvane found no settings for example.test in its DNS records, its settings file or "
                    "Thunderbird's provider database, so these servers are guesses."});
    // The guessed servers are tested on entering the page; without any there is no test to wait for.
    if (corvane::testing::texts(session, "wizardImapHost") != Texts{""}) {
        ASSERT_NO_FATAL_FAILURE(waitForTheTest());
    }
    EXPECT_FALSE(session.grab("guessed-servers", main).empty());

    struct Case {
        std::string what;
        std::uint16_t imapPort;
        std::string advice;  // the start of the advice
        Texts tryHosts;
    };
    const std::vector<Case> cases = {
        {"a server that can't be reached", closedPort(),
         "The mail server refused the connection. Check the server name and port.", {"Try mail.example.test instead"}},
        // No provider advice fits guessed servers: the server's own refusal is the advice.
        {"a wrong password", env.imapsPort(), "The server didn't accept the username or password. (", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(testServers(user, c.imapPort));
        const auto advice = corvane::testing::texts(session, "testFailure");
        ASSERT_EQ(advice.size(), 1U);
        EXPECT_EQ(advice[0].rfind(c.advice, 0), 0U) << advice[0];
        EXPECT_EQ(corvane::testing::texts(session, "tryHosts"), c.tryHosts);
        EXPECT_TRUE(session.itemsNamed("lookupLine").empty()) << "the servers are typed now, not guessed";
    }
    EXPECT_FALSE(session.grab("wrong-password", main).empty());
}

// The servers signed in to after trusting the IMAP server's certificate, as with a CA the system
// doesn't know, the finish page on its first showing and the account added, in each appearance:
// no line is drawn over another, and the welcome window's field is empty for the next account.
class AccountSetupLook : public AccountSetup, public ::testing::WithParamInterface<std::string> {};

TEST_P(AccountSetupLook, SignedInAndFinishPagesKeepTheirLinesApartAndTheNextAddressStartsEmpty) {
    const std::string appearance = GetParam();
    const auto& user = env.user(appearance == "light" ? "willi" : "winnie");
    ASSERT_NO_FATAL_FAILURE(openAtServers("account-setup-" + appearance, appearance, user, user.password));
    ViewTestSession& session = *started;
    // The guessed servers are tested on entering the page; without any there is no test to wait for.
    if (corvane::testing::texts(session, "wizardImapHost") != Texts{""}) {
        ASSERT_NO_FATAL_FAILURE(waitForTheTest());
    }
    // This IMAP port presents a certificate past its end date: trusted through the sheet, the test
    // runs again and signs in.
    ASSERT_NO_FATAL_FAILURE(testServers(user, env.expiredImapsPort()));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("certificateTrust").size() == 1; },
                                  std::chrono::seconds(30))) << session.logFile();
    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "certificateCompared"));
    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "certificateTrust"));
    ASSERT_TRUE(session.waitUntil([&] {
        return corvane::testing::texts(session, "testSuccess") == Texts{"Signed in to IMAP and SMTP."};
    }, std::chrono::seconds(60))) << ::testing::PrintToString(corvane::testing::texts(session, "testFailure"));
    // The line shows with its text before the page lays it out under the button: read its place
    // once it has one, or after the wait if it never gets there.
    std::optional<ViewItem> signedIn;
    std::vector<ViewItem> testButton;
    session.waitUntil([&] {
        signedIn = corvane::testing::itemWithText(session, "Signed in to IMAP and SMTP.");
        testButton = session.itemsNamed("testConnection");
        return signedIn && testButton.size() == 1U && signedIn->y >= testButton[0].y + testButton[0].height;
    }, std::chrono::seconds(5));
    // The page's heading, not the step of that name in the wizard's header above it.
    const auto headings = session.itemsShowing("Servers");
    ASSERT_TRUE(headings.size() >= 2U && signedIn && testButton.size() == 1U);
    const ViewItem& heading = headings.back();
    EXPECT_FALSE(overlap(heading, *signedIn)) << rect(heading) << " / " << rect(*signedIn);
    EXPECT_GE(signedIn->y, testButton[0].y + testButton[0].height) << rect(*signedIn) << " / " << rect(testButton[0]);
    EXPECT_FALSE(session.grab("signed-in-" + appearance, main).empty());

    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "wizardContinue"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; }));
    const auto colourHeading = corvane::testing::itemWithText(session, "Account colour");
    const auto caption = corvane::testing::itemWithText(session, "The ring marks this account's mail in All Inboxes and the sidebar.");
    ASSERT_TRUE(colourHeading && caption);
    // The swatches: the round 22-point fills under the heading.
    std::vector<ViewItem> swatches;
    for (const ViewItem& item : session.items())
        if (item.window == main && item.type == "Rectangle" && item.width == 22 && item.height == 22 &&
            item.y > colourHeading->y)
            swatches.push_back(item);
    EXPECT_EQ(swatches.size(), 24U);
    for (const ViewItem& swatch : swatches) {
        EXPECT_GE(swatch.y, colourHeading->y + colourHeading->height) << rect(swatch) << " / " << rect(*colourHeading);
        EXPECT_LE(swatch.y + swatch.height, caption->y) << rect(swatch) << " / " << rect(*caption);
    }
    EXPECT_FALSE(session.grab("finish-" + appearance, main).empty());

    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "wizardAdd"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").empty(); }));
    // The welcome window, still open behind, now asks for another account with an empty field.
    EXPECT_TRUE(session.waitUntil([&] { return corvane::testing::texts(session, "emailField") == Texts{""}; }))
        << ::testing::PrintToString(corvane::testing::texts(session, "emailField"));
    EXPECT_TRUE(corvane::testing::itemWithText(session, "Add another account"));
    // An address typed and thought better of: Add Another clears it again.
    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "emailField"));
    ASSERT_TRUE(session.type("next@example.test", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return corvane::testing::texts(session, "emailField") == Texts{"next@example.test"}; }));
    ASSERT_NO_FATAL_FAILURE(clickNamed(session, "addAnotherButton"));
    EXPECT_TRUE(session.waitUntil([&] { return corvane::testing::texts(session, "emailField") == Texts{""}; }));
    EXPECT_TRUE(corvane::testing::itemWithText(session, "Add another account"));
    EXPECT_FALSE(session.grab("welcome-next-" + appearance, welcome).empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, AccountSetupLook, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane::account_setup
