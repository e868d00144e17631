// The compose header and the reply box under a message in the real app against the harness's
// servers: a send stopped by a bad recipient marks the row it is in (the triangle's help naming
// every problem, gone once the address is fixed), and the reply box offers the compact From
// control with the compose window's list of addresses, whose pick becomes the reply's sender.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "Compose/ComposePreflight.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;

struct ReaderComposeApp : SignedInApp {
    ReaderComposeApp(const char* user, const std::string& name)
        : SignedInApp(user, name, R"({"corvane.onboardingShown": true, "undoSendSeconds": 2})") {}

    std::optional<ViewItem> item(const std::string& objectName, const std::string& text = "") {
        for (const auto& found : session.itemsNamed(objectName))
            if (text.empty() || found.text == text) return found;
        return std::nullopt;
    }
    std::string property(int window, const std::string& objectName, const std::string& name) {
        const auto reply =
            session.request({{"cmd", "property"}, {"window", window}, {"objectName", objectName}, {"name", name}});
        return reply.contains("value") && reply["value"].is_string() ? reply["value"].get<std::string>() : "";
    }
    // Light and dark, the pointer out of the way (its tooltips would cover what is shown).
    void snapshot(const std::string& name, int window) {
        session.hover(nullptr);
        const auto reply = session.request({{"cmd", "snapshot"}, {"window", window}, {"name", name},
                                            {"folder", options.outputDirectory.string()},
                                            {"theme", "Corvane.Kit/Theme"}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
    }
    // A message to this user in the Inbox, plain unless `type` says otherwise; `day` of December.
    std::string deliver(const std::string& subject, const std::string& from,
                        const std::string& type = "text/plain", const std::string& body = "Are you coming on Friday?",
                        int day = 17) {
        const auto file = session.home() / (Uuid::random().string() + ".eml");
        std::ofstream(file) << "From: " << from << "\r\nTo: <" << user.address << ">\r\nSubject: " << subject
                            << "\r\nDate: " << day << " Dec 2026 09:00:00 +0000\r\nMessage-ID: <"
                            << Uuid::random().string() << "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: "
                            << type << "; charset=utf-8\r\n\r\n" << body << "\r\n";
        return ImapFolder{env, user.name, "INBOX"}.append(file);
    }
};

TEST(ReaderComposeServer, ASendStoppedByABadRecipientMarksItsRowUntilTheAddressIsFixed) {
    ReaderComposeApp app("egon", "reader-compose-marks");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    int main = -1;
    ASSERT_TRUE(app.session.waitUntil([&] { return (main = mainWindowIndex(app.session)) >= 0; }));
    app.session.key("Ctrl+N", main);
    int window = -1;
    ASSERT_TRUE(app.session.waitUntil([&] { return (window = windowIndex(app.session, "New Message")) >= 0; }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("toField").has_value(); }));
    app.session.click(app.item("toField"));
    app.session.type("elsa@", window);
    app.session.click(app.item("subjectField"));
    app.session.type("Friday", window);
    EXPECT_FALSE(app.item("recipientProblem")) << "no mark before a send was tried";

    app.session.click(app.item("sendButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("recipientProblem").has_value(); }))
        << app.session.logFile();
    EXPECT_EQ(app.session.itemsNamed("recipientProblem").size(), 1u) << "only the To row has a problem";
    const auto problems = ComposePreflight::problems("elsa@", ComposePreflight::Field::to);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(app.property(window, "recipientProblem", "help"), problems[0].message());
    app.snapshot("compose-recipient-marks", window);

    // The mark follows the typing: the completed address clears it (Backspace opens the chip
    // for editing again).
    const std::string elsa = app.env.user("elsa").address;
    ASSERT_TRUE(elsa.starts_with("elsa@"));
    app.session.click(app.item("toField"));
    app.session.key("Backspace", window);
    app.session.type(elsa.substr(5), window);
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.item("recipientProblem").has_value(); }))
        << app.property(window, "recipientProblem", "help");
}

TEST(ReaderComposeServer, TheReplyBoxPicksItsSenderFromTheComposeWindowsListOfAddresses) {
    ReaderComposeApp app("elsa", "reader-compose-from");
    // A second address to send from, so there is a choice.
    auto account = app.account;
    const std::string alias = "Elsa.Club@example.test";
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "Elsa at the Club", alias, std::nullopt, "", "", false)};
    ASSERT_TRUE(AccountStore(app.session.dataHome() / "Corvane").save({account}));
    const std::string subject = "Friday " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.deliver(subject, "Emma <" + app.env.user("emma").address + ">"), "");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;

    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("rowSubject", subject).has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    app.session.click(app.item("rowSubject", subject));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyBody").has_value(); }));
    const auto body = *app.item("dockedReplyBody");
    app.session.click(body);
    app.session.type("See you there.", body.window);

    // The compact control: the address alone, no name.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("fromButton").has_value(); })) << app.session.logFile();
    EXPECT_TRUE(app.item("fromAddress", app.user.address).has_value());
    EXPECT_FALSE(app.item("fromName").has_value());
    app.session.click(app.item("fromButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("fromOption").size() == 2; }))
        << app.session.logFile();
    EXPECT_TRUE(app.item("fromOptionTitle", "Elsa at the Club").has_value());
    app.snapshot("docked-reply-from-picker", body.window);

    // The alias becomes the reply's sender, as written.
    app.session.click(app.item("fromOptionTitle", "Elsa at the Club"));
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("fromAddress", alias).has_value(); }))
        << app.session.logFile();
    EXPECT_FALSE(app.item("fromOption").has_value()) << "the list closes on a pick";
    app.snapshot("docked-reply-from-alias", body.window);
}

// The reader keeps its web view through a plain message; what it held before is covered until
// its next page is in, and a return to the same formatted message shows that page again at once.
TEST(ReaderComposeServer, AFormattedMessageAfterAPlainOneShowsItsOwnPage) {
    ReaderComposeApp app("emma", "reader-compose-kept-page");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto spring = "Spring issue " + tag, lunch = "Lunch " + tag, autumn = "Autumn issue " + tag;
    const std::string from = "Egon <" + app.env.user("egon").address + ">";
    ASSERT_EQ(app.deliver(spring, from, "text/html", "<h2>Spring issue</h2><p>Blossom walks.</p>", 15), "");
    ASSERT_EQ(app.deliver(lunch, from, "text/plain", "Shall we have lunch on Friday?", 16), "");
    ASSERT_EQ(app.deliver(autumn, from, "text/html", "<h2>Autumn issue</h2><p>Apples.</p>", 17), "");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("rowSubject", spring).has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    const auto open = [&](const std::string& subject, bool formatted) {
        app.session.click(app.item("rowSubject", subject));
        return app.session.waitUntil([&] {
            if (!app.item("readerSubject", subject)) return false;
            return formatted ? app.item("readerPageLoaded").has_value() && !app.item("readerPageCover").has_value()
                             : app.item("readerBody").has_value();
        });
    };
    for (const auto& [subject, formatted] : std::vector<std::pair<std::string, bool>>{
             {spring, true}, {lunch, false}, {autumn, true}, {lunch, false}, {autumn, true}})
        EXPECT_TRUE(open(subject, formatted)) << subject << "\n" << app.session.logFile();
    // The main window found again: a tooltip closing as the pointer leaves renumbers the windows.
    app.session.hover(nullptr);
    int main = -1;
    ASSERT_TRUE(app.session.waitUntil([&] { return (main = mainWindowIndex(app.session)) >= 0; }));
    app.snapshot("reader-kept-page", main);
}

}  // namespace
}  // namespace corvane::testing
