// The organiser's settings and the verification codes in the real app against the harness's
// servers. Settings › Rules finds a rule made in the editor again: switched off there it leaves new
// mail alone, moved and deleted there the rule book follows, and applied to the Inbox from there
// its mail moves on the server. The Inbox pane's "Your Tabs" and "Sidebar" sections make a tab and
// a filter that show the right conversations. A verification mail delivered through Postfix
// brings up the floating code card; its Copy, and the reader's Copy Code, put the code on the
// clipboard marked for password managers, mark the message read, and the clipboard lets go of it
// after the settings' delay. Grabs of the sections and the card in light and dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::shows;
using testing::texts;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::optional<ViewItem> organiserItem(ViewTestSession& session, const std::string& objectName,
                                      std::size_t index = 0) {
    const auto found = session.itemsNamed(objectName);
    if (found.size() <= index) return std::nullopt;
    return found[index];
}

nlohmann::json organiserFile(ViewTestSession& session, const std::string& name) {
    std::ifstream file(session.dataHome() / "Corvane" / name);
    return nlohmann::json::parse(file, nullptr, false);
}

std::vector<std::string> organiserRuleNames(ViewTestSession& session) {
    std::vector<std::string> names;
    const auto book = organiserFile(session, "Rules.json");
    if (!book.is_object() || !book.contains("rules")) return names;
    for (const auto& rule : book["rules"]) names.push_back(rule.value("name", ""));
    return names;
}

// Mail from a sender of its own (the harness submits as alice whatever the headers say).
void organiserSend(const testing::SignedInApp& app, const std::string& to, const std::string& from,
                   const std::string& subject) {
    testing::submitThroughPostfix(
        app.env, to, app.session.home(),
        "From: " + from + "\r\nTo: " + app.env.user(to).address + "\r\nSubject: " + subject +
            "\r\nMessage-ID: <" + Uuid::random().string() +
            "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello.\r\n");
}

bool organiserListShows(ViewTestSession& session, const std::string& subject) {
    return shows(session, "rowSubject", subject);
}

// A picker's entry: opens the picker, then clicks the entry showing `title`.
bool organiserChoose(ViewTestSession& session, const std::optional<ViewItem>& picker,
                     const std::string& title) {
    if (!session.click(picker)) return false;
    std::optional<ViewItem> entry;
    if (!session.waitUntil([&] {
            for (const auto& item : session.itemsShowing(title))
                if (item.text == title && !(picker && picker->contains(item))) entry = item;
            return entry.has_value();
        }))
        return false;
    return session.click(entry);
}

int organiserSettings(ViewTestSession& session, const std::string& pane, const std::string& title) {
    const int main = testing::mainWindowIndex(session);
    session.key("Ctrl+,", main);
    int settings = -1;
    EXPECT_TRUE(session.waitUntil([&] { return organiserItem(session, "paneRow_" + pane).has_value(); }))
        << session.logFile();
    EXPECT_TRUE(session.click(organiserItem(session, "paneRow_" + pane)));
    EXPECT_TRUE(session.waitUntil([&] { return (settings = testing::windowIndex(session, title)) >= 0; }))
        << session.logFile();
    return settings;
}

class RulesSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(RulesSettings, ARuleFromTheEditorIsFoundInSettingsSwitchedMovedDeletedAndAppliedThere) {
    testing::SignedInApp app(
        "ida", "organiser-rules-" + GetParam(),
        nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump());
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const auto sender = "bea-" + tag + "@example.test";
    const auto first = "Catch up one " + tag;
    const auto second = "Catch up two " + tag;
    organiserSend(app, "ida", "Bea <" + sender + ">", first);
    organiserSend(app, "ida", "Bea <" + sender + ">", second);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(
        [&] { return organiserListShows(session, first) && organiserListShows(session, second); },
        std::chrono::seconds(60)))
        << session.logFile();
    const int main = testing::mainWindowIndex(session);

    // The rule, made from the message's menu: mail from the sender goes to the Trash.
    std::optional<ViewItem> row;
    for (const auto& item : session.itemsNamed("rowSubject"))
        if (item.text == first) row = item;
    ASSERT_TRUE(session.rightClick(row));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "menu_createRule").has_value(); }));
    ASSERT_TRUE(session.click(organiserItem(session, "menu_createRule")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "actionKindPicker").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(organiserChoose(session, organiserItem(session, "actionKindPicker"), "Move to Trash"));
    ASSERT_TRUE(session.waitUntil([&] { return !organiserItem(session, "actionFolderPicker"); }));
    ASSERT_TRUE(session.click(organiserItem(session, "ruleSave")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserRuleNames(session).size() == 1; }))
        << session.logFile();
    const auto ruleName = organiserRuleNames(session).front();

    // Settings › Rules lists it with its summary.
    const int settings = organiserSettings(session, "rules", "Rules");
    ASSERT_GE(settings, 0);
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "ruleRowName", ruleName); }))
        << session.logFile();
    EXPECT_EQ(texts(session, "ruleRowSummary"),
              std::vector<std::string>{"From is \u201C" + sender + "\u201D \u2192 Move to Trash"});
    EXPECT_TRUE(session.itemsNamed("noRules").empty());
    EXPECT_FALSE(session.grab("rules-section", settings).empty());

    // Switched off there, new mail from the sender stays in the Inbox on the server.
    ASSERT_TRUE(session.click(organiserItem(session, "ruleEnabled")));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto book = organiserFile(session, "Rules.json");
        return book.is_object() && book["rules"][0]["isEnabled"] == false;
    })) << session.logFile();
    const auto third = "Catch up three " + tag;
    organiserSend(app, "ida", "Bea <" + sender + ">", third);
    ASSERT_TRUE(
        session.waitUntil([&] { return organiserListShows(session, third); }, std::chrono::seconds(90)))
        << session.logFile();
    const testing::ImapFolder inbox{app.env, "ida", "INBOX"};
    EXPECT_EQ(inbox.uidsWithSubject(third).size(), 1u);

    // A second rule from Add Rule…, in the settings window's own sheet.
    ASSERT_TRUE(session.click(organiserItem(session, "addRuleButton")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "ruleName").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "ruleName")));
    ASSERT_TRUE(session.type("Quiet " + tag, settings));
    ASSERT_TRUE(session.click(organiserItem(session, "conditionValueField")));
    ASSERT_TRUE(session.type("nobody-" + tag + "@nowhere.test", settings));
    ASSERT_TRUE(organiserChoose(session, organiserItem(session, "actionKindPicker"), "Mark as Read"));
    ASSERT_TRUE(session.waitUntil(
        [&] { return shows(session, "conditionValueField", "nobody-" + tag + "@nowhere.test"); }));
    ASSERT_TRUE(session.click(organiserItem(session, "ruleSave")));
    ASSERT_TRUE(session.waitUntil([&] {
        return organiserRuleNames(session) == std::vector<std::string>{ruleName, "Quiet " + tag} &&
               session.itemsNamed("ruleRowName").size() == 2;
    })) << session.logFile();

    // Move Up on the second row puts it first; Delete Rule takes it away.
    ASSERT_TRUE(session.rightClick(organiserItem(session, "ruleRow", 1)));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "ruleMenuMoveUp").has_value(); }));
    ASSERT_TRUE(session.click(organiserItem(session, "ruleMenuMoveUp")));
    ASSERT_TRUE(session.waitUntil([&] {
        return organiserRuleNames(session) == std::vector<std::string>{"Quiet " + tag, ruleName} &&
               texts(session, "ruleRowName") == std::vector<std::string>{"Quiet " + tag, ruleName};
    })) << session.logFile();
    ASSERT_TRUE(session.rightClick(organiserItem(session, "ruleRow", 0)));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "ruleMenuDelete").has_value(); }));
    ASSERT_TRUE(session.click(organiserItem(session, "ruleMenuDelete")));
    ASSERT_TRUE(session.waitUntil([&] {
        return organiserRuleNames(session) == std::vector<std::string>{ruleName} &&
               texts(session, "ruleRowName") == std::vector<std::string>{ruleName};
    })) << session.logFile();

    // Edit… and Apply to Inbox: the sender's three messages leave the Inbox on the server.
    ASSERT_TRUE(session.click(organiserItem(session, "ruleEnabled")));
    ASSERT_TRUE(session.click(organiserItem(session, "ruleRowEdit")));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "ruleName", ruleName); })) << session.logFile();
    EXPECT_FALSE(session.grab("rules-section-editor", settings).empty());
    ASSERT_TRUE(session.click(organiserItem(session, "ruleApply")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "ruleApplyConfirm").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "ruleApplyConfirm")));
    const testing::ImapFolder trash{app.env, "ida", "Trash"};
    ASSERT_TRUE(session.waitUntil(
        [&] { return inbox.uidsWithSubject(tag).empty() && trash.uidsWithSubject(tag).size() == 3; },
        std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_TRUE(
        session.waitUntil([&] { return !organiserListShows(session, first); }, std::chrono::seconds(30)));
    (void)main;
}

INSTANTIATE_TEST_SUITE_P(Appearances, RulesSettings, ::testing::Values("light", "dark"));

// The tab strip's pill showing `title`, if any.
std::optional<ViewItem> organiserPill(ViewTestSession& session, const std::string& title) {
    const auto strip = organiserItem(session, "tabStrip");
    if (!strip) return std::nullopt;
    for (const auto& item : session.itemsShowing(title))
        if (item.text == title && item.objectName.empty() && strip->contains(item)) return item;
    return std::nullopt;
}

class OrganizerListsSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(OrganizerListsSettings, ATabAndAFilterFromTheInboxPaneShowTheirConversations) {
    testing::SignedInApp app(
        "ilse", "organiser-lists-" + GetParam(),
        nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump());
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const auto receipt = "Garden " + tag;
    const auto team = "Team notes " + tag;
    const auto other = "Lunch " + tag;
    organiserSend(app, "ilse", "Gus <gus@garden-" + tag + ".test>", receipt);
    organiserSend(app, "ilse", "Kim <kim@team-" + tag + ".test>", team);
    organiserSend(app, "ilse", "Alice <" + app.env.user("alice").address + ">", other);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return organiserListShows(session, receipt) && organiserListShows(session, team) &&
                   organiserListShows(session, other);
        },
        std::chrono::seconds(60)))
        << session.logFile();
    const int main = testing::mainWindowIndex(session);

    const int settings = organiserSettings(session, "inbox", "Inbox");
    ASSERT_GE(settings, 0);
    // The Inbox pane is long (Screener, tabs, muted conversations, then these): tall enough to
    // show the sections' buttons.
    ASSERT_TRUE(session.resize(settings, 780, 1040));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "addTabButton").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "addTabButton")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "customTabName").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "customTabName")));
    ASSERT_TRUE(session.type("Garden", settings));
    ASSERT_TRUE(session.click(organiserItem(session, "conditionValueField")));
    ASSERT_TRUE(session.type(receipt, settings));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "conditionValueField", receipt); }));
    ASSERT_TRUE(session.click(organiserItem(session, "organizerSave")));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "organizerItemName", "Garden"); }))
        << session.logFile();
    EXPECT_TRUE(shows(session, "organizerItemDetail", "Subject contains \u201C" + receipt + "\u201D"));

    ASSERT_TRUE(session.click(organiserItem(session, "addFilterButton")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "smartMailboxName").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "smartMailboxName")));
    ASSERT_TRUE(session.type("Team", settings));
    ASSERT_TRUE(session.click(organiserItem(session, "conditionValueField")));
    ASSERT_TRUE(session.type("team-" + tag + ".test", settings));
    ASSERT_TRUE(
        session.waitUntil([&] { return shows(session, "conditionValueField", "team-" + tag + ".test"); }));
    ASSERT_TRUE(session.click(organiserItem(session, "organizerSave")));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "organizerItemName", "Team"); }))
        << session.logFile();
    EXPECT_TRUE(shows(session, "organizerItemDetail", "Sender Domain is \u201Cteam-" + tag + ".test\u201D"));
    EXPECT_FALSE(session.grab("tabs-and-filters-sections", settings).empty());

    // Settings closed, the main window shows what the new tab and filter hold.
    ASSERT_TRUE(session.waitUntil([&] { return testing::AppDesktop(session).closeWindow("Inbox"); }));
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "Inbox") < 0; }));
    // A new filter opens in the main window: it gathers the team's mail only.
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "rowSubject") == std::vector<std::string>{team};
    })) << session.logFile();

    // The tab in the Inbox's strip holds the garden mail only.
    std::optional<ViewItem> inboxRow;
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& item : session.itemsNamed("mailboxTitle"))
            if (item.text == "Inbox") inboxRow = item;
        return inboxRow.has_value();
    })) << session.logFile();
    ASSERT_TRUE(session.click(inboxRow));
    ASSERT_TRUE(session.waitUntil([&] { return organiserPill(session, "Garden").has_value(); }))
        << session.logFile();
    // The strip is handed its tabs afresh as the counts come in: a pill found just before the strip
    // was remade is gone by the click, and the click is made again on the new one.
    ASSERT_TRUE(session.waitUntil([&] {
        if (!session.click(organiserPill(session, "Garden"))) return false;
        return session.waitUntil(
            [&] { return texts(session, "rowSubject") == std::vector<std::string>{receipt}; },
            std::chrono::seconds(5));
    })) << session.logFile();
    (void)main;
}

INSTANTIATE_TEST_SUITE_P(Appearances, OrganizerListsSettings, ::testing::Values("light", "dark"));

// What a paste would get from the app's clipboard.
nlohmann::json organiserClipboard(ViewTestSession& session) {
    return session.request({{"cmd", "clipboard"}});
}

bool organiserHoldsCode(ViewTestSession& session, const std::string& code) {
    const auto clipboard = organiserClipboard(session);
    if (clipboard.value("text", "") != code) return false;
    for (const auto& format : clipboard.value("formats", nlohmann::json::array()))
        if (format == "x-kde-passwordManagerHint") return true;
    return false;
}

// The newest message with this subject (earlier runs leave theirs) carries \\Seen on the server.
bool organiserSeenOnServer(const testing::ImapFolder& inbox, const std::string& subject) {
    const auto uids = inbox.uidsWithSubject(subject);
    return !uids.empty() &&
           inbox.curl("INBOX", "UID FETCH " + uids.back() + " FLAGS").find("\\Seen") != std::string::npos;
}

class CodeCard : public ::testing::TestWithParam<std::string> {};

TEST_P(CodeCard, AVerificationMailShowsTheCardWhoseCopyHoldsTheCodeUntilTheDelay) {
    // The clipboard lets go of the code two seconds after the copy.
    testing::SignedInApp app("cora", "code-card-" + GetParam(),
                             nlohmann::json{{"corvane.onboardingShown", true},
                                            {"tandrel.appearance", GetParam()},
                                            {"verificationCodes", R"({"clearClipboardAfter":2})"}}
                                 .dump());
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Your Acme sign-in code";
    // Mail already there at the first sync is not new: the code arrives once the Inbox is read.
    const auto earlier = "Before the code " + tag;
    organiserSend(app, "cora", "Bea <bea-" + tag + "@example.test>", earlier);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(
        session.waitUntil([&] { return organiserListShows(session, earlier); }, std::chrono::seconds(60)))
        << session.logFile();
    testing::submitThroughPostfix(app.env, "cora", session.home(),
                                  testing::verificationCodeMail(app.env, "cora", tag, subject, "482913"));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "codeCardCode", "482 913"); },
                                  std::chrono::seconds(90)))
        << session.logFile();
    EXPECT_TRUE(shows(session, "codeCardSender", "Acme Security"));
    EXPECT_TRUE(shows(session, "codeCardPrimary", "Copy"));
    // Nothing vouches for this sender: no authentication results came with the mail.
    const auto badges = texts(session, "codeCardBadge");
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_TRUE(badges.front().ends_with("Not verified")) << badges.front();
    const int card = testing::windowIndex(session, "Verification code");
    ASSERT_GE(card, 0);
    EXPECT_FALSE(session.grab("code-card", card).empty());
    // The card took no focus.
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("index", -1) == card) {
            EXPECT_FALSE(w.value("active", false)) << w.dump();
            // Out of the taskbar and the pager: a card, not a window to switch to.
            const auto states = testing::AppDesktop(session).onSession(
                "xprop -id " + std::to_string(static_cast<unsigned long>(w.value("nativeId", 0.0))) + " _NET_WM_STATE");
            ASSERT_TRUE(states);
            EXPECT_NE(states->find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << *states;
            EXPECT_NE(states->find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << *states;
        }
    }

    ASSERT_TRUE(session.click(organiserItem(session, "codeCardPrimary")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserHoldsCode(session, "482913"); }))
        << organiserClipboard(session).dump();
    // Copied, the card goes, and the message is read on the server.
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("codeCardCode").empty(); }));
    const testing::ImapFolder inbox{app.env, "cora", "INBOX"};
    EXPECT_TRUE(
        session.waitUntil([&] { return organiserSeenOnServer(inbox, subject); }, std::chrono::seconds(30)));
    // After the delay nothing of the code is left on the clipboard.
    EXPECT_TRUE(session.waitUntil([&] { return organiserClipboard(session).value("text", "x").empty(); },
                                  std::chrono::seconds(30)))
        << organiserClipboard(session).dump();

    // Settings › Privacy shows where codes go: the card, as chosen.
    const int settings = organiserSettings(session, "privacy", "Privacy");
    ASSERT_GE(settings, 0);
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "codeSurfacePicker").has_value(); }))
        << session.logFile();
    EXPECT_FALSE(session.itemsShowing("Corvane Code Card").empty());
    EXPECT_TRUE(session.itemsShowing("In Pellory When It's Running").empty());
    EXPECT_FALSE(session.grab("code-settings", settings).empty());
    // The notch app's row tells that nothing answers its link on this machine.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto status = organiserItem(session, "notchStatus");
        return status && status->text == "Not running";
    })) << session.logFile();
    EXPECT_FALSE(session.grab("code-settings-pellory", settings).empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, CodeCard, ::testing::Values("light", "dark"));

TEST(ReaderCodeCopy, TheReadersCopyCodeHoldsTheCodeForPasswordManagersAndTheMessageIsRead) {
    testing::SignedInApp app(
        "conny", "reader-code-copy",
        nlohmann::json{{"corvane.onboardingShown", true},
                       {"splitInbox", false},
                       {"verificationCodes", R"({"clearClipboardAfter":2,"surface":"off"})"}}
            .dump());
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Your Acme login code";
    // An earlier attempt's code mail would be a second row of the same subject.
    testing::ImapFolder{app.env, "conny", "INBOX"}.clear();
    testing::submitThroughPostfix(app.env, "conny", session.home(),
                                  testing::verificationCodeMail(app.env, "conny", tag, subject, "731904"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(
        session.waitUntil([&] { return organiserListShows(session, subject); }, std::chrono::seconds(60)))
        << session.logFile();
    std::optional<ViewItem> row;
    for (const auto& item : session.itemsNamed("rowSubject"))
        if (item.text == subject) row = item;
    ASSERT_TRUE(session.click(row));
    ASSERT_TRUE(session.waitUntil([&] { return organiserItem(session, "copyCodeButton").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(organiserItem(session, "copyCodeButton")));
    ASSERT_TRUE(session.waitUntil([&] { return organiserHoldsCode(session, "731904"); }))
        << organiserClipboard(session).dump();
    const testing::ImapFolder inbox{app.env, "conny", "INBOX"};
    EXPECT_TRUE(
        session.waitUntil([&] { return organiserSeenOnServer(inbox, subject); }, std::chrono::seconds(30)));
    EXPECT_TRUE(session.waitUntil([&] { return organiserClipboard(session).value("text", "x").empty(); },
                                  std::chrono::seconds(30)))
        << organiserClipboard(session).dump();
}

// Codes set to go to notifications: the code notice reads neutrally without digits, no card
// shows, and the message's ordinary new-mail notice is held back.
TEST(CodeNotice, ACodeSetToGoToNotificationsPostsTheCodeNoticeInsteadOfTheMailNotice) {
    testing::SignedInApp app("dirk", "code-notice",
                             nlohmann::json{{"corvane.onboardingShown", true},
                                            {"verificationCodes", R"({"surface":"notification"})"}}
                                 .dump(),
                             {}, true);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const auto earlier = "Before the notice " + tag;
    organiserSend(app, "dirk", "Bea <bea-" + tag + "@example.test>", earlier);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(
        session.waitUntil([&] { return organiserListShows(session, earlier); }, std::chrono::seconds(60)))
        << session.logFile();
    testing::submitThroughPostfix(app.env, "dirk", session.home(),
                                  testing::verificationCodeMail(app.env, "dirk", tag, "Your Acme code", "615290"));
    const testing::AppDesktop desktop(session);
    std::optional<nlohmann::json> notice;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            for (const auto& line : desktop.noticeLines()) {
                const auto json = nlohmann::json::parse(line, nullptr, false);
                if (json.is_object() && json.value("method", "") == "Notify" &&
                    json.value("summary", "") == "Verification code from Acme Security")
                    notice = json;
            }
            return notice.has_value();
        },
        std::chrono::seconds(90)))
        << session.logFile();
    const std::string body = notice->value("body", "");
    EXPECT_NE(body.find("Copy it from here or from the code card."), std::string::npos) << body;
    EXPECT_EQ(body.find("615290"), std::string::npos) << body;
    EXPECT_TRUE(session.itemsNamed("codeCardCode").empty());
    for (const auto& line : desktop.noticeLines()) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("method", "") == "Notify") {
            EXPECT_NE(json.value("summary", ""), "Acme Security")
                << "the mail notice waits for the code centre";
        }
    }
}

}  // namespace
}  // namespace corvane
