// Servers whose certificates come from an authority the system doesn't know, as a person meets
// them adding an account: the trust sheet asks about the IMAP server's certificate and then about
// the SMTP server's, each pinned at its own host and port, and mail goes out and arrives; a send
// the server refuses shows in the Outbox row's text, on the sidebar's Outbox badge and in a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "ImapFolder.h"
#include "MIME/ParsedMessage.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kTrustingSender = "trudi";
const char* kTrustingRecipient = "tomas";

std::string pinEndpoint(const MailServerEnv& env, std::uint16_t port) { return env.host() + ":" + std::to_string(port); }

// The app on a desktop whose trust store lacks the harness's CA (no SSL_CERT_FILE), with a
// notice server of its own on the app's session bus, its calls written to $HOME/notices.jsonl.
struct UntrustedServersApp {
    MailServerEnv env = MailServerEnv::load();
    const fixtures::MailServerUser& user = env.user(kTrustingSender);
    std::unique_ptr<ViewTestSession> session;
    std::filesystem::path output;
    int main = -1;

    explicit UntrustedServersApp(const std::string& name) {
        AppDesktop::Launch launch;
        launch.password = {Uuid::random().string(), "unused"};
        auto o = AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
        // The recorder owns its name before the app looks for a notice server.
        o.arguments[1] = "\"$NOTICE_RECORDER\" \"$DBUS_SESSION_BUS_ADDRESS\" \"$HOME/notices.jsonl\" &\n"
                         "i=0; until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                         "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2>/dev/null | "
                         "grep -q true; do [ $i -lt 400 ] || exit 1; sleep 0.05; i=$((i+1)); done\n" +
                         o.arguments[1];
        o.environment.push_back({"NOTICE_RECORDER", CORVANE_NOTICE_RECORDER});
        output = o.outputDirectory;
        session = std::make_unique<ViewTestSession>(o);
        std::filesystem::create_directories(session->configHome() / "Corvane");
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json") << R"({"undoSendSeconds": 2})";
    }

    std::optional<ViewItem> named(const std::string& objectName, const std::string& text) {
        for (const auto& item : session->itemsNamed(objectName))
            if (item.text == text) return item;
        return std::nullopt;
    }
    void clickNamed(const std::string& objectName) {
        ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed(objectName).size() == 1; })) << objectName;
        ASSERT_TRUE(session->click(session->itemsNamed(objectName)[0])) << objectName;
    }
    void retype(const std::string& objectName, const std::string& text) {
        const auto fields = session->itemsNamed(objectName);
        ASSERT_EQ(fields.size(), 1U) << objectName;
        ASSERT_TRUE(session->click(fields[0]));
        ASSERT_TRUE(session->key("Ctrl+A", main));
        ASSERT_TRUE(session->type(text, main));
        ASSERT_TRUE(session->waitUntil([&] { return texts(*session, objectName) == std::vector<std::string>{text}; }))
            << objectName;
    }
    // The address typed in the welcome window, then the wizard walked to its servers step, where
    // the harness's servers are typed in: IMAP over TLS and SMTP over TLS.
    void openAtServers() {
        const auto failed = session->start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Welcome to Corvane") >= 0; }))
            << session->logFile();
        const int welcome = windowIndex(*session, "Welcome to Corvane");
        ASSERT_TRUE(session->key("Right", welcome));
        ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("emailField").empty(); }));
        ASSERT_TRUE(session->click(session->itemsNamed("emailField")[0]));
        ASSERT_TRUE(session->type(user.address, welcome));
        clickNamed("setUpButton");
        ASSERT_TRUE(session->waitUntil(
            [&] { return texts(*session, "wizardEmail") == std::vector<std::string>{user.address}; }))
            << session->logFile();
        main = windowIndex(*session, "Corvane");
        ASSERT_GE(main, 0);
        retype("wizardName", "Trudi Example");
        clickNamed("wizardContinue");
        ASSERT_TRUE(session->waitUntil([&] {
            return texts(*session, "appPasswordHeading") == std::vector<std::string>{"Your mail password"};
        }, std::chrono::seconds(60))) << session->logFile();
        retype("wizardPassword", user.password);
        clickNamed("wizardContinue");
        ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("wizardImapHost").size() == 1; }));
        retype("wizardUsername", user.name);
        retype("wizardImapHost", env.host());
        retype("wizardImapPort", std::to_string(env.imapsPort()));
        retype("wizardSmtpHost", env.host());
        retype("wizardSmtpPort", std::to_string(env.smtpsPort()));
    }
    // The sheet shows the certificate of `server` (and no other); the comparison ticked, it is trusted.
    void trustThroughTheSheet(const std::string& server, const std::string& grab) {
        ASSERT_TRUE(session->waitUntil([&] { return shows(*session, "certificateDetail", server); },
                                       std::chrono::seconds(60)))
            << "the sheet should ask about " << server << ", it shows "
            << ::testing::PrintToString(texts(*session, "certificateDetail")) << " " << session->logFile();
        EXPECT_TRUE(shows(*session, "certificateTitle", "Corvane can't verify " + env.host()));
        EXPECT_FALSE(session->grab(grab, main).empty());
        clickNamed("certificateCompared");
        clickNamed("certificateTrust");
    }
    int windowTitled(const std::string& title) {
        for (const auto& w : session->request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
        return -1;
    }
    // A new message written in the compose window and sent.
    void send(const std::string& to, const std::string& subject, const std::string& body) {
        ASSERT_TRUE(session->waitUntil([&] { return !session->itemsShowing("New Message").empty(); }));
        ASSERT_TRUE(session->click(session->itemsShowing("New Message").front()));
        ASSERT_TRUE(session->waitUntil([&] { return windowTitled("New Message") >= 0; })) << session->logFile();
        const int window = windowTitled("New Message");
        for (const auto& [field, text] : {std::pair{"toField", to}, {"subjectField", subject}, {"bodyField", body}}) {
            ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed(field).size() == 1; })) << field;
            ASSERT_TRUE(session->click(session->itemsNamed(field)[0]));
            ASSERT_TRUE(session->key("Ctrl+End", window));
            ASSERT_TRUE(session->type(text, window));
        }
        ASSERT_TRUE(session->waitUntil([&] { return windowTitled(subject) >= 0; }));
        ASSERT_TRUE(session->click(session->itemsNamed("sendButton").at(0)));
        ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("sendButton").empty(); }));
    }
    // The count at the end of the sidebar row titled `title`, if it shows one.
    std::optional<ViewItem> sidebarCount(const std::string& title) {
        const auto row = named("mailboxTitle", title);
        if (!row) return std::nullopt;
        for (const auto& count : session->itemsNamed("sidebarCount")) {
            const double middle = count.y + count.height / 2;
            if (count.window == row->window && middle >= row->y && middle <= row->y + row->height) return count;
        }
        return std::nullopt;
    }
    std::vector<nlohmann::json> notices() {
        std::vector<nlohmann::json> lines;
        std::ifstream log(session->home() / "notices.jsonl");
        for (std::string line; std::getline(log, line);)
            if (auto parsed = nlohmann::json::parse(line, nullptr, false); !parsed.is_discarded()) lines.push_back(parsed);
        return lines;
    }
    std::vector<std::string> pinnedEndpoints() {
        std::ifstream file(session->configHome() / "Corvane" / "Defaults.json");
        const auto defaults = nlohmann::json::parse(file, nullptr, false);
        std::vector<std::string> endpoints;
        if (defaults.is_object() && defaults.contains("security.tlsPins.endpoints"))
            for (const auto& key : defaults["security.tlsPins.endpoints"]) endpoints.push_back(key.get<std::string>());
        return endpoints;
    }
};

TEST(CertificateTrustServer, BothServersCertificatesAreTrustedEachAtItsEndpointAndAFailedSendIsShownWhereOneLooks) {
    UntrustedServersApp app("certificate-trust-both");
    ASSERT_NO_FATAL_FAILURE(app.openAtServers());
    ViewTestSession& session = *app.session;

    // The IMAP server is signed in to first: its certificate is asked about first.
    app.clickNamed("testConnection");
    ASSERT_NO_FATAL_FAILURE(app.trustThroughTheSheet(pinEndpoint(app.env, app.env.imapsPort()), "trust-imap"));
    // Tested again, IMAP passes on its pin; now the SMTP server's certificate is the one refused.
    ASSERT_NO_FATAL_FAILURE(app.trustThroughTheSheet(pinEndpoint(app.env, app.env.smtpsPort()), "trust-smtp"));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "testSuccess", "Signed in to IMAP and SMTP."); },
                                  std::chrono::seconds(60)))
        << session.logFile() << ::testing::PrintToString(texts(session, "testFailure"))
        << ::testing::PrintToString(texts(session, "certificateDetail"));
    EXPECT_TRUE(session.itemsNamed("certificateTrustSheet").empty());
    // Each endpoint holds its own pin.
    auto pinned = app.pinnedEndpoints();
    std::ranges::sort(pinned);
    auto expected = std::vector<std::string>{pinEndpoint(app.env, app.env.imapsPort()), pinEndpoint(app.env, app.env.smtpsPort())};
    std::ranges::sort(expected);
    EXPECT_EQ(pinned, expected);

    app.clickNamed("wizardContinue");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardAdd").size() == 1; }));
    app.clickNamed("wizardAdd");
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "accountHeading", "Trudi Example"); },
                                  std::chrono::seconds(60)))
        << session.logFile();

    // A message goes out over the trusted SMTP server and arrives.
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Trusted both ways " + tag;
    ASSERT_NO_FATAL_FAILURE(app.send(app.env.user(kTrustingRecipient).address, subject, "Sent through a pinned server."));
    const ImapFolder inbox{app.env, kTrustingRecipient, "INBOX"};
    ASSERT_TRUE(session.waitUntil([&] { return inbox.uidsWithSubject(tag).size() == 1; }, std::chrono::seconds(90)))
        << session.logFile() << " " << session.grab("not-sent", app.main);
    const ParsedMessage received(inbox.raw(inbox.uidsWithSubject(tag)[0]));
    EXPECT_EQ(received.subject, subject);
    ASSERT_EQ(received.from.size(), 1U);
    EXPECT_EQ(received.from[0].email, app.user.address);

    // A recipient the server refuses: the send fails for good.
    const std::string refused = "Refused " + tag;
    ASSERT_NO_FATAL_FAILURE(app.send("nobody@elsewhere.invalid", refused, "This one can't go."));
    // A notice says so, with the reason.
    std::optional<nlohmann::json> notice;
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& line : app.notices())
            if (line.value("method", "") == "Notify" && line.value("summary", "") == "Couldn't send \u201C" + refused + "\u201D")
                notice = line;
        return notice.has_value();
    }, std::chrono::seconds(90))) << session.logFile() << " " << session.grab("no-notice", app.main);
    // The body: the account, then the reason and the ending, as markup (the recorder takes it).
    std::string body = notice->value("body", "");
    body = body.substr(body.rfind('\n') + 1);
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""},
                                            {"&amp;", "&"}})
        for (std::size_t at; (at = body.find(entity)) != std::string::npos;) body.replace(at, std::strlen(entity), character);
    const std::string ending = " It's waiting in the Outbox.";
    ASSERT_TRUE(body.ends_with(ending) && body.size() > ending.size()) << body;
    const std::string reason = body.substr(0, body.size() - ending.size());

    // The sidebar's Outbox badge turns to the alert: one message, not sent.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto count = app.sidebarCount("Outbox");
        if (!count || count->text != "1") return false;
        for (const auto& alert : session.itemsNamed("sidebarCountAlert"))
            if (alert.contains(*count) || (alert.window == count->window && std::abs(alert.x - count->x) < 1 &&
                                           std::abs(alert.y - count->y) < 3))
                return true;
        return false;
    })) << session.grab("no-outbox-alert", app.main);
    EXPECT_FALSE(session.grab("outbox-badge", app.main).empty());

    // The Outbox row says why in its text, not only in a tooltip.
    for (int attempt = 0; attempt < 5 && session.itemsNamed("outboxView").empty(); ++attempt) {
        if (const auto row = app.named("mailboxTitle", "Outbox")) session.click(*row);
        session.waitUntil([&] { return !session.itemsNamed("outboxView").empty(); }, std::chrono::seconds(5));
    }
    ASSERT_FALSE(session.itemsNamed("outboxView").empty());
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "outboxSubject", refused); }));
    const auto subjectItem = app.named("outboxSubject", refused);
    ASSERT_TRUE(subjectItem);
    std::optional<ViewItem> note;
    for (const auto& row : session.itemsNamed("outboxRow")) {
        if (!row.contains(*subjectItem)) continue;
        for (const auto& item : session.itemsNamed("outboxRowNote"))
            if (row.contains(item)) note = item;
        EXPECT_TRUE(std::ranges::any_of(session.textsInside(row), [](const std::string& t) { return t == "Not sent"; }));
    }
    ASSERT_TRUE(note) << ::testing::PrintToString(texts(session, "outboxRowNote"));
    EXPECT_EQ(note->text.value_or(""), reason);
    EXPECT_EQ(note->textFormat, 0);
    // The pointer rests on the page's title: no tooltip in the picture.
    if (const auto title = session.itemsNamed("outboxTitle"); !title.empty()) session.hover(&title.front());
    const auto shots = session.request({{"cmd", "snapshot"}, {"window", app.main}, {"name", "OutboxNotSent"},
                                        {"folder", app.output.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
}

}  // namespace
}  // namespace corvane::testing
