// Servers whose certificates come from an authority the system doesn't know, as a person meets
// them adding an account: the trust sheet asks about the IMAP server's certificate (over TLS or
// STARTTLS, on any port) and then about the SMTP server's, each pinned at its own host and port,
// and mail goes out and arrives; a send
// the server refuses, or one held by an SMTP certificate not trusted yet, shows in the Outbox row's
// text, on the sidebar's Outbox badge and in a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "MIME/ParsedMessage.h"
#include "ServerAccount.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "WireLog.h"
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
    const fixtures::MailServerUser& user;
    std::unique_ptr<ViewTestSession> session;
    std::filesystem::path output;
    int main = -1;

    // `saved`: an account set up earlier whose IMAP server's certificate alone was trusted: its
    // password and that pin in the keyring, the SMTP server's certificate unknown.
    UntrustedServersApp(const std::string& name, const std::string& userName,
                        std::optional<MailAccount> saved = std::nullopt)
        : user(env.user(userName)) {
        AppDesktop::Launch launch;
        launch.password = {saved ? saved->id.string() : Uuid::random().string(), saved ? user.password : "unused"};
        auto o = AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
        std::string& script = o.arguments[1];
        if (saved) {
            const std::string unlocked = "unset ACCOUNT_PASSWORD\n";
            script.replace(script.find(unlocked), unlocked.size(),
                           unlocked + "openssl x509 -in \"$SERVER_CERT\" -outform DER | sha256sum | cut -d' ' -f1 | "
                                      "tr -d '\\n' | secret-tool store --label=Corvane service app.tandrel.corvane "
                                      "account \"tls-pin:$IMAP_ENDPOINT\" || exit 1\n");
            o.environment.push_back({"SERVER_CERT", env.certFile()});
            o.environment.push_back({"IMAP_ENDPOINT", pinEndpoint(env, env.imapsPort())});
        }
        // The recorder owns its name before the app looks for a notice server.
        script = "\"$NOTICE_RECORDER\" \"$DBUS_SESSION_BUS_ADDRESS\" \"$HOME/notices.jsonl\" &\n"
                 "i=0; until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                 "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2>/dev/null | "
                 "grep -q true; do [ $i -lt 400 ] || exit 1; sleep 0.05; i=$((i+1)); done\n" +
                 script;
        o.environment.push_back({"NOTICE_RECORDER", CORVANE_NOTICE_RECORDER});
        output = o.outputDirectory;
        session = std::make_unique<ViewTestSession>(o);
        std::filesystem::create_directories(session->configHome() / "Corvane");
        nlohmann::json defaults{{"undoSendSeconds", 2}};
        if (saved) {
            EXPECT_TRUE(AccountStore(session->dataHome() / "Corvane").save({*saved}));
            defaults["corvane.onboardingShown"] = true;
            defaults["security.tlsPins.endpoints"] = {pinEndpoint(env, env.imapsPort())};
        }
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json") << defaults.dump();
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
    // Picks `choice` in the combo box `objectName` as a person does: opens it, clicks the entry.
    void choose(const std::string& objectName, const std::string& choice) {
        clickNamed(objectName);
        ASSERT_TRUE(session->waitUntil([&] { return !session->itemsShowing(choice).empty(); })) << choice;
        ASSERT_TRUE(session->click(session->itemsShowing(choice).back()));
        const auto shown = [&] {
            const auto boxes = session->itemsNamed(objectName);
            if (boxes.size() != 1) return std::vector<std::string>{};
            return session->textsInside(boxes[0]);
        };
        ASSERT_TRUE(session->waitUntil([&] { return shown() == std::vector<std::string>{choice}; }))
            << ::testing::PrintToString(shown());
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
        // The address last: its suggestions list opens under the To field, where a later click
        // meant for the subject would land on it instead.
        for (const auto& [field, text] : {std::pair{"subjectField", subject}, {"bodyField", body}, {"toField", to}}) {
            ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed(field).size() == 1; })) << field;
            ASSERT_TRUE(session->click(session->itemsNamed(field)[0]));
            ASSERT_TRUE(session->key("Ctrl+End", window));
            ASSERT_TRUE(session->type(text, window));
        }
        ASSERT_TRUE(session->waitUntil([&] { return windowTitled(subject) >= 0; }))
            << session->grab("compose-before-send", window) << " " << ::testing::PrintToString(texts(*session, "subjectField"));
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
    // The item of `objectName` inside the Outbox row of `subject`.
    std::optional<ViewItem> inOutboxRow(const std::string& subject, const std::string& objectName) {
        const auto shown = named("outboxSubject", subject);
        if (!shown) return std::nullopt;
        for (const auto& row : session->itemsNamed("outboxRow")) {
            if (!row.contains(*shown)) continue;
            for (const auto& item : session->itemsNamed(objectName))
                if (row.contains(item)) return item;
        }
        return std::nullopt;
    }
    // The sidebar's Outbox count, when it is drawn on the alert badge.
    std::optional<std::string> alertedOutboxCount() {
        const auto count = sidebarCount("Outbox");
        if (!count) return std::nullopt;
        for (const auto& alert : session->itemsNamed("sidebarCountAlert"))
            if (alert.window == count->window && std::abs(alert.y + alert.height / 2 - (count->y + count->height / 2)) < 2)
                return count->text;
        return std::nullopt;
    }
    void openOutbox() {
        for (int attempt = 0; attempt < 5 && session->itemsNamed("outboxView").empty(); ++attempt) {
            if (const auto row = named("mailboxTitle", "Outbox")) session->click(*row);
            session->waitUntil([&] { return !session->itemsNamed("outboxView").empty(); }, std::chrono::seconds(5));
        }
        ASSERT_FALSE(session->itemsNamed("outboxView").empty());
    }
    void snapshot(const std::string& name) {
        // The pointer rests on the page's title: no tooltip in the picture.
        if (const auto title = session->itemsNamed("outboxTitle"); !title.empty()) session->hover(&title.front());
        const auto shots = session->request({{"cmd", "snapshot"}, {"window", main}, {"name", name},
                                             {"folder", output.string()}, {"theme", "Corvane.Kit/Theme"}});
        EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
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
    UntrustedServersApp app("certificate-trust-both", kTrustingSender);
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
    ASSERT_TRUE(session.waitUntil([&] { return app.alertedOutboxCount() == "1"; }))
        << session.grab("no-outbox-alert", app.main);
    EXPECT_FALSE(session.grab("outbox-badge", app.main).empty());

    // The Outbox row says why in its text, not only in a tooltip.
    ASSERT_NO_FATAL_FAILURE(app.openOutbox());
    ASSERT_TRUE(session.waitUntil([&] { return app.inOutboxRow(refused, "outboxRowNote").has_value(); }))
        << ::testing::PrintToString(texts(session, "outboxRowNote"));
    const auto note = app.inOutboxRow(refused, "outboxRowNote");
    EXPECT_EQ(note->text.value_or(""), reason);
    EXPECT_EQ(note->textFormat, 0);
    const auto chip = app.inOutboxRow(refused, "paperChipText");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text.value_or(""), "Not sent");
    app.snapshot("OutboxNotSent");
}

// An IMAP server with STARTTLS on a port of its own (not 143) and a certificate of its own: over
// SSL/TLS there the wizard says which server the secure connection failed with; over STARTTLS the
// trust sheet asks about that server's certificate, then the SMTP server's, and the test passes.
TEST(CertificateTrustServer, AnIMAPServerWithSTARTTLSOnAPortOfItsOwnIsTrustedThroughTheSheet) {
    UntrustedServersApp app("certificate-trust-starttls", kTrustingSender);
    ASSERT_NE(app.env.imapPort(), 143);
    ASSERT_NO_FATAL_FAILURE(app.openAtServers());
    ViewTestSession& session = *app.session;
    app.retype("wizardImapPort", std::to_string(app.env.imapPort()));

    app.clickNamed("testConnection");
    ASSERT_TRUE(session.waitUntil([&] {
        return shows(session, "testFailure", "A secure connection to the IMAP server couldn't be established.");
    }, std::chrono::seconds(60))) << ::testing::PrintToString(texts(session, "testFailure")) << " " << session.logFile();
    EXPECT_TRUE(session.itemsNamed("certificateTrustSheet").empty());

    ASSERT_NO_FATAL_FAILURE(app.choose("wizardImapSecurity", "STARTTLS"));
    app.clickNamed("testConnection");
    ASSERT_NO_FATAL_FAILURE(app.trustThroughTheSheet(pinEndpoint(app.env, app.env.imapPort()), "trust-imap-starttls"));
    ASSERT_NO_FATAL_FAILURE(app.trustThroughTheSheet(pinEndpoint(app.env, app.env.smtpsPort()), "trust-smtp-after-starttls"));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "testSuccess", "Signed in to IMAP and SMTP."); },
                                  std::chrono::seconds(60)))
        << session.logFile() << ::testing::PrintToString(texts(session, "testFailure"));
    auto pinned = app.pinnedEndpoints();
    std::ranges::sort(pinned);
    auto expected = std::vector<std::string>{pinEndpoint(app.env, app.env.imapPort()), pinEndpoint(app.env, app.env.smtpsPort())};
    std::ranges::sort(expected);
    EXPECT_EQ(pinned, expected);
}

// The account as it was left when only the IMAP server's certificate could be pinned: a message
// sent waits on the refused SMTP certificate, and says so in the Outbox row, on the sidebar's badge
// and in a notice; the account form's test then asks about the SMTP server's certificate, and
// once it is trusted, Send Now delivers the message.
TEST(CertificateTrustServer, AMessageHeldByAnUntrustedSMTPServerIsShownThenSentOnceTheFormTrustsIt) {
    const auto env = MailServerEnv::load();
    auto account = serverAccount(env, env.user(kTrustingRecipient));
    account.name = "Tomas Example";
    UntrustedServersApp app("certificate-trust-smtp", kTrustingRecipient, account);
    ViewTestSession& session = *app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // The account as saved; its IMAP server passes on the stored pin once the pins are loaded.
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "accountHeading", "Tomas Example"); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "").ends_with("Corvane")) app.main = w.value("index", -1);
        return app.main >= 0;
    }));

    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Held by a certificate " + tag;
    ASSERT_NO_FATAL_FAILURE(app.send(app.env.user(kTrustingSender).address, subject, "Waiting for the SMTP pin."));
    // A notice: the message is held, to be tried again.
    ASSERT_TRUE(session.waitUntil([&] {
        return shows(session, "toastText", "Not sent yet: \u201C" + subject + "\u201D \u2014 Corvane will retry");
    }, std::chrono::seconds(60))) << session.logFile() << " " << session.grab("no-retry-toast", app.main);
    ASSERT_TRUE(session.waitUntil([&] { return app.alertedOutboxCount() == "1"; }))
        << session.grab("no-outbox-alert", app.main);

    ASSERT_NO_FATAL_FAILURE(app.openOutbox());
    ASSERT_TRUE(session.waitUntil([&] { return app.inOutboxRow(subject, "outboxRowNote").has_value(); }))
        << ::testing::PrintToString(texts(session, "outboxRowNote"));
    const std::string note = app.inOutboxRow(subject, "outboxRowNote")->text.value_or("");
    EXPECT_NE(note.find(" Trying again at "), std::string::npos) << note;
    EXPECT_EQ(app.inOutboxRow(subject, "paperChipText")->text.value_or(""), "Not sent yet");
    app.snapshot("OutboxHeldByCertificate");

    // The account form's test: IMAP passes on its pin, and the sheet asks about the SMTP server.
    session.key("Ctrl+,", app.main);
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "General") >= 0; }));
    app.clickNamed("paneRow_accounts");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("accountRow").size() == 1; }));
    app.clickNamed("accountRow");
    app.clickNamed("editAccount");
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "formName", "Tomas Example"); }));
    app.clickNamed("formTest");
    const int main = app.main;
    app.main = windowIndex(session, "Accounts");
    ASSERT_NO_FATAL_FAILURE(app.trustThroughTheSheet(pinEndpoint(app.env, app.env.smtpsPort()), "form-trust-smtp"));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "formTestSuccess", "Connected to IMAP and SMTP successfully."); },
                                  std::chrono::seconds(60)))
        << ::testing::PrintToString(texts(session, "formTestFailure"));
    app.clickNamed("formCancel");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formCancel").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] { return AppDesktop(session).closeWindow("Accounts"); }));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Accounts") < 0; }));
    app.main = main;

    // Send Now: the message goes out over the trusted server at once (the retry would come only a
    // minute after the failure) and arrives.
    ASSERT_TRUE(session.waitUntil([&] { return app.inOutboxRow(subject, "outboxSendNow").has_value(); }));
    ASSERT_TRUE(session.click(app.inOutboxRow(subject, "outboxSendNow")));
    const ImapFolder inbox{app.env, kTrustingSender, "INBOX"};
    ASSERT_TRUE(session.waitUntil([&] { return inbox.uidsWithSubject(tag).size() == 1; }, std::chrono::seconds(30)))
        << session.logFile() << " " << session.grab("still-held", app.main);
    EXPECT_EQ(ParsedMessage(inbox.raw(inbox.uidsWithSubject(tag)[0])).subject, subject);
    ASSERT_TRUE(session.waitUntil([&] { return !app.alertedOutboxCount().has_value(); }));
}

// A start on an account whose IMAP server's certificate was trusted through the sheet: the very
// first connection passes on the stored pin, so the Inbox is synced once, at once, and the
// watcher's IDLE goes out in the first seconds, not after a refused handshake's back-off.
TEST(CertificateTrustServer, AStartOnATrustedServerPassesOnThePinFromTheFirstConnection) {
    const auto env = MailServerEnv::load();
    auto account = serverAccount(env, env.user(kTrustingRecipient));
    account.name = "Tomas Example";
    const WireLog wire(env, kTrustingRecipient);
    UntrustedServersApp app("certificate-trust-start", kTrustingRecipient, account);
    ViewTestSession& session = *app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return WireLog::count(wire.commands(), WireLog::idles) > 0; },
                                  std::chrono::seconds(60)))
        << WireLog::shown(wire.commands()) << session.logFile();
    // Time for the pass that a late watcher's arrival would set off.
    std::this_thread::sleep_for(std::chrono::seconds(5));

    const auto sent = wire.commands();
    ASSERT_FALSE(sent.empty());
    // One pass: a body read for the reader may select the Inbox again, but searches nothing.
    EXPECT_EQ(WireLog::count(sent, WireLog::searchesAll), 1u) << WireLog::shown(sent);
    for (const auto& is : {WireLog::selectsInbox, WireLog::idles}) {
        const auto first = std::find_if(sent.begin(), sent.end(), [&](const auto& command) { return is(command.text); });
        ASSERT_NE(first, sent.end()) << WireLog::shown(sent);
        EXPECT_LT(first->at - sent.front().at, 3.0) << WireLog::shown(sent);
    }
}

}  // namespace
}  // namespace corvane::testing
