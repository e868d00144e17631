// Opening a message from the list with the keyboard, as a person sees it in the real app: from
// the Down key to the reader's page painted as it finally looks, watched from outside the app by
// reading the reader's area of the X screen (its right-hand scrollbar strip left out).
//
// The inbox holds realistic mail (RealisticMail: transport headers, several recipients, list
// headers, multipart/alternative newsletters, mixed parts with attachments, plain replies with
// quoted history) and 100,000 messages: the newest rows, the ones opened, have their bodies in the
// app's cache, so no server is asked. The app (built with the view probe) runs on a private X
// server. Figures, each the median of its rounds:
//   - formatted: a formatted (HTML) message opened with the web engine running, after a
//     formatted one and after a plain one (target: within 100 ms);
//   - first formatted of a session: the engine not started yet, the list on a plain message, Down
//     to a formatted one (target: within 500 ms; a new app per round);
//   - plain: a plain-text message, which needs no engine.
// With --server the rows' bodies aren't cached: the inbox is the harness's Dovecot (on loopback),
// synced by the app as it starts, so each message opened is fetched from the server for the first
// time, as a person's new mail is.
//
//   bench_reader_key_open [--server] [program] [rounds] [reference program]
// With a reference (main's build, say), both run each round, taking turns at going first.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "Accounts/Mailbox.h"
#include "BenchMailServer.h"
#include "BenchMedian.h"
#include "CachedInbox.h"
#include "RealisticMail.h"
#include "ScreenWatcher.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace {

using namespace corvane;
using bench::median;
using bench::ScreenWatcher;
using viewtest::ViewTestSession;
using Clock = ScreenWatcher::Clock;

constexpr int scrollbarStrip = 20;
constexpr std::uint32_t uidValidity = 7;

// The list from the top, newest first: a plain message, then formatted and plain ones mixed so
// each formatted one follows either kind.
const std::vector<bool>& listIsHTML() {
    static const std::vector<bool> kinds{false, true, true, false, true, true, true, false, true, false,
                                         true, true, false, true, true, false, true, true, true, false,
                                         true, false, true, true, false, true, true, true, false, true};
    return kinds;
}

bool hasHTML(const bench::RealisticMail& mail) { return mail.raw.find("text/html") != std::string::npos; }

// The header field `name` (with its folded lines) taken out of a raw message.
void dropHeaderField(std::string& raw, const std::string& name) {
    const auto at = raw.find("\r\n" + name + ": ");
    if (at == std::string::npos || at > raw.find("\r\n\r\n")) return;
    auto end = raw.find("\r\n", at + 2);
    while (end != std::string::npos && (raw[end + 2] == ' ' || raw[end + 2] == '\t')) end = raw.find("\r\n", end + 2);
    raw.erase(at, end - at);
}

// What leads the subject of the row, in the list and the reader alike.
std::string rowSubject(std::size_t row) { return "Row " + std::to_string(row) + ":"; }

// The bench's rows from the top, newest first, as `listIsHTML` orders them: each one message of
// its own (no earlier messages of a reply in the mailbox, no mailing-list mail, which goes to
// another inbox tab), its subject led by its row's number.
std::vector<bench::RealisticMail> benchRows(int& number) {
    std::vector<bench::RealisticMail> rows;
    const auto& kinds = listIsHTML();
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        auto mail = bench::RealisticMail::make(number++);
        while (hasHTML(mail) != kinds[row] || mail.list) mail = bench::RealisticMail::make(number++);
        dropHeaderField(mail.raw, "In-Reply-To");
        dropHeaderField(mail.raw, "References");
        mail.inReplyTo.reset();
        mail.references.clear();
        const std::string prefix = rowSubject(row) + " ";
        mail.subject = prefix + mail.subject;
        const std::string header = "\r\nSubject: ";
        if (const auto at = mail.raw.find(header); at != std::string::npos) mail.raw.insert(at + header.size(), prefix);
        rows.push_back(std::move(mail));
    }
    return rows;
}

std::vector<std::string> rowSubjectPrefixes() {
    std::vector<std::string> subjects;
    for (std::size_t row = 0; row < listIsHTML().size(); ++row) subjects.push_back(rowSubject(row));
    return subjects;
}

// The support folder of an app that synced this inbox before: the account, its folders, the
// messages' summaries and the bodies of the rows the bench opens.
void writeInbox(const std::filesystem::path& support) {
    const MailAccount account = bench::writeBenchAccount(support);

    asio::io_context context;
    auto cache = MailCache::create(support / "Cache", context.get_executor());
    const int total = bench::cachedInboxMessages;
    cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, total),
                          Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)},
                         account.id);
    std::vector<MessageSummary> messages;
    messages.reserve(std::size_t(total));
    int number = 0;
    const auto now = corvane::currentDate();
    auto rows = benchRows(number);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto uid = static_cast<std::uint32_t>(total - int(row));
        auto summary = rows[row].summary(uid, "INBOX");
        summary.date = now - std::chrono::minutes(row + 1);
        summary.flags = {"\\Seen"};
        cache->saveBody(rows[row].raw, account.id, "INBOX", uidValidity, uid);
        messages.push_back(std::move(summary));
    }
    // The older mail below them, read before: only its summaries are stored, as after a sync.
    for (int older = int(rows.size()); older < total; ++older) {
        auto mail = bench::RealisticMail::make(number++, false);
        auto summary = mail.summary(std::uint32_t(total - older), "INBOX");
        summary.date = now - std::chrono::minutes(older + 1);
        summary.flags = {"\\Seen"};
        messages.push_back(std::move(summary));
    }
    bench::writeInboxLibrary(support, account.id, std::move(messages), uidValidity, std::int64_t(total));
}

// The harness's Dovecot with bob's inbox holding just the bench's rows, read: appended oldest
// first, so UIDs and arrival times order them as their dates do. Every app of the run syncs it
// from scratch and fetches each body it opens.
struct ServerInbox {
    bench::BenchHarness harness{"bench-reader-key-open"};
    fixtures::MailServerEnv env = fixtures::MailServerEnv::loadFile(harness.envFile());

    ServerInbox() {
        bench::RawIMAPSession imap(env);
        imap.command("SELECT INBOX");
        imap.command("STORE 1:* +FLAGS.SILENT (\\Deleted)");
        imap.command("EXPUNGE");
        int number = 0;
        auto rows = benchRows(number);
        const std::time_t now = std::time(nullptr);
        for (std::size_t row = rows.size(); row-- > 0;) {
            std::string& raw = rows[row].raw;
            const std::time_t sent = now - std::time_t(row + 1) * 60;
            std::tm parts{};
            gmtime_r(&sent, &parts);
            char date[64];
            std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &parts);
            dropHeaderField(raw, "Date");
            raw.insert(raw.find("\r\nMessage-ID: ") + 2, std::string("Date: ") + date + "\r\n");
            char internal[64];
            std::strftime(internal, sizeof internal, "%d-%b-%Y %H:%M:%S +0000", &parts);
            const auto done = imap.command("APPEND INBOX (\\Seen) \"" + std::string(internal) + "\" {" +
                                           std::to_string(raw.size()) + "+}\r\n" + raw);
            if (done.find(" OK") == std::string::npos) throw std::runtime_error("APPEND failed: " + done);
        }
    }

    // Bob's account, for an app of its own.
    MailAccount account() const {
        MailAccount account;
        account.id = Uuid::random();
        account.email = env.bob().address;
        account.username = env.bob().name;
        account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
        account.smtp = ServerSettings{env.host(), env.smtpsPort(), ConnectionSecurity::tls};
        return account;
    }
};

// The first item of that name whose text starts with `prefix`.
std::optional<viewtest::ViewItem> itemNamed(ViewTestSession& session, const std::string& name,
                                            const std::string& prefix = "") {
    for (const auto& item : session.itemsNamed(name))
        if (prefix.empty() || (item.text && item.text->starts_with(prefix))) return item;
    return std::nullopt;
}

struct Side {
    Side(std::string name, std::filesystem::path program) : name(std::move(name)), program(std::move(program)) {}
    std::string name;
    std::filesystem::path program;
    std::vector<double> first, afterHTML, afterPlain, plain;
};

// One app: the first formatted message of the session, then Down through the rest of the list.
// With `server`, the app signs in to it with the password in a keyring on the session's bus, as a
// person's app does, and trusts the harness's CA.
bool measureOnce(Side& side, int round, const ServerInbox* server) {
    ViewTestSession::Options options;
    options.program = side.program;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}};
    if (::geteuid() == 0) options.environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    options.outputDirectory = std::filesystem::temp_directory_path() / "bench-reader-key-open";
    std::optional<MailAccount> account;
    if (server) {
        account = server->account();
        options.program = "/bin/sh";
        options.arguments = {"-c",
                             "eval \"$(printf %s \"$KEYRING_UNLOCK\" | gnome-keyring-daemon --unlock "
                             "--components=secrets)\" >/dev/null || exit 1\n"
                             "printf %s \"$ACCOUNT_PASSWORD\" | secret-tool store --label=Corvane service "
                             "app.tandrel.corvane account \"$ACCOUNT_ID\" || exit 1\n"
                             "unset ACCOUNT_PASSWORD\n"
                             "exec \"$0\"",
                             side.program.string()};
        options.environment.insert(options.environment.end(),
                                   {{"KEYRING_UNLOCK", Uuid::random().string()},
                                    {"ACCOUNT_ID", account->id.string()},
                                    {"ACCOUNT_PASSWORD", server->env.bob().password},
                                    {"SSL_CERT_FILE", server->env.caFile()}});
    }
    ViewTestSession session(options);
    const std::vector<std::string> subjects = rowSubjectPrefixes();
    if (server) {
        if (!AccountStore(session.dataHome() / "Corvane").save({*account})) return false;
    } else {
        writeInbox(session.dataHome() / "Corvane");
    }
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    if (const auto failed = session.start()) {
        std::fprintf(stderr, "the app didn't start: %s\n", failed->c_str());
        return false;
    }
    if (!session.waitUntil([&] { return itemNamed(session, "rowSubject", subjects[0]).has_value(); },
                           std::chrono::seconds(server ? 60 : 10))) {
        std::fprintf(stderr, "the inbox never showed its first row (%s)\n", session.logFile().c_str());
        return false;
    }
    // The start's sync of the server's inbox is over before the first key.
    if (server) std::this_thread::sleep_for(std::chrono::seconds(2));
    // The top row, plain: the list has the focus and the engine hasn't started.
    const auto top = *itemNamed(session, "rowSubject", subjects[0]);
    session.click(top);
    if (!session.waitUntil([&] { return itemNamed(session, "readerBody").has_value(); })) {
        std::fprintf(stderr, "the plain message never showed (%s)\n", session.logFile().c_str());
        return false;
    }
    // The reader's area: from its title block to the window's right and bottom edges.
    const auto windows = session.request(nlohmann::json{{"cmd", "windows"}})["windows"];
    unsigned long nativeId = 0;
    int width = 0, height = 0;
    for (const auto& w : windows)
        if (w.value("index", -1) == top.window) {
            nativeId = w.value("nativeId", 0ul);
            width = w.value("width", 0);
            height = w.value("height", 0);
        }
    const auto title = *itemNamed(session, "readerTitleBlock");
    const int left = int(title.x), topEdge = int(title.y);
    ScreenWatcher watcher(nativeId, session.displayName(),
                          ScreenWatcher::Area{left, topEdge, width - left, height - topEdge}, scrollbarStrip);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const auto& kinds = listIsHTML();
    // The row a reader subject names, by the number leading it.
    const auto rowOf = [](const std::optional<viewtest::ViewItem>& subject) -> std::optional<std::size_t> {
        if (!subject || !subject->text || !subject->text->starts_with("Row ")) return std::nullopt;
        return std::size_t(std::atoi(subject->text->c_str() + 4));
    };
    std::size_t previous = 0;
    bool engineStarted = false;
    // Down to the last of the bench's rows; the older mail below them isn't opened.
    for (std::size_t step = 1; step < kinds.size() && previous + 1 < kinds.size(); ++step) {
        watcher.begin();
        const auto start = Clock::now();
        session.key("Down", top.window);
        // Watched on the screen alone until the reader's area has been still for a while (the
        // last strokes of the page count); the probe is asked only then, as its walks through
        // the app's items would take the app's time while it opens the message.
        const auto settle = [&] {
            while (Clock::now() - std::max(watcher.lastChange(), start) < std::chrono::milliseconds(600))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        settle();
        std::size_t row = previous;
        const bool shown = session.waitUntil([&] {
            const auto shownRow = rowOf(itemNamed(session, "readerSubject"));
            if (!shownRow || *shownRow == previous || *shownRow >= kinds.size()) return false;
            row = *shownRow;
            return kinds[row] ? itemNamed(session, "readerPageLoaded").has_value()
                              : itemNamed(session, "readerBody").has_value();
        }, std::chrono::seconds(5));
        if (!shown) {
            const auto subject = itemNamed(session, "readerSubject");
            std::fprintf(stderr, "step %zu never showed the next row (the reader shows \"%s\", %s; %s)\n", step,
                         subject && subject->text ? subject->text->c_str() : "",
                         itemNamed(session, "readerPageLoaded") ? "a loaded page" : "no loaded page",
                         session.logFile().c_str());
            return false;
        }
        const bool html = kinds[row];
        const bool first = html && !engineStarted;
        engineStarted = engineStarted || html;
        const bool afterHTML = kinds[previous];
        previous = row;
        settle();
        const double ms = std::chrono::duration<double, std::milli>(watcher.settledSince() - start).count();
        const char* kind = !html ? "plain" : first ? "first formatted of the session"
                                         : afterHTML ? "formatted after formatted"
                                                     : "formatted after plain";
        std::printf("round %d, %s, row %2zu, %-31s %7.1f ms\n", round + 1, side.name.c_str(), row, kind, ms);
        (!html ? side.plain : first ? side.first : afterHTML ? side.afterHTML : side.afterPlain).push_back(ms);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<ServerInbox> server;
    if (!arguments.empty() && arguments.front() == "--server") {
        arguments.erase(arguments.begin());
        server.emplace();
    }
    std::vector<Side> sides;
    sides.emplace_back("this build", arguments.size() > 0 ? arguments[0] : CORVANE_APP_PROGRAM);
    const int rounds = arguments.size() > 1 ? std::max(1, std::atoi(arguments[1].c_str())) : 3;
    if (arguments.size() > 2) sides.emplace_back("reference", arguments[2]);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (!measureOnce(sides[(i + std::size_t(round)) % sides.size()], round, server ? &*server : nullptr))
                return 1;
    for (const auto& side : sides) {
        std::vector<double> formatted = side.afterHTML;
        formatted.insert(formatted.end(), side.afterPlain.begin(), side.afterPlain.end());
        std::printf(
            "%s, key to painted page%s, median of %d rounds: formatted %.1f ms (target 100; after formatted %.1f, "
            "after plain %.1f), first formatted of a session %.1f ms (target 500), plain %.1f ms\n",
            side.name.c_str(), server ? " (bodies fetched from Dovecot)" : "", rounds, median(formatted), median(side.afterHTML), median(side.afterPlain),
            median(side.first), median(side.plain));
    }
    return 0;
}
