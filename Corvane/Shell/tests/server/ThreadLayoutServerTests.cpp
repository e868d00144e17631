// A hundred-message conversation (more than the render cache keeps) read in the reader's own
// layouts, in the real app against the harness's Dovecot: as native rows it starts at its unread
// message, every message can be scrolled to, no more than three expanded messages show formatted
// and "Show Formatted" swaps one in; as chat bubbles it starts at the newest message, the user's
// own sit on the right without a name, and every message can be scrolled to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;
using fixtures::MailServerEnv;

const char* kLayoutUser = "walt";
constexpr int kLayoutMessages = 100;
constexpr int kLayoutUnread = 60;

std::string layoutShell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "popen failed";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return ::pclose(pipe) == 0 ? std::string() : "failed: " + output;
}

std::vector<ViewItem> layoutItems(ViewTestSession& session, const std::string& objectName) {
    return session.itemsNamed(objectName);
}

std::optional<ViewItem> layoutItem(ViewTestSession& session, const std::string& objectName, const std::string& text = "") {
    for (const auto& item : session.itemsNamed(objectName))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

// The first item of that name whose text starts with `start`.
std::optional<ViewItem> layoutItemStarting(ViewTestSession& session, const std::string& objectName, const std::string& start) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text.value_or("").starts_with(start)) return item;
    return std::nullopt;
}

// The step numbers ("Step 42 of the plan.") that items of these names show among `items`.
std::set<int> layoutStepsIn(const std::vector<ViewItem>& items, const std::vector<std::string>& names) {
    static const std::regex step("Step ([0-9]+) of the plan");
    std::set<int> out;
    for (const auto& item : items) {
        if (std::find(names.begin(), names.end(), item.objectName) == names.end()) continue;
        std::smatch match;
        const auto text = item.text.value_or("");
        if (std::regex_search(text, match, step)) out.insert(std::stoi(match[1]));
    }
    return out;
}

// The same, read from the app once (the item tree is large: one look per call).
std::set<int> layoutStepsShown(ViewTestSession& session, const std::vector<std::string>& names) {
    return layoutStepsIn(session.itemsNamedOneOf(names), names);
}

// The app with the user's account and one conversation of a hundred messages in a mailbox of its
// own: every third from the user, the four newest in HTML, all read but one.
struct LayoutApp {
    LayoutApp(const MailServerEnv& env, const std::string& name, const std::string& layoutKey)
        : user(env.user(kLayoutUser)), account(testing::serverAccount(env, user)), session([&] {
              testing::AppDesktop::Launch launch;
              launch.password = {account.id.string(), user.password};
              auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
              o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
              o.recordedSchemes = {"corvane", "https", "http", "mailto"};
              return o;
          }()),
          env_(env), layoutKey_(layoutKey) {}

    std::string curl(const std::string& path) const {
        return "curl -sS --ssl-reqd --cacert '" + env_.caFile() + "' --url 'imaps://" + env_.host() + ":" +
               std::to_string(env_.imapsPort()) + "/" + path + "' --user '" + user.name + ":" + user.password + "'";
    }

    std::optional<std::string> fill() {
        if (auto failed = layoutShell(curl("") + " -X 'CREATE " + mailbox + "'"); !failed.empty()) return failed;
        std::string references;
        // One curl for all of them: one sign-in, and the messages appended in the order written.
        std::string files;
        for (int i = 0; i < kLayoutMessages; ++i) {
            const auto id = "<layout-" + tag + "-" + std::to_string(i) + "@example.test>";
            const bool html = i >= kLayoutMessages - 4;
            const auto from = i % 3 == 2 ? "Walt <" + user.address + ">" : i % 3 == 0 ? "Ann Lee <ann@example.test>"
                                                                                       : "Bob Ray <bob@example.test>";
            const auto text = "Step " + std::to_string(i) + " of the plan.";
            const auto file = session.home() / (Uuid::random().string() + ".eml");
            std::ofstream(file) << "From: " << from << "\r\nTo: " << user.address << "\r\nSubject: "
                                << (i == 0 ? subject : "Re: " + subject) << "\r\nDate: " << 10 + i / 40
                                << " Dec 2026 " << 10 + (i % 40) / 4 << ":" << (i % 4 == 0 ? "00" : std::to_string(i % 4 * 15))
                                << ":00 +0000\r\nMessage-ID: "
                                << id << "\r\n"
                                << (i > 0 ? "In-Reply-To: " + references.substr(references.rfind('<')) +
                                                "\r\nReferences:" + references + "\r\n"
                                          : std::string())
                                << "MIME-Version: 1.0\r\nContent-Type: " << (html ? "text/html" : "text/plain")
                                << "; charset=utf-8\r\n\r\n"
                                << (html ? "<div style=\"font-family:sans-serif\"><h3>" + text +
                                               "</h3><p>With <b>formatting</b>.</p></div>"
                                         : text + "\r\n\r\nOn Tuesday, Ann wrote:\r\n> The earlier step.")
                                << "\r\n";
            files += (files.empty() ? "" : ",") + file.string();
            references += " " + id;
        }
        if (auto failed = layoutShell(curl(mailbox) + " -T '{" + files + "}'"); !failed.empty()) return failed;
        // All read but one in the middle.
        const auto unread = std::to_string(kLayoutUnread + 1);
        if (auto failed = layoutShell(curl(mailbox) + " -X 'STORE 1:* +FLAGS (\\Seen)'"); !failed.empty()) return failed;
        if (auto failed = layoutShell(curl(mailbox) + " -X 'STORE " + unread + " -FLAGS (\\Seen)'"); !failed.empty())
            return failed;
        return std::nullopt;
    }

    std::optional<std::string> start() {
        if (auto failed = fill()) return failed;
        if (!AccountStore(session.dataHome() / "Corvane").save({account})) return "saving the account failed";
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
            << R"({"corvane.onboardingShown": true, ")" << layoutKey_ << R"(": true})";
        if (auto failed = session.start()) return failed;
        if (!session.waitUntil([&] { return layoutItem(session, "mailboxTitle", mailbox).has_value(); },
                               std::chrono::seconds(60)))
            return "the test's mailbox never showed";
        session.click(layoutItem(session, "mailboxTitle", mailbox));
        if (!session.waitUntil([&] { return layoutItem(session, "rowSubject", subject).has_value(); },
                               std::chrono::seconds(60)))
            return "the conversation never showed in the list";
        session.click(layoutItem(session, "rowSubject", subject));
        return std::nullopt;
    }

    // Scrolls the list to its top, then down one notch at a time until the last step shows,
    // noting every step shown on the way (a few looks per notch: the list glides on a little).
    std::set<int> scrollThrough(const std::string& list, const std::vector<std::string>& names, int lastStep) {
        const auto area = *layoutItem(session, list);
        // A pointer already in place never reports arriving there: move it a pixel each time.
        auto nudged = [&area](int round) {
            auto over = area;
            over.screenCenterY += round % 2;
            return over;
        };
        session.wheel(nudged(1), -80);
        session.waitUntil([&] { return layoutStepsShown(session, names).contains(0); }, std::chrono::seconds(10));
        std::set<int> seen = layoutStepsShown(session, names);
        auto looked = names;
        looked.push_back("bubbleDay");
        for (int round = 0; round < 150 && !seen.contains(lastStep); ++round) {
            session.wheel(nudged(round), 1);
            session.waitUntil([] { return false; }, std::chrono::milliseconds(150));
            const auto items = session.itemsNamedOneOf(looked);
            const auto shown = layoutStepsIn(items, names);
            seen.insert(shown.begin(), shown.end());
            if (std::any_of(items.begin(), items.end(), [](const ViewItem& item) { return item.objectName == "bubbleDay"; }))
                sawDayLine = true;
        }
        return seen;
    }

    void snapshot(const std::string& name) {
        const auto folder = std::filesystem::path(session.logFile()).parent_path();
        const auto reply = session.request({{"cmd", "snapshot"}, {"window", 0}, {"name", name},
                                            {"folder", folder.string()}, {"theme", "Corvane.Kit/Theme"}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
    }

    const fixtures::MailServerUser& user;
    MailAccount account;
    ViewTestSession session;
    const MailServerEnv& env_;
    std::string layoutKey_;
    bool sawDayLine = false;
    std::string tag = Uuid::random().string().substr(0, 6);
    std::string mailbox = "Layout" + tag;
    std::string subject = "Planning " + tag;
};

std::set<int> layoutStepsUpTo(int last) {
    std::set<int> out;
    for (int i = 0; i <= last; ++i) out.insert(i);
    return out;
}

TEST(ThreadLayouts, NativeRowsStartAtTheUnreadMessageAndShowEveryMessage) {
    const auto env = MailServerEnv::load();
    LayoutApp app(env, "thread-rows", "readerNativeThreadRows");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    auto& session = app.session;
    const auto unreadText = "Step " + std::to_string(kLayoutUnread) + " of the plan.";
    // Loaded: the unread message is open and at the top of the column.
    const bool loaded = session.waitUntil(
        [&] { return layoutItemStarting(session, "threadMessageText", unreadText).has_value(); }, std::chrono::seconds(90));
    if (!loaded) session.grab("thread-rows-not-loaded");
    ASSERT_TRUE(loaded) << session.logFile();
    const auto list = *layoutItem(session, "threadRows");
    const auto opened = *layoutItemStarting(session, "threadMessageText", unreadText);
    EXPECT_LT(opened.y - list.y, 80) << "the unread message starts the view";
    // Collapsed rows name their sender and carry the snippet.
    EXPECT_TRUE(layoutItem(session, "threadRowSender", "Ann Lee") || layoutItem(session, "threadRowSender", "Bob Ray"));
    app.snapshot("thread-rows");

    // Every message is there to scroll to (the newest shows its text inside its formatted page).
    EXPECT_EQ(app.scrollThrough("threadRows", {"threadRowSnippet", "threadMessageText"}, kLayoutMessages - 2),
              layoutStepsUpTo(kLayoutMessages - 2));
    // At the end: the newest message is open and formatted.
    session.wheel(*layoutItem(session, "threadRows"), 10);
    ASSERT_TRUE(session.waitUntil([&] { return layoutItem(session, "threadMessagePageLoaded").has_value(); }))
        << session.logFile();

    // Three expanded messages hold the formatted places (the newest, the unread one and the next
    // one opened), so of the two HTML messages opened before the newest, the first shows
    // formatted and the second as text with "Show Formatted".
    const int first = kLayoutMessages - 2, second = kLayoutMessages - 3;
    for (const int step : {first, second}) {
        const auto start = "Step " + std::to_string(step) + " of the plan";
        ASSERT_TRUE(session.waitUntil([&] { return layoutItemStarting(session, "threadRowSnippet", start).has_value(); }))
            << start;
        session.click(layoutItemStarting(session, "threadRowSnippet", start));
        ASSERT_TRUE(session.waitUntil([&] { return !layoutItemStarting(session, "threadRowSnippet", start); })) << start;
    }
    ASSERT_TRUE(session.waitUntil([&] {
        return layoutItem(session, "showFormattedButton").has_value() &&
               layoutStepsShown(session, {"threadMessageText"}).contains(second);
    })) << session.logFile();
    EXPECT_FALSE(layoutStepsShown(session, {"threadMessageText"}).contains(first));
    app.snapshot("thread-rows-formatted");
    // "Show Formatted": that message shows formatted; the one formatted last falls back to text.
    session.click(layoutItem(session, "showFormattedButton"));
    EXPECT_TRUE(session.waitUntil([&] {
        const auto texts = layoutStepsShown(session, {"threadMessageText"});
        return !texts.contains(second) && texts.contains(first);
    })) << session.logFile();

    // An expanded message stands under the reader's own message header (sender, Reply, the star
    // and the "More actions" menu); a click on its sender collapses it.
    const auto inThread = [&](const std::string& name) {
        std::vector<ViewItem> out;
        for (const auto& item : layoutItems(session, name))
            if (list.contains(item)) out.push_back(item);
        return out;
    };
    ASSERT_FALSE(inThread("headerSender").empty()) << session.logFile();
    EXPECT_FALSE(inThread("headerReply").empty());
    EXPECT_FALSE(inThread("headerMore").empty());
    EXPECT_FALSE(inThread("headerStar").empty());
    app.snapshot("thread-rows-header");
    const auto senders = inThread("headerSender").size();
    const auto rows = inThread("threadRowSender").size();
    ASSERT_TRUE(session.click(inThread("headerSender").back()));
    EXPECT_TRUE(session.waitUntil([&] {
        return inThread("headerSender").size() < senders || inThread("threadRowSender").size() > rows;
    })) << session.logFile();
}

TEST(ThreadLayouts, ChatBubblesStartAtTheNewestMessageAndShowEveryMessage) {
    const auto env = MailServerEnv::load();
    LayoutApp app(env, "thread-bubbles", "bubbleConversation");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    auto& session = app.session;
    const auto newest = "Step " + std::to_string(kLayoutMessages - 1) + " of the plan";
    const bool loaded =
        session.waitUntil([&] { return layoutItemStarting(session, "bubbleText", newest).has_value(); }, std::chrono::seconds(90));
    if (!loaded) session.grab("thread-bubbles-not-loaded");
    ASSERT_TRUE(loaded) << session.logFile();
    // Quoted history stays out of the bubbles; the user's own messages carry no name.
    EXPECT_TRUE(layoutItem(session, "bubbleText", "Step 95 of the plan.").has_value());
    for (const auto& label : layoutItems(session, "bubbleSender")) EXPECT_NE(label.text.value_or(""), "Walt");
    EXPECT_TRUE(layoutItem(session, "bubbleSender", "Ann Lee") || layoutItem(session, "bubbleSender", "Bob Ray"));
    app.snapshot("thread-bubbles");

    EXPECT_EQ(app.scrollThrough("bubbleList", {"bubbleText"}, kLayoutMessages - 1), layoutStepsUpTo(kLayoutMessages - 1));
    // The first message of each day carries the day's line.
    EXPECT_TRUE(app.sawDayLine);
}

}  // namespace
}  // namespace corvane
