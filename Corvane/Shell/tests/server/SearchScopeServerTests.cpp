// The search module, the snooze picker's typed time and the command palette in the real app
// against the harness's Dovecot, used as a person uses them: a search narrowed with typed
// operators, then to one account and back to all of them from the scope chip, with its count in
// the list header; a conversation snoozed to a moment typed in plain words; and a message
// archived from the palette by keys alone, then brought back from the toast. Grabs of the scope
// bar, the operator menu, the empty search, the palette with its sections and the toast, light
// and dark.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

// Its own namespace: the server tests are built as one unit, and their helpers share names.
namespace corvane::search_scope {
namespace {

using fixtures::MailServerEnv;
using testing::shows;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// One read plain-text message in the user's Inbox, dated `when`, and received then too (the
// server's date of a Maildir message is its file's time).
void deliverDated(const MailServerEnv& env, const std::string& user, const std::string& from, const std::string& to,
                  const std::string& subject, std::time_t when) {
    const auto file = fixtures::MaildirDrop(env, user).make().intoCur(
        "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject +
            "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" + Uuid::random().string() +
            "@example.test>\r\n" + "Content-Type: text/plain; charset=utf-8\r\n\r\nSee you then.\r\n",
        when, "S");
    fixtures::MaildirDrop::setFileTime(file, when);
}

std::optional<ViewItem> named(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

std::string textOf(ViewTestSession& session, const std::string& objectName) {
    const auto found = named(session, objectName);
    return found ? found->text.value_or("") : std::string();
}

bool snapshot(ViewTestSession& session, const std::string& name) {
    return session
        .request({{"cmd", "snapshot"}, {"window", 0}, {"name", name},
                  {"folder", session.logFile().parent_path().string()}, {"theme", "Corvane.Kit/Theme"}})
        .value("ok", false);
}

// Svea's and Sonja's accounts side by side in one app: both passwords in the keyring.
struct TwoAccountApp {
    MailServerEnv env = MailServerEnv::load();
    MailAccount first = testing::serverAccount(env, env.user("svea"));
    MailAccount second = testing::serverAccount(env, env.user("sonja"));
    std::unique_ptr<ViewTestSession> session;

    TwoAccountApp() {
        testing::AppDesktop::Launch launch;
        launch.password = {first.id.string(), env.user("svea").password};
        auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "search-scope", launch);
        auto& script = o.arguments[1];
        script.insert(script.find("unset ACCOUNT_PASSWORD"),
                      "printf %s \"$SECOND_PASSWORD\" | secret-tool store --label=Corvane service app.tandrel.corvane "
                      "account \"$SECOND_ID\" || exit 1\nunset SECOND_PASSWORD\n");
        o.environment.push_back({"SECOND_ID", second.id.string()});
        o.environment.push_back({"SECOND_PASSWORD", env.user("sonja").password});
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        session = std::make_unique<ViewTestSession>(o);
        EXPECT_TRUE(AccountStore(session->dataHome() / "Corvane").save({first, second}));
        std::filesystem::create_directories(session->configHome() / "Corvane");
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    }
};

TEST(SearchScope, TypedOperatorsNarrowTheSearchAndTheScopeChipWidensItToAllAccountsWithItsCount) {
    TwoAccountApp app;
    auto& session = *app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    const std::string carol = "Carol Cole <carol." + tag + "@example.test>";
    const std::string recentSvea = "Budget notes " + tag;
    const std::string olderSvea = "Old budget " + tag;
    const std::string otherSvea = "Lunch " + tag;
    const std::string recentSonja = "Travel plans " + tag;
    deliverDated(app.env, "svea", carol, app.first.email, recentSvea, now - 3600);
    deliverDated(app.env, "svea", carol, app.first.email, olderSvea, now - 20 * 86400);
    deliverDated(app.env, "svea", "Dan Diaz <dan@example.test>", app.first.email, otherSvea, now - 7200);
    deliverDated(app.env, "sonja", carol, app.second.email, recentSonja, now - 5400);

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", recentSvea) && shows(session, "rowSubject", recentSonja); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    // No search: no scope bar, no count.
    EXPECT_FALSE(named(session, "searchScopeBar"));
    EXPECT_FALSE(named(session, "searchStatus"));

    // Carol's mail of the last week, in every account: the field suggests her as "from:" is
    // typed, and the suggestion completes the operator.
    ASSERT_TRUE(session.click(named(session, "searchField")));
    ASSERT_TRUE(session.type("from:carol"));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "searchSuggestionTitle", "Carol Cole").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(named(session, "searchSuggestionTitle", "Carol Cole")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::texts(session, "searchChipText").size() == 1; }));
    ASSERT_TRUE(session.click(named(session, "searchField")));
    ASSERT_TRUE(session.type("newer_than:7d "));
    ASSERT_TRUE(session.waitUntil([&] {
        return shows(session, "rowSubject", recentSvea) && shows(session, "rowSubject", recentSonja) &&
               !shows(session, "rowSubject", olderSvea) && !shows(session, "rowSubject", otherSvea) &&
               textOf(session, "searchStatus") == "2 results";
    })) << textOf(session, "searchStatus") << " " << session.logFile();
    EXPECT_EQ(textOf(session, "scopeChipTitle"), "All Accounts");
    EXPECT_FALSE(textOf(session, "searchDescription").empty());
    snapshot(session, "search-scope-bar");

    // The scope chip narrows it to Svea's account...
    ASSERT_TRUE(session.click(named(session, "scopeChip")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "scopeMenu_account:0").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(named(session, "scopeMenu_account:0")));
    ASSERT_TRUE(session.waitUntil([&] {
        return shows(session, "rowSubject", recentSvea) && !shows(session, "rowSubject", recentSonja) &&
               textOf(session, "searchStatus") == "1 result";
    })) << textOf(session, "searchStatus");
    EXPECT_NE(textOf(session, "scopeChipTitle"), "All Accounts");

    // ...and widens it to all accounts again, with the count that says so.
    ASSERT_TRUE(session.click(named(session, "scopeChip")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "scopeMenu_all").has_value(); }));
    ASSERT_TRUE(session.click(named(session, "scopeMenu_all")));
    ASSERT_TRUE(session.waitUntil([&] {
        return shows(session, "rowSubject", recentSvea) && shows(session, "rowSubject", recentSonja) &&
               textOf(session, "searchStatus") == "2 results" && textOf(session, "scopeChipTitle") == "All Accounts";
    })) << textOf(session, "searchStatus");

    // The operator menu, then a search that finds nothing: what it looked for, and Clear Search.
    ASSERT_TRUE(session.click(named(session, "searchOperatorMenuButton")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "operatorKeyword_subject:").has_value(); }));
    snapshot(session, "search-operator-menu");
    ASSERT_TRUE(session.key("Escape"));
    ASSERT_TRUE(session.click(named(session, "searchField")));
    ASSERT_TRUE(session.type("zebracorn" + tag));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "searchEmptyState").has_value(); }, std::chrono::seconds(30)))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "emptyStateTitle", "Nothing for “zebracorn" + tag + "”"); },
                                  std::chrono::seconds(30)));
    snapshot(session, "search-empty");
    // The operator menu opened over it and closed with Escape leaves it as it was.
    ASSERT_TRUE(session.click(named(session, "searchOperatorMenuButton")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "operatorKeyword_subject:").has_value(); }));
    ASSERT_TRUE(session.key("Escape"));
    ASSERT_TRUE(session.waitUntil([&] { return !named(session, "operatorKeyword_subject:").has_value(); }));
    EXPECT_FALSE(session.waitUntil([&] { return !named(session, "searchEmptyState").has_value(); }, std::chrono::seconds(3)))
        << textOf(session, "searchStatus");
    EXPECT_TRUE(shows(session, "emptyStateTitle", "Nothing for “zebracorn" + tag + "”"));
    ASSERT_TRUE(session.click(named(session, "emptyStateSecondary")));
    ASSERT_TRUE(session.waitUntil([&] { return !named(session, "searchScopeBar") && shows(session, "rowSubject", otherSvea); }));
}

struct SinaApp {
    testing::SignedInApp app{"sina", "search-scope-sina", R"({"corvane.onboardingShown": true})"};
    ViewTestSession& session = app.session;
    std::string tag = Uuid::random().string().substr(0, 6);
};

std::string weekdayTomorrow() {
    const std::time_t tomorrow = std::time(nullptr) + 86400;
    std::tm tm{};
    gmtime_r(&tomorrow, &tm);
    char text[8];
    std::strftime(text, sizeof text, "%a", &tm);
    return text;
}

TEST(SearchScope, TomorrowNineAmTypedIntoTheSnoozePickerSnoozesToThatTime) {
    SinaApp sina;
    auto& session = sina.session;
    const std::string subject = "Quarterly figures " + sina.tag;
    const std::time_t now = std::time(nullptr);
    deliverDated(sina.app.env, "sina", "Rita Roe <rita@example.test>", sina.app.user.address, subject, now - 600);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", subject); }, std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(named(session, "rowSubject", subject)));
    ASSERT_TRUE(session.type("h"));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "whenPreset").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.type("tomorrow 9am"));
    ASSERT_TRUE(session.key("Return"));
    ASSERT_TRUE(session.waitUntil([&] { return !named(session, "whenPreset") && !shows(session, "rowSubject", subject); }))
        << session.logFile();
    // The header's snoozed menu names it with its wake time: tomorrow at 9:00 (the app runs in UTC).
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "snoozedButton").has_value(); }));
    ASSERT_TRUE(session.click(named(session, "snoozedButton")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "snoozedEntry_0").has_value(); }));
    const auto entry = textOf(session, "snoozedEntry_0");
    EXPECT_TRUE(entry.starts_with(subject)) << entry;
    EXPECT_NE(entry.find(weekdayTomorrow() + " 9:00"), std::string::npos) << entry;
    EXPECT_NE(entry.find("AM"), std::string::npos) << entry;
}

TEST(SearchScope, ThePaletteArchivesByKeysAndTheToastsUndoBringsItBack) {
    SinaApp sina;
    auto& session = sina.session;
    const std::string keep = "Harbour visit " + sina.tag;
    const std::string archived = "Garden plans " + sina.tag;
    const std::time_t now = std::time(nullptr);
    deliverDated(sina.app.env, "sina", "Rita Roe <rita@example.test>", sina.app.user.address, keep, now - 900);
    deliverDated(sina.app.env, "sina", "Rita Roe <rita@example.test>", sina.app.user.address, archived, now - 300);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", archived) && shows(session, "rowSubject", keep); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(named(session, "rowSubject", archived)));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", archived); })) << session.logFile();

    // The palette opens on the selection's commands, under "Message".
    ASSERT_TRUE(session.key("Ctrl+K"));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "commandPalette").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "commandRow_archive").has_value(); }));
    EXPECT_TRUE(shows(session, "commandSection", "Message"));
    snapshot(session, "palette-sections");

    // "Archive", Down past the search row, Return: the message leaves the inbox.
    ASSERT_TRUE(session.type("Archive"));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "commandRow_search-mail").has_value(); }));
    ASSERT_TRUE(session.key("Down"));
    ASSERT_TRUE(session.key("Return"));
    ASSERT_TRUE(session.waitUntil([&] { return !named(session, "commandPalette") && !shows(session, "rowSubject", archived); }))
        << session.logFile();
    EXPECT_TRUE(shows(session, "rowSubject", keep));

    // The toast names it and takes it back.
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "toastUndo").has_value(); })) << session.logFile();
    EXPECT_TRUE(named(session, "toastDismiss").has_value());
    snapshot(session, "undo-toast");
    ASSERT_TRUE(session.click(named(session, "toastUndo")));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", archived); }, std::chrono::seconds(30)))
        << session.logFile();
    EXPECT_FALSE(named(session, "toastUndo"));
}

}  // namespace
}  // namespace corvane::search_scope
