// The compose window against the harness's servers: a message written with two attached files
// (one with a non-ASCII name) is saved to Drafts, sent, and read back from the recipient's
// mailbox; the Drafts copy is replaced on each save and gone after the send; the autosave leaves
// one copy however often it saves; a draft written when the app is killed comes back at the next
// start.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "AppProcess.h"
#include "Accounts/AccountStore.h"
#include "MIME/ParsedMessage.h"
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
using viewtest::ViewTestSession;

// Names of two mail server users: the app signs in as the first, while the second is only written
// to, their INBOX read directly to check what arrived.
const char* kSender = "lena";
const char* kRecipient = "oskar";

// A file: URL for a path, as a file manager hands it over.
std::string fileURL(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes are taken as unsigned: a UTF-8 byte above 0x7F held in a signed char would be
    // negative, which std::isalnum does not accept and which would index before the start of
    // `hex`. The Ü of a file name is the bytes C3 9C: 0xC3 >> 4 is 12, 'C', and 0xC3 & 15 is 3, so
    // it comes out as "%C3%9C".
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

struct ComposeApp : SignedInApp {
    // Constructing this does not start the app: the tests call session.start() themselves, so
    // files can be laid in the session's home first.
    explicit ComposeApp(const std::string& name)
        : SignedInApp(kSender, name, R"({"corvane.onboardingShown": true, "undoSendSeconds": 2})") {}

    // Index of the first visible window with exactly this title, or -1. It asks the app anew on
    // each call, so it can be polled in waitUntil; a reply without "windows" counts as no windows.
    int windowTitled(const std::string& title) {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
        return -1;
    }
    // Starts the app and opens a compose window to the recipient from a mailto link with this
    // one-word subject and the tag after it; the window's index, or -1.
    int composeFromLink(const std::string& word, const std::string& tag) {
        if (const auto failed = session.start()) {
            ADD_FAILURE() << *failed;
            return -1;
        }
        const AppDesktop desktop(session);
        EXPECT_EQ(desktop.secondLaunch({"mailto:" + env.user(kRecipient).address + "?subject=" + word + "%20" + tag}), 0);
        EXPECT_TRUE(session.waitUntil([&] { return windowTitled(word + " " + tag) >= 0; })) << session.logFile();
        return windowTitled(word + " " + tag);
    }
    // Clicks into the field and types `text` at its end.
    void typeInto(const std::string& field, const std::string& text, int window) {
        const auto items = session.itemsNamed(field);
        ASSERT_EQ(items.size(), 1u) << field;
        ASSERT_TRUE(session.click(items[0]));
        // The click may put the caret anywhere in text already there; Ctrl+End makes later calls
        // append, which the checks for the body followed by " Thanks." rely on.
        ASSERT_TRUE(session.key("Ctrl+End", window));
        ASSERT_TRUE(session.type(text, window));
    }

};

TEST(ComposeServer, AMessageWithTwoFilesIsSavedToDraftsOnceSentAndReadBackWhole) {
    ComposeApp app("compose-send");
    // The random tag in the subject lets the mailbox searches find this run's message alone,
    // whatever else the folders hold.
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Figures " + tag;
    const std::string body = "Here are the figures, " + tag + ".";
    const auto files = app.session.home() / "files";
    std::filesystem::create_directories(files);
    const std::string plainName = "figures.csv";
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // 'b' would become part of \x9C. The same goes for the 'e' after \x9F in the file's text.
    const std::string accentedName = "\xC3\x9C" "bersicht M\xC3\xA4rz.txt";  // Übersicht März.txt
    const std::string plainData = "month,total\nMarch,12\n";
    const std::string accentedData = "Gr\xC3\xBC\xC3\x9F" "e aus dem M\xC3\xA4rz\n";
    // Each stream is a temporary, closed at the end of its statement, so the contents are on disk
    // before the app is told of the files.
    std::ofstream(files / plainName) << plainData;
    std::ofstream(files / accentedName) << accentedData;

    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;

    // Files handed to the app open a compose window with them attached.
    const AppDesktop desktop(app.session);
    EXPECT_EQ(desktop.secondLaunch({fileURL(files / plainName), fileURL(files / accentedName)}), 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("attachmentChip").size() == 2; }))
        << app.session.logFile();
    // Without a subject the window has this generic title; once one is typed the title follows it,
    // while the index found here goes on being used.
    const int window = app.windowTitled("New Message");
    ASSERT_GE(window, 0);
    app.typeInto("toField", app.env.user(kRecipient).address, window);
    app.typeInto("subjectField", subject, window);
    app.typeInto("bodyField", body, window);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.windowTitled(subject) >= 0; }));
    EXPECT_FALSE(app.session.grab("compose-two-files", window).empty());
    const auto shots = app.session.request({{"cmd", "snapshot"}, {"window", window}, {"name", "Compose"},
                                            {"folder", app.options.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();

    // Ctrl+S saves to Drafts; a second save replaces the copy.
    const ImapFolder drafts{app.env, kSender, "Drafts"};
    ASSERT_TRUE(app.session.key("Ctrl+S", window));
    ASSERT_TRUE(app.session.waitUntil([&] { return drafts.uidsWithSubject(tag).size() == 1; })) << app.session.logFile();
    app.typeInto("bodyField", " Thanks.", window);
    // Must be read between the two saves. An IMAP message cannot be edited in place, so a new save
    // is a new UID: with {7} here, {7} later means not yet saved, {7, 8} the old copy still there,
    // and {8} a replacement.
    const auto firstCopy = drafts.uidsWithSubject(tag);
    ASSERT_TRUE(app.session.key("Ctrl+S", window));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto now = drafts.uidsWithSubject(tag);
        return now.size() == 1 && now != firstCopy;
    })) << app.session.logFile();
    EXPECT_NE(drafts.raw(drafts.uidsWithSubject(tag)[0]).find("Thanks."), std::string::npos);

    // Send: the window goes, the recipient gets the message, and the Drafts copy goes too.
    ASSERT_TRUE(app.session.click(app.session.itemsNamed("sendButton").at(0)));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("sendButton").empty(); }));
    const ImapFolder inbox{app.env, kRecipient, "INBOX"};
    // Delivery passes through the mail servers, so it gets a longer limit than the waits on the
    // app's own windows.
    ASSERT_TRUE(app.session.waitUntil([&] { return inbox.uidsWithSubject(tag).size() == 1; }, std::chrono::seconds(90)))
        << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return drafts.uidsWithSubject(tag).empty(); })) << app.session.logFile();

    const ParsedMessage received(inbox.raw(inbox.uidsWithSubject(tag)[0]));
    EXPECT_EQ(received.subject, subject);
    ASSERT_EQ(received.from.size(), 1u);
    EXPECT_EQ(received.from[0].email, app.user.address);
    ASSERT_EQ(received.to.size(), 1u);
    EXPECT_EQ(received.to[0].email, app.env.user(kRecipient).address);
    EXPECT_TRUE(received.cc.empty());
    EXPECT_TRUE(received.bcc().empty());
    ASSERT_TRUE(received.messageID);
    EXPECT_TRUE(received.messageID->ends_with("@example.test>")) << *received.messageID;
    EXPECT_TRUE(received.date);
    EXPECT_FALSE(received.inReplyTo);
    ASSERT_TRUE(received.textBody);
    // Searched for, not compared whole, so line endings around the text do not matter.
    EXPECT_NE(received.textBody->find(body + " Thanks."), std::string::npos) << *received.textBody;
    EXPECT_FALSE(received.htmlBody);
    ASSERT_EQ(received.attachments.size(), 2u);
    // The attachments are expected in the order the URLs were handed over.
    EXPECT_EQ(received.attachments[0].filename, plainName);
    EXPECT_EQ(received.attachments[0].data, plainData);
    EXPECT_EQ(received.attachments[0].mimeType, "text/csv");
    EXPECT_EQ(received.attachments[1].filename, accentedName);
    EXPECT_EQ(received.attachments[1].data, accentedData);
    EXPECT_EQ(received.attachments[1].mimeType, "text/plain");
}

TEST(ComposeServer, FiveAutosavesLeaveOneCopyInDrafts) {
    ComposeApp app("compose-autosave");
    const auto tag = Uuid::random().string().substr(0, 8);
    const int window = app.composeFromLink("Autosave", tag);
    ASSERT_GE(window, 0);

    // Each pause in the typing saves the draft again, over the copy before it.
    const ImapFolder drafts{app.env, kSender, "Drafts"};
    // Empty at first, so any single copy counts as new in round one; after that it holds the UIDs
    // of the last accepted copy.
    std::vector<std::string> before;
    for (int round = 1; round <= 5; ++round) {
        const std::string words = " Round " + std::to_string(round) + " " + tag + ".";
        app.typeInto("bodyField", words, window);
        ASSERT_TRUE(app.session.waitUntil([&] {
            const auto now = drafts.uidsWithSubject(tag);
            // The size is tested first, which makes now[0] valid. The copy must also be new and
            // hold this round's words, so a save made halfway through the typing is polled past.
            // `before` changes only on success, or the next poll would compare a copy with itself.
            if (now.size() != 1 || now == before || drafts.raw(now[0]).find(words) == std::string::npos) return false;
            before = now;
            return true;
        }, std::chrono::seconds(30))) << "one copy after save " << round << ": " << drafts.uidsWithSubject(tag).size()
                                      << "\n" << app.session.logFile();
    }
    const auto left = drafts.uidsWithSubject(tag);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(drafts.raw(left[0]).find("Round 5 " + tag), std::string::npos);
}

TEST(ComposeServer, ADraftBeingWrittenWhenTheAppIsKilledComesBackAtTheNextStart) {
    ComposeApp app("compose-crash");
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Crash " + tag;
    const int window = app.composeFromLink("Crash", tag);
    ASSERT_GE(window, 0);
    app.typeInto("bodyField", "Written before the crash " + tag, window);

    // The journal writes its copy a second after the last change.
    const auto journal = app.session.dataHome() / "Corvane" / "Drafts";
    const auto journaled = [&] {
        std::error_code error;
        // The error_code overload gives an empty range when the folder does not exist yet, where
        // the other would throw. A missing or half-written draft.json likewise just fails to
        // match, and the next poll reads it again.
        for (const auto& entry : std::filesystem::directory_iterator(journal, error)) {
            std::ifstream file(entry.path() / "draft.json");
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (text.find("Written before the crash " + tag) != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(app.session.waitUntil(journaled)) << app.session.logFile();
    const pid_t pid = appProcess(app.session);
    // kill() with 0 signals the caller's whole process group and with -1 every process it may
    // signal, so the pid must be positive before the next line.
    ASSERT_GT(pid, 0);
    // SIGKILL cannot be caught, so the app has no chance to save on its way out: what returns was
    // stored before this point.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    app.session.stop();

    // The same session is started again, so the app finds the data home the killed run left.
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return app.windowTitled(subject) >= 0; })) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto body = texts(app.session, "bodyField");
        return body.size() == 1 && body[0].find("Written before the crash " + tag) != std::string::npos;
    })) << app.session.logFile();
    // An exact match on a one-element list: a single To field, and so one restored window, holding
    // just the address from the link.
    EXPECT_EQ(texts(app.session, "toField"), std::vector<std::string>{app.env.user(kRecipient).address});
    EXPECT_FALSE(app.session.grab("compose-restored", app.windowTitled(subject)).empty());
}

}  // namespace
}  // namespace corvane::testing
