// Parses a folder of messages into ParsedMessage (every leaf decoded) and, in the same run, with
// GMime on the same bytes; prints MB/s and messages/s for both and their ratio, per corpus.
// Also prints the base64 decoder's throughput.
//
//   bench_mime [CORPUS_DIR]   (default: the build's generated corpus, made on first use)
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

#include "MIME/Base64Lenient.h"
#include "MIME/ParsedMessage.h"
#include "gmime_reference.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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

// Best of several passes over the whole corpus, in seconds: the least disturbed run.
double bestPass(const std::vector<std::string>& messages, const std::function<std::size_t(const std::string&)>& parse,
                int passes) {
    double best = 1e30;
    std::size_t sink = 0;
    for (int i = 0; i < passes; ++i) {
        const auto start = Clock::now();
        for (const auto& m : messages) sink += parse(m);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (sink == 42) std::puts("");  // keeps the work observable
    return best;
}

std::size_t corvaneParseAll(const std::string& raw) {
    corvane::ParsedMessage message(raw);
    std::size_t bytes = message.subject.size() + message.from.size();
    if (message.textBody) bytes += message.textBody->size();
    if (message.htmlBody) bytes += message.htmlBody->size();
    for (const auto& a : message.attachments) bytes += a.data.size();
    return bytes;
}

void compare(const std::string& name, const std::vector<std::string>& messages) {
    std::size_t total = 0;
    for (const auto& m : messages) total += m.size();
    const int passes = total > 50'000'000 ? 3 : 5;
    const double ours = bestPass(messages, corvaneParseAll, passes);
    const double theirs = bestPass(messages, [](const std::string& m) { return bench::gmimeParseAll(m); }, passes);
    const double mb = static_cast<double>(total) / 1e6;
    const double count = static_cast<double>(messages.size());
    std::printf("%-8s %5zu msgs %7.1f MB | Corvane %8.1f MB/s %9.0f msg/s | GMime %8.1f MB/s %9.0f msg/s | ratio %.2f\n",
                name.c_str(), messages.size(), mb, mb / ours, count / ours, mb / theirs, count / theirs,
                theirs / ours);
}

void base64Throughput() {
    std::mt19937_64 rng(7);
    std::string raw(24u << 20, '\0');
    for (auto& c : raw) c = static_cast<char>(rng());
    const std::string wrapped = corvane::Base64Lenient::encodeWrapped(raw);
    double best = 1e30;
    std::size_t sink = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        sink += corvane::Base64Lenient::decode(wrapped).size();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("base64   decode of %zu MB wrapped text: %.2f GB/s (output %zu bytes)\n", wrapped.size() >> 20,
                static_cast<double>(wrapped.size()) / best / 1e9, sink / 5);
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
    for (const char* name : {"mixed", "large"}) {
        const fs::path folder = corpus / name;
        if (fs::exists(folder)) compare(name, loadFolder(folder));
    }
    base64Throughput();
    return 0;
}
