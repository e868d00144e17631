#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderRenderer.h"
#include "Support/ShortTime.h"
#include "Support/tests/TestCalendar.h"
#include "Support/tests/TimeSettings.h"

namespace corvane {
namespace {

// The render cache with its background and main ports queued by hand, so a test decides when
// renders finish.
struct RendererRig {
    std::deque<std::function<void()>> queued;
    std::vector<std::string> storedSenders;
    Date now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours{10};
    TandrelTheme theme = TandrelTheme::system();
    ReaderRenderer renderer{ReaderRenderer::Ports{
                                [this](std::function<void()> work) { queued.push_back(std::move(work)); },
                                [this](std::function<void()> work) { queued.push_back(std::move(work)); },
                                [this] { return now; },
                                [this](const std::vector<std::string>& senders) { storedSenders = senders; },
                                [this] { return theme; }},
                            {}};

    void finish() {
        while (!queued.empty()) {
            auto work = std::move(queued.front());
            queued.pop_front();
            work();
        }
    }
    void show(const std::vector<OpenMessage>& messages) {
        renderer.prepare(messages, {}, {});
        finish();
    }
};

OpenMessage message(std::uint32_t uid, const std::string& from, const std::string& html) {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    summary.subject = "Message " + std::to_string(uid);
    summary.from = {MailAddress(std::nullopt, from)};
    summary.messageID = "<m" + std::to_string(uid) + "@example.test>";
    summary.date = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::minutes{uid};
    summary.flags = {"\\Seen"};
    const std::string raw = "From: " + from + "\r\nSubject: " + summary.subject +
                            "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
    return {summary, std::make_shared<ParsedMessage>(std::string_view(raw)), false, std::nullopt, nullptr, nullptr};
}

std::vector<OpenMessage> conversation(std::uint32_t first, std::size_t count) {
    std::vector<OpenMessage> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(message(first + std::uint32_t(i), "ann@example.test", "<p>Reply " + std::to_string(i) + "</p>"));
    return out;
}

TEST(ReaderRenderer, KeepsTheEightyMostRecentButNeverEvictsAnOpenConversation) {
    RendererRig rig;
    // 81 messages opened one after another: the first is evicted.
    for (std::uint32_t uid = 1; uid <= 81; ++uid) rig.show({message(uid, "ann@example.test", "<p>Hi</p>")});
    EXPECT_EQ(rig.renderer.entryCount(), ReaderRenderer::limit);
    EXPECT_EQ(rig.renderer.entry(message(1, "ann@example.test", "")), nullptr);
    EXPECT_NE(rig.renderer.entry(message(81, "ann@example.test", "")), nullptr);

    // A conversation of 100 messages keeps all of them while it is open, so its page is made.
    const auto thread = conversation(1000, 100);
    rig.show(thread);
    for (const auto& m : thread) EXPECT_NE(rig.renderer.entry(m), nullptr) << m.summary.uid;
    const auto page = rig.renderer.threadDocument(thread, std::nullopt, DarkMailMode::adapt, false, {}, {});
    ASSERT_TRUE(page);
    EXPECT_NE(page->html.find("Reply 99"), std::string::npos);
    if (getenv("DUMP_THREAD")) { FILE* f = fopen(getenv("DUMP_THREAD"), "w"); fputs(page->html.c_str(), f); fclose(f); }
    EXPECT_EQ(rig.renderer.renderCount(), 81u + 100u);

    // Opened again, nothing renders twice.
    rig.show(thread);
    EXPECT_EQ(rig.renderer.renderCount(), 81u + 100u);
    // Once another message is open, the conversation is subject to the limit again.
    rig.show({message(5000, "bob@example.test", "<p>Other</p>")});
    EXPECT_EQ(rig.renderer.entryCount(), ReaderRenderer::limit);
}

// A render of megabytes (an inline image) stays only while something holds its message open (a
// reader, a window, the rows read ahead): once nothing does, it goes at the next open, and opening
// it again renders it again. A message of ordinary size stays cached as before.
TEST(ReaderRenderer, AnOutsizedRenderGoesOnceNothingHoldsItsMessageOpen) {
    RendererRig rig;
    const std::string image = "<p><img alt=\"Site\" src=\"data:image/png;base64," + std::string(3 << 20, 'A') + "\"></p>";
    auto photo = std::make_optional(message(1, "ann@example.test", image));
    const auto closed = OpenMessage::loading(photo->summary);
    const auto small = message(2, "ann@example.test", "<p>Hi</p>");
    rig.show({*photo});
    ASSERT_NE(rig.renderer.entry(closed), nullptr);
    ASSERT_TRUE(rig.renderer.document(*photo, DarkMailMode::adapt, false));
    rig.show({small});
    EXPECT_NE(rig.renderer.entry(closed), nullptr) << "still held (read ahead, say)";
    photo.reset();
    rig.show({small});
    EXPECT_EQ(rig.renderer.entry(closed), nullptr);
    EXPECT_FALSE(rig.renderer.document(closed, DarkMailMode::adapt, false));
    rig.show({message(3, "ann@example.test", "<p>Another</p>")});
    EXPECT_NE(rig.renderer.entry(small), nullptr);
    const auto renders = rig.renderer.renderCount();
    rig.show({message(1, "ann@example.test", image)});
    EXPECT_EQ(rig.renderer.renderCount(), renders + 1);
    EXPECT_NE(rig.renderer.entry(closed), nullptr);
}

TEST(ReaderRenderer, TheConversationPageIsRebuiltForAStarAReadMarkARingColourOrMidnight) {
    RendererRig rig;
    auto thread = conversation(1, 3);
    rig.show(thread);
    std::optional<std::uint32_t> ring;
    auto page = [&] {
        return rig.renderer.threadDocument(thread, std::nullopt, DarkMailMode::adapt, false, {},
                                           [&](const OpenMessage&) { return ring; });
    };
    ASSERT_TRUE(page());
    page();
    EXPECT_EQ(rig.renderer.threadBuilds(), 1u);  // an unchanged redraw reuses the page

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"star", [&] { thread[0].summary.flags.push_back("\\Flagged"); }},
        {"read mark", [&] { thread[1].summary.flags.clear(); }},
        {"ring colour", [&] { ring = 0x3366FF; }},
        {"midnight", [&] { rig.now += std::chrono::hours{24}; }},
    };
    std::size_t builds = 1;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const auto before = page()->id;
        change.apply();
        const auto after = page();
        EXPECT_NE(after->id, before);
        EXPECT_EQ(rig.renderer.threadBuilds(), ++builds);
    }
}

TEST(ReaderRenderer, ThePagesTakeTheChosenUIThemesColoursAndTheSystemThemeNone) {
    RendererRig rig;
    const auto single = message(1, "ann@example.test", "<p>Hello</p>");
    const auto thread = conversation(10, 2);
    rig.show({single});
    rig.show(thread);
    const auto pages = [&] {
        return std::pair{*rig.renderer.document(single, DarkMailMode::adapt, false),
                         *rig.renderer.threadDocument(thread, std::nullopt, DarkMailMode::adapt, false, {}, {})};
    };
    const auto nordBackground = ReaderDocument::hexColor(*TandrelTheme::nord().dark->background);
    struct Case {
        const TandrelTheme* theme;
        const char* keyPart;
        bool hasColours;
    };
    for (const Case c : {Case{&TandrelTheme::system(), "|system|", false}, Case{&TandrelTheme::nord(), "|nord|", true},
                         Case{&TandrelTheme::system(), "|system|", false}}) {
        SCOPED_TRACE(c.theme->id);
        rig.theme = *c.theme;
        const auto [page, threadPage] = pages();
        EXPECT_NE(page.id.find(c.keyPart), std::string::npos) << page.id;
        EXPECT_NE(threadPage.id.find(c.keyPart), std::string::npos) << threadPage.id;
        EXPECT_EQ(page.html.find(nordBackground) != std::string::npos, c.hasColours);
        EXPECT_EQ(threadPage.html.find(nordBackground) != std::string::npos, c.hasColours);
    }
    // A theme with one palette gives that palette alone; the system theme gives none.
    const auto paper = ReaderRenderer::pageTheme(TandrelTheme::paper());
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->id, TandrelTheme::paper().id);
    EXPECT_TRUE(paper->light && !paper->dark);
    EXPECT_FALSE(ReaderRenderer::pageTheme(TandrelTheme::system()));
}

TEST(ReaderRenderer, RemoteImagesArePermittedPerMessageNeverForAWholeThread) {
    RendererRig rig;
    const auto first = message(1, "ann@example.test", "<p>Shop</p><img src=\"https://cdn.example.test/a.png\" width=\"90\" height=\"40\">");
    const auto plain = message(2, "ann@example.test", "<p>No pictures</p>");
    const auto later = message(3, "bob@example.test", "<p>More</p><img src=\"https://cdn.example.test/b.png\" width=\"90\" height=\"40\">");
    rig.show({first, plain, later});

    EXPECT_FALSE(rig.renderer.pageAllowsRemote({first, plain}));
    EXPECT_TRUE(rig.renderer.hasBlockedRemoteContent({first, plain}));
    rig.renderer.loadImages({first, plain});
    EXPECT_TRUE(rig.renderer.pageAllowsRemote({first, plain}));
    EXPECT_FALSE(rig.renderer.hasBlockedRemoteContent({first, plain}));
    // A later message of another sender brings the bar back and keeps the page blocked.
    EXPECT_FALSE(rig.renderer.pageAllowsRemote({first, plain, later}));
    EXPECT_TRUE(rig.renderer.hasBlockedRemoteContent({first, plain, later}));
    // The single-message page of the allowed message differs from the blocked one only in "r".
    const auto blocked = rig.renderer.document(first, DarkMailMode::adapt, false);
    const auto allowed = rig.renderer.document(first, DarkMailMode::adapt, true);
    ASSERT_TRUE(blocked && allowed);
    auto expected = blocked->id;
    expected.replace(expected.find("|-|"), 3, "|r|");
    EXPECT_EQ(allowed->id, expected);
    EXPECT_NE(blocked->html.find("img-src data:;"), std::string::npos);

    // "Always Load" stores the sender; an unverified message of that sender still asks.
    rig.renderer.allowImages(true, " <Bob@Example.test> ");
    EXPECT_EQ(rig.storedSenders, std::vector<std::string>{"bob@example.test"});
    EXPECT_FALSE(rig.renderer.allowsRemoteImages(later));

    // The settings removed the sender from the stored list: the renderer follows without storing.
    rig.storedSenders.clear();
    rig.renderer.followStoredImageSenders({});
    EXPECT_TRUE(rig.renderer.imageSenders().sortedEmails().empty());
    EXPECT_TRUE(rig.storedSenders.empty());
}

TEST(ReaderRenderer, DateTexts) {
    const testing::TimeSettings utc("UTC", "en_GB.UTF-8", "en_GB.UTF-8");
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours{15};
    const Date today = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::minutes{14 * 60 + 5};
    const Date yesterday = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::minutes{9 * 60};
    // Times of day and dates in the locale's short forms, the ones the list shows too.
    const Date thisYear = std::chrono::sys_days{std::chrono::year{2026} / 12 / 10} + std::chrono::hours{9};
    const Date earlier = std::chrono::sys_days{std::chrono::year{2023} / 3 / 5};
    const struct {
        Date date;
        std::string text;
    } table[] = {
        {today, shortTime(today)},
        {yesterday, localDate(yesterday, "EEE") + " " + shortTime(yesterday)},
        {thisYear, localDate(thisYear, "MMMd")},
        {earlier, localDate(earlier, "yMMMd")},
    };
    for (const auto& row : table) EXPECT_EQ(ReaderRenderer::dateText(row.date, now), row.text);
}

// Days back are counted by date, in calendar days: Berlin's clock change on 29 March 2026 moves
// no message into another form.
TEST(ReaderRenderer, DateTextsCountDaysBackByDateAcrossAClockChange) {
    const testing::TimeSettings berlin("Europe/Berlin", "en_GB.UTF-8", "en_GB.UTF-8");
    const Date now = testing::at("2026-03-30T10:00:00+02:00");
    const struct {
        const char* date;
        bool weekday;
    } cases[] = {
        {"2026-03-24T00:30:00+01:00", true},  // six dates back
        {"2026-03-23T23:30:00+01:00", false},  // seven dates back, though 6 days and 9 hours ago
        {"2026-03-29T23:59:00+02:00", true},
    };
    for (const auto& c : cases) {
        const Date date = testing::at(c.date);
        const auto [shown, expected] = testing::onFreshThread([&] {
            return std::pair{ReaderRenderer::dateText(date, now),
                             c.weekday ? localDate(date, "EEE") + " " + shortTime(date) : localDate(date, "MMMd")};
        });
        EXPECT_EQ(shown, expected) << c.date;
    }
}

}  // namespace
}  // namespace corvane
