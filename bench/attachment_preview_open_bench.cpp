// A PDF attachment previewed as a person sees it in the real app: from the click on the message's
// attachment chip to the preview window on screen with its first page painted as it finally looks,
// watched from outside the app by reading the screen (the page's scrollbar strip left out).
//
// The inbox holds one realistic message (transport headers, several recipients) carrying a
// 40-page report as a PDF attachment, its body in the app's cache, so no server is asked. The app
// (built with the view probe) runs on a private X server. Figures, each the median of its rounds
// (target: the first page within 300 ms):
//   - first of a session: the first preview the app shows, its window made then;
//   - again: the same attachment previewed after the window was closed.
//
//   bench_attachment_preview_open [program] [rounds] [reference program]
// With a reference (main's build, say), both run each round, taking turns at going first.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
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
#include "RealisticMail.h"
#include "ScreenWatcher.h"
#include "Support/Base64Strict.h"
#include "pdf/TextPdf.h"
#include "viewtest/ViewTestSession.h"

namespace {

using namespace corvane;
using bench::median;
using bench::ScreenWatcher;
using viewtest::ViewTestSession;
using Clock = ScreenWatcher::Clock;

constexpr int scrollbarStrip = 20;
constexpr std::uint32_t uidValidity = 7;
constexpr int reopenings = 6;
const std::string kReport = "Quarterly report.pdf";

// The message's text: its headers from a realistic message, then a short note and the report.
std::string withReport(const std::string& realistic) {
    const auto body = realistic.find("\r\nContent-Type:");
    std::string headers = realistic.substr(0, body + 2);
    // Only the top-level Content-Type goes: the MIME-Version and the rest stay.
    std::string raw = headers + "Content-Type: multipart/mixed; boundary=\"report-b\"\r\n\r\n"
                                "--report-b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                                "Here is the quarter's report, page by page.\r\n"
                                "--report-b\r\nContent-Type: application/pdf; name=\"" + kReport +
                      "\"\r\nContent-Disposition: attachment; filename=\"" + kReport +
                      "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const std::string encoded = Base64Strict::encode(fixtures::textReportPdf(40));
    for (std::size_t at = 0; at < encoded.size(); at += 76) raw += encoded.substr(at, 76) + "\r\n";
    return raw + "--report-b--\r\n";
}

// The support folder of an app that synced this inbox before: the account, its folders, the
// message's summary and its body.
std::string writeInbox(const std::filesystem::path& support) {
    const MailAccount account = bench::writeBenchAccount(support);
    asio::io_context context;
    auto cache = MailCache::create(support / "Cache", context.get_executor());
    cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 1),
                          Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)},
                         account.id);
    auto mail = bench::RealisticMail::make(0);
    while (mail.list) mail = bench::RealisticMail::make(mail.number + 1);
    const std::string raw = withReport(mail.raw);
    auto summary = mail.summary(1, "INBOX");
    summary.inReplyTo.reset();
    summary.references.reset();
    summary.hasAttachments = true;
    summary.attachmentNames = {kReport};
    summary.size = std::int64_t(raw.size());
    summary.date = corvane::currentDate() - std::chrono::minutes(5);
    summary.flags = {"\\Seen"};
    cache->saveBody(raw, account.id, "INBOX", uidValidity, 1);
    const std::string subject = summary.subject;
    bench::writeInboxLibrary(support, account.id, {std::move(summary)}, uidValidity, 1);
    return subject;
}

std::optional<viewtest::ViewItem> itemNamed(ViewTestSession& session, const std::string& name) {
    const auto items = session.itemsNamed(name);
    if (items.empty()) return std::nullopt;
    return items.front();
}

struct Side {
    Side(std::string name, std::filesystem::path program) : name(std::move(name)), program(std::move(program)) {}
    std::string name;
    std::filesystem::path program;
    // Where the preview's page shows on the screen, learnt from the first session (the X server
    // places the window in the same spot each time).
    std::optional<ScreenWatcher::Area> pageOnScreen;
    std::vector<double> first, again;
};

struct PreviewWindow {
    unsigned long nativeId = 0;
    ScreenWatcher::Area page;        // in the window
    ScreenWatcher::Area pageOnScreen;
};

// The preview window and its page's area, once the page view shows.
std::optional<PreviewWindow> previewWindow(ViewTestSession& session) {
    const auto page = itemNamed(session, "previewPdf");
    if (!page) return std::nullopt;
    const auto windows = session.request(nlohmann::json{{"cmd", "windows"}})["windows"];
    for (const auto& w : windows)
        if (w.value("index", -1) == page->window) {
            PreviewWindow found;
            found.nativeId = static_cast<unsigned long>(w.value("nativeId", 0.0));
            found.page = {int(page->x), int(page->y), int(page->width), int(page->height)};
            found.pageOnScreen = {w.value("x", 0) + found.page.x, w.value("y", 0) + found.page.y, found.page.width,
                                  found.page.height};
            return found;
        }
    return std::nullopt;
}

// The root window's id on the session's X server.
unsigned long rootWindow(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return 0;
    const unsigned long root = DefaultRootWindow(x);
    XCloseDisplay(x);
    return root;
}

// From the chip's click (the real pointer's, through the X server: its moving there is counted
// too) to the page settled on screen: the screen alone is watched until the
// area has been still for a while; the probe is asked only then, as its walks through the app's
// items would take the app's time while the preview opens.
std::optional<double> timeOpening(ViewTestSession& session, const viewtest::ViewItem& chip, ScreenWatcher& watcher) {
    watcher.begin();
    const auto start = Clock::now();
    session.click(chip);
    const auto settle = [&] {
        while (Clock::now() - std::max(watcher.lastChange(), start) < std::chrono::milliseconds(600))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    settle();
    if (!session.waitUntil([&] { return itemNamed(session, "previewPdf").has_value(); }, std::chrono::seconds(10)))
        return std::nullopt;
    settle();
    return std::chrono::duration<double, std::milli>(watcher.settledSince() - start).count();
}

bool closePreview(ViewTestSession& session, int window) {
    session.key("Escape", window);
    return session.waitUntil([&] { return !itemNamed(session, "previewPdf").has_value(); }, std::chrono::seconds(5));
}

bool measureSession(Side& side, int round) {
    ViewTestSession::Options options;
    options.program = side.program;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}, {"QSG_RENDER_TIMING", "1"}};
    options.outputDirectory = std::filesystem::temp_directory_path() / "bench-attachment-preview-open";
    ViewTestSession session(options);
    const std::string subject = writeInbox(session.dataHome() / "Corvane");
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    if (const auto failed = session.start()) {
        std::fprintf(stderr, "the app didn't start: %s\n", failed->c_str());
        return false;
    }
    if (!session.waitUntil([&] {
            for (const auto& row : session.itemsNamed("rowSubject"))
                if (row.text == subject) return session.click(row) && itemNamed(session, "attachmentChip0").has_value();
            return false;
        }, std::chrono::seconds(30))) {
        std::fprintf(stderr, "the message's attachment never showed (%s)\n", session.logFile().c_str());
        return false;
    }
    const auto chip = *itemNamed(session, "attachmentChip0");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The session's first preview, watched where the window comes up (known after one session).
    std::optional<ScreenWatcher> onScreen;
    if (side.pageOnScreen) onScreen.emplace(rootWindow(session.displayName()), session.displayName(), *side.pageOnScreen,
                                            scrollbarStrip);
    std::optional<double> first;
    if (onScreen) {
        first = timeOpening(session, chip, *onScreen);
        onScreen.reset();
    } else {
        session.click(chip);
    }
    if (!session.waitUntil([&] { return previewWindow(session).has_value(); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "the preview never showed the PDF (%s; %s)\n", session.logFile().c_str(),
                     session.request(nlohmann::json{{"cmd", "windows"}}).dump().c_str());
        return false;
    }
    const auto preview = *previewWindow(session);
    side.pageOnScreen = preview.pageOnScreen;
    if (first) {
        std::printf("round %d, %s, first of a session %7.1f ms\n", round + 1, side.name.c_str(), *first);
        side.first.push_back(*first);
    }
    const int window = itemNamed(session, "previewPdf")->window;
    if (!closePreview(session, window)) return false;

    ScreenWatcher watcher(preview.nativeId, session.displayName(), preview.page, scrollbarStrip);
    for (int again = 0; again < reopenings; ++again) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto took = timeOpening(session, chip, watcher);
        if (!took) {
            std::fprintf(stderr, "the preview didn't open again (%s)\n", session.logFile().c_str());
            return false;
        }
        if (round >= 0) std::printf("round %d, %s, again              %7.1f ms\n", round + 1, side.name.c_str(), *took);
        side.again.push_back(*took);
        if (!closePreview(session, window)) return false;
    }
    return true;
}

// A failing probe ends the session as well, so no app is left behind.
bool measureOnce(Side& side, int round) {
    try {
        return measureSession(side, round);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "round %d, %s: %s\n", round + 1, side.name.c_str(), failure.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Side> sides;
    sides.emplace_back("this build", argc > 1 ? argv[1] : CORVANE_APP_PROGRAM);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (argc > 3) sides.emplace_back("reference", argv[3]);
    // One session each first, to learn where the preview comes up; its first preview isn't counted.
    for (auto& side : sides)
        if (!measureOnce(side, -1)) return 1;
    for (auto& side : sides) side.again.clear();
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (!measureOnce(sides[(i + std::size_t(round)) % sides.size()], round)) return 1;
    for (const auto& side : sides)
        std::printf("%s, click on a PDF attachment to its first page painted, median of %d rounds: first of a "
                    "session %.1f ms, again %.1f ms (target 300)\n",
                    side.name.c_str(), rounds, median(side.first), median(side.again));
    return 0;
}
