// Text that a sender, a server or a file chooses is shown as text in every view, never read as
// markup: a sender's name, a subject, an attachment's file name and a folder's name carrying an
// <img> of a web address show as typed, and the test's own HTTP server on loopback sees no request.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>

#include "Accounts/LocalJSONStore.h"
#include "ImapFolder.h"
#include "RecordingHTTPServer.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "Triage/ScreenerBook.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kMailTextUser = "tilo";

// The visible items that show `fragment` somewhere in their text, and those of them that read it
// as markup (any format but plain).
struct Shown {
    std::vector<ViewItem> items;
    std::vector<ViewItem> asMarkup;
};
Shown showing(ViewTestSession& session, const std::string& fragment) {
    Shown shown;
    for (const auto& item : session.items()) {
        if (!item.text || item.text->find(fragment) == std::string::npos) continue;
        shown.items.push_back(item);
        if (item.textFormat.value_or(0) != 0) shown.asMarkup.push_back(item);
    }
    return shown;
}

std::string describe(const std::vector<ViewItem>& items) {
    std::string out;
    for (const auto& item : items)
        out += item.type + " " + item.objectName + " (format " + std::to_string(item.textFormat.value_or(-1)) + "): " +
               item.text.value_or("") + "\n";
    return out;
}

std::optional<ViewItem> named(ViewTestSession& session, const std::string& objectName, const std::string& fragment) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text && item.text->find(fragment) != std::string::npos) return item;
    return std::nullopt;
}

TEST(MailText, MarkupInNamesSubjectsFilesAndFoldersShowsAsTextAndFetchesNothing) {
    RecordingServer web;
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::string pixel = "<img src='" + web.base() + "/pixel-" + tag + ".gif'>";
    const std::string sender = pixel + " Nova Reyes";
    const std::string subject = pixel + " Plans " + tag;
    const std::string file = pixel + ".pdf";
    // A folder's name can't hold the address's slashes (the server's separator): bold markup shows
    // whether it is read as markup.
    const std::string folder = "<b>Crates " + tag + "</b>";

    SignedInApp app(kMailTextUser, "mail-text", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    const ImapFolder inbox{app.env, kMailTextUser, "INBOX"};
    inbox.clear();
    inbox.curl("", "CREATE \"" + folder + "\"");
    {
        // Screening began an hour ago: the new sender waits in the Screener first.
        asio::io_context io;
        ScreenerBook book;
        book.enabledSince = corvane::currentDate() - std::chrono::hours(1);
        ASSERT_TRUE(LocalJSONStore<ScreenerBook>(session.dataHome() / "Corvane" / "Screener.json", io.get_executor())
                        .save(book));
    }
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    const auto eml = app.options.outputDirectory / ("mail-text-" + tag + ".eml");
    std::filesystem::create_directories(app.options.outputDirectory);
    std::ofstream(eml) << "From: \"" << sender << "\" <nova-" << tag << "@friends.test>\r\nTo: " << app.user.address
                       << "\r\nSubject: " << subject << "\r\nDate: " << date << "\r\nMessage-ID: <" << Uuid::random().string()
                       << "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                       << "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe plans are attached.\r\n"
                       << "--b\r\nContent-Type: application/pdf; name=\"" << file
                       << "\"\r\nContent-Disposition: attachment; filename=\"" << file
                       << "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n";
    const auto& user = app.env.user(kMailTextUser);
    curlOutput("curl -sS --cacert '" + app.env.caFile() + "' --user '" + user.name + ":" + user.password +
               "' --url 'imaps://" + app.env.host() + ":" + std::to_string(app.env.imapsPort()) + "/INBOX' -T '" +
               eml.string() + "' 2>&1");
    ASSERT_EQ(inbox.uidsWithSubject("Plans " + tag).size(), 1u);

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // Each view: it shows the text as typed, never as markup.
    const auto expectPlain = [&](const std::string& view, const std::string& fragment) {
        const auto shown = showing(session, fragment);
        EXPECT_FALSE(shown.items.empty()) << view << " shows " << fragment;
        EXPECT_TRUE(shown.asMarkup.empty()) << view << " reads markup:\n" << describe(shown.asMarkup);
    };

    // The sidebar: the folder's name.
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "mailboxTitle", "Crates " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    expectPlain("the sidebar", "<b>Crates " + tag);

    // The Screener: the waiting sender's name and subject.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto row = named(session, "mailboxTitle", "The Screener");
        return row && session.click(*row) && !session.itemsNamed("screenerView").empty();
    }, std::chrono::seconds(60))) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "screenerSenderName", "Nova Reyes").has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    expectPlain("the Screener's sender", sender);
    expectPlain("the Screener's subject", "Plans " + tag);
    // Let in: the message comes to the inbox.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto name = named(session, "screenerSenderName", "Nova Reyes");
        if (!name) return false;
        for (const auto& card : session.itemsNamed("screenerCard")) {
            if (!card.contains(*name)) continue;
            for (const auto& label : session.itemsNamed("screenerDecisionTitle"))
                if (label.text == "Allow" && card.contains(label)) return session.click(label);
        }
        return false;
    })) << session.logFile();

    // The list and the reader: sender, subject, the attachment's name, the docked reply's line.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto row = named(session, "mailboxTitle", "Inbox");
        return row && session.click(*row) && named(session, "rowSubject", "Plans " + tag).has_value();
    }, std::chrono::seconds(60))) << session.logFile();
    expectPlain("the list row", "Plans " + tag);
    ASSERT_TRUE(session.click(named(session, "rowSubject", "Plans " + tag)));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "readerSubject", "Plans " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return !showing(session, ".pdf").items.empty(); }, std::chrono::seconds(30)))
        << session.logFile();
    expectPlain("the reader's subject", "Plans " + tag);
    expectPlain("the reader's sender", "Nova Reyes");
    expectPlain("the attachment", ".pdf");

    // The move palette: the folder's name again.
    ASSERT_FALSE(session.itemsNamed("toolbar_move").empty());
    ASSERT_TRUE(session.click(session.itemsNamed("toolbar_move").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return !showing(session, "Crates " + tag).items.empty(); }));
    expectPlain("the move palette", "Crates " + tag);
    ASSERT_TRUE(session.key("Escape", 0));

    // Nothing of it was fetched.
    EXPECT_TRUE(web.paths().empty()) << web.paths().size() << " requests, the first " << web.paths().front();
    inbox.curl("", "DELETE \"" + folder + "\"");
}

}  // namespace
}  // namespace corvane::testing
