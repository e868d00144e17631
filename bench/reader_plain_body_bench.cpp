// Large plain-text mail opened in the reader of the real app (built with the view probe) on a
// private X server: text/plain bodies of 1, 4 and 50 MB (prose in paragraphs, lines wrapped at
// 72, as mail is) and a message with a 5 MB Subject, each the newest row of an inbox of realistic
// mail from the cache. Each open is a click from a short plain message two rows below, in an app
// of its own. Figures, each the median of its rounds:
//   - stall: the longest stall of the window's main loop from the click until the body has shown
//     and two seconds after (the probe's stall watch; target: within 50 ms). The probe's own walks
//     through the items, which tell when the body shows, are left out of it. A window that stops
//     answering counts as stalled from the click until it was given up on, 25 s or more later
//     ("frozen");
//   - shown: from the click until the probe saw the body's text (or the subject);
//   - RSS: the app's resident memory once the body shows.
//
//   bench_reader_plain_body [program] [rounds] [reference program] [cases]
// With a reference (main's build, say), both run each round, taking turns at going first. `cases`
// picks some of the cases by their numbers from 0, in the order above ("2" for 50 MB, "0,3"); an
// empty reference then runs this build alone.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "Accounts/Mailbox.h"
#include "BenchMedian.h"
#include "CachedInbox.h"
#include "ProbeStall.h"
#include "ProcessTree.h"
#include "RealisticMail.h"
#include "viewtest/ViewTestSession.h"

namespace {

using namespace corvane;
using bench::median;
using viewtest::ViewTestSession;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t uidValidity = 7;
constexpr int inboxSize = 20;

struct Case {
    std::string name;
    std::size_t bodyBytes;
    std::size_t subjectBytes;
};

// Prose of `bytes` bytes: sentences of common words in lines of up to 72 characters, a blank line
// after every few lines.
std::string prose(std::size_t bytes, std::uint32_t seed) {
    static const char* const words[] = {"the",     "report",  "figures", "quarter", "meeting", "please", "attached",
                                        "review",  "before",  "Friday",  "budget",  "team",    "thanks", "project",
                                        "schedule", "update", "numbers", "changes", "draft",   "notes",  "with",
                                        "and",     "for",     "our",     "next",    "week",    "about",  "customer"};
    std::mt19937 random(seed);
    std::string out;
    out.reserve(bytes + 80);
    std::string line;
    int lines = 0;
    while (out.size() < bytes) {
        const std::string word = words[random() % std::size(words)];
        if (line.size() + 1 + word.size() > 72) {
            out += line;
            out += "\r\n";
            line.clear();
            if (++lines % (3 + int(random() % 5)) == 0) out += "\r\n";
            continue;
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    out.resize(bytes);
    return out;
}

std::string oneLine(std::size_t bytes, std::uint32_t seed) {
    std::string text = prose(bytes, seed);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

struct Inbox {
    std::string subject;          // the big message's subject, as the reader shows its start
    std::string bodyStart;        // the first line of its body
    std::string neighbourSubject;
};

// The support folder of an app that synced this inbox before: the case's message newest, a short
// plain message two rows below it, realistic mail around; every body in the cache.
Inbox writeInbox(const std::filesystem::path& support, const Case& shape) {
    const MailAccount account = bench::writeBenchAccount(support);
    asio::io_context context;
    auto cache = MailCache::create(support / "Cache", context.get_executor());
    cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, inboxSize),
                          Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)},
                         account.id);
    Inbox inbox;
    std::vector<MessageSummary> messages;
    int number = 0;
    const auto now = corvane::currentDate();
    for (int row = 0; row < inboxSize; ++row) {
        auto mail = bench::RealisticMail::make(number++);
        while (mail.list) mail = bench::RealisticMail::make(number++);
        const auto uid = static_cast<std::uint32_t>(inboxSize - row);
        auto summary = mail.summary(uid, "INBOX");
        summary.inReplyTo.reset();
        summary.references.reset();
        summary.date = now - std::chrono::minutes(row + 1);
        summary.flags = {"\\Seen"};
        std::string raw;
        if (row == 0 || row == 2) {
            // Plain text, the same headers for both: only the sizes differ.
            const std::string lead = "Row " + std::to_string(row) + ":";
            const std::string body = row == 0 ? prose(shape.bodyBytes, 20270101)
                                              : "Shall we go over the figures on Friday?\r\n\r\nAnn\r\n";
            summary.subject = row == 0 && shape.subjectBytes > 0 ? lead + " " + oneLine(shape.subjectBytes, 7)
                                                                 : lead + " Quarterly figures";
            summary.hasAttachments = false;
            summary.snippet = body.substr(0, body.find('\r'));
            raw = "From: Ann Lee <ann@example.test>\r\nTo: bench@example.test\r\nSubject: " + summary.subject +
                  "\r\nDate: Fri, 1 Jan 2027 09:00:00 +0000\r\nMessage-ID: " + summary.messageID.value_or("<bench@example.test>") +
                  "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                  "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                  body;
            if (row == 0) {
                inbox.subject = summary.subject.substr(0, 40);
                inbox.bodyStart = body.substr(0, body.find('\r'));
            } else {
                inbox.neighbourSubject = summary.subject;
            }
        } else {
            raw = mail.raw;
            summary.subject = "Row " + std::to_string(row) + ": " + summary.subject;
        }
        summary.size = static_cast<std::int64_t>(raw.size());
        cache->saveBody(raw, account.id, "INBOX", uidValidity, uid);
        messages.push_back(std::move(summary));
    }
    bench::writeInboxLibrary(support, account.id, std::move(messages), uidValidity, inboxSize);
    return inbox;
}

struct Figures {
    std::vector<double> stalls, shown, rss;
    int frozen = 0;
};

struct Side {
    Side(std::string name, std::filesystem::path program) : name(std::move(name)), program(std::move(program)) {}
    std::string name;
    std::filesystem::path program;
    std::vector<Figures> cases;
};

bool startsWith(const std::optional<std::string>& text, const std::string& start) {
    return text && text->compare(0, start.size(), start) == 0;
}

// One app: the neighbour, then the case's message.
bool measureOnce(Side& side, std::size_t which, const Case& shape, int round) {
    ViewTestSession::Options options;
    options.program = side.program;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}};
    options.outputDirectory = std::filesystem::temp_directory_path() / "bench-reader-plain-body" /
                              (std::to_string(which) + (side.name == "reference" ? "-reference" : "-this"));
    ViewTestSession session(options);
    const auto inbox = writeInbox(session.dataHome() / "Corvane", shape);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"corvane.onboardingShown": true, "splitInbox": false})";
    if (const auto failed = session.start()) {
        std::fprintf(stderr, "the app didn't start: %s\n", failed->c_str());
        return false;
    }
    const auto row = [&](const std::string& start) -> std::optional<viewtest::ViewItem> {
        for (const auto& item : session.itemsNamed("rowSubject"))
            if (startsWith(item.text, start)) return item;
        return std::nullopt;
    };
    if (!session.waitUntil([&] { return row("Row 0:") && row(inbox.neighbourSubject); })) {
        std::fprintf(stderr, "the inbox never showed its rows (%s; %s)\n", session.logFile().c_str(),
                     session.grab("inbox").c_str());
        return false;
    }
    auto target = *row("Row 0:");
    const auto neighbour = *row(inbox.neighbourSubject);
    session.click(neighbour);
    if (!session.waitUntil([&] {
            for (const auto& item : session.itemsNamed("readerBody"))
                if (startsWith(item.text, "Shall we go over")) return true;
            return false;
        })) {
        std::fprintf(stderr, "the neighbour never showed (%s)\n", session.logFile().c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    target.objectName.clear();
    auto& figures = side.cases[which];
    bench::longestStall(session, true);
    const auto clicked = Clock::now();
    session.click(target);
    double longest = 0;
    std::optional<double> shownMs;
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - clicked).count(); };
    try {
        // Two seconds at a time; the probe's look at the items between them is left out.
        while (since() < 180'000) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            longest = std::max(longest, bench::longestStall(session, false));
            if (shownMs) break;
            bool body = false, subject = false;
            for (const auto& item : session.itemsNamedOneOf({"readerBody", "readerSubject"})) {
                body = body || (item.objectName == "readerBody" && startsWith(item.text, inbox.bodyStart));
                subject = subject || (item.objectName == "readerSubject" && startsWith(item.text, inbox.subject));
            }
            if (body && subject) shownMs = since();
            bench::longestStall(session, true);
        }
    } catch (const std::runtime_error&) {
        // The window stopped answering.
        const double frozen = since();
        ++figures.frozen;
        figures.stalls.push_back(frozen);
        std::printf("round %d, %-10s %-14s frozen: no answer %.1f s after the click\n", round + 1, side.name.c_str(),
                    shape.name.c_str(), frozen / 1000);
        return true;
    }
    if (!shownMs) {
        std::fprintf(stderr, "%s never showed (%s)\n", shape.name.c_str(), session.logFile().c_str());
        return false;
    }
    const auto tree = bench::programTree(side.program);
    const double rss = tree.empty() ? 0 : bench::residentMB(tree.front());
    figures.stalls.push_back(longest);
    figures.shown.push_back(*shownMs);
    figures.rss.push_back(rss);
    std::printf("round %d, %-10s %-14s stall %8.1f ms, shown after %7.0f ms, RSS %7.1f MB\n", round + 1,
                side.name.c_str(), shape.name.c_str(), longest, *shownMs, rss);
    if (round == 0) session.grab("plain-body");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Case> cases{{"1 MB body", std::size_t(1) << 20, 0},
                                  {"4 MB body", std::size_t(4) << 20, 0},
                                  {"50 MB body", std::size_t(50) << 20, 0},
                                  {"5 MB subject", 2000, std::size_t(5) << 20}};
    std::vector<Side> sides;
    sides.emplace_back("this build", argc > 1 ? argv[1] : CORVANE_APP_PROGRAM);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (argc > 3 && *argv[3]) sides.emplace_back("reference", argv[3]);
    for (auto& side : sides) side.cases.resize(cases.size());
    std::vector<std::size_t> picked;
    if (argc > 4)
        for (const char* at = argv[4]; *at;) {
            char* end = nullptr;
            const auto number = std::strtoul(at, &end, 10);
            if (end == at || number >= cases.size()) {
                std::fprintf(stderr, "no case %s\n", at);
                return 2;
            }
            picked.push_back(number);
            at = *end == ',' ? end + 1 : end;
        }
    else
        for (std::size_t which = 0; which < cases.size(); ++which) picked.push_back(which);
    for (int round = 0; round < rounds; ++round)
        for (const std::size_t which : picked)
            for (std::size_t i = 0; i < sides.size(); ++i)
                if (!measureOnce(sides[(i + std::size_t(round)) % sides.size()], which, cases[which], round)) return 1;
    for (const std::size_t which : picked)
        for (const auto& side : sides) {
            const auto& figures = side.cases[which];
            const auto orNone = [](const std::vector<double>& values) { return values.empty() ? -1.0 : median(values); };
            std::printf("%-14s %-10s median of %d rounds: stall %.1f ms (target 50; worst %.1f), shown after %.0f ms, "
                        "RSS %.1f MB%s\n",
                        cases[which].name.c_str(), side.name.c_str(), rounds, median(figures.stalls),
                        *std::ranges::max_element(figures.stalls), orNone(figures.shown), orNone(figures.rss),
                        figures.frozen ? (", frozen in " + std::to_string(figures.frozen) + " (a stall of at least the "
                                                                                            "time until given up)")
                                             .c_str()
                                       : "");
        }
    return 0;
}
