// Editing an account in the account form as a person does, against the harness's Dovecot and
// Postfix: the sidebar's "Needs password" opens the form in the main window, the right password
// passes the connection test and is saved; then the settings window's form renames the account,
// gives it a badge, tests with the stored password and saves; a server certificate that can't be
// verified leads through the trust sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;

constexpr const char* kConnected = "Connected to IMAP and SMTP successfully.";

bool formShows(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& shown : testing::texts(session, objectName))
        if (shown == text) return true;
    return false;
}

void formClick(ViewTestSession& session, const std::string& objectName) {
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed(objectName).size() == 1; })) << objectName;
    ASSERT_TRUE(session.click(session.itemsNamed(objectName)[0])) << objectName;
}

// Turns the wheel over the form, as a person scrolls down to a row below the fold, until the
// named item shows.
void formScrollTo(ViewTestSession& session, const std::string& objectName) {
    for (int turn = 0; turn < 12 && session.itemsNamed(objectName).empty(); ++turn) {
        for (const char* field : {"formUsername", "formImapHost", "formSmtpHost", "formBadgeEmoji"}) {
            const auto shown = session.itemsNamed(field);
            if (shown.size() != 1) continue;
            ASSERT_TRUE(session.wheel(shown[0], 3));
            session.waitUntil([&] { return !session.itemsNamed(objectName).empty(); },
                              std::chrono::milliseconds(500));
            break;
        }
    }
    ASSERT_EQ(session.itemsNamed(objectName).size(), 1u) << objectName;
}

// Replaces a field's text as a person would: click, select all, type.
void formRetype(ViewTestSession& session, int window, const std::string& objectName,
                const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(formClick(session, objectName));
    ASSERT_TRUE(session.key("Ctrl+A", window));
    ASSERT_TRUE(session.type(text, window));
    ASSERT_TRUE(session.waitUntil([&] {
        return testing::texts(session, objectName) == std::vector<std::string>{text};
    })) << objectName;
}

// Runs the connection test and waits for its result line.
void formTestConnection(ViewTestSession& session, int window) {
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formTest"));
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return !testing::texts(session, "formTestSuccess").empty() ||
                   !testing::texts(session, "formTestFailure").empty();
        },
        std::chrono::seconds(60)))
        << session.logFile() << " " << session.grab("no-test-result", window);
}

void snapshot(ViewTestSession& session, int window, const std::string& name,
              const std::filesystem::path& folder) {
    const auto reply = session.request({{"cmd", "snapshot"},
                                        {"window", window},
                                        {"name", name},
                                        {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
}

// The main window's index: its title ends in the app's name ("Inbox — Corvane").
int mainWindowOf(ViewTestSession& session) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && w.value("title", "").ends_with("Corvane"))
            return w.value("index", -1);
    return -1;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AccountFormServer,
     ThePasswordIsEnteredInTheSheetThenTheAccountIsRenamedBadgedAndTrustsALocalCertificate) {
    const auto env = MailServerEnv::load();
    const auto& yuri = env.user("yuri");
    auto account = testing::serverAccount(env, yuri);
    account.name = "Yuri Work";
    account.smtp = ServerSettings{env.host(), env.submissionPort(), ConnectionSecurity::startTLS};

    // The keyring holds a password the server refuses, as after a change made elsewhere.
    testing::AppDesktop::Launch launch;
    launch.password = {account.id.string(), "not-" + yuri.password};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "account-form", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    const auto support = session.dataHome() / "Corvane";
    ASSERT_TRUE(AccountStore(support).save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"corvane.onboardingShown": true})";
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;

    // The sidebar says the account needs its password; its status opens the form in the main window.
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "accountStatus", "Needs password"); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const int main = mainWindowOf(session);
    ASSERT_GE(main, 0);
    ASSERT_NO_FATAL_FAILURE(formClick(session, "accountStatus"));
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "formEmail", yuri.address); }))
        << session.logFile();
    EXPECT_TRUE(testing::windowIndex(session, "General") < 0) << "the main window's own sheet, not Settings";
    ASSERT_NO_FATAL_FAILURE(formRetype(session, main, "formPassword", yuri.password));
    ASSERT_NO_FATAL_FAILURE(formTestConnection(session, main));
    ASSERT_TRUE(formShows(session, "formTestSuccess", kConnected))
        << ::testing::PrintToString(testing::texts(session, "formTestFailure"));
    snapshot(session, main, "AccountFormPassword", o.outputDirectory);
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formSave"));
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return session.itemsNamed("formSave").empty() &&
                   !formShows(session, "accountStatus", "Needs password") &&
                   testing::texts(session, "listStatus") == std::vector<std::string>{"No Messages"};
        },
        std::chrono::seconds(60)))
        << session.logFile() << " " << session.grab("not-signed-in", main);

    // The sidebar's Edit Account… opens the form on the working account, its servers' security
    // pickers showing the account's own.
    const auto heading = [&]() -> std::optional<viewtest::ViewItem> {
        for (const auto& item : session.itemsNamed("accountHeading"))
            if (item.text == "Yuri Work") return item;
        return std::nullopt;
    };
    ASSERT_TRUE(session.waitUntil([&] { return heading().has_value(); })) << session.logFile();
    // The menu's entry once the menu has opened all the way: it grows and fades in as it opens.
    const auto shownEntry = [&]() -> std::optional<viewtest::ViewItem> {
        const auto entries = session.itemsShowing("Edit Account\u2026");
        if (entries.empty() || entries[0].opacity < 1) return std::nullopt;
        const auto again = session.itemsShowing("Edit Account\u2026");
        if (again.empty() || again[0].x != entries[0].x || again[0].y != entries[0].y) return std::nullopt;
        return entries[0];
    };
    // The sidebar may still be settling after the sign-in, the heading moving from under the
    // click: the person clicks again.
    ASSERT_TRUE(session.waitUntil([&] {
        return session.rightClick(heading()) && session.waitUntil([&] { return shownEntry().has_value(); }, std::chrono::seconds(8));
    })) << session.grab("no-account-menu", main);
    ASSERT_TRUE(session.click(shownEntry()));
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "formEmail", yuri.address); }))
        << session.logFile() << " " << session.grab("no-account-form", main);
    ASSERT_NO_FATAL_FAILURE(formScrollTo(session, "formSmtpSecurity"));
    EXPECT_TRUE(session.waitUntil([&] {
        return session.itemsShowing("SSL/TLS").size() == 1 && session.itemsShowing("STARTTLS").size() == 1;
    })) << session.grab("form-security", main);
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formCancel"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formEmail").empty(); }));

    // The settings window's form: a new name and a badge, tested with the stored password.
    session.key("Ctrl+,", main);
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "General") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(formClick(session, "paneRow_accounts"));
    const auto settings = [&] { return testing::windowIndex(session, "Accounts"); };
    ASSERT_TRUE(
        session.waitUntil([&] { return settings() >= 0 && session.itemsNamed("accountRow").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(formClick(session, "accountRow"));
    ASSERT_NO_FATAL_FAILURE(formClick(session, "editAccount"));
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "formName", "Yuri Work"); }));
    ASSERT_NO_FATAL_FAILURE(formRetype(session, settings(), "formName", "Yuri Home"));
    ASSERT_NO_FATAL_FAILURE(formScrollTo(session, "formBadgeLabel"));
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formBadge_house"));
    ASSERT_NO_FATAL_FAILURE(formRetype(session, settings(), "formBadgeLabel", "Home"));
    ASSERT_NO_FATAL_FAILURE(formTestConnection(session, settings()));
    ASSERT_TRUE(formShows(session, "formTestSuccess", kConnected))
        << ::testing::PrintToString(testing::texts(session, "formTestFailure"));
    snapshot(session, settings(), "AccountFormEdit", o.outputDirectory);
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formSave"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formSave").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] {
        return fileText(support / "accounts.json").find("Yuri Home") != std::string::npos &&
               fileText(support / "Profiles.json").find("house") != std::string::npos;
    })) << fileText(support / "Profiles.json");
    EXPECT_NE(fileText(support / "Profiles.json").find("Home"), std::string::npos);
    EXPECT_EQ(fileText(support / "accounts.json").find(yuri.password), std::string::npos)
        << "the password lives in the keyring only";
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "accountHeading", "Yuri Home"); }));

    // A server whose certificate has expired: the advice first, then the trust sheet; trusting it
    // tests again and passes. Cancelling keeps the account as saved.
    ASSERT_NO_FATAL_FAILURE(formClick(session, "editAccount"));
    ASSERT_NO_FATAL_FAILURE(
        formRetype(session, settings(), "formImapPort", std::to_string(env.expiredImapsPort())));
    ASSERT_NO_FATAL_FAILURE(formTestConnection(session, settings()));
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return testing::texts(session, "certificateTitle") ==
                   std::vector<std::string>{"Corvane can't verify " + env.host()};
        },
        std::chrono::seconds(30)))
        << session.logFile();
    EXPECT_FALSE(testing::texts(session, "formTestFailure").empty());
    snapshot(session, settings(), "AccountFormTrust", o.outputDirectory);
    ASSERT_NO_FATAL_FAILURE(formClick(session, "certificateCompared"));
    ASSERT_NO_FATAL_FAILURE(formClick(session, "certificateTrust"));
    ASSERT_TRUE(session.waitUntil([&] { return formShows(session, "formTestSuccess", kConnected); },
                                  std::chrono::seconds(60)))
        << session.logFile() << ::testing::PrintToString(testing::texts(session, "formTestFailure"));
    EXPECT_TRUE(session.itemsNamed("certificateTrustSheet").empty());
    ASSERT_NO_FATAL_FAILURE(formClick(session, "formCancel"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formCancel").empty(); }));
    EXPECT_NE(fileText(support / "accounts.json").find(std::to_string(env.imapsPort())), std::string::npos);
}

}  // namespace
}  // namespace corvane
