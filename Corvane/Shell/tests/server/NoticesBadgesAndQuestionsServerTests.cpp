// What the app tells a person beside the list, against the harness's servers: a snoozed message
// coming back posts its notice on the desktop, a new mail's notice clicked opens that message in
// the window as it was (maximised stays maximised), Archive pressed on a notice after the app quit
// starts the app and archives the message, the Drafts badge follows the Drafts mailbox as
// drafts are saved and sent, a tab's badge counts the unread rows the tab shows, the delete
// question keeps an English sentence left to right around an Arabic subject, the "not verified"
// mark beside a sender is a question mark in a ring, and the list and the reader write a time of
// day alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kSnoozer = "mara";
const char* kDrafter = "milo";
const char* kDeleter = "mona";

// The first shown item of that name with that text (any text when empty).
std::optional<ViewItem> shownItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& item : session.itemsNamed(objectName))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

// The count at the end of the first sidebar row titled `title`; empty when it shows none.
std::string sidebarBadge(ViewTestSession& session, const std::string& title) {
    const auto row = shownItem(session, "mailboxTitle", title);
    if (!row) return {};
    for (const auto& count : session.itemsNamed("sidebarCount")) {
        const double middle = count.y + count.height / 2;
        if (count.window == row->window && middle >= row->y && middle <= row->y + row->height)
            return count.text.value_or("");
    }
    return {};
}

int shownWindow(ViewTestSession& session, const std::string& title) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
    return -1;
}

TEST(NoticesBadgesAndQuestions, ASnoozedMessageThatComesBackPostsItsNotice) {
    SignedInApp app(
        kSnoozer, "snooze-notice", R"({"corvane.onboardingShown": true})",
        [](ViewTestSession::Options& o) {
            std::filesystem::create_directories(o.outputDirectory);
            std::filesystem::remove(o.outputDirectory / "clock-ahead");
            o.environment.push_back({"CORVANE_TEST_CLOCK_FILE", (o.outputDirectory / "clock-ahead").string()});
        },
        /*notices=*/true);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Pick up the keys " + tag;
    ImapFolder{app.env, kSnoozer, "INBOX"}.clear();
    sendThroughPostfix(app.env, kSnoozer, session.home(), subject, "The keys are at the desk.");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "rowSubject", subject).has_value(); }, 60s))
        << session.logFile();

    // Snoozed from the list with the snooze key and the sheet's first time. The row is clicked
    // again while the reader doesn't show it: the list may still be settling under the pointer.
    ASSERT_TRUE(session.waitUntil([&] {
        if (shownItem(session, "readerSubject", subject)) return true;
        if (const auto row = shownItem(session, "rowSubject", subject)) session.click(*row);
        return shownItem(session, "readerSubject", subject).has_value();
    }, 60s)) << session.logFile();
    ASSERT_TRUE(session.type("h"));
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "whenPreset").has_value(); }));
    ASSERT_TRUE(session.click(*shownItem(session, "whenPreset")));
    ASSERT_TRUE(session.waitUntil([&] { return !shownItem(session, "rowSubject", subject); })) << session.logFile();
    const AppDesktop desktop(session);
    const auto snoozeNotices = [&] {
        std::vector<std::string> found;
        for (const auto& line : desktop.noticeLines())
            if (line.find("\"method\":\"Notify\"") != std::string::npos && line.find(subject) != std::string::npos &&
                line.find("Back in your inbox") != std::string::npos)
                found.push_back(line);
        return found;
    };
    EXPECT_TRUE(snoozeNotices().empty()) << "nothing comes back before its time";

    // Eight days later every preset's time has passed: the message is back, and the desktop shows
    // what the picker promised.
    std::ofstream(app.options.outputDirectory / "clock-ahead") << (8 * 24 * 3600);
    ASSERT_TRUE(session.waitUntil([&] { return !snoozeNotices().empty(); }, 60s)) << session.logFile();
    const auto notice = nlohmann::json::parse(snoozeNotices().front());
    EXPECT_EQ(notice.value("summary", ""), "Snoozed: Alice");
    EXPECT_EQ(notice.value("body", ""), subject + "\nBack in your inbox (" + app.user.address + ").");
    EXPECT_TRUE(session.waitUntil([&] { return shownItem(session, "rowSubject", subject).has_value(); }, 30s));
    EXPECT_EQ(snoozeNotices().size(), 1u) << "one notice per return";
}

// The main window's X window id and frame, as the probe reports them.
std::optional<nlohmann::json> mainWindowEntry(ViewTestSession& session) {
    const int index = mainWindowIndex(session);
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (index >= 0 && w.value("index", -1) == index) return w;
    return std::nullopt;
}

TEST(NoticesBadgesAndQuestions, ClickingANewMailNoticeOpensItsMessageInTheMaximisedWindow) {
    SignedInApp app(kSnoozer, "new-mail-notice-click", R"({"corvane.onboardingShown": true})", {}, /*notices=*/true);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string earlier = "Earlier news " + tag, subject = "Fresh news " + tag;
    ImapFolder{app.env, kSnoozer, "INBOX"}.clear();
    sendThroughPostfix(app.env, kSnoozer, session.home(), earlier, "Read before the notice.");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "rowSubject", earlier).has_value(); }, 60s))
        << session.logFile();

    // Maximised with the window manager's button, the earlier message open in the reader.
    const AppDesktop desktop(session);
    const auto frame = mainWindowEntry(session);
    ASSERT_TRUE(frame);
    const auto nativeId = static_cast<unsigned long>(frame->value("nativeId", 0.0));
    ASSERT_TRUE(desktop.maximizeWindow(nativeId));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto w = mainWindowEntry(session);
        return w && w->value("width", 0) == 1280 && w->value("height", 0) == 900 && w->value("maximized", false);
    }));
    ASSERT_TRUE(session.waitUntil([&] {
        if (shownItem(session, "readerSubject", earlier)) return true;
        if (const auto row = shownItem(session, "rowSubject", earlier)) session.click(*row);
        return shownItem(session, "readerSubject", earlier).has_value();
    }, 60s)) << session.logFile();

    // New mail comes in; its notice is clicked as the desktop does with the default action.
    sendThroughPostfix(app.env, kSnoozer, session.home(), subject, "Open me from the notice.");
    std::optional<unsigned> noticeID;
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& line : desktop.noticeLines()) {
            const auto json = nlohmann::json::parse(line);
            if (json.value("method", "") == "Notify" && json.value("body", "").find(subject) != std::string::npos)
                noticeID = json.value("id", 0u);
        }
        return noticeID.has_value();
    }, 90s)) << session.logFile();
    ASSERT_TRUE(desktop.onSession("gdbus call --session --dest org.freedesktop.Notifications --object-path "
                                  "/org/freedesktop/Notifications --method "
                                  "app.tandrel.corvane.NoticeRecorder.InvokeAction " +
                                  std::to_string(*noticeID) + " default"));

    // The message opens, and the window stays as it was: maximised, filling the screen.
    EXPECT_TRUE(session.waitUntil([&] { return shownItem(session, "readerSubject", subject).has_value(); }, 30s))
        << session.logFile();
    EXPECT_EQ(desktop.windowMaximized(nativeId), true);
    const auto after = mainWindowEntry(session);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->value("maximized", false)) << "no request to the window manager to un-maximise it";
    EXPECT_EQ(after->value("width", 0), 1280);
    EXPECT_EQ(after->value("height", 0), 900);
    EXPECT_FALSE(session.grab("notice-opened-maximised", mainWindowIndex(session)).empty());
}

// The app has quit while its new-mail notice stays on the desktop. Archive pressed on it: the
// desktop starts the app through the session bus (the entry is D-Bus activatable) with the button,
// and the app, once its store is up, archives the message on the server.
TEST(NoticesBadgesAndQuestions, ArchiveOnANoticeAfterTheAppQuitStartsTheAppAndArchives) {
    SignedInApp app(kSnoozer, "notice-after-quit", R"({"corvane.onboardingShown": true})", {}, /*notices=*/true,
                    /*eds=*/false, /*activatable=*/true);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string earlier = "Already here " + tag, subject = "Archive me later " + tag;
    const ImapFolder inbox{app.env, kSnoozer, "INBOX"}, archive{app.env, kSnoozer, "Archive"};
    inbox.clear();
    // The first sync has brought in what was there (which gets no notice) before the new mail.
    sendThroughPostfix(app.env, kSnoozer, session.home(), earlier, "In the Inbox before the app starts.");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(session);
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "rowSubject", earlier).has_value(); }, 60s))
        << session.logFile();

    sendThroughPostfix(app.env, kSnoozer, session.home(), subject, "Archived from the notice.");
    std::optional<unsigned> noticeID;
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& line : desktop.noticeLines()) {
            const auto json = nlohmann::json::parse(line);
            if (json.value("method", "") == "Notify" && json.value("body", "").find(subject) != std::string::npos)
                noticeID = json.value("id", 0u);
        }
        return noticeID.has_value();
    }, 90s)) << session.logFile();

    ASSERT_TRUE(session.key("Ctrl+Q", mainWindowIndex(session)));
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, 30s)) << session.logFile();
    ASSERT_FALSE(desktop.busNameOwner("app.tandrel.corvane")) << "nothing answers for the app once it quit";
    ASSERT_EQ(inbox.uidsWithSubject(subject).size(), 1u);

    ASSERT_TRUE(desktop.onSession("gdbus call --session --dest org.freedesktop.Notifications --object-path "
                                  "/org/freedesktop/Notifications --method "
                                  "app.tandrel.corvane.NoticeRecorder.InvokeAction " +
                                  std::to_string(*noticeID) + " ARCHIVE"));
    const bool archived = session.waitUntil(
        [&] { return archive.uidsWithSubject(subject).size() == 1 && inbox.uidsWithSubject(subject).empty(); }, 120s);
    // The app the bus started is this test's to end, through its own quit.
    const auto started = desktop.busNameOwner("app.tandrel.corvane");
    EXPECT_TRUE(started) << "the desktop's press started the app";
    if (started) {
        ::kill(*started, SIGTERM);
        session.waitUntil([&] { return ::kill(*started, 0) != 0; }, 30s);
    }
    EXPECT_TRUE(archived) << session.logFile();
    bool activated = false, refused = false;
    for (const auto& line : desktop.noticeLines()) {
        activated = activated || line.find("\"activated\":\"app.tandrel.corvane\"") != std::string::npos;
        refused = refused || line.find("ActivateActionFailed") != std::string::npos;
    }
    EXPECT_TRUE(activated) << "the press went to the app's well-known name, not to a signal nobody heard";
    EXPECT_FALSE(refused) << "the app took the action the desktop handed it";
}

TEST(NoticesBadgesAndQuestions, TheDraftsBadgeCountsTheDraftsMailboxAsDraftsAreSavedAndSent) {
    SignedInApp app(kDrafter, "drafts-badge", R"({"corvane.onboardingShown": true, "undoSendSeconds": 0})");
    auto& session = app.session;
    const ImapFolder drafts{app.env, kDrafter, "Drafts"};
    drafts.clear();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "mailboxTitle", "Drafts").has_value(); }, 60s))
        << session.logFile();
    EXPECT_EQ(sidebarBadge(session, "Drafts"), "");

    // Two drafts, each written from a mail link and saved with Ctrl+S.
    const auto tag = Uuid::random().string().substr(0, 8);
    const AppDesktop desktop(session);
    std::vector<std::string> subjects;
    for (const char* topic : {"Agenda", "Minutes"}) {
        subjects.push_back(std::string(topic) + " " + tag);
        EXPECT_EQ(desktop.secondLaunch({"mailto:" + app.env.user(kDeleter).address + "?subject=" + topic + "%20" + tag +
                                        "&body=Draft%20of%20the%20" + topic}),
                  0);
        ASSERT_TRUE(session.waitUntil([&] { return shownWindow(session, subjects.back()) >= 0; })) << session.logFile();
        ASSERT_TRUE(session.key("Ctrl+S", shownWindow(session, subjects.back())));
        ASSERT_TRUE(session.waitUntil([&] { return drafts.uidsWithSubject(subjects.back()).size() == 1; }))
            << session.logFile();
    }
    EXPECT_TRUE(session.waitUntil([&] { return sidebarBadge(session, "Drafts") == "2"; }, 30s))
        << "badge: " << sidebarBadge(session, "Drafts");
    EXPECT_FALSE(session.grab("two-drafts").empty());

    // Both sent with the send keys: the server's Drafts mailbox is empty, and so is the badge.
    for (const auto& subject : subjects) {
        const int window = shownWindow(session, subject);
        ASSERT_GE(window, 0);
        ASSERT_TRUE(session.key("Ctrl+Return", window));
        ASSERT_TRUE(session.waitUntil([&] { return shownWindow(session, subject) < 0; })) << session.logFile();
    }
    ASSERT_TRUE(session.waitUntil(
        [&] { return drafts.uidsWithSubject(subjects[0]).empty() && drafts.uidsWithSubject(subjects[1]).empty(); }, 90s))
        << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return sidebarBadge(session, "Drafts").empty(); }, 30s))
        << "badge over an empty Drafts mailbox: " << sidebarBadge(session, "Drafts");
    EXPECT_FALSE(session.grab("drafts-sent").empty());
}

// Writes a message into `user`'s Maildir inbox as delivery would, read (in cur/, seen) or not,
// dated `minutesAgo` back.
void deliverToInbox(const fixtures::MailServerEnv& env, const std::string& user, const std::string& subject,
                    bool seen, int minutesAgo) {
    const std::time_t when = std::time(nullptr) - minutesAgo * 60;
    const std::string message =
        "From: Alice <" + env.user("alice").address + ">\r\nTo: " + env.user(user).address +
        "\r\nSubject: " + subject + "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" +
        Uuid::random().string() + "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
        "About " + subject + ".\r\n";
    const fixtures::MaildirDrop inbox(env, user);
    if (seen)
        inbox.intoCur(message, when, "S");
    else
        inbox.intoNew(message, when);
}

// The unread count on the tab pill of `tab` ("primary"); empty when it shows none.
std::string tabBadge(ViewTestSession& session, const std::string& tab) {
    const auto pill = shownItem(session, "tab_" + tab);
    if (!pill) return {};
    for (const auto& item : session.items())
        if (item.text && !item.text->empty() && std::isdigit(static_cast<unsigned char>(item.text->front())) &&
            pill->contains(item))
            return *item.text;
    return {};
}

TEST(NoticesBadgesAndQuestions, TheTabBadgeCountsTheUnreadRowsTheTabShows) {
    SignedInApp app(kDrafter, "tab-badges", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    const ImapFolder inbox{app.env, kDrafter, "INBOX"};
    inbox.clear();
    // Twelve unread messages, older than a whole first page of read ones.
    const auto tag = Uuid::random().string().substr(0, 8);
    for (int i = 0; i < 12; ++i) deliverToInbox(app.env, kDrafter, "Old question " + std::to_string(i) + " " + tag, false, 5000 - i);
    ASSERT_EQ(inbox.uidsWithSubject(tag).size(), 12u);  // numbered before the newer ones
    for (int i = 0; i < 320; ++i) deliverToInbox(app.env, kDrafter, "Read note " + std::to_string(i) + " " + tag, true, 4000 - i);
    ASSERT_EQ(inbox.uidsWithSubject(tag).size(), 332u);
    for (int i = 0; i < 2; ++i) deliverToInbox(app.env, kDrafter, "New question " + std::to_string(i) + " " + tag, false, 10 - i);
    ASSERT_EQ(inbox.uidsWithSubject(tag).size(), 334u);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "tab_primary").has_value(); }, 60s))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "listSubtitle", "14 unread"); }, 60s))
        << texts(session, "listSubtitle").size();
    // The pill counts what Primary shows: the two new ones, not the twelve below the first page.
    EXPECT_TRUE(session.waitUntil([&] { return tabBadge(session, "primary") == "2"; }, 30s))
        << "Primary shows \"" << tabBadge(session, "primary") << "\"";
    EXPECT_FALSE(session.grab("tab-badges").empty());
}

// The darkest pixels of `image` inside `item` stand for ink: true where a pixel differs from the
// item's background (its top left corner) by more than a quarter of the most any pixel there does.
struct InkMap {
    InkMap(const QImage& image, const ViewItem& item)
        : image(image), left(int(item.x)), top(int(item.y)), width(int(item.width)), height(int(item.height)) {
        background = image.pixelColor(left, top);
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) strongest = std::max(strongest, difference(x, y));
    }
    int difference(int x, int y) const {
        const QColor c = image.pixelColor(x, y);
        return std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                         std::abs(c.blue() - background.blue())});
    }
    bool ink(int x, int y) const { return strongest > 0 && difference(left + x, top + y) * 4 > strongest; }

    QImage image;
    int left, top, width, height;
    QColor background;
    int strongest = 0;
};

// A grab of the window of the items `read` finds (nullopt: not all there yet), with those items. A view still laying itself out answers with places no frame shows (a wrapped subject not
// yet pushing the header down, the sender line not yet placed); a grab lays the window out first,
// so a reading taken before it that agrees with one taken after it is what the grab shows.
struct GrabbedItems {
    QImage image;
    std::vector<ViewItem> items;
};

std::optional<GrabbedItems> grabWithItems(ViewTestSession& session, const std::string& name,
                                         const std::function<std::optional<std::vector<ViewItem>>()>& read) {
    const auto same = [](const std::vector<ViewItem>& a, const std::vector<ViewItem>& b) {
        return std::ranges::equal(a, b, [](const ViewItem& x, const ViewItem& y) {
            return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height && x.text == y.text;
        });
    };
    std::optional<GrabbedItems> grabbed;
    session.waitUntil([&] {
        const auto before = read();
        if (!before || before->empty()) return false;
        const QImage image(QString::fromStdString(session.grab(name, before->front().window).string()));
        const auto after = read();
        if (image.isNull() || !after || !same(*before, *after)) return false;
        grabbed = GrabbedItems{image, *after};
        return true;
    });
    return grabbed;
}

TEST(NoticesBadgesAndQuestions, AnArabicSubjectLeavesTheDeleteQuestionLeftToRightAndTheMarkIsARing) {
    SignedInApp app(kDeleter, "delete-question", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    ImapFolder{app.env, kDeleter, "INBOX"}.clear();
    const std::string subject = "\u062A\u0642\u0631\u064A\u0631 \u0627\u0644\u0645\u064A\u0632\u0627\u0646\u064A\u0629 "
                                "\u0627\u0644\u0633\u0646\u0648\u064A\u0629 \u0644\u0644\u0641\u0631\u064A\u0642";
    const auto encoded = QByteArray::fromStdString(subject).toBase64().toStdString();
    submitThroughPostfix(app.env, kDeleter, session.home(),
                         "From: Alice <" + app.env.user("alice").address + ">\r\nTo: " + app.user.address +
                             "\r\nSubject: =?UTF-8?B?" + encoded + "?=\r\nMessage-ID: <" + Uuid::random().string() +
                             "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe figures.\r\n");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "rowSubject", subject).has_value(); }, 60s))
        << session.logFile();
    // The harness's server reports no sender checks: the mark beside the sender says so, drawn as
    // a question mark in a ring, hollow between the two (a filled diamond is solid there). The row
    // is clicked again while the reader hasn't opened: the list may still be settling under it.
    ASSERT_TRUE(session.waitUntil([&] {
        if (shownItem(session, "senderCheckBadge")) return true;
        if (const auto row = shownItem(session, "rowSubject", subject)) session.click(*row);
        return shownItem(session, "senderCheckBadge").has_value();
    }, 60s)) << session.logFile();
    // The list and the reader give the time of day in one style (the row shows its time once the
    // pointer has left it).
    ASSERT_TRUE(session.hover(nullptr));
    std::optional<ViewItem> listTime, readerTime;
    ASSERT_TRUE(session.waitUntil([&] {
        listTime = shownItem(session, "rowDate");
        readerTime = shownItem(session, "headerDate");
        if (!readerTime) readerTime = shownItem(session, "readerDate");
        return listTime && readerTime;
    })) << session.logFile();
    EXPECT_EQ(readerTime->text, listTime->text);
    // The mark is the kit's symbol inside the badge. The reader stays open: a view that closes it
    // under the person reads as a missing mark here.
    const auto shown = grabWithItems(session, "not-verified-mark", [&] {
        std::optional<ViewItem> badge, mark, meta, header;
        for (const auto& item : session.items()) {
            if (item.objectName == "senderCheckBadge") badge = item;
            else if (badge && item.type == "KitSymbol" && badge->window == item.window && badge->contains(item))
                mark = item;
            else if (item.objectName == "readerMeta") meta = item;
            else if (item.objectName == "readerMessageHeader") header = item;
        }
        return badge && mark && meta && header ? std::optional(std::vector{*badge, *mark, *meta, *header})
                                               : std::nullopt;
    });
    ASSERT_TRUE(shown) << "the badge's mark is the kit's symbol " << session.logFile();
    // The subject's one line leaves the folder's line above the header, not under its avatar.
    const auto& meta = shown->items[2];
    EXPECT_LE(meta.y + meta.height, shown->items[3].y) << "the meta line ends at " << meta.y + meta.height;
    const InkMap markInk(shown->image, shown->items[1]);
    // The symbol's 16-unit square scaled to the item: inside the ring on the four diagonals.
    const auto at = [&](double units, int size) { return int(units * size / 16.0); };
    int hollow = 0;
    for (const auto& [dx, dy] : {std::pair{4.7, 4.7}, std::pair{11.3, 4.7}, std::pair{4.7, 11.3}, std::pair{11.3, 11.3}})
        hollow += !markInk.ink(at(dx, markInk.width), at(dy, markInk.height));
    EXPECT_GE(hollow, 3) << "inside the ring the mark is clear";

    // The delete key asks first; the quoted subject is isolated, and the sentence runs left to
    // right: every line starts at the left edge, the short last one too.
    ASSERT_TRUE(session.type("#"));
    const auto asked = grabWithItems(session, "delete-question-arabic", [&] {
        const auto message = shownItem(session, "trashAlertMessage");
        return message ? std::optional(std::vector{*message}) : std::nullopt;
    });
    ASSERT_TRUE(asked) << session.logFile();
    const auto& message = asked->items[0];
    EXPECT_EQ(message.text.value_or(""),
              "\u201C\u2068" + subject + "\u2069\u201D will move to Trash. You can undo for a few seconds.");
    EXPECT_EQ(message.textFormat.value_or(-1), 0);
    const InkMap text(asked->image, message);
    std::vector<std::pair<int, int>> lines;  // first ink column and last, per line
    bool inLine = false;
    for (int y = 0; y < text.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < text.width; ++x)
            if (text.ink(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.push_back({first, last});
        lines.back() = {std::min(lines.back().first, first), std::max(lines.back().second, last)};
        inLine = true;
    }
    ASSERT_GE(lines.size(), 2u) << "the question wraps";
    for (const auto& [first, last] : lines) EXPECT_LT(first, 8) << "a line starts " << first << " px in";
    EXPECT_LT(lines.back().second, text.width - 40) << "the last line ends short of the right edge";
    ASSERT_TRUE(session.key("Escape"));
    EXPECT_TRUE(session.waitUntil([&] { return !shownItem(session, "trashAlertMessage"); }));
    EXPECT_TRUE(shownItem(session, "rowSubject", subject)) << "nothing was deleted";
    // A move to Trash can be undone, so Return answers it.
    ASSERT_TRUE(session.type("#"));
    ASSERT_TRUE(session.waitUntil([&] { return shownItem(session, "trashAlertMessage").has_value(); }));
    ASSERT_TRUE(session.key("Return"));
    EXPECT_TRUE(session.waitUntil([&] { return !shownItem(session, "rowSubject", subject); })) << session.logFile();
    EXPECT_FALSE(shownItem(session, "trashAlertMessage"));
}

}  // namespace
}  // namespace corvane::testing
