// What a start asks of the server when the app's cache is in step with it: the first start fetches
// the newest window's headers and snippets, a later one only the flags of what it has cached. Counted by Dovecot itself: each IMAP session's end is logged with the
// headers and body sections it fetched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "InterceptingIMAP.h"
#include "SignedInApp.h"
#include "WireLog.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"
#include "../window/WindowQueries.h"

namespace corvane::testing {
namespace {

// More than a sync pass's window, so the start has older mail it must not fetch either.
constexpr int kMessages = 260;

// What the user's IMAP sessions logged from `offset` of Dovecot's log on: how many logged in,
// how many ended, and the headers and body sections the ended ones fetched.
struct FetchCounts {
    int logins = 0;
    int ended = 0;
    long headers = 0;
    long bodies = 0;
    // The log lines of the sessions that fetched any.
    std::string fetching;
};

FetchCounts fetchCounts(const fixtures::MailServerEnv& env, const std::string& user, std::uintmax_t offset) {
    std::ifstream log(std::filesystem::path(env.root()) / "dovecot" / "main.log");
    log.seekg(static_cast<std::streamoff>(offset));
    FetchCounts counts;
    const std::regex fetched("hdr_count=([0-9]+) .*body_count=([0-9]+)");
    for (std::string line; std::getline(log, line);) {
        if (line.find("Login: user=<" + user + ">") != std::string::npos) ++counts.logins;
        if (line.find("imap(" + user + ")") == std::string::npos) continue;
        std::smatch found;
        if (!std::regex_search(line, found, fetched)) continue;
        ++counts.ended;
        counts.headers += std::stol(found[1]);
        counts.bodies += std::stol(found[2]);
        if (found[1] != "0" || found[2] != "0") counts.fetching += line + "\n";
    }
    return counts;
}

std::uintmax_t logSize(const fixtures::MailServerEnv& env) {
    return std::filesystem::file_size(std::filesystem::path(env.root()) / "dovecot" / "main.log");
}

// Puts `count` messages into the user's Inbox over one IMAP connection, oldest first; Python's
// complaint, empty when they all went in.
std::string appendMessages(const fixtures::MailServerEnv& env, const std::string& userName, const std::string& tag,
                           int count) {
    const auto& user = env.user(userName);
    const auto script = std::filesystem::temp_directory_path() / ("start-sync-" + tag + ".py");
    std::ofstream(script) << "import imaplib, ssl, sys, time\n"
                             "context = ssl.create_default_context(cafile=sys.argv[1])\n"
                             "imap = imaplib.IMAP4_SSL(sys.argv[2], int(sys.argv[3]), ssl_context=context)\n"
                             "imap.login(sys.argv[4], sys.argv[5])\n"
                             "for i in range(int(sys.argv[7])):\n"
                             "    when = 1797580800 + i * 60\n"
                             "    body = ('From: Ada <ada@example.test>\\r\\nTo: " << user.address << "\\r\\n'\n"
                             "            'Subject: Note %d of %s\\r\\nDate: %s\\r\\nMessage-ID: <%d.%s@example.test>\\r\\n'\n"
                             "            'MIME-Version: 1.0\\r\\nContent-Type: text/plain; charset=utf-8\\r\\n\\r\\n'\n"
                             "            'Line one of note %d.\\r\\n' % (i, sys.argv[6], time.strftime('%a, %d %b %Y %H:%M:%S +0000', time.gmtime(when)), i, sys.argv[6], i))\n"
                             "    status, _ = imap.append('INBOX', None, imaplib.Time2Internaldate(when), body.encode())\n"
                             "    if status != 'OK': sys.exit('append ' + status)\n"
                             "imap.logout()\n";
    const std::string command = "python3 '" + script.string() + "' '" + env.caFile() + "' '" + env.host() + "' " +
                                std::to_string(env.imapsPort()) + " '" + user.name + "' '" + user.password + "' '" +
                                tag + "' " + std::to_string(count) + " 2>&1";
    const auto output = curlOutput(command);
    std::filesystem::remove(script);
    return output;
}

bool showsSubject(viewtest::ViewTestSession& session, const std::string& subject) {
    for (const auto& item : session.itemsNamed("rowSubject"))
        if (item.text == subject) return true;
    return false;
}

// Stops the app and waits until Dovecot has logged the end of every session it began.
FetchCounts stopAndCount(SignedInApp& app, std::uintmax_t offset) {
    app.session.stop();
    FetchCounts counts;
    EXPECT_TRUE(app.session.waitUntil([&] {
        counts = fetchCounts(app.env, app.user.name, offset);
        return counts.logins > 0 && counts.ended >= counts.logins;
    })) << "sessions begun " << counts.logins << ", ended " << counts.ended;
    return counts;
}

TEST(StartSync, ARestartInStepWithTheServerFetchesNoHeadersOrBodies) {
    SignedInApp app("teo", "start-sync", R"({"corvane.onboardingShown": true})");
    const ImapFolder inbox{app.env, app.user.name, "INBOX"};
    inbox.clear();
    const auto tag = Uuid::random().string().substr(0, 8);
    ASSERT_EQ(appendMessages(app.env, app.user.name, tag, kMessages), "");
    const auto newest = "Note " + std::to_string(kMessages - 1) + " of " + tag;

    // The first start has nothing cached: it fetches the newest window.
    auto offset = logSize(app.env);
    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return showsSubject(app.session, newest); }, std::chrono::seconds(60)))
        << app.session.logFile();
    const auto first = stopAndCount(app, offset);
    EXPECT_GE(first.headers, 200) << "the first start's sessions fetched " << first.headers << " headers";

    // Meanwhile the newest is answered from another program: the next start's pass has run once
    // its row shows the mark.
    const auto uids = inbox.uidsWithSubject(newest);
    ASSERT_EQ(uids.size(), 1u);
    inbox.curl("INBOX", "UID STORE " + uids[0] + " +FLAGS.SILENT (\\Answered)");

    offset = logSize(app.env);
    failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return showsSubject(app.session, newest); }, std::chrono::seconds(60)))
        << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("answeredMark").empty(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    const auto again = stopAndCount(app, offset);
    EXPECT_EQ(again.headers, 0) << again.fetching << app.session.logFile();
    EXPECT_EQ(again.bodies, 0) << again.fetching << app.session.logFile();
}

// The user's Inbox gets `count` notes and a first start caches them; `between` runs, and then
// the app starts again: `sent` is what that start sent, read off the wire once its rows show, its
// IDLE has gone out and `settle` more has passed for any pass asked for later.
void secondStartOnTheWire(SignedInApp& app, int count, std::chrono::seconds settle,
                          std::vector<WireLog::Command>& sent, const std::function<void()>& between = {}) {
    const ImapFolder inbox{app.env, app.user.name, "INBOX"};
    inbox.clear();
    const auto tag = Uuid::random().string().substr(0, 8);
    ASSERT_EQ(appendMessages(app.env, app.user.name, tag, count), "");
    const auto newest = "Note " + std::to_string(count - 1) + " of " + tag;
    for (const bool again : {false, true}) {
        std::optional<WireLog> wire;
        if (again) {
            if (between) between();
            wire.emplace(app.env, app.user.name);
        }
        const auto offset = logSize(app.env);
        const auto failed = app.session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(app.session.waitUntil([&] { return showsSubject(app.session, newest); }, std::chrono::seconds(60)))
            << app.session.logFile();
        if (again) {
            ASSERT_TRUE(app.session.waitUntil([&] { return WireLog::count(wire->commands(), WireLog::idles) > 0; },
                                              std::chrono::seconds(60)))
                << WireLog::shown(wire->commands());
            std::this_thread::sleep_for(settle);
        }
        stopAndCount(app, offset);
        if (again) sent = wire->commands();
    }
}

// A start with the cache in step, on the wire: the Inbox is selected, searched and its flags read
// once, the folders listed once, and the watcher's IDLE goes out in the start's first seconds.
TEST(StartSync, ARestartInStepSyncsTheInboxOnceAndListsTheFoldersOnce) {
    SignedInApp app("teo", "start-sync-wire", R"({"corvane.onboardingShown": true})");
    std::vector<WireLog::Command> sent;
    ASSERT_NO_FATAL_FAILURE(secondStartOnTheWire(app, 40, std::chrono::seconds(6), sent));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(WireLog::count(sent, WireLog::selectsInbox), 1u) << WireLog::shown(sent);
    EXPECT_EQ(WireLog::count(sent, WireLog::searchesAll), 1u) << WireLog::shown(sent);
    EXPECT_EQ(WireLog::count(sent, WireLog::fetchesFlags), 1u) << WireLog::shown(sent);
    EXPECT_EQ(WireLog::count(sent, WireLog::lists), 1u) << WireLog::shown(sent);
    const auto idle = std::find_if(sent.begin(), sent.end(), [](const auto& command) { return WireLog::idles(command.text); });
    ASSERT_NE(idle, sent.end());
    EXPECT_LT(idle->at - sent.front().at, 3.0) << WireLog::shown(sent);
}

// The same on a slow server without LIST-STATUS, as some servers are: every command takes a while,
// so the start's requests overlap, and each folder's counts take a STATUS of their own.
TEST(StartSync, ARestartOnASlowServerWithoutListStatusSyncsTheInboxOnceAndListsTheFoldersOnce) {
    SignedInApp app("teo", "start-sync-slow", R"({"corvane.onboardingShown": true})");
    InterceptingIMAP server(&app.env);
    server.hideCapability("LIST-STATUS");
    auto account = app.account;
    account.imap = ServerSettings{"127.0.0.1", server.port(), ConnectionSecurity::none};
    ASSERT_TRUE(AccountStore(app.session.dataHome() / "Corvane").save({account}));
    std::vector<WireLog::Command> sent;
    ASSERT_NO_FATAL_FAILURE(secondStartOnTheWire(app, 20, std::chrono::seconds(8), sent,
                                                 [&] { server.slowDown(std::chrono::milliseconds(300)); }));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(WireLog::count(sent, WireLog::selectsInbox), 1u) << WireLog::shown(sent);
    EXPECT_EQ(WireLog::count(sent, WireLog::lists), 1u) << WireLog::shown(sent);
    // Once each for the Inbox, Archive, Sent, Drafts, Trash and Junk.
    EXPECT_LE(WireLog::count(sent, [](const std::string& text) { return text.starts_with("STATUS "); }), 6u)
        << WireLog::shown(sent);
}

}  // namespace
}  // namespace corvane::testing
