// Parses each corpus two ways and, in the same rounds, with GMime on the same bytes:
//   tree           MIMEParser's tree, every leaf decoded (text leaves to UTF-8), Subject and From
//                  read: the work GMime's side does;
//   ParsedMessage  the reading-side record, every body and attachment built.
// Rounds alternate the three; each figure is the median of the rounds, and the ratio is GMime's
// median time over ours. Then, each in a process of its own, the resident memory a pass adds at
// its peak over the loaded corpus. Also prints the base64 decoder's throughput.
//
//   bench_mime [CORPUS_DIR]   (default: the build's generated corpus, made on first use)
//   mime/paired-rounds runs two builds of it in turn and prints the medians of their rounds.
//
// The corpora: "realistic" (5,000 messages as a mailbox holds them: transport headers, address
// lists, quoted history, newsletters, base64 attachments; see RealisticMail.h), and the
// generator's "mixed" (charsets and transfer encodings) and "large" (1-5 MB attachments).
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchMedian.h"
#include "ProcessStatus.h"
#include "MIME/Base64Lenient.h"
#include "MIME/MIMEParser.h"
#include "MIME/MIMEPart.h"
#include "MIME/MailAddress.h"
#include "MIME/ParsedMessage.h"
#include "RealisticMail.h"
#include "gmime_reference.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using Parse = std::function<std::size_t(const std::string&)>;

std::vector<std::string> loadFolder(const fs::path& folder) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> messages;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        messages.push_back(buffer.str());
    }
    return messages;
}

std::vector<std::string> realisticMailbox(int count) {
    std::vector<std::string> messages;
    messages.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) messages.push_back(corvane::bench::RealisticMail::make(n).raw);
    return messages;
}

std::size_t decodeLeaves(const corvane::MIMEPart& part) {
    if (!part.children.empty()) {
        std::size_t bytes = 0;
        for (const auto& child : part.children) bytes += decodeLeaves(child);
        return bytes;
    }
    return part.contentType.value.starts_with("text/") ? part.text().size() : part.decodedBody().size();
}

std::size_t corvaneTree(const std::string& raw) {
    const corvane::MIMEPart root = corvane::MIMEParser::parse(raw);
    std::size_t bytes = root.headers.decoded("Subject").value_or("").size();
    bytes += corvane::MailAddress::parseList(root.headers.first("From").value_or("")).size();
    return bytes + decodeLeaves(root);
}

std::size_t corvaneParsedMessage(const std::string& raw) {
    corvane::ParsedMessage message(raw);
    std::size_t bytes = message.subject.size() + message.from.size();
    if (message.textBody) bytes += message.textBody->size();
    if (message.htmlBody) bytes += message.htmlBody->size();
    for (const auto& a : message.attachments) bytes += a.data.size();
    return bytes;
}

std::size_t gmime(const std::string& raw) { return bench::gmimeParseAll(raw); }

double pass(const std::vector<std::string>& messages, const Parse& parse) {
    static std::size_t sink = 0;
    const auto start = Clock::now();
    for (const auto& m : messages) sink += parse(m);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (sink == 42) std::puts("");  // keeps the work observable
    return seconds;
}

using corvane::bench::statusKiB;

// The resident memory one pass adds at its peak over what the process held before it, in MB,
// measured in a child whose free heap went back to the system first, so that no side runs in
// pages an earlier pass left resident.
double peakAddedMB(const std::vector<std::string>& messages, const Parse& parse) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        const long before = statusKiB("VmRSS");
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);  // the high-water mark starts again from the resident set
            std::fclose(clear);
        }
        pass(messages, parse);
        const long added = statusKiB("VmHWM") - before;
        if (write(fds[1], &added, sizeof added) != sizeof added) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long added = -1024;
    if (read(fds[0], &added, sizeof added) != sizeof added) added = -1024;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return static_cast<double>(added) / 1024.0;
}

void compare(const std::string& name, const std::vector<std::string>& messages) {
    std::size_t total = 0;
    for (const auto& m : messages) total += m.size();
    const int rounds = total > 50'000'000 ? 5 : 9;
    std::vector<double> tree, parsed, theirs;
    for (int i = 0; i < rounds; ++i) {
        tree.push_back(pass(messages, corvaneTree));
        theirs.push_back(pass(messages, gmime));
        parsed.push_back(pass(messages, corvaneParsedMessage));
    }
    const double mb = static_cast<double>(total) / 1e6;
    const double gmimeTime = corvane::bench::median(theirs);
    const double treeTime = corvane::bench::median(tree);
    const double parsedTime = corvane::bench::median(parsed);
    std::printf("%-9s %5zu msgs %6.1f MB | tree %7.1f MB/s %.2fx | ParsedMessage %7.1f MB/s %.2fx | GMime %7.1f MB/s\n",
                name.c_str(), messages.size(), mb, mb / treeTime, gmimeTime / treeTime, mb / parsedTime,
                gmimeTime / parsedTime, mb / gmimeTime);
    std::printf("%-9s peak resident added by a pass: tree %.1f MB, ParsedMessage %.1f MB, GMime %.1f MB\n",
                name.c_str(), peakAddedMB(messages, corvaneTree), peakAddedMB(messages, corvaneParsedMessage),
                peakAddedMB(messages, gmime));
    std::fflush(stdout);
}

void base64Throughput() {
    std::mt19937_64 rng(7);
    std::string raw(24u << 20, '\0');
    for (auto& c : raw) c = static_cast<char>(rng());
    const std::string wrapped = corvane::Base64Lenient::encodeWrapped(raw);
    std::vector<double> rounds;
    std::size_t sink = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        sink += corvane::Base64Lenient::decodeBody(wrapped).size();
        rounds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("base64    body decode of %zu MB wrapped text: %.2f GB/s (output %zu bytes)\n", wrapped.size() >> 20,
                static_cast<double>(wrapped.size()) / corvane::bench::median(rounds) / 1e9, sink / 5);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path corpus = argc > 1 ? fs::path(argv[1]) : fs::path(CORVANE_BENCH_CORPUS);
    if (!fs::exists(corpus / "mixed")) {
        const std::string command = std::string("'") + CORVANE_BENCH_MAKE_CORPUS + "' '" + corpus.string() + "'";
        std::printf("making the corpus in %s\n", corpus.c_str());
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not make the corpus\n");
            return 1;
        }
    }
    bench::gmimeInit();
    compare("realistic", realisticMailbox(5000));
    for (const char* name : {"mixed", "large"}) {
        const fs::path folder = corpus / name;
        if (fs::exists(folder)) compare(name, loadFolder(folder));
    }
    base64Throughput();
    return 0;
}
