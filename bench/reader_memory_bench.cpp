// The app's memory as a person leaves it reading: the 100,000-message cached inbox shown and one
// HTML newsletter (about 200 KB) open in the reader, its page loaded. Resident (RSS) and
// proportional (PSS) memory summed over the app and every process below it (the web engine's),
// from /proc/<pid>/smaps_rollup, with a breakdown per process (targets: RSS within 180 MiB with the
// inbox shown, PSS within 260 MiB with the message open; the figures are MiB). Runs the app built
// with the view probe on a private X server:
//   bench_reader_memory [program] [rounds] [reference program] [NAME=VALUE for the app's environment...]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "BenchNewsletter.h"
#include "CachedInbox.h"
#include "ProcessTree.h"
#include "viewtest/ViewTestSession.h"

namespace {

using namespace corvane;
using viewtest::ViewTestSession;

struct ProcessMemory {
    pid_t pid = 0;
    std::string name;
    long rssKB = 0;
    long pssKB = 0;
};

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process's name, with the web engine's kind of process ("--type=renderer") where it has one.
std::string processName(pid_t pid) {
    auto name = readLine("/proc/" + std::to_string(pid) + "/comm");
    // The engine rewrites its command line as one text, so the words are split on spaces too.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), {});
    std::replace(text.begin(), text.end(), '\0', ' ');
    std::istringstream words(text);
    for (std::string word; words >> word;)
        if (word.rfind("--type=", 0) == 0)
            name += " " + word.substr(7);
        else if (word == "--no-zygote-sandbox")
            name += " (unsandboxed)";
    return name;
}

ProcessMemory memoryOf(pid_t pid) {
    ProcessMemory memory{pid, processName(pid)};
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Rss:", 0) == 0) memory.rssKB = std::atol(line.c_str() + 4);
        if (line.rfind("Pss:", 0) == 0) memory.pssKB = std::atol(line.c_str() + 4);
    }
    return memory;
}

// Where a process's proportional memory lies: its heap and anonymous maps, the libraries and other
// files it maps, and memory shared through memfd or /dev/shm (the web engine's frames and buffers).
std::map<std::string, long> pssByKind(pid_t pid) {
    std::map<std::string, long> kinds;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, kind = "anonymous";
    while (std::getline(smaps, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos && line.find('-') < space) {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            std::istringstream fields(line);
            std::string range, permissions, offset, device, inode, path;
            fields >> range >> permissions >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            if (path.empty() || path == "[heap]" || path.rfind("[anon", 0) == 0)
                kind = "heap and anonymous";
            else if (path.rfind("/memfd:", 0) == 0 || path.rfind("/dev/shm", 0) == 0 ||
                     path.find("(deleted)") != std::string::npos)
                kind = "shared memory";
            else if (path.find(".so") != std::string::npos)
                kind = "libraries";
            else if (path[0] == '/')
                kind = "other files";
            else
                kind = path;
        } else if (line.rfind("Pss:", 0) == 0) {
            kinds[kind] += std::atol(line.c_str() + 4);
        }
    }
    return kinds;
}

// The files and anonymous kinds holding most of a process's resident memory, largest first (with
// CORVANE_BENCH_MAPPINGS=<count>, to see where memory goes).
std::vector<std::pair<long, std::string>> largestMappings(pid_t pid, std::size_t count) {
    std::map<std::string, long> rss;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, path;
    while (std::getline(smaps, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos && line.find('-') < space) {
            std::istringstream fields(line);
            std::string range, permissions, offset, device, inode;
            fields >> range >> permissions >> offset >> device >> inode;
            path.clear();
            std::getline(fields >> std::ws, path);
            if (path.empty()) path = "[anonymous]";
            path += " " + permissions;
        } else if (line.rfind("Rss:", 0) == 0) {
            rss[path] += std::atol(line.c_str() + 4);
        }
    }
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& [name, kb] : rss) largest.emplace_back(kb, name);
    std::ranges::sort(largest, std::greater<>());
    if (largest.size() > count) largest.resize(count);
    return largest;
}

// The app's process (found below ours by its program file) and every process below it.
std::vector<ProcessMemory> appTree(const std::filesystem::path& program) {
    std::vector<ProcessMemory> tree;
    for (const pid_t pid : bench::programTree(program)) tree.push_back(memoryOf(pid));
    return tree;
}

std::string newsletterMessage(const std::string& subject) {
    std::string message =
        "From: Northwind Outfitters <news@northwind-outfitters.example>\r\n"
        "To: bench@example.test\r\n"
        "Subject: " +
        subject +
        "\r\n"
        "Date: Sat, 19 Dec 2026 09:00:00 +0000\r\n"
        "Message-ID: <bench99999@example.test>\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/html; charset=utf-8\r\n\r\n";
    return message + bench::newsletterHTML(bench::cachedInboxMessages, 200 << 10);
}

std::optional<viewtest::ViewItem> itemWithText(ViewTestSession& session, const std::string& name,
                                               const std::string& text) {
    for (const auto& item : session.itemsNamed(name))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One program's figures over the rounds: the totals with the inbox alone and with the message
// open, and each kind of process's share with the message open.
struct Side {
    Side(std::string name, std::filesystem::path program)
        : name(std::move(name)), program(std::move(program)) {}
    std::string name;
    std::filesystem::path program;
    std::vector<double> inboxRSS, inboxPSS, rss, pss;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> processes;
};

// One start of the side's program: the inbox shown, then the newsletter opened. False when the
// app never got there.
bool measureOnce(Side& side, int round, const std::vector<std::pair<std::string, std::string>>& settings) {
    // The newest message, the list's first row.
    const auto subject = "Weekly report " + std::to_string(bench::cachedInboxMessages - 1);
    ViewTestSession::Options options;
    options.program = side.program;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}};
    // The engine refuses its sandbox to root, as in the window tests.
    if (::geteuid() == 0) options.environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    options.environment.insert(options.environment.end(), settings.begin(), settings.end());
    options.outputDirectory = std::filesystem::temp_directory_path() / "bench-reader-memory";
    ViewTestSession session(options);
    const auto support = session.dataHome() / "Corvane";
    bench::writeCachedInbox(support);
    {
        asio::io_context context;
        const auto account = AccountStore(support).load().front();
        MailCache::create(support / "Cache", context.get_executor())
            ->saveBody(newsletterMessage(subject), account.id, "INBOX", 7,
                       static_cast<std::uint32_t>(bench::cachedInboxMessages));
    }
    // A later run: the welcome window of a first one would stand over the list.
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"corvane.onboardingShown": true})";
    if (const auto failed = session.start()) {
        std::fprintf(stderr, "the app didn't start: %s\n", failed->c_str());
        return false;
    }
    if (!session.waitUntil([&] { return itemWithText(session, "rowSubject", subject).has_value(); })) {
        std::fprintf(stderr, "the inbox never showed its first row (%s)\n", session.logFile().c_str());
        return false;
    }
    // What the inbox alone takes, before the reader and its web engine: the reader's share is the rest.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    long inboxRssKB = 0, inboxPssKB = 0;
    const auto inbox = appTree(side.program);
    for (const auto& process : inbox) {
        inboxRssKB += process.rssKB;
        inboxPssKB += process.pssKB;
    }
    std::printf("round %d, %s, inbox shown, nothing open: RSS %.1f MB, PSS %.1f MB\n", round + 1,
                side.name.c_str(), inboxRssKB / 1024.0, inboxPssKB / 1024.0);
    // The app's split before the engine starts, to set beside the one after.
    if (!inbox.empty()) {
        for (const auto& [kind, kb] : pssByKind(inbox.front().pid))
            if (kb >= 1024) std::printf("      %-22s PSS %7.1f MB\n", kind.c_str(), kb / 1024.0);
        if (const char* count = std::getenv("CORVANE_BENCH_MAPPINGS"))
            for (const auto& [kb, name] :
                 largestMappings(inbox.front().pid, std::size_t(std::max(1, std::atoi(count)))))
                std::printf("        RSS %7.1f MB  %s\n", kb / 1024.0, name.c_str());
    }
    session.click(*itemWithText(session, "rowSubject", subject));
    if (!session.waitUntil([&] { return itemWithText(session, "readerPageLoaded", "").has_value(); })) {
        std::fprintf(stderr, "the newsletter's page never loaded (%s)\n", session.logFile().c_str());
        return false;
    }
    // The memory of a person reading, not of the page's last strokes.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto tree = appTree(side.program);
    if (tree.empty()) {
        std::fprintf(stderr, "the app's process wasn't found below the bench\n");
        return false;
    }
    long rssKB = 0, pssKB = 0;
    std::printf("round %d, %s, one HTML message open:\n", round + 1, side.name.c_str());
    for (const auto& process : tree) {
        std::printf("  %-34s pid %-8d RSS %7.1f MB  PSS %7.1f MB\n", process.name.c_str(), process.pid,
                    process.rssKB / 1024.0, process.pssKB / 1024.0);
        for (const auto& [kind, kb] : pssByKind(process.pid))
            if (kb >= 1024) std::printf("      %-22s PSS %7.1f MB\n", kind.c_str(), kb / 1024.0);
        if (const char* count = std::getenv("CORVANE_BENCH_MAPPINGS"))
            for (const auto& [kb, name] :
                 largestMappings(process.pid, std::size_t(std::max(1, std::atoi(count)))))
                std::printf("        RSS %7.1f MB  %s\n", kb / 1024.0, name.c_str());
        // The app's own process under one name whatever its program file is called.
        auto& shares = side.processes[process.pid == tree.front().pid ? "the app" : process.name];
        shares.first.push_back(process.rssKB / 1024.0);
        shares.second.push_back(process.pssKB / 1024.0);
        rssKB += process.rssKB;
        pssKB += process.pssKB;
    }
    std::printf("  total: RSS %.1f MB, PSS %.1f MB\n", rssKB / 1024.0, pssKB / 1024.0);
    side.inboxRSS.push_back(inboxRssKB / 1024.0);
    side.inboxPSS.push_back(inboxPssKB / 1024.0);
    side.rss.push_back(rssKB / 1024.0);
    side.pss.push_back(pssKB / 1024.0);
    return true;
}

}  // namespace

// bench_reader_memory [program] [rounds] [reference program] [NAME=VALUE for the app's environment...]:
// with a reference (main's build, say), each round starts both in alternating order, so both see
// the same load and the same other processes sharing their libraries (which PSS depends on).
int main(int argc, char** argv) {
    std::vector<Side> sides;
    sides.emplace_back("this build", argc > 1 ? argv[1] : CORVANE_APP_PROGRAM);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<std::pair<std::string, std::string>> settings;
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        if (const auto equals = argument.find('='); equals != std::string::npos)
            settings.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
        else
            sides.emplace_back("reference", argument);
    }
    for (int round = 0; round < rounds; ++round) {
        // The first to start in a round alternates.
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (!measureOnce(sides[(i + std::size_t(round)) % sides.size()], round, settings)) return 1;
    }
    for (const auto& side : sides) {
        std::printf("%s, median of %d: inbox alone RSS %.1f MB, PSS %.1f MB; with the message open:\n",
                    side.name.c_str(), rounds, median(side.inboxRSS), median(side.inboxPSS));
        for (const auto& [name, shares] : side.processes)
            std::printf("  %-34s RSS %7.1f MB  PSS %7.1f MB\n", name.c_str(), median(shares.first),
                        median(shares.second));
        std::printf(
            "%s, median of %d: inbox of %d shown RSS %.1f MB (target 180 MiB); one HTML message open "
            "RSS %.1f MB, PSS %.1f MB (target 260 MiB)\n",
            side.name.c_str(), rounds, bench::cachedInboxMessages, median(side.inboxRSS), median(side.rss),
            median(side.pss));
    }
    return 0;
}
