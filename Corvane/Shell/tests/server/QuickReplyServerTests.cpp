// The reply box under a message and the templates sheet in the real app against the harness's
// servers: the recipients chip sums up who gets the reply, its editor switches to Reply All, a
// send stops at a file the text mentions until Send Anyway, and the reply reaches both the sender
// and the other recipient in the thread; the templates sheet
// adds a template, names it as typed and shows its blanks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kQuickReplyUser = "xena";

struct QuickReplyApp : SignedInApp {
    explicit QuickReplyApp(const std::string& name)
        : SignedInApp(kQuickReplyUser, name, R"({"corvane.onboardingShown": true, "undoSendSeconds": 2})") {}

    // A message to this user in the Inbox, from `from` and copied to `cc`.
    std::string deliver(const std::string& subject, const std::string& messageID, const std::string& from,
                        const std::string& cc) {
        const auto file = session.home() / (Uuid::random().string() + ".eml");
        std::ofstream(file) << "From: " << from << "\r\nTo: Xena <" << user.address << ">\r\nCc: " << cc
                            << "\r\nSubject: " << subject << "\r\nDate: Thu, 17 Dec 2026 09:00:00 +0000\r\nMessage-ID: "
                            << messageID << "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                            << "Shall we meet at noon?\r\n";
        return curlOutput("curl -sS --cacert '" + env.caFile() + "' --user '" + user.name + ":" + user.password +
                          "' --url 'imaps://" + env.host() + ":" + std::to_string(env.imapsPort()) + "/INBOX' -T '" +
                          file.string() + "' 2>&1");
    }
    std::optional<ViewItem> item(const std::string& objectName, const std::string& text = "") {
        for (const auto& found : session.itemsNamed(objectName))
            if (text.empty() || found.text == text) return found;
        return std::nullopt;
    }
    void snapshot(const std::string& name, int window) {
        const auto folder = std::filesystem::path(session.logFile()).parent_path();
        const auto reply = session.request({{"cmd", "snapshot"}, {"window", window}, {"name", name},
                                            {"folder", folder.string()}, {"theme", "Corvane.Kit/Theme"}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
    }

};

TEST(QuickReplyServer, TheRecipientsChipSwitchesToReplyAllAndTheReplyReachesEveryone) {
    QuickReplyApp app("quick-reply-all");
    const auto& bob = app.env.user("tilda");
    const auto& carol = app.env.user("udo");
    const std::string subject = "Noon plans " + Uuid::random().string().substr(0, 6);
    const std::string messageID = "<quick-" + Uuid::random().string() + "@example.test>";
    ASSERT_EQ(app.deliver(subject, messageID, "Bob Stone <" + bob.address + ">", "Carol <" + carol.address + ">"), "");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;

    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("rowSubject", subject).has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    app.session.click(app.item("rowSubject", subject));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyBody").has_value(); })) << app.session.logFile();
    const auto body = *app.item("dockedReplyBody");
    app.session.click(body);
    app.session.type("Noon works for me, the agenda is attached.", body.window);

    // The chip names the sender by first name; Reply All adds the copy recipient.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyRecipientSummary", "To Bob").has_value(); }))
        << app.session.logFile();
    app.session.click(app.item("dockedReplyRecipients"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyAll").has_value(); }));
    app.session.click(app.item("dockedReplyAll"));
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyRecipientSummary", "To Bob, +1").has_value(); }));
    app.snapshot("quick-reply-recipients", body.window);
    app.session.key("Escape", body.window);
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.item("dockedReplyAll").has_value(); }));

    // Ctrl+Return stops at the agenda the text mentions; Send Anyway sends it as it is.
    app.session.click(body);
    app.session.key("Ctrl+Return", body.window);
    ASSERT_TRUE(app.session.waitUntil([&] {
        return app.item("bannerMessage", "You wrote \u201Cattached\u201D but nothing is attached.")
            .has_value();
    })) << app.session.logFile();
    app.snapshot("quick-reply-attachment-banner", body.window);
    EXPECT_TRUE(app.item("bannerSecondaryAction", "Attach\u2026").has_value());
    app.session.click(app.item("bannerAction", "Send Anyway"));

    // Past the undo window both have it, in the thread of the message it answers.
    for (const char* name : {"tilda", "udo"}) {
        const ImapFolder inbox{app.env, name, "INBOX"};
        std::vector<std::string> uids;
        ASSERT_TRUE(app.session.waitUntil([&] { return !(uids = inbox.uidsWithSubject(subject)).empty(); },
                                          std::chrono::seconds(90)))
            << name << "\n" << app.session.logFile();
        const std::string raw = inbox.raw(uids.back());
        EXPECT_NE(raw.find("In-Reply-To: " + messageID), std::string::npos) << raw;
        EXPECT_NE(raw.find("Noon works for me, the agenda is attached."), std::string::npos) << raw;
    }

    // The next reply answers the sender alone; in its recipients the people in the mail are
    // suggested for a typed name.
    app.session.click(app.item("dockedReplyBody"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyRecipients").has_value(); }));
    EXPECT_TRUE(
        app.session.waitUntil([&] { return app.item("dockedReplyRecipientSummary", "To Bob").has_value(); }));
    app.session.click(app.item("dockedReplyRecipients"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("dockedReplyBccField").has_value(); }));
    app.session.click(app.item("dockedReplyBccField"));
    app.session.type("bo", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("recipientSuggestion").has_value(); }))
        << app.session.logFile();
    app.snapshot("quick-reply-suggestions", body.window);
}

TEST(QuickReplyServer, TheTemplatesSheetAddsATemplateAndShowsItsBlanks) {
    QuickReplyApp app("quick-reply-templates");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    // The main window may still be on its way when the process has started.
    int main = -1;
    ASSERT_TRUE(app.session.waitUntil([&] { return (main = mainWindowIndex(app.session)) >= 0; }));
    app.session.key("Ctrl+,", main);
    int settings = -1;
    ASSERT_TRUE(app.session.waitUntil([&] { return (settings = windowIndex(app.session, "General")) >= 0; }));
    app.session.click(app.item("paneRow_writing"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("editTemplates").has_value(); }));
    app.session.click(app.item("editTemplates"));
    // It opens on the first of the starting templates.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("templateEditor").has_value(); })) << app.session.logFile();
    const auto startRows = app.session.itemsNamed("templateRow").size();
    ASSERT_GT(startRows, 0u);

    app.session.click(app.item("addTemplate"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("templateRow").size() == startRows + 1; }));
    EXPECT_TRUE(app.item("templateRow", "New Template").has_value());
    EXPECT_TRUE(app.item("templateBlanks", "Blanks: {{first_name}}").has_value());
    const auto subjectField = *app.item("templateSubject");
    app.session.click(subjectField);
    app.session.type("About {{topic}}", settings);
    EXPECT_TRUE(app.session.waitUntil(
        [&] { return app.item("templateBlanks", "Blanks: {{topic}}, {{first_name}}").has_value(); }));
    const auto nameField = *app.item("templateName");
    app.session.click(nameField);
    app.session.key("Ctrl+A", settings);
    app.session.type("Follow-up", settings);
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("templateRow", "Follow-up").has_value(); }));
    app.snapshot("templates-sheet", settings);

    // Deleting leaves nothing selected.
    app.session.click(app.item("deleteTemplate"));
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("noTemplateSelected").has_value(); }));
    EXPECT_FALSE(app.item("templateRow", "Follow-up").has_value());
    app.session.click(app.item("templatesDone"));
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.item("noTemplateSelected").has_value(); }));
}

}  // namespace
}  // namespace corvane::testing
