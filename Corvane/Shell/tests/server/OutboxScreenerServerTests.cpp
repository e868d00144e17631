// The Outbox and the Screener pages of the real app against the harness's servers, as a person
// uses them: messages scheduled for later are listed with their send time and can be sent at
// once, taken back into a compose window or discarded after the question; first-time senders wait
// in the Screener until Allow or Block, which the inbox and the saved book then follow.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "Accounts/LocalJSONStore.h"
#include "ImapFolder.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "Triage/Outbox.h"
#include "Triage/ScreenerBook.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

struct PagesApp : SignedInApp {
    PagesApp(const std::string& user, const std::string& name)
        : SignedInApp(user, name, R"({"corvane.onboardingShown": true})") {}

    std::filesystem::path support() const { return session.dataHome() / "Corvane"; }

    std::optional<ViewItem> named(const std::string& objectName, const std::string& text) {
        for (const auto& item : session.itemsNamed(objectName))
            if (item.text == text) return item;
        return std::nullopt;
    }
    // The item of `objectName` inside the page row whose item of `labelName` reads `label`.
    std::optional<ViewItem> inRow(const std::string& rowName, const std::string& labelName,
                                  const std::string& label, const std::string& objectName) {
        const auto shown = named(labelName, label);
        if (!shown) return std::nullopt;
        for (const auto& row : session.itemsNamed(rowName)) {
            if (!row.contains(*shown)) continue;
            for (const auto& item : session.itemsNamed(objectName))
                if (row.contains(item)) return item;
        }
        return std::nullopt;
    }
    // The decision button titled `title` on the card of `sender`.
    std::optional<ViewItem> decisionFor(const std::string& sender, const std::string& title) {
        const auto name = named("screenerSenderName", sender);
        if (!name) return std::nullopt;
        for (const auto& card : session.itemsNamed("screenerCard")) {
            if (!card.contains(*name)) continue;
            for (const auto& label : session.itemsNamed("screenerDecisionTitle"))
                if (label.text == title && card.contains(label)) return label;
        }
        return std::nullopt;
    }
    bool clickSidebar(const std::string& title) {
        const auto row = named("mailboxTitle", title);
        return row && session.click(*row);
    }
    // The count at the end of the sidebar row titled `title`, empty when it shows none.
    std::string sidebarCount(const std::string& title) {
        const auto row = named("mailboxTitle", title);
        if (!row) return {};
        for (const auto& count : session.itemsNamed("sidebarCount")) {
            const double middle = count.y + count.height / 2;
            if (count.window == row->window && middle >= row->y && middle <= row->y + row->height)
                return count.text.value_or("");
        }
        return {};
    }
    // Chooses the sidebar row until the page shows: the sidebar may still be filling in (and its
    // rows moving) while the first click is on its way.
    bool openPage(const std::string& title, const std::string& page) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!session.waitUntil([&] { return clickSidebar(title); })) return false;
            if (session.waitUntil([&] { return !session.itemsNamed(page).empty(); }, std::chrono::seconds(5)))
                return true;
        }
        return false;
    }
    int mainWindow() {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "").ends_with("Corvane"))
                return w.value("index", -1);
        return -1;
    }
    int windowTitled(const std::string& title) {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
        return -1;
    }
    void snapshot(const std::string& name) {
        // The pointer rests on the page's title: no tooltip or highlight in the picture.
        for (const char* title : {"outboxTitle", "screenerTitle"})
            if (const auto items = session.itemsNamed(title); !items.empty()) session.hover(&items.front());
        const auto shots = session.request({{"cmd", "snapshot"},
                                            {"window", mainWindow()},
                                            {"name", name},
                                            {"folder", options.outputDirectory.string()},
                                            {"theme", "Corvane.Kit/Theme"}});
        EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
    }
};

OutboxItem scheduledItem(const MailAccount& account, const std::string& to, const std::string& subject,
                         Date::duration in) {
    OutboxItem item;
    item.id = Uuid::random();
    item.accountID = account.id;
    item.to = to;
    item.subject = subject;
    item.body = "Written earlier, sent later.";
    item.messageID = "<" + item.id.string() + "@example.test>";
    item.created = corvane::currentDate();
    item.sendAt = item.created + in;
    item.isScheduled = true;
    return item;
}

// A message from `from` put straight into the user's inbox, as another mail program leaves it.
void appendToInbox(const fixtures::MailServerEnv& env, const std::string& user,
                   const std::filesystem::path& folder, const std::string& from, const std::string& subject) {
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    const auto file = folder / (Uuid::random().string() + ".eml");
    std::ofstream(file)
        << "From: " << from << "\r\nTo: " << env.user(user).address << "\r\nSubject: " << subject
        << "\r\nDate: " << date << "\r\nMessage-ID: <" << Uuid::random().string()
        << "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello there.\r\n";
    const ImapFolder inbox{env, user, "INBOX"};
    const auto& account = env.user(user);
    const auto output =
        curlOutput("curl -sS --cacert '" + env.caFile() + "' --user '" + account.name + ":" +
                   account.password + "' --url 'imaps://" + env.host() + ":" +
                   std::to_string(env.imapsPort()) + "/INBOX' -T '" + file.string() + "' 2>&1");
    ASSERT_EQ(inbox.uidsWithSubject(subject).size(), 1u) << output;
}

TEST(OutboxScreenerServer, ScheduledMailIsSentNowEditedOrDiscardedAfterTheQuestion) {
    PagesApp app("paula", "outbox-page");
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string sendSubject = "Plans " + tag, editSubject = "Draft " + tag,
                      discardSubject = "Old " + tag;
    const auto bob = app.env.user("sven").address;
    {
        asio::io_context io;
        Outbox outbox;
        outbox.upsert(scheduledItem(app.account, bob, sendSubject, std::chrono::hours(20)));
        outbox.upsert(scheduledItem(app.account, bob, editSubject, std::chrono::hours(21)));
        outbox.upsert(scheduledItem(app.account, bob, discardSubject, std::chrono::hours(22)));
        std::filesystem::create_directories(app.support() / "Outbox");
        ASSERT_TRUE(
            LocalJSONStore<Outbox>(app.support() / "Outbox" / "outbox.json", io.get_executor()).save(outbox));
    }
    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return app.named("mailboxTitle", "Outbox").has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    ASSERT_TRUE(app.openPage("Outbox", "outboxView")) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("outboxRow").size() == 3; }))
        << app.session.logFile();
    EXPECT_TRUE(shows(app.session, "outboxTitle", "Outbox"));
    EXPECT_GE(app.windowTitled("Outbox · 3 waiting — Corvane"), 0);
    EXPECT_TRUE(shows(app.session, "outboxSubject", sendSubject));
    EXPECT_TRUE(shows(app.session, "outboxRecipients", "To " + bob + " · from " + app.user.address));
    // Scheduled by the person: the chip gives the send time, today's or tomorrow's.
    const auto chip = app.inRow("outboxRow", "outboxSubject", sendSubject, "paperChipText");
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->text->starts_with("Today ") || chip->text->starts_with("Tomorrow ")) << *chip->text;
    app.snapshot("OutboxPage");

    // Reschedule offers the preset times; the first moves the message to the top, due within the
    // hour.
    ASSERT_TRUE(
        app.session.click(app.inRow("outboxRow", "outboxSubject", discardSubject, "outboxReschedule")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return app.session.itemsNamed("outboxRescheduleChoice").size() >= 3;
    })) << app.session.logFile();
    const auto choices = texts(app.session, "outboxRescheduleChoice");
    EXPECT_TRUE(choices.front().starts_with("In 1 Hour — ")) << choices.front();
    app.snapshot("OutboxRescheduleMenu");
    ASSERT_TRUE(app.session.click(app.session.itemsNamed("outboxRescheduleChoice").front()));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto subjects = texts(app.session, "outboxSubject");
        return !subjects.empty() && subjects.front() == discardSubject;
    })) << app.session.logFile();
    const auto rescheduled = app.inRow("outboxRow", "outboxSubject", discardSubject, "paperChipText");
    ASSERT_TRUE(rescheduled);
    EXPECT_EQ(*rescheduled->text, choices.front().substr(std::string("In 1 Hour — ").size()));

    // Discard… asks first; Discard Message removes the row and nothing else.
    ASSERT_TRUE(app.session.click(app.inRow("outboxRow", "outboxSubject", discardSubject, "outboxDiscard")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return shows(app.session, "outboxDiscardAlertTitle", "Discard “" + discardSubject + "”?");
    })) << app.session.logFile();
    EXPECT_TRUE(shows(app.session, "outboxDiscardAlertMessage",
                      "It won't be sent. A copy saved in Drafts stays there."));
    // In the body type: 13 px text on lines 18 px high.
    if (const auto message =
            app.named("outboxDiscardAlertMessage", "It won't be sent. A copy saved in Drafts stays there.")) {
        const auto property = [&](const char* name) {
            return app.session
                .request({{"cmd", "property"}, {"window", message->window}, {"objectName", "outboxDiscardAlertMessage"},
                          {"name", name}})
                .value("value", 0.0);
        };
        ASSERT_GE(property("lineCount"), 1);
        EXPECT_NEAR(property("contentHeight") / property("lineCount"), 18, 1);
    }
    EXPECT_EQ(app.session.itemsNamed("outboxRow").size(), 3u) << "nothing goes before the answer";
    app.snapshot("OutboxDiscardQuestion");
    const auto discard = app.named("outboxDiscardAlertButton", "Discard Message");
    ASSERT_TRUE(discard);
    ASSERT_TRUE(app.session.click(*discard));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("outboxRow").size() == 2; }))
        << app.session.logFile();
    EXPECT_FALSE(shows(app.session, "outboxSubject", discardSubject));
    EXPECT_LT(app.windowTitled(discardSubject), 0) << "a discard opens nothing";

    // Send Now: the row goes, and the message reaches the recipient.
    ASSERT_TRUE(app.session.click(app.inRow("outboxRow", "outboxSubject", sendSubject, "outboxSendNow")));
    const bool sent = app.session.waitUntil([&] { return app.session.itemsNamed("outboxRow").size() == 1; },
                                            std::chrono::seconds(60));
    if (!sent) app.snapshot("OutboxNotSent");
    ASSERT_TRUE(sent) << app.session.logFile();
    EXPECT_FALSE(shows(app.session, "outboxSubject", sendSubject));
    const ImapFolder inbox{app.env, "sven", "INBOX"};
    EXPECT_TRUE(app.session.waitUntil([&] { return inbox.uidsWithSubject(sendSubject).size() == 1; },
                                      std::chrono::seconds(60)));
    EXPECT_TRUE(inbox.uidsWithSubject(discardSubject).empty());

    // Edit takes the message back into a compose window, and the Outbox is empty.
    ASSERT_TRUE(app.session.click(app.inRow("outboxRow", "outboxSubject", editSubject, "outboxEdit")));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.windowTitled(editSubject) >= 0; }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("outboxRow").empty(); }));
    EXPECT_TRUE(shows(app.session, "outboxEmpty", "Nothing waiting to be sent."));
    EXPECT_TRUE(inbox.uidsWithSubject(editSubject).empty()) << "taken back, not sent";
    app.snapshot("OutboxEmpty");
}

TEST(OutboxScreenerServer, FirstTimeSendersWaitUntilAllowedOrBlocked) {
    PagesApp app("rosa", "screener-page");
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string friendSubject = "Hello from Nova " + tag, pestSubject = "Huge savings " + tag;
    const std::string pestAddress = "deals-" + tag + "@shop.test";
    {
        // Screening began an hour ago: the new senders' mail is held.
        asio::io_context io;
        ScreenerBook book;
        book.enabledSince = corvane::currentDate() - std::chrono::hours(1);
        ASSERT_TRUE(
            LocalJSONStore<ScreenerBook>(app.support() / "Screener.json", io.get_executor()).save(book));
    }
    // Every sender in the inbox counts: an earlier round's would be waiting too.
    ImapFolder(app.env, "rosa", "INBOX").clear();
    appendToInbox(app.env, "rosa", app.options.outputDirectory, "Nova Reyes <nova-" + tag + "@friends.test>",
                  friendSubject);
    appendToInbox(app.env, "rosa", app.options.outputDirectory, "Shop Deals <" + pestAddress + ">",
                  pestSubject);
    appendToInbox(app.env, "rosa", app.options.outputDirectory, "Shop Deals <" + pestAddress + ">",
                  "Last chance " + tag);

    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    // The inbox's first sync counts the senders who wait.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.sidebarCount("The Screener") == "2"; },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    ASSERT_TRUE(app.openPage("The Screener", "screenerView")) << app.session.logFile();
    const bool listed = app.session.waitUntil(
        [&] {
            return app.named("screenerSenderName", "Nova Reyes") &&
                   app.named("screenerSenderName", "Shop Deals");
        },
        std::chrono::seconds(60));
    if (!listed) app.snapshot("ScreenerNotListed");
    ASSERT_TRUE(listed) << app.session.logFile();
    EXPECT_TRUE(shows(app.session, "screenerTitle", "The Screener"));
    EXPECT_TRUE(shows(app.session, "screenerMessageSubject", friendSubject));
    EXPECT_TRUE(shows(app.session, "screenerMessageSubject", pestSubject));
    EXPECT_TRUE(shows(app.session, "screenerSenderEmail", pestAddress));
    EXPECT_GE(app.windowTitled("The Screener · 2 waiting — Corvane"), 0);
    app.snapshot("ScreenerPage");

    // The avatar opens the sender's card; Escape closes it.
    const auto avatar = app.inRow("screenerCard", "screenerSenderName", "Nova Reyes", "peopleCardButton");
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(app.session.click(*avatar));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.named("peopleCardTitle", "Nova Reyes").has_value(); }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.key("Escape", avatar->window));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("peopleCardTitle").empty(); }));

    // A message line opens the message in the reader; the card stays.
    const auto line = app.named("screenerMessageSubject", friendSubject);
    ASSERT_TRUE(line);
    ASSERT_TRUE(app.session.click(*line));
    ASSERT_TRUE(app.session.waitUntil([&] { return shows(app.session, "readerSubject", friendSubject); }))
        << app.session.logFile();
    EXPECT_TRUE(app.named("screenerSenderName", "Nova Reyes"));

    // Allow: the card goes with its toast, and the sender's mail is in the inbox from now on.
    ASSERT_TRUE(app.session.click(app.decisionFor("Nova Reyes", "Allow")));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.named("screenerSenderName", "Nova Reyes"); }))
        << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil(
        [&] { return shows(app.session, "screenerToastText", "Allowed Nova Reyes into your inbox"); }));
    app.snapshot("ScreenerAfterAllow");

    // Block: the last card goes and nobody waits.
    ASSERT_TRUE(app.session.click(app.decisionFor("Shop Deals", "Block")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return shows(app.session, "screenerNobody", "Nobody new is waiting.");
    })) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        return shows(app.session, "screenerToastText",
                     "Blocked Shop Deals: their mail goes to Blocked (nothing is deleted)");
    }));
    app.snapshot("ScreenerNobodyWaiting");

    // The book on disk holds both decisions.
    ASSERT_TRUE(app.session.waitUntil([&] {
        asio::io_context io;
        const auto book =
            LocalJSONStore<ScreenerBook>(app.support() / "Screener.json", io.get_executor()).load();
        return book && book->decision("nova-" + tag + "@friends.test") == ScreenerDecision::allowed &&
               book->decision(pestAddress) == ScreenerDecision::blocked;
    })) << app.session.logFile();
    // The inbox now lists the allowed sender's message and hides the blocked ones.
    ASSERT_TRUE(app.clickSidebar("Inbox") || app.clickSidebar("All Inboxes"));
    ASSERT_TRUE(app.session.waitUntil([&] { return shows(app.session, "rowSubject", friendSubject); }))
        << app.session.logFile();
    EXPECT_FALSE(shows(app.session, "rowSubject", pestSubject));
    // Blocked mail waits in Blocked; nothing was deleted on the server.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.clickSidebar("Blocked"); }));
    EXPECT_TRUE(app.session.waitUntil([&] { return shows(app.session, "rowSubject", pestSubject); }))
        << app.session.logFile();
    EXPECT_EQ(ImapFolder(app.env, "rosa", "INBOX").uidsWithSubject(tag).size(), 3u);
}

}  // namespace
}  // namespace corvane::testing
