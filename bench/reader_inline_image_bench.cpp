// A formatted message with a 6 MB inline image opened in the reader again and again, in the real
// app (built with the view probe) on a private X server: the image is a noise PNG, which no codec
// shrinks, in a multipart/related message of realistic mail (RealisticMail) among others. A click
// goes from a formatted message two rows below (the web engine already running; not beside it, so
// the rows read ahead for the next key are others) to the message and back, six times per app.
// Figures, each the median of its rounds:
//   - stall: the longest stall of the window's main loop from the key to well after the page
//     loaded (the probe's stall watch; target: within 50 ms);
//   - memory: the app's resident memory (RSS of its own process, and with its web engine's
//     processes) before the first open, after each open and after the last close (target: back to
//     where it was before the first open).
//
//   bench_reader_inline_image [program] [rounds] [reference program]
// With a reference (main's build, say), both run each round, taking turns at going first.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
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

constexpr std::uint32_t uidValidity = 7;
constexpr int opensPerApp = 6;
constexpr int inboxSize = 30;

// --- A noise PNG, written out by hand: stored (uncompressed) deflate blocks ---------------------

std::uint32_t crc32Of(const std::string& bytes, std::size_t from, std::size_t to) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> out{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& png, const char* type, const std::string& data) {
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    putBigEndian(png, crc32Of(png, start, png.size()));
}

// An RGB image of `side` by `side` pixels of noise.
std::string noisePNG(int side) {
    std::mt19937 random(20261231);
    std::string raw;
    raw.reserve(std::size_t(side) * (std::size_t(side) * 3 + 1));
    for (int y = 0; y < side; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < side * 3; ++x) raw += static_cast<char>(random() & 0xFF);
    }
    std::string zlib{"\x78\x01", 2};
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
        zlib += static_cast<char>(at + length == raw.size() ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, at, length);
    }
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(zlib, (b << 16) | a);
    std::string png{"\x89PNG\r\n\x1a\n", 8};
    std::string header;
    putBigEndian(header, std::uint32_t(side));
    putBigEndian(header, std::uint32_t(side));
    header += std::string{"\x08\x02\x00\x00\x00", 5};  // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", "");
    return png;
}

std::string base64Lines(const std::string& bytes) {
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(bytes.size() / 57 * 78 + 80);
    for (std::size_t line = 0; line < bytes.size(); line += 57) {
        const std::size_t end = std::min(bytes.size(), line + 57);
        for (std::size_t i = line; i < end; i += 3) {
            const std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                                    (i + 1 < end ? std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0) |
                                    (i + 2 < end ? std::uint32_t(static_cast<unsigned char>(bytes[i + 2])) : 0);
            out += alphabet[(n >> 18) & 63];
            out += alphabet[(n >> 12) & 63];
            out += i + 1 < end ? alphabet[(n >> 6) & 63] : '=';
            out += i + 2 < end ? alphabet[n & 63] : '=';
        }
        out += "\r\n";
    }
    return out;
}

// A realistic message with an inline image (multipart/related), its small logo swapped for the
// photo and the HTML showing it.
bench::RealisticMail photoMail(const std::string& photo, int& number) {
    for (;; ++number) {
        auto mail = bench::RealisticMail::make(number);
        if (mail.list || mail.raw.find("multipart/related") == std::string::npos) continue;
        ++number;
        const auto idAt = mail.raw.find("Content-ID: <") + 13;
        const std::string cid = mail.raw.substr(idAt, mail.raw.find('>', idAt) - idAt);
        const auto bodyAt = mail.raw.find("\r\n\r\n", idAt) + 4;
        const auto boundaryAt = mail.raw.rfind("\r\n--");
        mail.raw.replace(bodyAt, boundaryAt - bodyAt, base64Lines(photo));
        const std::string name = "logo.png";
        for (auto at = mail.raw.find(name); at != std::string::npos; at = mail.raw.find(name, at))
            mail.raw.replace(at, name.size(), "site-photo.png");
        const auto endAt = mail.raw.find("</body></html>");
        mail.raw.insert(endAt, "<p><img src=\"cid:" + cid +
                                   "\" alt=\"The site this morning\" width=\"1416\" height=\"1416\" "
                                   "style=\"max-width:100%;height:auto\"></p>\r\n");
        return mail;
    }
}

struct Inbox {
    std::string photoSubject;
    std::string neighbourSubject;
};

// The support folder of an app that synced this inbox before: the photo's message newest, a
// formatted message below it, then realistic mail; every body in the cache.
Inbox writeInbox(const std::filesystem::path& support, const std::string& photo) {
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
        auto mail = row == 0 ? photoMail(photo, number) : bench::RealisticMail::make(number++);
        // The neighbour is formatted like the photo's message (with its small logo), so the engine
        // runs before the photo first opens; no list mail.
        while (row > 0 && (mail.list || (row == 2 && mail.raw.find("multipart/related") == std::string::npos)))
            mail = bench::RealisticMail::make(number++);
        const auto uid = static_cast<std::uint32_t>(inboxSize - row);
        auto summary = mail.summary(uid, "INBOX");
        summary.inReplyTo.reset();
        summary.references.reset();
        const std::string lead = "Row " + std::to_string(row) + ":";
        summary.subject = lead + " " + summary.subject;
        const std::string header = "\r\nSubject: ";
        if (const auto at = mail.raw.find(header); at != std::string::npos) mail.raw.insert(at + header.size(), lead + " ");
        summary.date = now - std::chrono::minutes(row + 1);
        summary.flags = {"\\Seen"};
        summary.size = static_cast<std::int64_t>(mail.raw.size());
        if (row == 0) inbox.photoSubject = summary.subject;
        if (row == 2) inbox.neighbourSubject = summary.subject;
        cache->saveBody(mail.raw, account.id, "INBOX", uidValidity, uid);
        messages.push_back(std::move(summary));
    }
    bench::writeInboxLibrary(support, account.id, std::move(messages), uidValidity, inboxSize);
    return inbox;
}

std::optional<viewtest::ViewItem> itemNamed(ViewTestSession& session, const std::string& name,
                                            const std::string& text = "") {
    for (const auto& item : session.itemsNamed(name))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

struct Memory {
    double app = 0;   // the app's own process
    double tree = 0;  // with its web engine's processes
};

Memory memoryOf(const std::filesystem::path& program) {
    Memory out;
    const auto tree = bench::programTree(program);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const double mb = bench::residentMB(tree[i]);
        if (i == 0) out.app = mb;
        out.tree += mb;
    }
    return out;
}

struct Side {
    Side(std::string name, std::filesystem::path program) : name(std::move(name)), program(std::move(program)) {}
    std::string name;
    std::filesystem::path program;
    std::vector<double> stalls, closingStalls, before, open, after, treeBefore, treeAfter;
};

// One app: to the neighbour, then to the photo's message and back, opensPerApp times.
bool measureOnce(Side& side, int round, const std::string& photo) {
    ViewTestSession::Options options;
    options.program = side.program;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}};
    if (::geteuid() == 0) options.environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    options.outputDirectory = std::filesystem::temp_directory_path() / "bench-reader-inline-image";
    ViewTestSession session(options);
    const auto inbox = writeInbox(session.dataHome() / "Corvane", photo);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    // One list, without the inbox's tabs: the two rows stand next to each other.
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"corvane.onboardingShown": true, "splitInbox": false})";
    if (const auto failed = session.start()) {
        std::fprintf(stderr, "the app didn't start: %s\n", failed->c_str());
        return false;
    }
    if (!session.waitUntil([&] { return itemNamed(session, "rowSubject", inbox.neighbourSubject).has_value(); })) {
        std::fprintf(stderr, "the inbox never showed its second row (%s; %s)\n", session.logFile().c_str(),
                     session.grab("inbox").c_str());
        return false;
    }
    const auto shows = [&](const std::string& subject) {
        return session.waitUntil(
            [&] { return itemNamed(session, "readerSubject", subject) && itemNamed(session, "readerPageLoaded"); },
            std::chrono::seconds(20));
    };
    const auto neighbour = *itemNamed(session, "rowSubject", inbox.neighbourSubject);
    const auto photoRow = itemNamed(session, "rowSubject", inbox.photoSubject);
    if (!photoRow) {
        std::fprintf(stderr, "the photo's row never showed (%s)\n", session.logFile().c_str());
        return false;
    }
    session.click(neighbour);
    if (!shows(inbox.neighbourSubject)) {
        std::fprintf(stderr, "the neighbour's page never loaded (%s)\n", session.logFile().c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Memory before = memoryOf(side.program);
    side.before.push_back(before.app);
    side.treeBefore.push_back(before.tree);
    Memory after;
    // Clicked where the rows were found, without the probe looking for them again: nothing asks the
    // probe while a message opens, as its walks through the items would be the stalls it watches.
    auto photoAt = *photoRow, neighbourAt = neighbour;
    photoAt.objectName.clear();
    neighbourAt.objectName.clear();
    for (int open = 1; open <= opensPerApp; ++open) {
        bench::longestStall(session, true);
        session.click(photoAt);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double stall = bench::longestStall(session, false);
        if (!shows(inbox.photoSubject)) {
            std::fprintf(stderr, "open %d never showed the photo's page (%s)\n", open, session.logFile().c_str());
            return false;
        }
        const Memory opened = memoryOf(side.program);
        bench::longestStall(session, true);
        session.click(neighbourAt);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double closing = bench::longestStall(session, false);
        if (!shows(inbox.neighbourSubject)) {
            std::fprintf(stderr, "close %d never went back to the neighbour (%s)\n", open, session.logFile().c_str());
            return false;
        }
        after = memoryOf(side.program);
        std::printf("round %d, %-10s open %d: stall %6.1f ms (closing %6.1f ms), RSS open %6.1f MB, closed %6.1f MB "
                    "(with the engine %6.1f MB)\n",
                    round + 1, side.name.c_str(), open, stall, closing, opened.app, after.app, after.tree);
        side.stalls.push_back(stall);
        side.closingStalls.push_back(closing);
        side.open.push_back(opened.app);
    }
    side.after.push_back(after.app);
    side.treeAfter.push_back(after.tree);
    std::printf("round %d, %-10s RSS before the first open %6.1f MB, after the last close %6.1f MB (with the engine "
                "%6.1f -> %6.1f MB)\n",
                round + 1, side.name.c_str(), before.app, after.app, before.tree, after.tree);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Side> sides;
    sides.emplace_back("this build", argc > 1 ? argv[1] : CORVANE_APP_PROGRAM);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (argc > 3) sides.emplace_back("reference", argv[3]);
    const std::string photo = noisePNG(1416);
    std::printf("the inline image: a %.1f MB noise PNG, %.1f MB as base64\n", double(photo.size()) / (1 << 20),
                double(base64Lines(photo).size()) / (1 << 20));
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (!measureOnce(sides[(i + std::size_t(round)) % sides.size()], round, photo)) return 1;
    for (const auto& side : sides) {
        std::vector<double> grown;
        for (std::size_t i = 0; i < side.before.size(); ++i) grown.push_back(side.after[i] - side.before[i]);
        std::vector<double> treeGrown;
        for (std::size_t i = 0; i < side.treeBefore.size(); ++i) treeGrown.push_back(side.treeAfter[i] - side.treeBefore[i]);
        std::printf("%s, median of %d rounds: stall opening the 6 MB inline image %.1f ms (target 50; worst %.1f), "
                    "closing %.1f ms; RSS %.1f MB before the first open, %.1f MB open, %+.1f MB after %d opens and "
                    "closes (with the engine %+.1f MB)\n",
                    side.name.c_str(), rounds, median(side.stalls), *std::ranges::max_element(side.stalls),
                    median(side.closingStalls), median(side.before), median(side.open), median(grown), opensPerApp,
                    median(treeGrown));
    }
    return 0;
}
